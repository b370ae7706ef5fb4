// SORT: reorders the data lines of a task, or of a label range of them, by
// one or more column fields, each ascending or descending, optionally only
// the excluded or only the shown lines. Only texts move: labels, line
// commands, marks and the hidden state stay with the places of the lines.
// When the bounds do not cover the whole text only the columns within them
// move. ESC stops a long sort; the fields already done stay sorted.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/stop.h"

struct Task;

void SortCommand(Task* task, std::string_view operand);

// For tests: asked every so many steps of a sort whether to stop (null puts
// back the look at the key queue).
void SortSetCancelPoll(StopRequest (*poll)());
