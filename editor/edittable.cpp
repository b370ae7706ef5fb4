/*
 * Holds the edit command table and makes it known to the rest of the program. A static initialiser
 * registers the table, the global command that hands its operands to the edit interpreter, and the
 * four dialogs listed here. Nothing calls into this code by name: linking it in is what makes
 * these verbs and dialogs available.
 */
#include "editor/edittable.h"

#include "core/interp.h"
#include "core/session.h"
#include "editor/change.h"
#include "editor/editcmd.h"
#include "editor/find.h"
#include "editor/locate.h"
#include "editor/template.h"

// The number in a row equals its index and the EditCmd value, so FIND stands in row 26 and
// EditCmd::Find is 26. A verb put in the middle shifts the later numbers, the enumerators and
// kEditCommandRows together. The extern declaration in the header gives this constexpr array
// external linkage.
constexpr CommandTableEntry EditCommandTable[kEditCommandRows + 1] = {
    {"BOTTOM", 0, 1},     {"BOUNDS", 1, 1},     {"CANCEL", 2, 1},     {"CAPS", 3, 1},
    {"CHANGE", 4, 1},     {"CHARSET", 5, 1},    {"COLORMAP", 6, 1},   {"COLSCOPY", 7, 1},
    {"COLSCUT", 8, 1},    {"COLSDELETE", 9, 1}, {"COLSINSERT", 10, 1}, {"COLSPASTE", 11, 1},
    {"COPY", 12, 1},      {"COPYL", 13, 1},     {"CREATE", 14, 1},    {"CURSOR", 15, 1},
    {"CURSORMOVE", 16, 1}, {"CUT", 17, 1},      {"DATA", 18, 1},      {"DATALINE", 19, 1},
    {"DELEOL", 20, 1},    {"DELETE", 21, 1},    {"DOWN", 22, 1},      {"ENTER", 23, 1},
    {"EXCLUDE", 24, 1},   {"EXPORT", 25, 1},    {"FIND", 26, 1},      {"FLIP", 27, 1},
    {"HEX", 28, 1},       {"HEXIN", 29, 1},     {"IMPORT", 30, 1},    {"LEFT", 31, 1},
    {"LOCATE", 32, 1},    {"MATCH", 33, 1},     {"MERGEMSG", 34, 1},  {"NOTELINE", 35, 1},
    {"NUMBER", 36, 1},    {"PASTE", 37, 1},     {"PRINT", 38, 1},     {"PROFILE", 39, 1},
    {"RCHANGE", 40, 1},   {"RECOLOR", 41, 1},   {"RENUMBER", 42, 1},  {"REPLACE", 43, 1},
    {"RESET", 44, 1},     {"RFIND", 45, 1},     {"RIGHT", 46, 1},     {"RULER", 47, 1},
    {"SAVE", 48, 1},      {"SAVEAS", 49, 1},    {"SELECT", 50, 1},    {"SHOWEOL", 51, 1},
    {"SORT", 52, 1},      {"STOLOWER", 53, 1},  {"STOUPPER", 54, 1},  {"SXCLUDE", 55, 1},
    {"TAGFIND", 56, 1},   {"TEMPLATE", 57, 1},  {"TABS", 58, 0},      {"TOP", 59, 1},
    {"UNDO", 60, 1},      {"UNNUMBER", 61, 1},  {"UP", 62, 1},        {"XKEYBOARD", 63, 1},
    {"", 0, 0},
};

namespace {

// The colorization dialogs register themselves.
const DialogName kDialogs[] = {
    {"CHANGE", [](Session* s) { ChangeCommand(SessionGetCurrentTask(s), ""); }},
    {"FIND", [](Session* s) { FindCommand(SessionGetCurrentTask(s), ""); }},
    {"LOCATE", DlgLocateShow},
    {"TEMPLATE", DlgTemplateShow},
};

// Runs during static initialisation, whose order between source files is not fixed, so it uses
// only constants and the registration calls. kDialogs is defined above it and is therefore ready.
[[maybe_unused]] const bool kRegistered = [] {
  CommandTableRegister(EditCommandTable, CommandTableKind::Edit);
  GlobalCommandRegister(GlobalCmd::PcmdEdit,
                        [](Session* s, const PrimaryCommand& c) { ExecuteEditCommand(s, c.operands); });
  for (const DialogName& d : kDialogs) DialogRegister(d);
  return true;
}();

}  // namespace
