// The editor options: the page EDOPT, whose GENERAL button opens the property
// sheet EDOPTGEN, one property per option, each bound to its variable. When
// the sheet is confirmed, each changed property is applied in sheet order,
// with its checks and what it changes at once (the PF-key bar's rows, the
// layout of the edit area).
#include <string>
#include <string_view>

#include "core/defaults.h"
#include "core/frames.h"
#include "core/interp.h"
#include "core/message.h"
#include "core/session.h"
#include "core/text.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"
#include "dialogs/propsheet.h"
#include "editor/edoptdlg.h"
#include "editor/layout.h"
#include "editor/task.h"
#include "platform/window.h"

namespace {

void Box(Session* s, std::string_view text) { ShowMessage(s, text, MessageIn::Box); }

// One property of the sheet: its name, the kind of value with its choices or its range, and the
// variable it is kept in.
struct Option {
  const char* name;
  const char* type;
  const char* variable;  // nullptr: PopupCommands, kept in ZEDIT.POPUP.1 to 12
};
// The order carries meaning, as changed properties are applied in sheet order. EditWriteLock has
// to stay ahead of EditVirtualLoad: storing the lock also sets virtual loading, and virtual
// loading is then checked against the new lock. DlgEdOptGenReply compares several of these names
// as text, so a renamed property would lose its special handling.
constexpr Option kOptions[] = {
    {"NewEdits", "choice,KeepInCurrentSession,StartNewSession", "ZNEWEDITS"},
    {"PopupCommands", "string", nullptr},
    {"NonDisplayChar", "string", "ZNONDISPLAYCHAR"},
    {"ScrollModeVertical", "choice,PAGE,HALF,CURSOR,DATA,MAX", "ZSCROLL.VERT"},
    {"ScrollModeHorizontal", "choice,PAGE,HALF,CURSOR,DATA,MAX", "ZSCROLL.HORIZ"},
    {"ScrollHWhenCursorAtEdge", "bool", "ZCURSOR.HSCROLL"},
    {"ScrollVWhenEnterAtBottom", "bool", "ZENTERSCROLL"},
    {"ScrollSpeedExtendedSelect", "number,1,9", "ZSCROLLSPEED"},
    {"LineCmdFieldWidthEdit", "number,0,9", "ZLCMDCOLS.EDIT"},
    {"LineCmdFieldWidthBrowse", "number,0,9", "ZLCMDCOLS.BROWSE"},
    {"DefaultColShiftAmount", "number,1,9", "ZSHIFT"},
    {"LinePosAfterFind", "number,1,2", "ZLINEPOSAFTERFIND"},
    {"LineLeading", "number,0,3", "ZLINELEADING"},
    {"CursorWidthInsert", "choice,Narrow,Medium,Wide", "ZCURSORWIDTH.INSERT"},
    {"CursorWidthOvertype", "choice,Narrow,Medium,Wide", "ZCURSORWIDTH.OVERTYPE"},
    {"PFKeyLegends", "choice,Numbers,Labels,MapVal", "ZPFSHOW.STYLE"},
    {"ShowLineNumbers", "bool", "ZSHOWLINENUM"},
    {"ShowEorType", "bool", "ZSHOWEORTYPE"},
    {"ShowToolbar", "bool", "ZTOOLBAR"},
    {"ShowVerticalScrollBar", "bool", "ZSCROLL.VERT.BAR"},
    {"ShowHorizontalScrollBar", "bool", "ZSCROLL.HORIZ.BAR"},
    {"ShowPFKeys", "bool", "ZPFSHOW"},
    {"ShowF1toF12", "bool", "ZPFSHOW.BASE"},
    {"ShowShiftF1toF12", "bool", "ZPFSHOW.SHIFT"},
    {"ShowCtrlF1toF12", "bool", "ZPFSHOW.CTRL"},
    {"ShowAltF1toF12", "bool", "ZPFSHOW.ALT"},
    {"LegacyDataShiftInChange", "bool", "ZDATASHIFTINCHANGE"},
    {"PromptForSaveOnExit", "bool", "ZPROMPTONEXIT"},
    {"DblClickToMacro", "bool", "ZDBLCLICKMACRO"},
    {"UndoEnable", "bool", "ZUNDO"},
    {"CheckFullStop", "bool", "ZCHECKFULLSTOP"},
    {"EditWriteLock", "bool", "ZEDITWRITELOCK"},
    {"EditVirtualLoad", "bool", "ZEDITVIRTUALLOAD"},
};

constexpr int kPopupCommands = 12;
std::string PopupVar(int n) { return "ZEDIT.POPUP." + std::to_string(n); }

// Names must match exactly, case included. The result points into the static table and stays
// valid; nullptr means there is no such option.
const Option* FindOption(std::string_view name) {
  for (const Option& o : kOptions)
    if (name == o.name) return &o;
  return nullptr;
}

// The single character shown for what cannot be displayed may not be one
// that occurs in commands and data as themselves.
bool NonDisplayCharAllowed(char c) {
  const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  return !alnum && c != '.' && c != ',' && c != ';' && c != '"' && c != '\'';
}

// A refused value leaves the variable as it was and only shows a box. An empty value is accepted
// and stored.
void StoreNonDisplayChar(Session* s, std::string_view value) {
  if (value.size() > 1) {
    Box(s, "Field value for 'NonDisplayChar' must be a single character.");
  } else if (!value.empty() && !NonDisplayCharAllowed(value[0])) {
    Box(s,
        "The following characters are NOT allowed in field 'NonDisplayChar':\n\n      a-z\n      A-Z\n      0-9\n"
        "      dot,  comma,  semi-colon,\n      dbl-quote,  single-quote");
  } else {
    VarSetValue(s, "ZNONDISPLAYCHAR", value);
    VarSetPersist(s, "ZNONDISPLAYCHAR", true);
  }
}

// The edit area is laid out before the task's frame is rebuilt. Without a current task the layout
// alone is done.
void Relayout(Session* s) {
  LayoutEditArea(s);
  if (Task* t = SessionGetCurrentTask(s)) TaskFrameRebuild(t);
}

}  // namespace

// Joins the popup variables into one line that EdOptPopupCmdsStore can split again. The items SAVE
// and FIND "A" become SAVE,"FIND ""A""".
std::string EdOptPopupCmdsText(Session* s) {
  std::string list;
  for (int n = 1; n <= kPopupCommands; ++n) {
    const std::string_view item = VarGetValue(s, PopupVar(n));
    // The first empty variable ends the list, so items after a gap are not shown.
    if (item.empty()) break;
    if (n > 1) list += ',';
    // Only an item with a comma, a blank or a double quote needs quoting, since those characters
    // would split or alter it when read back.
    if (item.find_first_of(", \"") == std::string_view::npos) {
      list += item;
      continue;
    }
    // Between double quotes; a double quote in the item is written twice.
    list += '"';
    for (char c : item) list += c == '"' ? std::string("\"\"") : std::string(1, c);
    list += '"';
  }
  return list;
}

int EdOptPopupCmdsAdd(Session* s, PropSheet* sheet) {
  return PropertyAdd(s, sheet, "PopupCommands", "string", EdOptPopupCmdsText(s));
}

// The reverse of EdOptPopupCmdsText, filling the variables from number 1 upwards. Items beyond the
// twelfth are ignored.
void EdOptPopupCmdsStore(Session* s, std::string_view list) {
  for (int n = 1; n <= kPopupCommands; ++n) {
    // All twelve are emptied first, otherwise a shorter list would leave old commands behind it.
    // Emptied ones also stop being persistent, and those filled below become so again.
    VarSetValue(s, PopupVar(n), "");
    VarSetPersist(s, PopupVar(n), false);
  }
  std::size_t at = 0;
  for (int n = 1; n <= kPopupCommands; ++n) {
    while (at < list.size() && (list[at] == ',' || list[at] == ' ')) ++at;
    if (at >= list.size()) break;
    std::string item;
    if (list[at] == '"') {
      // To the closing double quote (or the end); two in a row stand for one.
      for (++at; at < list.size(); ++at) {
        // In "FIND ""A""" the opening quote has been passed; each doubled quote adds one quote and
        // skips its partner, and the single one at the end closes the item, giving FIND "A". A
        // comma or blank inside is ordinary text here.
        if (list[at] != '"') {
          item += list[at];
        } else if (at + 1 < list.size() && list[at + 1] == '"') {
          item += '"';
          ++at;
        } else {
          // Steps over the closing quote so that the next round starts at the separator.
          ++at;
          break;
        }
      }
    } else {
      // The last item has no separator after it; find_first_of then returns npos, and min brings
      // that down to the end of the list.
      const std::size_t end = std::min(list.find_first_of(", ", at), list.size());
      item = std::string(list.substr(at, end - at));
      at = end;
    }
    VarSetValue(s, PopupVar(n), item);
    VarSetPersist(s, PopupVar(n), true);
  }
  Box(s, "Changes to Edit popup commands do not take effect until you exit KOV and re-start.");
}

// Applies one property given as Name=value and returns 0, or -1 when there is no '=' or the name
// is unknown. The first '=' splits the text, so the value may contain more of them. A value
// refused with a box still returns 0, which lets the caller go on with the next property.
int DlgEdOptGenReply(Session* s, std::string_view text) {
  const std::size_t eq = text.find('=');
  const Option* option = eq == std::string_view::npos ? nullptr : FindOption(text.substr(0, eq));
  if (!option) {
    Relayout(s);
    return -1;
  }
  const std::string_view name = option->name;
  const std::string_view value = text.substr(eq + 1);
  if (name == "NonDisplayChar") {
    StoreNonDisplayChar(s, value);
  } else if (name == "PopupCommands") {
    // Catches ShowPFKeys and the four Show...F1toF12 options, the ones that decide how many rows
    // the key bar takes.
    EdOptPopupCmdsStore(s, value);
  } else if (name.starts_with("ShowPFKeys") || (name.starts_with("Show") && name.ends_with("F1toF12"))) {
    // The rows are counted again only when the value really changes.
    if (VarGetValue(s, option->variable) != value) {
      VarSetValue(s, option->variable, value);
      PfShowCountRows(s);
    }
  } else if (name == "EditWriteLock") {
    if (VarGetValue(s, "ZEDITWRITELOCK") != value) {
      // Switching the lock switches virtual loading with it, both on or both off, and any value
      // but TRUE counts as FALSE. If the sheet also changed EditVirtualLoad, that property comes
      // later and has the last word, within the limit of the lock.
      const char* both = value == "TRUE" ? "TRUE" : "FALSE";
      VarSetValue(s, "ZEDITWRITELOCK", both);
      VarSetValue(s, "ZEDITVIRTUALLOAD", both);
    }
  } else if (name == "EditVirtualLoad") {
    // Loading on demand needs the file held locked.
    VarSetValue(s, "ZEDITVIRTUALLOAD", VarIsTrue(s, "ZEDITWRITELOCK") ? value : std::string_view("FALSE"));
  } else {
    // PopupCommands has no variable and must have been dealt with above before this line uses the
    // pointer.
    VarSetValue(s, option->variable, value);
  }
  Relayout(s);
  return 0;
}

// Builds the sheet from the table, runs it, and applies what was changed. A property that cannot
// be added does not stop the loop, but the sheet is then freed without being shown.
void DlgEdOptGenShow(Session* s) {
  PropSheet* sheet = PropSheetNew(s, "Editor Options", "help_gpcmd.txt", "EDOPTGEN");
  bool built = true;
  for (const Option& o : kOptions) {
    const int rc = o.variable ? PropertyAdd(s, sheet, o.name, o.type, VarGetValue(s, o.variable))
                              : EdOptPopupCmdsAdd(s, sheet);
    built = built && rc == 0;
  }
  if (!built) {
    // Nothing was shown: there is no frame of ours to pop.
    PropSheetFree(s, sheet);
    return;
  }
  PropSheetRun(s, sheet);
  const std::string changed = PropSheetChangedList(s, sheet);
  // The list holds property numbers separated by blanks. For "3 17" it applies 3, moves to the
  // blank, skips it, applies 17, finds no further blank and stops.
  for (std::size_t at = 0; at < changed.size();) {
    if (changed[at] == ' ') {
      ++at;
      continue;
    }
    const std::string property = PropSheetGetProperty(s, sheet, TextLeadingNumber(changed.substr(at)));
    // An empty property is passed over; a failed reply ends the loop and leaves the remaining
    // changes unapplied.
    if (!property.empty() && DlgEdOptGenReply(s, property) != 0) break;
    at = changed.find(' ', at);
    if (at == std::string::npos) break;
  }
  PropSheetFree(s, sheet);
  FramePop(s);
}

void DlgEdOptShow(Session* s) {
  // Without a reply from the page nothing happens. The sheet is opened by a posted command, so it
  // starts after this function has returned.
  if (!DlgReplied(s, DlgShow(s, "EdOpt"))) return;
  // The page stays below the sheet, and comes back when the sheet is left.
  if (TextUpper(VarGetValue(s, "EdOpt.BtnPushed")) == "GENERAL") WinPostCommand(s->mainWindow, 0, "DIALOG EDOPTGEN");
}

namespace {

// EDOPTGEN must stay the same as the name in the DIALOG command that DlgEdOptShow posts, or the
// GENERAL button would find no dialog.
[[maybe_unused]] const bool kRegistered = [] {
  DialogRegister({"EDOPT", DlgEdOptShow});
  DialogRegister({"EDOPTGEN", DlgEdOptGenShow});
  return true;
}();

}  // namespace
