// The operand language FIND, RFIND, CHANGE, RCHANGE and EXCLUDE share: strings
// (plain, quoted, C'..', X'..' and P'..' pictures), keywords, labels and
// columns, parsed into the task's FindOperands; and the repetition of the last
// operands by RFIND and RCHANGE.
#pragma once

#include <string>
#include <string_view>

struct Session;
struct Task;

// Parses operands into the record of the session's current task (which must
// exist); the outcome is the record's Error. mode 1 (FIND, RFIND, EXCLUDE) or
// 2 (CHANGE, RFIND repeating a CHANGE: a number may become string 2, and both
// strings are saved for '*'). Every refusal is shown in a message box.
void FindParseOperands(Session* s, std::string_view operands, int expectedStrings, int mode, int stringRequired);
// The same for a given task.
void FindParseTaskOperands(Task* task, std::string_view operands, int expectedStrings, int mode,
                           int stringRequired);

// 1 when the text byte fits the picture character, else 0.
int PictureCharMatches(char textChar, char pictureChar);
// Pairs of hexadecimal digits (high digit first) into bytes, counted in
// outLen (out holds at least digits.size() / 2 bytes). 0, or -1 at the first
// character that is no digit (an unpaired last digit included).
int HexPairsToBytes(std::string_view digits, char* out, int* outLen);
// The saved operands made fit for a repetition: ALL and FIRST become "next",
// LAST "prev", QUIET goes; quoted strings and every other word stay.
std::string FindDirectionWord(std::string_view savedOperands);
