// The invariants of a task's lines and of everything that points at them,
// checked after each operation by the tests and the fuzz targets.
#pragma once

#include <string>

struct Task;

// The first broken invariant described in words; empty when all hold:
//  - those of its document's lines (DocCheckInvariants): the line list is
//    linked both ways and holds as many lines as it counts, the top of file
//    first and the bottom of file (when read) last; each line's length lies
//    within its buffer; no two lines carry the same label;
//  - data lines carry consecutive ordinals after the top of file's (unless a
//    renumbering is pending);
//  - pending line commands, block ends, labelled special lines, the rows of
//    the screen and the selection point at lines of the list;
//  - HEX rows come as high, low and separator rows right after the line they
//    belong to, and only while HEX display is on.
std::string TaskCheckInvariants(Task* task);
