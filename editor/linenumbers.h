// Sequence numbers in fixed columns of every data line: NUMBER sets the kind
// of numbering in the file profile and numbers the file, RENUMBER numbers it
// again, UNNUMBER blanks the number columns and turns numbering off.
//
// The kinds: COBOL numbers in columns 1 to 6, STANDARD in columns 73 to 80,
// COB+STD in columns 1 to 6 of 80-column records, OTHER in the columns the
// profile names. Numbers run from NumberStart by NumberIncrement, written
// with leading zeros; a field of 4 to 8 columns is filled, others are not.
#pragma once

#include <string_view>

struct Task;

// NUMBER [ON] COBOL | STANDARD | COB+STD | OFF (also COB and STD).
void NumberCommand(Task* task, std::string_view operand);
// NUMBER and RENUMBER, and the automatic full numbering before a save:
// numbers every data line, padding the shorter ones to the last number
// column. 0, or -1 when the last number would not fit in its columns (said in
// a message box; nothing was changed).
int NumberLines(Task* task);
// UNNUMBER [COB | COBOL | STD | STANDARD | COB+STD | OTHER]: blanks the
// profile's number columns of every line that reaches them, then NUMBER OFF.
void UnnumberLines(Task* task, std::string_view operand);
// COBOL and COB+STD numbering keep the sequence area in columns 1 to 6.
bool NumberTypeIsCobol(int type);
