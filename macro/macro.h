// The macro language as the rest of the program calls it.
//
// A macro is compiled when it is first run and kept for the next run.
#pragma once

#include <string>
#include <string_view>

struct Session;

// Runs the macro named by the first word of the command line, with the rest of
// the line as its arguments, on the current task. 0 when it ran, -1 when it did
// not (the reason has been shown).
int MacroRun(Session* s, std::string_view commandLine);
// Runs the macro whose source file is sourcePath (as MacroSourcePath gives it)
// with the arguments. The path is taken as it stands: no character in it is
// read as a quote, a blank or a variable. 0 or -1 as MacroRun.
int MacroRunSource(Session* s, std::string_view sourcePath, std::string_view arguments);
// Whether a macro of the session runs (nested runs included).
bool MacroIsRunning(const Session* s);

// Frees the session's compiled macros (at the end of the session).
void MacroListDestroy(Session* s);

// Who starts a macro: the user (a typed command, a key, a menu, a dialog), or
// the program by itself (a file profile's initial and exit macros, ZIMACRO,
// ZXMACRO).
enum class MacroStart { User, Automatic };

// The full path of the source file NAME.C of a macro name (without extension),
// or "" when there is none. A bare name is looked for along ZPATH.MACROS only,
// so that a mistyped verb or a file lying among the documents never runs.
// A name with a directory is looked for there first: an absolute directory
// for every start, a relative one (./NAME) only for a macro the user started,
// taken from the command's default directory (CommandDefaultDirectory).
std::string MacroSourcePath(Session* s, std::string_view name, MacroStart start);
