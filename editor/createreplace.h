// CREATE and REPLACE: a C/CC or M/MM block of lines written to a file,
// waiting for the block when it is not there yet.
#pragma once

#include <string_view>

struct Task;

inline constexpr int kCreateMode = 1;
inline constexpr int kReplaceMode = 2;

// Writes the task's complete C/CC or M/MM block to the file named by the
// operand (mode kCreateMode or kReplaceMode): 0 when written; -1 when it only
// starts waiting for the block, or failed (the reason was shown).
int CreateReplaceRun(Task* task, std::string_view operand, int mode);
