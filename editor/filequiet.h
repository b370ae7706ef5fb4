// FIND and CHANGE in a file through a hidden task of a quiet session; the file
// list reaches them through the engines registered in core/filetasks.h.
#pragma once

#include <string_view>

#include "core/filetasks.h"

struct Session;

// The FIND operands (at most 249 characters) in the whole file: -1 when they
// are refused, 0 when there is no hit or the file cannot be read, else the
// occurrences found.
// kept (may be null) carries the file profile from file to file.
int FileFindQuiet(Session* s, std::string_view path, std::string_view operands, FileSearchProfile* kept = nullptr);
// CHANGE ALL with the operands (at most 245 characters), saved. A file that
// another session holds, that cannot be written, or whose records the load
// altered is left untouched; so is one whose save fails, its changes dropped.
// kept (may be null) carries the file profiles from file to file.
FileChangeResult FileChangeQuiet(Session* s, std::string_view path, std::string_view operands,
                                 FileSearchProfile* kept = nullptr);
