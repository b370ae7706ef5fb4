// DELETE, LOCATE, RESET, MATCH and RECOLOR, and going to a line by its place
// among the visible lines.
#pragma once

struct Task;

// Makes the n-th visible line (the top-of-file line is the first; 0 also
// gives it, a number past the end the bottom-of-file line) the top line.
void ScrollToVisibleLine(Task* task, int n);
