// The macro language as the rest of the program calls it.
//
// A macro is compiled when it is first run and kept for the next run; the
// statements themselves do not run in this version yet, which the user is told.
#pragma once

#include <string>
#include <string_view>

struct Session;

// Runs the macro named by the first word of the command line, with the rest of
// the line as its arguments, on the current task. 0 when it ran, -1 when it did
// not (the reason has been shown).
int MacroRun(Session* s, std::string_view commandLine);

// Frees the session's compiled macros (at the end of the session).
void MacroListDestroy(Session* s);

// Who starts a macro: the user (a typed command, a key, a menu, a dialog), or
// the program by itself (a file profile's initial and exit macros, ZIMACRO,
// ZXMACRO).
enum class MacroStart { User, Automatic };

// The full path of the source file NAME.C of a macro name (without extension),
// or "" when there is none. A name that holds a directory is taken as given.
// A bare name is looked for along ZPATH.MACROS first; only a macro the user
// started is then looked for in the command's default directory
// (CommandDefaultDirectory), so that a file lying among the documents can
// never run by itself, nor take the place of a macro of the macro path.
std::string MacroSourcePath(Session* s, std::string_view name, MacroStart start);
