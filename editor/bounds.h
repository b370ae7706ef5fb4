// BOUNDS: the left and right bounds of the task's file profile.
#pragma once

#include <string_view>

struct Task;

// BOUNDS [left right], each a number or * for the current value; without an
// operand the bounds the profile's numbering leaves free. 0, or -1 when
// refused (the message was shown; nothing changed).
int BoundsCommand(Task* task, std::string_view operand);
