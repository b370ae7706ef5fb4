/*
 * Lets the user pick a face, size and weight for the font context named in ZFONTCONTEXT, and keeps
 * the choice as one comma-separated text in a session variable. DlgFontShow fills three list stems
 * from that text and the session's face list, runs the dialog and hands an ended one to
 * DlgFontReply. Sync stores the choice and opens the dialog again, so the font held before the
 * first opening is kept under a second name until Select or Default clears it. Leaving in another
 * way puts that font back. The face list is filled on first need and then stays with the session.
 */
#include "editor/fontdlg.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/frames.h"
#include "core/interp.h"
#include "core/lists.h"
#include "core/message.h"
#include "core/session.h"
#include "core/text.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"
#include "editor/layout.h"
#include "editor/task.h"
#include "platform/process.h"
#include "platform/window.h"

namespace {

constexpr std::string_view kDefaultFace = "Courier", kDefaultSize = "10", kDefaultWeight = "Normal";

std::string Get(Session* s, std::string_view name) { return std::string(VarGetValue(s, name)); }
void Box(Session* s, std::string_view text) { ShowMessage(s, text, MessageIn::Box); }
std::string FontVar(std::string_view context) { return "ZFONT." + std::string(context); }
std::string SavedVar(std::string_view context) { return FontVar(context) + ".ORIGINAL"; }

struct FaceSizes {
  std::string_view face;
  std::initializer_list<int> sizes;
};
constexpr std::initializer_list<int> kOtherSizes = {6, 7, 8, 9, 10, 11, 12, 13, 14};
const FaceSizes kFaceSizes[] = {
    {"Courier", {10, 12, 15}},
    {"Courier New", {8, 9, 10, 11, 12, 14}},
    {"Fixedsys", {11}},
    {"Lucida Console", {8, 9, 10, 11, 12, 14}},
    {"MS LineDraw", {8, 9, 10, 11, 12, 13, 14}},
    {"OCR A Extended", {8, 9, 10, 11, 12, 14}},
    {"OCRB", {8, 9, 10, 11, 12, 14}},
    {"Terminal", {6, 9, 12, 14}},
};

bool OffersBold(std::string_view face) {
  for (std::string_view f : {"Courier", "Courier New", "Fixedsys", "Lucida Console", "Terminal"})
    if (face == f) return true;
  return false;
}

// Fills a list stem: the count in row 0, then the rows; the selection is the
// row whose text is `current`, else 1.
void FillList(Session* s, std::string_view stem, const std::vector<std::string>& rows, std::string_view current) {
  const std::string name(stem);
  VarSetValue(s, name + ".0", std::to_string(rows.size()));
  // Row 1 is the fallback: after a Sync from "Courier New,11" to Courier the sizes are 10, 12 and
  // 15, so 11 matches nothing and 10 is selected.
  int select = 1;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    VarSetValue(s, name + "." + std::to_string(i + 1), rows[i]);
    if (rows[i] == current && select == 1) select = static_cast<int>(i) + 1;
  }
  VarSetValue(s, name + ".Select", std::to_string(select));
}

// The text of the selected row of a list stem.
std::string Selected(Session* s, std::string_view stem) {
  const std::string name(stem);
  return Get(s, name + "." + std::to_string(TextLeadingNumber(VarGetValue(s, name + ".Select"))));
}

// The chosen font takes effect where it is used.
void Apply(Session* s, std::string_view context, const std::string& font) {
  if (context == "PRINT") {
    // The next print makes its font from the new text.
    s->printFont = FontSpec{};
  } else if (context == "EDIT") {
    Task* t = SessionGetCurrentTask(s);
    // The task's display font is checked and the edit font loaded before the edit area is laid
    // out; the task's frame is rebuilt last, on the new layout. Without a current task the font
    // and layout are still renewed.
    if (t) TaskCheckDisplayFont(t);
    EditFontLoad(s);
    LayoutEditArea(s);
    if (t) TaskFrameRebuild(t);
  } else if (context == "DIALOG") {
    s->dialogFont = FontFromSetting(font, false);
    DlgCacheClear(s);
    Box(s, "Dialog font '" + font +
               "' selected.\n\nFile List will not adopt this font until KOV terminates.\n\nAll other dialogs will "
               "adopt this font immediately.");
  }
}

// Leaving without a choice: the font as it was when the dialog opened.
void Restore(Session* s, std::string_view context) {
  // An empty saved text means there is nothing to go back to, and the current font is left alone.
  const std::string saved = Get(s, SavedVar(context));
  if (!saved.empty()) VarSetValue(s, FontVar(context), saved);
}

}  // namespace

void DlgFontFaceSizes(std::string_view face, std::array<bool, 17>& flags) {
  flags.fill(false);
  std::initializer_list<int> sizes = kOtherSizes;
  for (const FaceSizes& f : kFaceSizes)
    if (f.face == face) sizes = f.sizes;
  // The number is used as an index unchecked, so a size added to the tables must stay below 17.
  for (int n : sizes) flags[static_cast<std::size_t>(n)] = true;
}

void FontFaceAdd(Session* s, std::string_view face) {
  if (face.empty()) return;
  // The walk stops at the first greater name, which is where the new face belongs: "Fixedsys" goes
  // before "Terminal" in a list of "Courier" and "Terminal". With no greater name it goes to the
  // end.
  FontFaceNode* before = nullptr;
  for (void* p = s->fontList.head; p; p = static_cast<FontFaceNode*>(p)->link.next) {
    auto* node = static_cast<FontFaceNode*>(p);
    if (node->name == face) return;
    if (node->name > face) {
      before = node;
      break;
    }
  }
  auto* node = new FontFaceNode{{}, std::string(face)};
  if (before) {
    SListInsertBefore(&s->fontList, before, node);
  } else {
    SListAppend(&s->fontList, node);
  }
}

void FontEnumFixed(Session* s) {
  // These two go in before fc-list is run, so the list has entries even when the program can't be
  // started or fails.
  FontFaceAdd(s, "Courier");
  FontFaceAdd(s, "Terminal");
  const ProcessOutcome out = ProcessRun({"fc-list", ":spacing=mono", "family"}, 5000);
  if (!out.started || out.status != 0) return;
  std::string_view rest = out.output;
  while (!rest.empty()) {
    // A last line without a newline ends at the end of the output; both minimums keep the cut
    // inside the text.
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    // A family with several names lists them with commas: the first is its own.
    std::string face;
    for (std::size_t i = 0; i < line.size() && line[i] != ','; ++i) {
      // A backslash makes the next character literal, so "A\-B" gives "A-B" and an escaped comma
      // doesn't end the name.
      if (line[i] == '\\' && i + 1 < line.size()) ++i;
      face += line[i];
    }
    FontFaceAdd(s, face);
  }
}

void DlgFontShow(Session* s) {
  const std::string context = Get(s, "ZFONTCONTEXT");
  VarSetValue(s, "ZFONTDLGTITLE", context + " Font  ('Sync' automatically pressed when face changes.)");
  const std::string current = Get(s, FontVar(context));
  // Saved only when nothing is saved yet: on the pass after a Sync, ZFONT already holds the trial
  // choice, and saving that would lose the font to go back to.
  if (VarGetValue(s, SavedVar(context)).empty()) VarSetValue(s, SavedVar(context), current);
  std::string face, size, weight;
  DlgFontSpecSplit(current, face, size, weight);
  VarSetValue(s, "Font.CurrentFont", "Current " + context + " font: " + face + "," + size);
  if (!s->fontList.head) FontEnumFixed(s);

  std::vector<std::string> faces;
  for (void* p = s->fontList.head; p; p = static_cast<FontFaceNode*>(p)->link.next) {
    const std::string& name = static_cast<FontFaceNode*>(p)->name;
    if (context == "DIALOG" && name == "Terminal") continue;
    faces.push_back(name);
  }
  FillList(s, "Font.Face", faces, face);

  std::array<bool, 17> flags{};
  DlgFontFaceSizes(face, flags);
  std::vector<std::string> sizes;
  // Counting upwards gives the rows in ascending order, whatever the order in the table.
  for (int n = 1; n <= 16; ++n)
    if (flags[static_cast<std::size_t>(n)]) sizes.push_back(std::to_string(n));
  FillList(s, "Font.Size", sizes, size);

  std::vector<std::string> weights{std::string(kDefaultWeight)};
  if (context != "DIALOG" && OffersBold(face)) weights.emplace_back("Bold");
  FillList(s, "Font.Weight", weights, weight);

  switch (DlgShow(s, "font")) {
    case kDlgEnded: DlgFontReply(s); break;
    case kDlgHelp: WinPostCommand(s->mainWindow, 0, "HELP"); break;
    case kDlgReturn: break;
    case kDlgClosed:
      Restore(s, context);
      FramePop(s);
      break;
    default: FramePop(s); break;
  }
}

void DlgFontReply(Session* s) {
  const std::string context = Get(s, "ZFONTCONTEXT");
  const std::string button = Get(s, "Font.BtnPushed");
  if (button != "Sync" && button != "Default" && button != "Select") {
    // Any other button leaves as Cancel does: the font stays as it was.
    Restore(s, context);
    FramePop(s);
    return;
  }
  std::string face(kDefaultFace), size(kDefaultSize), weight(kDefaultWeight);
  if (button == "Default") {
    // The dialog font gets no message here because Apply shows one of its own for it.
    if (context != "DIALOG")
      Box(s, "Default font '" + face + "," + size + "," + weight + "' selected for context " + context + ".");
  } else {
    face = Selected(s, "Font.Face");
    size = Selected(s, "Font.Size");
    weight = Selected(s, "Font.Weight");
  }
  const std::string font = face + "," + size + "," + weight;
  // Stored before the Sync test, since DlgFontShow takes the face, and with it the sizes and
  // weights to offer, from this variable.
  VarSetValue(s, FontVar(context), font);
  if (button == "Sync") {
    // Again, with the sizes and weights of the face now chosen.
    FrameDrop(s);
    DlgFontShow(s);
    return;
  }
  // Clearing the saved text accepts the choice: the next opening saves the new font as the one to
  // return to.
  VarSetValue(s, SavedVar(context), "");
  Apply(s, context, font);
  FramePop(s);
}

void DlgFontMenuReply(Session* s) {
  // Upper case is needed because the context is compared with "EDIT", "PRINT" and "DIALOG" and
  // becomes part of the variable's name.
  VarSetValue(s, "ZFONTCONTEXT", TextUpper(VarGetValue(s, "FontMenu.BtnPushed")).substr(0, 255));
  // The chooser's frame stays below: it comes back when the font dialog is left.
  DlgFontShow(s);
}

void DlgFontMenuShow(Session* s) {
  if (DlgReplied(s, DlgShow(s, "fontmenu"))) DlgFontMenuReply(s);
}

namespace {

[[maybe_unused]] const bool kRegistered = [] {
  DialogRegister({"FONT", DlgFontShow});
  DialogRegister({"FONTMENU", DlgFontMenuShow});
  return true;
}();

}  // namespace
