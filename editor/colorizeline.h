// The colours of a task's lines as they are shown or printed, and RECOLOR.
// The state they start from is the document's (document/colorize.h).
#pragma once

#include <cstdint>
#include <vector>

struct Line;
struct Task;

// The attribute bytes of the line as it is shown (as many as its length or
// capacity, whichever is more): its type's colours in a task that has one,
// with its FIND hits in the find colours. False, attrs untouched, for a line
// with neither: it shows in the colours of its kind.
bool ColorizeLineAttrs(Task* task, const Line* line, std::vector<std::uint8_t>& attrs);
// RECOLOR: the whole file (the rest of it loaded first) coloured again from
// its first line with the type already loaded, and repainted.
void RecolorCommand(Task* task);
