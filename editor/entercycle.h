// ENTER: what the user typed since the last ENTER is taken over before a
// typed command runs, as a 3270 terminal hands the screen to its host: the
// BNDS, MASK and TABS lines become settings, the typing becomes one UNDO
// step, the lines opened by I and TE are confirmed (and one more is opened
// while the user keeps typing on the last of them), and the line commands
// typed in the prefix areas are carried out.
#pragma once

#include <string_view>

struct Task;

// The count of line commands carried out when some were pending, 1 when a
// new line was opened for continuous insert, else 0. A caller that would
// move the cursor afterwards leaves it alone when the result is not 0.
int ProcessEnter(Task* task);

// The BNDS line typed on: its '<' and '>' marks become the bounds (through
// the BOUNDS command).
void BoundsLineApply(Task* task);
// The bounds the marks of a BNDS line's text give: a kind of mark that is
// missing gives the default; of two marks of a kind, the one that is not
// where the current bound is (the one the user typed).
struct BndsLineBounds {
  int left = 0, right = 0;
};
BndsLineBounds BndsLineMarks(std::string_view text, BndsLineBounds defaults, BndsLineBounds current);
// The MASK line typed on becomes the profile's mask (at most 127 characters).
void MaskLineApply(Task* task);
// Each '*' of the TABS line typed on becomes a tab stop (at most 30).
void TabsLineApply(Task* task);
// Lines inserted by I or TE and left empty (or as the mask made them) go;
// the others stay, are padded to the record length in a fixed-length file
// and numbered when the profile numbers new lines. The insertion ends.
void ConfirmInsertedLines(Task* task);
