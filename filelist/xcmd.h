// External commands and user commands: what SYSTEM, the XCMD dialog and the
// user commands of mode External run, and how their texts are read.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct Session;

// ---------------------------------------------------------------------------
// External commands

// How an external command runs: Interpret through /bin/sh; Stop shows the
// command, runs it in the terminal and waits for Enter; Batch runs the
// command's first word as a shell script.
struct XcmdSwitches {
  bool interpret = true, stop = true, batch = false;
};

// SYSTEM's operand: switch words (all lower or all upper case, each followed
// by a blank), then the command, as typed.
struct XcmdRequest {
  XcmdSwitches switches;
  std::string command;
};
XcmdRequest XcmdParse(std::string_view operand);

// A command line split into words as /bin/sh splits it (blanks, '...',
// "...", backslashes), without any expansion: $, `, *, ; and | are ordinary
// characters. Nothing when a quote is left open.
std::optional<std::vector<std::string>> XcmdSplitWords(std::string_view line);

// The script a command with Stop runs: it shows the command (without running
// it twice), runs it, and waits for Enter.
std::string XcmdScript(std::string_view command, bool batch);

// "TRUE": inside tmux, a command with Stop runs in a new tmux window of its
// own, beside the editor, instead of in the editor's terminal. The XCMD
// dialog sets it; it is kept in the main profile.
inline constexpr std::string_view kXcmdTmuxWindowVar = "ZXCMD.TMUXWINDOW";

// The longest command text, after substitution, that runs.
inline constexpr std::size_t kXcmdCommandMax = 32767;

// Runs an external command (switches "TRUE" or anything else); every file
// name substituted into it is quoted for the shell.
void XcmdRun(Session* s, std::string_view command, std::string_view interpret, std::string_view stop,
             std::string_view batch);

// ---------------------------------------------------------------------------
// User commands

// The values of a ".ucmd" file; "" for a keyword it does not hold.
struct UserCommand {
  std::string name{}, description{}, command{}, mode{}, interpret{}, stop{}, batch{};
};
// The seven keywords, in the order they are written.
inline constexpr const char* kUserCmdKeywords[7] = {"Name", "Description", "Command", "Mode",
                                                     "Interpret", "Stop", "Batch"};
// Each value found by its keyword among the slots, whatever their order.
UserCommand UserCmdFromSlots(const std::vector<std::string>& keywords, const std::vector<std::string>& values);
std::vector<std::string> UserCmdValues(const UserCommand& c);

// The refusal of a user command's fields in the edit dialog, "" when they
// may be saved. The name is checked as given (upper-cased by the caller).
std::string UserCmdRefusal(const UserCommand& c);

// A row of the list dialog for the file name (".ucmd" included) and its description.
std::string UserCmdRow(std::string_view fileName, std::string_view description);

// Runs a user command's values: a Macro through the global interpreter, else
// an external command.
void UserCmdExecute(Session* s, std::string_view command, std::string_view mode, std::string_view interpret,
                    std::string_view stop, std::string_view batch);

// The U line command on a file or directory: its names become the &ZDSN
// values, the USERCMD list is shown, and a shown file list marks the entry.
int FileLineUserCmd(Session* s, std::string_view path);

void DlgXcmdReply(Session* s);
void DlgUserCmdReply(Session* s);
void DlgUserCmd2Reply(Session* s);
