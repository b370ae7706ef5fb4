// Typing in the edit area: characters typed, inserted and overtyped in the
// text, the line-command areas and the hex rows; Delete and DELEOL; DATA and
// HEXIN; and the Ctrl+letter keys with their mapped commands.
//
// The three line primitives carry the record-format rules every editing
// command shares: the maximum record length, fixed-length records (padded to
// the record length) and the number fields of numbered files. In a data line
// of a numbered or fixed-length file, inserting and deleting move text only
// within the editable field that holds the column (TypingFieldOf); a column
// outside it is refused. Columns are 1-based data columns.
#pragma once

#include <string_view>

struct Session;
struct Task;
struct Line;

// Types one character (a byte of the task's code page) at the cursor; 0, or
// -1 when it was refused (the reason was shown).
int EditTypeChar(Task* task, int ch);
// DATA text: types the text (quoted or not) at the cursor.
int DataCommand(Task* task, std::string_view operand);
// HEXIN hh hh ...: types the characters of the hexadecimal codes at the cursor.
int HexInCommand(Task* task, std::string_view operand);
// The Delete key: the character or the selection at the cursor.
void DeleteAtCursor(Task* task);
// DELEOL and Ctrl+Delete.
void DelEolCommand(Task* task);
// Runs the command mapped to a Ctrl+letter key (code 1 for Ctrl+A).
void CtrlKeyCommand(Session* s, int code);

// The primitives: 0, or -1 after a message (a refused insertion into a field
// keeps the characters inserted before the field was full).
int LineInsertChars(Task* task, Line* line, const char* chars, int column, int count);
int LineOvertypeChars(Task* task, Line* line, const char* chars, int column, int count);
int LineDeleteChars(Task* task, Line* line, int column, int count);

// The editable field of a data line that holds the column: false when the
// file has no fields (RECFM V without numbering).
struct TypingField {
  int start = 0, end = 0;
};
bool TypingFieldOf(Task* task, int column, TypingField* field);

// The checks the primitives share with editing commands that build a line's
// new text elsewhere (CHANGE):
// - the field an insertion (insert) or deletion at the column keeps to: 1
//   with the field, 0 when the line is edited plainly (no fields, or not a
//   data line), -1 after the message when the column lies outside the field;
int TypingEditField(Task* task, const Line* line, int column, bool insert, TypingField* field);
// - an overtyping of count characters at the column: false after the message
//   when it would cover the number field under NUMAUTO or pass the maximum
//   record length;
bool TypingOvertypeAllowed(Task* task, int column, int count);
// - a plain insertion of count characters into the text: how many of its
//   trailing blanks go to keep it within the maximum record length (0 when it
//   fits), -1 after the message when they are too few;
int TypingInsertExcess(Task* task, std::string_view text, int count);
// - an insertion into a field that has fewer blanks at its end than it needs.
void TypingFieldFull(Task* task);
// The blanks at the end of the text.
int TypingTrailingBlanks(std::string_view text);

// Typed characters follow the current task's code page: the session's IBM-PC
// flag, which turns typed ISO 8859 characters into IBM-PC ones, is set from
// the task whose lines are typed on.
void TypingFollowTask(Session* s);
