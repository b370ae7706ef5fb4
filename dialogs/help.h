// Help: the HELP command, the help of what the main window shows, the help
// viewer, and the table of contents and quick-reference lists that lead into
// the help files. HelpCommand and HelpOpenTopic are declared in dialogs.h.
//
// Help files are plain text in the one directory ZPATH.HELP names; a topic
// starts at its line "TOPIC: <name>". The viewer is the program itself,
// started again in browse mode on the help file with a start command that
// finds the topic's line.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

struct Session;

// The help directory: ZPATH.HELP with a closing '/'.
std::string HelpDirectory(Session* s);

// HELP without operands: the help of what the top frame shows (a dialog's
// topic from HelpContextTable, the file list, the edit window).
void HelpContext(Session* s);

// Starts a further process of the running program (its path from
// /proc/self/exe) with these arguments, in a window of its own, under a
// ("task", "help") frame that is popped again afterwards, so that a dialog
// that asked for help comes back. Failure is told in a message box.
void HelpStartProcess(Session* s, const std::vector<std::string>& args);

// Starts a program (argv[0], found along PATH when it has no '/') with its
// arguments; false when nothing was started.
using HelpProcessStarter = bool (*)(const std::vector<std::string>& argv);
// Replaces how HelpStartProcess starts the viewer (tests record the argument
// vector); null returns to HelpStartInNewWindow.
void HelpSetProcessStarter(HelpProcessStarter starter);
// The viewer in a window of its own, started as any new session is: inside
// tmux a new tmux window, on a desktop a terminal emulator, else nothing.
bool HelpStartInNewWindow(const std::vector<std::string>& argv);

// The browse of a fixed document of the help directory, posted to the main
// window: the FAQ, the licence, a read-me (rdme_<name>.txt) and a tag-file
// note (ctags_<name>.txt).
void HelpBrowseFaq(Session* s);
void HelpBrowseLicense(Session* s);
void HelpBrowseReadme(Session* s, std::string_view name);
void HelpBrowseCtags(Session* s, std::string_view name);

// One dialog's help: its topic in the file HELP_<filePart>.TXT.
struct HelpContextRow {
  std::string_view dialog;  // in capitals
  std::string_view topic;
  std::string_view filePart;
};
inline constexpr int kHelpContextRows = 67;
extern const std::array<HelpContextRow, kHelpContextRows> HelpContextTable;

// The table of contents of the general manual, help_general.txt: each line
// "CHAPTER: ", "TOPIC: " or "SUBTOPIC: " and a title, as the manual's own
// heading lines read.
inline constexpr int kHelpTocLines = 193;
extern const std::array<std::string_view, kHelpTocLines> HelpTocTable;

// The rows of the edit and file-list line-command quick-reference lists
// (each after "Introduction").
extern const std::array<std::string_view, 43> HelpEditLineCommands;
extern const std::array<std::string_view, 10> HelpFileListLineCommands;

// The replies of the table of contents (browse, find, repeat find) and of the
// quick-reference lists (browse the chosen row); the show functions are in
// dialogs.h.
void DlgHelpTOCReply(Session* s);
void DlgQrfGPcmdReply(Session* s);
void DlgQrfEPcmdReply(Session* s);
void DlgQrfFPcmdReply(Session* s);
void DlgQrfELcmdReply(Session* s);
void DlgQrfFLcmdReply(Session* s);
