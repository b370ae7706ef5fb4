// Text flow: the TF line command reflows a paragraph of a text file within a
// width.
#pragma once

struct Task;
struct Line;

// Reflows the paragraph that starts at the line; width is the TF count, 0
// when none was typed.
void LineExecTextFlow(Task* task, Line* line, int width);
