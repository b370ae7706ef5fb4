// Opening files as tasks and directories as file lists: EDIT, BROWSE and
// OPEN, recent files and the command line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct Session;

// Opens a file for edit (browse): 0 when it was opened (a new task became
// current, or a new session was started for it), -1 when it was not (the reason
// has been reported). While a task is open and ZNEWEDITS is "StartNewSession"
// the file goes to a new session of the program, started with the file (after
// -B for browse) and the options -P, -I, -X and -M of ZPROFILE, ZIMACRO,
// ZXMACRO and ZMAXRECLEN that are not empty, each one argument; the main
// profile is written first so that the new session reads the settings.
int FileOpenEdit(Session* s, std::string_view path);
int FileOpenBrowse(Session* s, std::string_view path);

// What starts a new session (argv: the program and its arguments); false when
// nothing was started. By default a new window of the terminal host; tests
// put a recorder in its place, and null back.
using FileOpenSessionStarter = bool (*)(const std::vector<std::string>& argv);
void FileOpenSetSessionStarter(FileOpenSessionStarter starter);

// Where the file dialogs start when they have no directory of their own: the
// user's home directory (ending with '/'), else the root.
std::string HomeDirectory();

// The common open dialog (FILEOPENCOD, DIALOG COD): it starts in
// ZLAST.COD.PATH (the home directory when that is empty) with the filter of the
// type requested in ZLAST.COD.NAME (emptied) or else of the last choice, and
// the read-only box as ZBROWSE says; each file chosen is opened, for browse
// when the box was ticked. A choice keeps its directory, filter and box.
void FileOpenCod(Session* s);

// NEW: asks for the name of a new file, starting in the current task's
// directory with its type, and opens it for edit; a name that exists is
// refused.
void FileNew(Session* s);

// EDIT or BROWSE of a full path, wherever the path comes from (a command, the
// command line, a recent file): the path is used as it stands, never run as a
// command text, so a ';' or a quote in it stays part of it and its length is
// limited only by kMaxPath. A directory or a path with '*' or '?' is listed
// as OPEN lists it (ZBROWSE set to the mode); anything else is opened as a file. 0 when a file was opened, 1 when a list
// was asked for, -1 when nothing was opened.
int OpenPath(Session* s, const std::string& fullPath, bool browse);
