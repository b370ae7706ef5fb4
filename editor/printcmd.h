// PRINT: the whole task or its selected lines on the session's printer set-up.
#pragma once

#include <string_view>

struct Task;

// PRINT [X | NX | PART]: X prints only the excluded lines, NX only the shown
// ones, PART tells how to print a part; with a selection only its lines print.
// The selection is cleared afterwards.
void PrintPartCommand(Task* task, std::string_view operand);
