// The global primary-command interpreter: window, session, file-opening and
// utility commands, one command per call. A verb it does not know runs as a
// macro.
#pragma once

#include <string>
#include <string_view>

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
};
// Splits a text of at most kCommandTextMax characters; false when it holds
// nothing but blanks and semicolons. A semicolon right behind the verb ends
// the command: it then has no operands.
bool PrimaryCommandParse(std::string_view text, PrimaryCommand& out);

// The directory in which a macro named without a path is looked for: the
// listed directory when a file list is shown, the edited file's directory when
// a task exists, else the last directory of the open dialog (ZCOD) or of the
// current file list, else the process's current directory.
std::string CommandDefaultDirectory(Session* s);

// The directory a relative file name is taken in: the shown file list's
// directory, the shown task's directory, or the process's current directory.
std::string CommandBaseDirectory(Session* s);
// The full path an EDIT, BROWSE or OPEN operand names, resolved against
// CommandBaseDirectory.
std::string CommandOperandPath(Session* s, std::string_view operands);

// EDIT or BROWSE of a full path, wherever the path comes from (a command, the
// command line, a recent file): the path is used as it stands, never run as a
// command text, so a ';' or a quote in it stays part of it and its length is
// limited only by kMaxPath. A path with '*' or '?' lists (ZBROWSE set to the
// mode); a directory is refused with a message while there is no file list;
// anything else is opened as a file. 0 when a file was opened, 1 when a list
// was asked for, -1 when nothing was opened.
int OpenPath(Session* s, const std::string& fullPath, bool browse);

// The dialogs DIALOG opens by name. A null show function marks a dialog that
// comes with the editor's dialogs; until then it is reported as not available.
using DialogShowFunction = void (*)(Session*);
struct DialogName {
  const char* name;
  DialogShowFunction show;
};
// The entry of a name (compared exactly, so upper case), or null.
const DialogName* DialogNameFind(std::string_view name);
