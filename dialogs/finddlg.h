// The Find and Change dialogs: FIND and CHANGE without operands show the
// operands of the last search, and the command's work runs on the operand
// text built back from what the user leaves in them.
#pragma once

#include <string>
#include <string_view>

struct Session;

// What the dialogs show of the last search, in their own terms.
struct FindDialogFields {
  std::string findStr;    // the search string
  std::string changeStr;  // the replacement (Change only)
  int colStart = 0;       // the columns searched, 0 for none
  int colEnd = 0;
  std::string lblStart;   // the labels of the range, "" for none
  std::string lblEnd;
  int mask = 1;       // 1 any line, 2 excluded lines, 3 non-excluded lines
  int scope = 1;      // 1 FIRST, 2 LAST, 3 PREV, 4 NEXT, 5 ALL
  int constrain = 1;  // 1 any characters, 2 PREFIX, 3 SUFFIX, 4 WORD, 5 EOL; 0 keeps the last choice
  bool exact = false;
};

// What runs the built operand text: the command's own work on the current task.
using FindDialogRun = void (*)(Session* s, std::string_view operands);

// Fill the variables of the dialog "Find" ("Change"), show it, and after a
// reply run the operand text built from it.
void DlgFindShow(Session* s, const FindDialogFields& fields, FindDialogRun run);
void DlgChangeShow(Session* s, const FindDialogFields& fields, FindDialogRun run);
// The reply: the operand text built from the dialog's variables runs when it
// is not empty; then the dialog's frame is popped.
void DlgFindReply(Session* s, FindDialogRun run);
void DlgChangeReply(Session* s, FindDialogRun run);

// The operand text the variables of "Find" or "Change" (the prefix) make.
// Strings are written as the search parser reads back exactly what was typed:
// in apostrophes or double quotes by what they hold, as hexadecimal when they
// hold both; a search string or replacement typed as one quoted string (or a
// search string as a picture) is taken as typed. Columns and labels go as
// typed when they are one plain word, else quoted, so that whatever they hold
// is one operand (which the parser refuses when it is no number or label).
std::string FindDialogOperands(Session* s, std::string_view prefix);
