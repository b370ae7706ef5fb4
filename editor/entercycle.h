// ENTER: what the user typed since the last ENTER is taken over (the BNDS,
// MASK and TABS lines, inserted lines, line commands) before a typed command runs.
#pragma once

struct Task;

// The count of line commands carried out when some were pending, 1 when a
// new line was opened for continuous insert, else 0.
int ProcessEnter(Task* task);
