// DELETE, LOCATE, RESET and MATCH, and going to a line by its place among the
// visible lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct Session;
struct Task;

// DELETE with operands: labels (two at most) and one of X, NX, ALL.
void DeleteCommand(Task* task, std::string_view operand);
// LOCATE: with an operand LocateCommand; without one the locate dialog.
int LocateCommandEntry(Task* task, std::string_view operand);
// The locate dialog: the line to go to, in Locate.LineNumber.
void DlgLocateShow(Session* s);
// Brings the line the operand names (a number with an optional column, a
// label, SPECIAL, LABEL or CHANGE) to the top of the screen: 0, or -1 when
// refused (the message was shown).
int LocateCommand(Task* task, std::string_view operand);
// Makes the n-th visible line (the top-of-file line is the first; 0 also
// gives it, a number past the end the bottom-of-file line) the top line.
void ScrollToVisibleLine(Task* task, int n);
// RESET with its keywords and labels; no operand resets everything but labels.
void ResetCommand(Task* task, std::string_view operand);
// MATCH: marks the text from the bracket or BEGIN/END at the cursor to its partner.
void MatchCommand(Task* task);

// The operand of DELETE, RESET and SORT split at blanks, upper-cased.
std::vector<std::string> CommandWords(std::string_view operand);
