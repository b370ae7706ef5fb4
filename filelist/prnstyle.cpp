// The print styles: the dialog "PrnStyle" listing the style files along
// ZPATH.PRINTSTYLES, and the property sheet "Print Style Options" that edits
// one. A style just saved becomes the active one (ZPRNSTYLE); DEFAULT and RAW
// belong to the installation and are never deleted from here.
#include <algorithm>
#include <optional>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/frames.h"
#include "core/message.h"
#include "core/pobj.h"
#include "core/searchpath.h"
#include "core/session.h"
#include "core/text.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"
#include "dialogs/propsheet.h"
#include "filelist/filelist.h"
#include "filelist/print.h"
#include "platform/window.h"

namespace fs = std::filesystem;

namespace {

// Messages here go to a message box. The helpers below report refusals through it and then decide
// for themselves whether the dialog is shown again.
void Box(Session* s, std::string_view text) { ShowMessage(s, text, MessageIn::Box); }

// The fields of a style in file order: keyword, property, capacity, property
// type and the value of a new style.
struct StyleField {
  const char* keyword;
  const char* property;
  // Counted in bytes, as PrnStyleStore compares it with the value's size. It is checked apart from
  // the property type, which is only handed on to the sheet.
  std::size_t capacity;
  const char* type;
  const char* fresh;
};
constexpr const char* kMargin = "number,0,8";
constexpr const char* kAlign = "choice,LEFT,CENTER,RIGHT,SPREAD";
// Index i here is index i in PrintStyleFields::values, so a field added, removed or moved shifts
// the stored values too. PrnStyleApplyProperty relies on index 0 being the name, PrnStyleRefusal
// on 0 and 1 being the name and the description.
const StyleField kFields[kPrintStyleFields] = {
    {"Name", "Name", 31, "string", "?"},
    {"Describe", "Description", 95, "string", "?"},
    {"TopMarg", "MarginTop", 3, kMargin, "1"},
    {"BotMarg", "MarginBottom", 3, kMargin, "1"},
    {"LeftMarg", "MarginLeft", 3, kMargin, "1"},
    {"RightMarg", "MarginRight", 3, kMargin, "1"},
    {"HdwTopMarg", "HdwMarginTop", 3, kMargin, "1"},
    {"HdwBotMarg", "HdwMarginBottom", 3, kMargin, "1"},
    {"HdwLeftMarg", "HdwMarginLeft", 3, kMargin, "1"},
    {"HdwRightMarg", "HdwMarginRight", 3, kMargin, "1"},
    {"HdrShow", "HeaderShow", 7, "bool", "TRUE"},
    {"RulerInHdr", "HeaderRuler", 7, "bool", "FALSE"},
    {"HdrText", "HeaderText", 95, "string", "&f||&d &t"},
    {"HdrAlign", "HeaderAlign", 7, kAlign, "SPREAD"},
    {"HdrSpace", "HeaderSpace", 3, kMargin, "1"},
    {"FtrShow", "FooterShow", 7, "bool", "TRUE"},
    {"RulerInFtr", "FooterRuler", 7, "bool", "FALSE"},
    {"FtrText", "FooterText", 95, "string", "Page &p"},
    {"FtrAlign", "FooterAlign", 7, kAlign, "CENTER"},
    {"FtrSpace", "FooterSpace", 3, kMargin, "1"},
    {"FoldAtColumn", "FoldAtColumn", 7, "number,0,999", "0"},
    {"Fold", "FoldLongLines", 7, "bool", "FALSE"},
    {"FormFeed", "ColOneFormFeed", 7, "bool", "TRUE"},
    {"Color", "ColorPrint", 7, "bool", "FALSE"},
    {"LineNumbers", "LineNumbersLeft", 7, "bool", "FALSE"},
};
// Tighter than the 31 characters the Name field can hold. A longer name read from a file is
// therefore loaded, but PrnStyleRefusal turns it down when the style is about to be saved.
constexpr std::size_t kStyleNameMax = 15;

void Reshow(Session* s) {
  // The old frame goes before the command that opens the dialog anew is posted, so repeated
  // refusals do not pile up frames. Callers return right after this.
  FrameDrop(s);
  WinPostCommand(s->mainWindow, 0, "DIALOG PRNSTYLE");
}

// The directories of the style path, in order.
std::vector<std::string> StyleDirectories(Session* s) {
  std::vector<std::string> dirs;
  const std::string_view path = VarGetValue(s, "ZPATH.PRINTSTYLES");
  // The <= lets an empty part at the end count: "a;b" gives "a" and "b", "a;" gives "a" and "",
  // and an empty path gives one empty entry.
  for (std::size_t at = 0; at <= path.size();) {
    const std::size_t end = std::min(path.find(';', at), path.size());
    dirs.emplace_back(path.substr(at, end - at));
    at = end + 1;
  }
  return dirs;
}

// The style file names of a directory ("*.pstl", any case of the name),
// sorted; false when the directory cannot be read.
bool StyleFiles(const std::string& dir, std::vector<std::string>& names) {
  // No value means the directory could not be read, which is kept apart from a readable directory
  // without styles: that one gives true and an empty list.
  std::optional<std::vector<std::string>> files = DirFileNames(dir, "*.pstl");
  if (!files) return false;
  names = std::move(*files);
  // Compared in upper case because the dialog shows the names in upper case; a plain byte order
  // would put "b" after "Z".
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return TextUpper(a) < TextUpper(b);
  });
  return true;
}

}  // namespace

PrintStyleFields PrnStyleNew() {
  PrintStyleFields f;
  for (int i = 0; i < kPrintStyleFields; ++i) f.values[static_cast<std::size_t>(i)] = kFields[i].fresh;
  return f;
}

std::string PrnStyleStore(PrintStyleFields& style, std::string_view keyword, std::string_view value) {
  for (int i = 0; i < kPrintStyleFields; ++i) {
    // The match is exact, case included. A keyword found nowhere falls through to the same "" as a
    // stored value, so unknown keywords in a style file do not stop it from being edited.
    if (keyword != kFields[i].keyword) continue;
    // A refused value leaves the field as it was. TopMarg holds 3 characters, so "100" is stored
    // and "1000" is refused.
    if (value.size() > kFields[i].capacity)
      return "Print style field '" + std::string(keyword) + "' longer than " + std::to_string(kFields[i].capacity) +
             " characters, not taken.";
    style.values[static_cast<std::size_t>(i)] = value;
    return "";
  }
  return "";
}

int PrnStyleApplyProperty(Session* s, PrintStyleFields& style, std::string_view property) {
  // Only the first '=' separates, so a value may contain more of them: "HeaderText=a=b" stores
  // "a=b".
  const std::size_t eq = property.find('=');
  if (eq == std::string_view::npos) return -1;
  const std::string_view name = property.substr(0, eq);
  std::string_view value = property.substr(eq + 1);
  for (int i = 0; i < kPrintStyleFields; ++i) {
    if (name != kFields[i].property) continue;
    // Index 0 is the name. Cutting it to 15 characters first means that the capacity check of 31
    // cannot refuse it.
    if (i == 0) value = value.substr(0, kStyleNameMax);
    if (const std::string refusal = PrnStyleStore(style, kFields[i].keyword, value); !refusal.empty()) {
      Box(s, refusal);
      return -1;
    }
    return 0;
  }
  return -1;
}

std::string PrnStyleRefusal(PrintStyleFields& style) {
  std::string& name = style.values[0];
  // "?" is what PrnStyleNew puts into both fields, so finding it here means the user has not
  // filled them in.
  if (name == "?") return "Print style, name required.";
  if (style.values[1] == "?") return "Print style, description required.";
  // The upper-cased name stays in the style even if a later check refuses it. It has to come
  // before the loop, which accepts capitals, digits and '-' only: "my-style" passes as "MY-STYLE",
  // while "my style" fails on the blank.
  name = TextUpper(name);
  for (const char c : name) {
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'))
      return "Print style, no blanks or punctuation allowed in name.";
  }
  if (name.size() > kStyleNameMax) return "Print style, name too long.";
  return "";
}

int PrnStyleSave(Session* s, const PrintStyleFields& style) {
  std::vector<std::string> keywords;
  // The writer takes keywords and values as parallel lists; both follow the order of kFields. The
  // style is not checked here, so PrnStyleRefusal has to run first.
  for (const StyleField& f : kFields) keywords.emplace_back(f.keyword);
  const std::vector<std::string> values(style.values.begin(), style.values.end());
  if (PObjWrite(s, "ZPATH.PRINTSTYLES", style.values[0], ".pstl", kPrintStyleFields, keywords, values) != 0)
    return -1;
  // Reached only after a successful write, so a failed save leaves the active style unchanged.
  VarSetValue(s, "ZPRNSTYLE", style.values[0]);
  return 0;
}

namespace {

// Runs the sheet on the style; saves it when something changed and it is
// valid. The sheet's frame is popped on every path.
bool EditSheet(Session* s, PrintStyleFields& style) {
  PropSheet* sheet = PropSheetNew(s, "Print Style Options", "help_gpcmd.txt", "PRINTSTYLE");
  // False means that the sheet never ran, and the callers then show the style list again. Once it
  // has run the result is true, even if the style was refused or nothing was changed.
  if (!sheet) return false;
  // Any nonzero result of an add makes this nonzero, and the sheet is then freed without being
  // run.
  int failed = 0;
  for (int i = 0; i < kPrintStyleFields; ++i)
    failed |= PropertyAdd(s, sheet, kFields[i].property, kFields[i].type, style.values[static_cast<std::size_t>(i)]);
  if (failed) {
    PropSheetFree(s, sheet);
    return false;
  }
  PropSheetRun(s, sheet);
  bool applied = false;
  const std::string changed = PropSheetChangedList(s, sheet);
  // The list holds property numbers separated by blanks. For "3 7" the first pass reads 3 and
  // moves to offset 2, the second reads 7 and moves past the end.
  for (std::size_t at = 0; at < changed.size();) {
    const std::size_t blank = std::min(changed.find(' ', at), changed.size());
    const int n = TextLeadingNumber(std::string_view(changed).substr(at, blank - at));
    at = blank + 1;
    if (PrnStyleApplyProperty(s, style, PropSheetGetProperty(s, sheet, n)) != 0) break;
    applied = true;
  }
  // Freed only after the loop, which still asks the sheet for the text of each changed property.
  PropSheetFree(s, sheet);
  // Without an applied change nothing is written, so opening a new style and leaving it untouched
  // creates no file.
  if (applied) {
    if (const std::string refusal = PrnStyleRefusal(style); !refusal.empty())
      Box(s, refusal);
    else
      PrnStyleSave(s, style);
  }
  FramePop(s);
  return true;
}

void Reply(Session* s) {
  std::string reply(VarGetValue(s, "PrnStyle.Popup.Reply"));
  // A choice from the popup menu wins over the button; either way its first letter selects the
  // operation.
  if (reply.empty()) reply = VarGetValue(s, "PrnStyle.BtnPushed");
  const char op = reply.empty() ? 0 : TextUpperChar(reply[0]);
  // Handled before the selection check, since a new style needs no row.
  if (op == 'N') {
    PrintStyleFields style = PrnStyleNew();
    if (!EditSheet(s, style)) Reshow(s);
    return;
  }
  if (op != 'S' && op != 'E' && op != 'C' && op != 'D' && op != 'R') return;
  if (TextLeadingNumber(VarGetValue(s, "PrnStyle.List.Reply.0")) < 1) {
    Box(s, "Must select a print style before applying operation.");
    Reshow(s);
    return;
  }
  const std::string row(VarGetValue(s, "PrnStyle.List.Reply.1"));
  // The heading rows that DlgPrnStyleShow adds for each directory begin this way and name no
  // style; the two texts must stay in step.
  if (row.starts_with("<In:")) {
    Box(s, "Not allowed to apply operation to path entry: " + row);
    Reshow(s);
    return;
  }
  // The name ends at the first blank, where the padding before the description starts. A row
  // without a description has no blank and is taken whole.
  const std::string name = row.substr(0, row.find(' '));
  switch (op) {
    case 'S':
      VarSetValue(s, "ZPRNSTYLE", name);
      Reshow(s);
      break;
    case 'E': {
      std::vector<std::string> keywords, values;
      if (PObjRead(s, "ZPATH.PRINTSTYLES", name, ".pstl", kPrintStyleFields, keywords, values) != 0) {
        Reshow(s);
        return;
      }
      // Starting from a new style gives each keyword the file lacks the value a new style would
      // have.
      PrintStyleFields style = PrnStyleNew();
      for (std::size_t i = 0; i < keywords.size(); ++i) {
        if (const std::string refusal = PrnStyleStore(style, keywords[i], values[i]); !refusal.empty()) {
          Box(s, refusal);
          Reshow(s);
          return;
        }
      }
      if (!EditSheet(s, style)) Reshow(s);
      break;
    }
    case 'C': DlgCopyObjOpen(s, "Copy Print Style", name); break;
    case 'R': DlgRenameObjOpen(s, "Rename Print Style", name); break;
    case 'D': {
      // Rows carry upper-cased names, so comparing with capitals is enough.
      if (name == "DEFAULT" || name == "RAW") {
        Box(s, "Not allowed to delete print style " + name);
        Reshow(s);
        return;
      }
      // The active style is switched before its file is removed, so that ZPRNSTYLE does not go on
      // naming a deleted style.
      if (name == VarGetValue(s, "ZPRNSTYLE")) {
        Box(s, "Deleting active style, style set to DEFAULT");
        VarSetValue(s, "ZPRNSTYLE", "DEFAULT");
      }
      if (const std::string file = FindFileOnPath(s, "ZPATH.PRINTSTYLES", name + ".pstl"); !file.empty()) {
        std::error_code ec;
        // The error_code form does not throw. The list is read again afterwards, so it shows what
        // is really there.
        fs::remove(file, ec);
      }
      Reshow(s);
      break;
    }
    default: break;
  }
}

}  // namespace

void DlgPrnStyleShow(Session* s) {
  VarSetValue(s, "PrnStyle.Name", VarGetValue(s, "ZPRNSTYLE"));
  const std::vector<std::string> dirs = StyleDirectories(s);
  std::vector<std::vector<std::string>> earlier;  // the names of the first four directories read
  int count = 0;
  // The counter is raised before use, so rows start at 1; slot 0 is left for the total, which is
  // written after the last row.
  auto row = [&](const std::string& text) { VarSetValue(s, "PrnStyle.LIST." + std::to_string(++count), text); };
  for (const std::string& dir : dirs) {
    std::vector<std::string> names;
    if (!StyleFiles(dir, names)) continue;
    // Headings appear only when the path has several entries, and only for directories that could
    // be read.
    if (dirs.size() > 1) row("<In: " + dir + ">");
    for (const std::string& file : names) {
      const bool shadowed = std::any_of(earlier.begin(), earlier.end(), [&](const std::vector<std::string>& list) {
        return std::any_of(list.begin(), list.end(),
                           [&](const std::string& n) { return TextUpper(n) == TextUpper(file); });
      });
      // A name already seen in an earlier directory is not listed again, whatever its case.
      if (shadowed) continue;
      const std::string base = file.ends_with(".pstl") ? file.substr(0, file.size() - 5) : file;
      std::string text = TextUpper(base);
      // Asked for under the name as the file system gave it, not the upper-cased one shown in the
      // row.
      const std::string describe = PObjGetValue(s, "ZPATH.PRINTSTYLES", base, ".pstl", "Describe");
      if (!describe.empty()) {
        // Descriptions line up at offset 17, the longest allowed name of 15 plus two blanks. "RAW"
        // is padded from 3 to 17; a name of 20 gets 22. At least two blanks always follow the
        // name, which is what Reply cuts at.
        text.resize(std::max<std::size_t>(text.size() + 2, 17), ' ');
        text += describe;
      }
      row(text);
    }
    // Moved only after the loop is done with the names. From the fifth directory read on, names
    // are no longer remembered and so hide nothing further along.
    if (earlier.size() < 4) earlier.push_back(std::move(names));
  }
  VarSetValue(s, "PrnStyle.LIST.0", std::to_string(count));
  DlgSetPopup(s, "PrnStyle", {"Select", "Edit", "Copy", "Delete", "Rename"});
  if (DlgReplied(s, DlgShow(s, "PrnStyle"))) Reply(s);
}
