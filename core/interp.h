// The global primary-command interpreter: window, session, file-opening and
// utility commands, one command per call. A verb it does not know runs as a
// macro.
#pragma once

#include <string>
#include <vector>
#include <string_view>

#include "core/cmdtable.h"
#include "platform/window.h"

struct Session;

// Runs one command text on behalf of any window of the program; nothing
// happens for a window without a Session. Failures are reported to the user;
// the result is always 0. A text holding ';' is not split: the global
// interpreter runs the first command only.
int ExecPrimaryCommand(WinId win, std::string_view text);

// Longest command text accepted, and the words the interpreter reads of it.
inline constexpr std::size_t kCommandTextMax = 1023;
inline constexpr std::size_t kCommandWordMax = 31;

// A command text as the global interpreter reads it.
struct PrimaryCommand {
  std::string_view text;  // from the verb on: what an unknown verb's macro gets
  std::string verb;       // at most 31 characters, upper case
  std::string word2;      // the first word of the operands, at most 31 characters, upper case
  std::string operands;   // everything after the verb and its blanks, case kept
  std::string_view name;  // the table's name of the command run (what an alias stands for); set by the interpreter
};
// Splits a text of at most kCommandTextMax characters; false when it holds
// nothing but blanks and semicolons. A semicolon right behind the verb ends
// the command: it then has no operands.
bool PrimaryCommandParse(std::string_view text, PrimaryCommand& out);

// What runs a command of the global table. Each command's handler lives with
// the work it does and registers itself from its own file, at namespace scope,
// as the program loads (the libraries above core are linked whole):
//   [[maybe_unused]] const bool kRegistered = GlobalCommandRegister(GlobalCmd::Help, HelpHandler);
// A row without a registered handler does nothing.
using GlobalCommandHandler = void (*)(Session* s, const PrimaryCommand& c);
bool GlobalCommandRegister(GlobalCmd id, GlobalCommandHandler run);
// What runs a verb that no row names (the macro language registers itself here).
bool GlobalCommandRegisterOther(GlobalCommandHandler run);
// Runs the handler of a command with these operands, as when it is typed with them.
void GlobalCommandRun(Session* s, GlobalCmd id, std::string_view operands);

// The dialogs DIALOG opens by name. A null show function marks a dialog that
// comes with the editor's dialogs; until then it is reported as not available.
using DialogShowFunction = void (*)(Session*);
struct DialogName {
  const char* name;
  DialogShowFunction show;
};
// Registers a dialog's name (in capitals) with its show function; a later
// registration of the name replaces the earlier one. Each dialog registers
// itself from its own file, at namespace scope:
//   [[maybe_unused]] const bool kRegistered = DialogRegister({"ABOUT", DlgAboutShow});
bool DialogRegister(const DialogName& dialog);
// The entry of a name (compared exactly, so upper case), or null.
const DialogName* DialogNameFind(std::string_view name);
// Every registered name, in the order registered.
std::vector<std::string> DialogNamesAll();
// What shows a dialog of a name nobody registered (the dialog system runs its
// definition file when there is one); false when it showed nothing.
bool DialogRegisterOther(bool (*show)(Session* s, std::string_view name));
// Runs the show function of a registered dialog; one without a show function
// is reported as not available. Any other name goes to what DialogRegisterOther
// gave. False when nothing showed a dialog of that name.
bool DialogRun(Session* s, std::string_view name);
