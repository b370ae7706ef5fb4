// The dialogs that list, create, delete and edit colorization types: the
// type list (CLRTYPE), the choice of kind for a new type (CLRMODE), the word
// colorization (CLRWORD) with its word list (WORDS) and new words (WORDNEW),
// the field colorization (CLRFIELD) and a new type (CLRNEW).
//
// The type being edited is read by the list's Edit choice and written back
// by each dialog that changes it; it is not the copy the file profiles use,
// so open files keep their colours until their type is read again.
#pragma once

#include <string_view>

struct ClrDef;
struct Session;

void DlgClrTypeShow(Session* s);
void DlgClrModeShow(Session* s);
void DlgClrWordShow(Session* s);
void DlgWordsShow(Session* s);
void DlgWordNewShow(Session* s);
void DlgClrFieldShow(Session* s);
void DlgClrNewShow(Session* s);

// The type the dialogs are editing, or null.
ClrDef* ClrEditedType(Session* s);
// The 1-based word set the word list shows, 0 when none.
int ClrEditedWordSet(Session* s);

// Reads "fg,bg" (blanks allowed before each number) into the pair: each must
// be 0 to 15 and they must differ. 0, or -1 after a message naming the label.
int ClrColorPairCheck(Session* s, std::string_view label, int* fg, int* bg, std::string_view text);
