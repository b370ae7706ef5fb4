// The directory compare: the files of two directories that match a type,
// paired by name, and those of equal size compared byte by byte; the report
// compdir.txt lists what is in only one of them and the pairs that differ.
#pragma once

#include <string>
#include <string_view>

#include "filelist/filelist.h"

struct Session;

// Marks of the directory compare on the file entries of both lists.
enum : int {
  kCompDirUnpaired = 0,   // an entry of B that no entry of A took
  kCompDirOnlyInA = 1,    // an entry of A with no file of its name in B
  kCompDirEqual = 2,      // a pair of equal size and equal bytes
  kCompDirDiffer = 3,     // a pair whose sizes or bytes differ
};

// The files (not directories) of a directory whose names match the type,
// sorted by name; "*.*" matches every name, and letters match in either case
// (the type is a filter, as the file list's are). Null when the directory cannot be
// read.
DirList* CompDirList(Session* s, std::string_view directory, std::string_view type);

// Pairs the entries of A with those of B and marks both: a name of B spelt
// exactly the same first, else one that differs only in case. 0, or -1 after
// a reported failure (a file's status or bytes could not be read).
int CompDirPair(Session* s, DirList* a, DirList* b, std::string_view pathA, std::string_view pathB);

// 0 when the two files hold the same bytes, 1 when they differ, -1 after a
// reported failure.
int CompDirCompareFiles(Session* s, std::string_view pathA, std::string_view pathB);

// The report of two paired lists, with the directories as entered.
std::string CompDirReportText(const DirList* a, const DirList* b, std::string_view pathA, std::string_view pathB);

// A directory and a file name joined with one '/'.
std::string CompDirJoin(std::string_view directory, std::string_view name);

// The start of an open-file dialog for a path: its directory and "*.<type>"
// of its name ("*.*" without one); the root for an empty path or a bare name.
void PathSplitDirAndType(Session* s, std::string& directory, std::string& type, std::string_view path);
