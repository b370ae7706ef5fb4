// The colorization type dialogs. Each show function fills its dialog's
// variables and runs it; its reply checks what came back, writes the type
// and goes on: back to the dialog below (FramePop), this dialog again
// (FrameDrop and the DIALOG command posted anew), or another dialog over this
// one (its DIALOG command posted, this frame left below it).
#include "editor/clrdialogs.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/frames.h"
#include "core/interp.h"
#include "core/message.h"
#include "core/osfile.h"
#include "core/searchpath.h"
#include "core/session.h"
#include "core/text.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"
#include "document/clr.h"
#include "filelist/dirlist.h"

namespace {

// What the dialogs share between their runs.
struct ClrEditing {
  ClrDef* type = nullptr;  // read by the type list's Edit choice
  int wordSet = 0;         // 1 to 8: the set the word list shows
  ~ClrEditing() { ClrFree(type); }
};

ClrEditing& Editing(Session* s) {
  if (!s->clrEditing) s->clrEditing = std::make_shared<ClrEditing>();
  return *static_cast<ClrEditing*>(s->clrEditing.get());
}

void Box(Session* s, std::string_view text) { ShowMessage(s, text, MessageIn::Box); }

std::string Var(Session* s, std::string_view name) { return std::string(VarGetValue(s, name)); }
void SetVar(Session* s, std::string_view name, std::string_view value) { VarSetValue(s, name, value); }
std::string Numbered(std::string_view stem, int n) { return std::string(stem) + std::to_string(n); }

std::string Pair(int fg, int bg) { return std::to_string(fg) + "," + std::to_string(bg); }
bool On(int fg, int bg) { return fg != bg; }

// The colour sample a definition shows for a pair that is off.
constexpr std::string_view kNoSample = "0,2";

std::string_view SkipBlanks(std::string_view t) {
  std::size_t i = t.find_first_not_of(' ');
  return i == std::string_view::npos ? std::string_view() : t.substr(i);
}

// A number as typed: blanks, a sign, digits; anything else after them ends it.
// Far too large values stay far too large.
int Number(std::string_view t) {
  t = SkipBlanks(t);
  bool negative = !t.empty() && t[0] == '-';
  if (!t.empty() && (t[0] == '-' || t[0] == '+')) t.remove_prefix(1);
  return negative ? -TextLeadingNumber(t) : TextLeadingNumber(t);
}

// The three ways a reply goes on.
void Open(Session* s, std::string_view dialog) { WinPostCommand(s->mainWindow, 0, "DIALOG " + std::string(dialog)); }
void ShowAgain(Session* s, std::string_view dialog) {
  FrameDrop(s);
  Open(s, dialog);
}
void Return(Session* s) { FramePop(s); }

// The reply's choice: the popup item, else the pushed button, by its first letter.
char Choice(Session* s, std::string_view dialog) {
  std::string reply = Var(s, std::string(dialog) + ".Popup.Reply");
  if (reply.empty()) reply = Var(s, std::string(dialog) + ".BtnPushed");
  return reply.empty() ? 0 : TextUpperChar(reply[0]);
}

// The directories of a search-path variable, each ending with '/'.
std::vector<std::string> PathDirectories(Session* s, std::string_view variable) {
  std::vector<std::string> dirs;
  std::string_view value = VarGetValue(s, variable);
  while (!value.empty()) {
    std::string_view dir = value.substr(0, value.find(';'));
    value.remove_prefix(std::min(value.size(), dir.size() + 1));
    if (dir.empty()) continue;
    dirs.emplace_back(dir);
    if (!dirs.back().ends_with('/')) dirs.back() += '/';
  }
  return dirs;
}

// The colorization types a directory holds: its *.clr files (the extension in
// any case), each named by what precedes its first '.', upper-cased, sorted.
std::vector<std::string> TypesIn(const std::string& dir) {
  std::vector<std::string> names = DirFileNames(dir, "?*.clr").value_or(std::vector<std::string>{});
  for (std::string& name : names) name = TextUpper(name.substr(0, name.find('.')));
  std::sort(names.begin(), names.end());
  return names;
}

// ---------------------------------------------------------------------------
// CLRTYPE

void ClrTypeReply(Session* s) {
  const char choice = Choice(s, "ClrType");
  if (choice == 'N') return Open(s, "CLRNEW");
  if (TextLeadingNumber(Var(s, "ClrType.Type.Reply.0")) < 1) {
    Box(s, "Must select color type before requesting operation.");
    return ShowAgain(s, "CLRTYPE");
  }
  const std::string type = Var(s, "ClrType.Type.Reply.1");
  if (type.starts_with('<')) {
    Box(s, "Not allowed to select PATH marker.");
    return ShowAgain(s, "CLRTYPE");
  }
  switch (choice) {
    case 'E': {
      ClrDef* def = ClrRead(s, type);
      if (!def) return ShowAgain(s, "CLRTYPE");
      ClrEditing& e = Editing(s);
      ClrFree(e.type);
      e.type = def;
      const bool features = On(def->literalFg, def->literalBg) || On(def->begEndFg, def->begEndBg) ||
                            On(def->toEndFg, def->toEndBg) || On(def->colToEndFg, def->colToEndBg) ||
                            def->sets[0].hasWords;
      return Open(s, def->fieldCount > 0 ? "CLRFIELD" : features ? "CLRWORD" : "CLRMODE");
    }
    case 'C': return DlgCopyObjOpen(s, "Copy Program Source Colorization", type);
    case 'R': return DlgRenameObjOpen(s, "Rename Program Source Colorization", type);
    case 'D': {
      // A copy in a later directory is then listed in its place.
      const std::string path = FindFileOnPath(s, "ZPATH.FILEPROFILES", type + ".clr");
      if (!path.empty()) OS_file_delete(s, path);
      return ShowAgain(s, "CLRTYPE");
    }
    default:
      // A letter that names no choice leaves the list as it was.
      return ShowAgain(s, "CLRTYPE");
  }
}

// ---------------------------------------------------------------------------
// CLRWORD

void ClrWordSetWordsToVars(Session* s, const ClrWordSet& set) {
  int n = 0;
  for (const std::vector<ClrWord>& bucket : set.buckets) {
    for (const ClrWord& w : bucket) SetVar(s, Numbered("Words.List.", ++n), w.View());
  }
  SetVar(s, "Words.List.0", std::to_string(n));
}

// Opens the word list of set n (1 to 8), which must have its colours.
void ClrWordsOpen(Session* s, int n) {
  ClrEditing& e = Editing(s);
  if (!e.type) return;
  const ClrWordSet& set = e.type->sets[static_cast<std::size_t>(n - 1)];
  if (!On(set.fg, set.bg)) {
    Box(s, "Specify colors before invoking word edit.");
    return ShowAgain(s, "CLRWORD");
  }
  e.wordSet = n;
  ClrWordSetWordsToVars(s, set);
  Open(s, "WORDS");
}

// One colour pair of the word dialog: both fields empty or either empty turns
// it off; otherwise it is checked.
int PairFromFields(Session* s, std::string_view fgVar, std::string_view bgVar, std::string_view label, int* fg,
                   int* bg) {
  const std::string f = Var(s, fgVar), b = Var(s, bgVar);
  if (f.empty() || b.empty()) {
    *fg = *bg = 0;
    return 0;
  }
  return ClrColorPairCheck(s, label, fg, bg, f + "," + b);
}

// The colour fields into the type being edited; the first fault ends it,
// and the type keeps the colours it had.
int ClrWordColorsRead(Session* s, ClrDef& d) {
  ClrDef read = d;
  for (int n = 1; n <= kClrWordSetsMax; ++n) {
    ClrWordSet& set = read.sets[static_cast<std::size_t>(n - 1)];
    if (PairFromFields(s, Numbered("ClrWord.FG", n), Numbered("ClrWord.BG", n), Numbered("Wordset ", n), &set.fg,
                       &set.bg) != 0)
      return -1;
  }
  if (PairFromFields(s, "ClrWord.LiteralFG", "ClrWord.LiteralBG", "Literal", &read.literalFg, &read.literalBg) != 0 ||
      PairFromFields(s, "ClrWord.BegEndFG", "ClrWord.BegEndBG", "Comment begin/end", &read.begEndFg,
                     &read.begEndBg) != 0 ||
      PairFromFields(s, "ClrWord.ToEndFG", "ClrWord.ToEndBG", "Comment to-end", &read.toEndFg, &read.toEndBg) != 0 ||
      PairFromFields(s, "ClrWord.ColToEndFG", "ClrWord.ColToEndBG", "Comment col-to-end", &read.colToEndFg,
                     &read.colToEndBg) != 0)
    return -1;
  d = std::move(read);
  return 0;
}

// A marker as typed; longer than a type can hold is refused.
bool MarkerFits(Session* s, std::string_view marker) {
  if (marker.size() <= kClrMarkerMax) return true;
  Box(s, "Comment markers may have at most " + std::to_string(kClrMarkerMax) + " characters.");
  return false;
}

// OK: the settings, colours and comments into the type, written when all of
// them pass. They are checked on a copy: a refusal keeps nothing of them, so
// that a later write (from the word list) never stores half a setting.
void ClrWordOk(Session* s, ClrDef& type) {
  ClrDef d = type;
  const std::string delimiters = Var(s, "ClrWord.Delimiters");
  if (delimiters.size() > kClrDelimitersMax) {
    Box(s, "At most " + std::to_string(kClrDelimitersMax) + " delimiters may be given.");
    return ShowAgain(s, "CLRWORD");
  }
  ClrSetDelimiters(d, delimiters);
  d.blankIsDelimiter = Var(s, "ClrWord.BlankIsDelimiter") == "TRUE";
  d.caseSense = Var(s, "ClrWord.CaseSense") == "TRUE";
  if (ClrWordColorsRead(s, d) != 0) return ShowAgain(s, "CLRWORD");

  bool fault = false;
  const std::string begin(SkipBlanks(Var(s, "ClrWord.CommentBegin")));
  if (begin.empty()) {
    d.beginMarker.clear();
    d.endMarker.clear();
    d.begEndFg = d.begEndBg = 0;
  } else {
    const std::string end(SkipBlanks(Var(s, "ClrWord.CommentEnd")));
    if (!MarkerFits(s, begin) || !MarkerFits(s, end)) return ShowAgain(s, "CLRWORD");
    d.beginMarker = begin;
    d.endMarker = end;
    if (end.empty()) {
      Box(s, "Comment 'to chars' missing.");
      fault = true;
    }
    if (!On(d.begEndFg, d.begEndBg)) {
      Box(s, "Comment 'begin/end' colors missing.");
      fault = true;
    }
  }
  const std::string toEnd = Var(s, "ClrWord.CommentToEnd");
  if (!MarkerFits(s, toEnd)) return ShowAgain(s, "CLRWORD");
  d.toEndMarker = toEnd;
  if (!toEnd.empty() && !On(d.toEndFg, d.toEndBg)) {
    Box(s, "Comment 'to end' colors missing.");
    fault = true;
  }
  const std::string colToEnd = Var(s, "ClrWord.CommentColToEnd");
  if (!MarkerFits(s, colToEnd)) return ShowAgain(s, "CLRWORD");
  d.colToEndMarker = colToEnd;
  if (colToEnd.empty()) {
    d.colToEndColumn = 0;
  } else {
    if (!On(d.colToEndFg, d.colToEndBg)) {
      Box(s, "Comment col-to-end specified, but no colors specified.");
      fault = true;
    }
    const int column = Number(Var(s, "ClrWord.CommentColToEndCol"));
    if (column < 1) {
      Box(s, "Comment column must be greater than 0.");
      return ShowAgain(s, "CLRWORD");
    }
    d.colToEndColumn = column;
  }
  if (fault) return ShowAgain(s, "CLRWORD");
  type = std::move(d);
  ClrWrite(s, &type);
  Return(s);
}

void ClrWordReply(Session* s) {
  ClrDef* d = ClrEditedType(s);
  if (!d) return Return(s);
  const std::string button = TextUpper(Var(s, "ClrWord.BtnPushed"));
  if (button == "OK") return ClrWordOk(s, *d);
  if (ClrWordColorsRead(s, *d) != 0) return ShowAgain(s, "CLRWORD");
  // "1..." to "8..." open the words of that set.
  if (button.size() == 4 && button[0] >= '1' && button[0] <= '8' && button.substr(1) == "...")
    ClrWordsOpen(s, button[0] - '0');
}

// ---------------------------------------------------------------------------
// WORDS and WORDNEW

void WordsReply(Session* s) {
  ClrEditing& e = Editing(s);
  const char choice = Choice(s, "Words");
  if (choice == 'N') {
    SetVar(s, "WordNew.Word", "");
    return Open(s, "WORDNEW");
  }
  if (choice != 'D' || !e.type || e.wordSet < 1) return Return(s);
  if (TextLeadingNumber(Var(s, "Words.List.Reply.0")) < 1) {
    Box(s, "Must select entry to delete.");
  } else if (ClrDeleteWord(*e.type, e.type->sets[static_cast<std::size_t>(e.wordSet - 1)],
                           Var(s, "Words.List.Reply.1"))) {
    ClrWrite(s, e.type);
  }
  FrameDrop(s);
  ClrWordsOpen(s, e.wordSet);
}

void WordNewReply(Session* s) {
  ClrEditing& e = Editing(s);
  if (!e.type || e.wordSet < 1) return Return(s);
  const std::string words = Var(s, "WordNew.Word");
  if (!SkipBlanks(words).empty()) {
    std::vector<std::string> messages;
    ClrAddWord(*e.type, &e.type->sets[static_cast<std::size_t>(e.wordSet - 1)], words, e.type->caseSense, messages,
               &s->clrWordBeforeSetShown);
    for (const std::string& m : messages) Box(s, m);
    ClrWrite(s, e.type);
  }
  FrameDrop(s);
  ClrWordsOpen(s, e.wordSet);
}

// ---------------------------------------------------------------------------
// CLRFIELD

void ClrFieldReply(Session* s) {
  ClrDef* d = ClrEditedType(s);
  if (!d) return Return(s);
  std::vector<ClrFieldEntry> fields;
  for (int n = 1; n <= kClrFieldsMax; ++n) {
    const std::string fg = Var(s, Numbered("ClrField.FG", n)), bg = Var(s, Numbered("ClrField.BG", n));
    if (fg.empty() || bg.empty()) continue;
    ClrFieldEntry f;
    if (ClrColorPairCheck(s, Numbered("Field ", n), &f.fg, &f.bg, fg + "," + bg) != 0)
      return ShowAgain(s, "CLRFIELD");
    f.from = Number(Var(s, Numbered("ClrField.From", n)));
    f.to = Number(Var(s, Numbered("ClrField.To", n)));
    if (f.from < 1 || f.to < 1) {
      Box(s, "Field " + std::to_string(n) + ", 'From' and 'To' columns must be greater than 0.");
      return ShowAgain(s, "CLRFIELD");
    }
    if (f.to < f.from) {
      Box(s, "Field " + std::to_string(n) + ", 'To' column must be greater or equal to 'From' column.");
      return ShowAgain(s, "CLRFIELD");
    }
    f.name = Var(s, Numbered("ClrField.Name", n)).substr(0, kClrFieldNameMax);
    fields.push_back(std::move(f));
  }
  d->fields = {};
  std::copy(fields.begin(), fields.end(), d->fields.begin());
  d->fieldCount = static_cast<int>(fields.size());
  ClrWrite(s, d);
  Return(s);
}

// ---------------------------------------------------------------------------
// CLRNEW

void ClrNewReply(Session* s) {
  const std::string type = TextUpper(SkipBlanks(Var(s, "ClrNew.Type")));
  std::string refusal;
  if (type.empty()) {
    refusal = "Colorization type must be specified.";
  } else if (type.size() > kClrTypeNameMax) {
    refusal = "Colorization type name may have at most " + std::to_string(kClrTypeNameMax) + " characters.";
  } else if (!std::all_of(type.begin(), type.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
             })) {
    // The name becomes a file name: nothing that could lead out of the directory.
    refusal = "Colorization type characters must be from set A..Z, 0..9, and - (hyphen)";
  } else if (!FindFileOnPath(s, "ZPATH.COLORIZATION", type + ".clr").empty()) {
    // A new type never replaces one that is there.
    refusal = "'" + type + "' already exists, request ignored.";
  }
  if (!refusal.empty()) {
    Box(s, refusal);
    return ShowAgain(s, "CLRNEW");
  }
  ClrDef* def = ClrAlloc(type);
  ClrWrite(s, def);
  ClrFree(def);
  Return(s);
}

}  // namespace

// ---------------------------------------------------------------------------

ClrDef* ClrEditedType(Session* s) { return s && s->clrEditing ? Editing(s).type : nullptr; }
int ClrEditedWordSet(Session* s) { return s && s->clrEditing ? Editing(s).wordSet : 0; }

int ClrColorPairCheck(Session* s, std::string_view label, int* fg, int* bg, std::string_view text) {
  const std::size_t comma = text.find(',');
  const int f = Number(text.substr(0, comma));
  const int b = comma == std::string_view::npos ? 0 : Number(text.substr(comma + 1));
  const std::string name(label);
  if (f < 0 || f > 15) {
    Box(s, "'" + name + "' foreground color must be between 0 and 15.");
    return -1;
  }
  if (b < 0 || b > 15) {
    Box(s, "'" + name + "' background color must be between 0 and 15.");
    return -1;
  }
  if (f == b) {
    Box(s, "'" + name + "' foreground color must be different than background color.");
    return -1;
  }
  *fg = f;
  *bg = b;
  return 0;
}

void DlgClrTypeShow(Session* s) {
  ClrEditing& e = Editing(s);
  ClrFree(e.type);
  e.type = nullptr;
  e.wordSet = 0;
  SetVar(s, "ClrType.Type.Select", "1");
  const std::vector<std::string> dirs = PathDirectories(s, "ZPATH.FILEPROFILES");
  std::set<std::string> listed;  // a type is listed from the first directory that holds it
  int rows = 0;
  for (const std::string& dir : dirs) {
    const std::vector<std::string> types = TypesIn(dir);
    if (dirs.size() > 1) SetVar(s, Numbered("ClrType.Type.", ++rows), "<In: " + dir + ">");
    for (const std::string& type : types) {
      if (listed.insert(type).second) SetVar(s, Numbered("ClrType.Type.", ++rows), type);
    }
  }
  SetVar(s, "ClrType.Type.0", std::to_string(rows));
  SetVar(s, "ClrType.Type.Top", "0");
  SetVar(s, "ClrType.Type.Reply.0", "0");
  DlgSetPopup(s, "ClrType", {"Edit", "Copy", "Delete", "Rename"});
  if (DlgReplied(s, DlgShow(s, "ClrType"))) ClrTypeReply(s);
}

void DlgClrModeShow(Session* s) {
  if (!DlgReplied(s, DlgShow(s, "ClrMode"))) return;
  const std::string button = TextUpper(Var(s, "ClrMode.BtnPushed"));
  if (button == "EDIT WORD COLORS...") Open(s, "CLRWORD");
  if (button == "EDIT FIELD COLORS...") Open(s, "CLRFIELD");
}

void DlgClrWordShow(Session* s) {
  const ClrDef* d = ClrEditedType(s);
  if (!d) return;
  // The colour samples are part of the definition: it is read again with them.
  DlgCacheDrop(s, "ClrWord");
  SetVar(s, "ClrWord.Title", "Word Colorization for type: " + d->typeName);
  SetVar(s, "ClrWord.Delimiters", d->delimiters);
  SetVar(s, "ClrWord.BlankIsDelimiter", d->blankIsDelimiter ? "TRUE" : "FALSE");
  SetVar(s, "ClrWord.CaseSense", d->caseSense ? "TRUE" : "FALSE");
  // A pair's sample and fields; markers shown only while the pair is on.
  auto pair = [s](std::string_view sample, std::string_view field, int fg, int bg, bool on) {
    SetVar(s, sample, on ? Pair(fg, bg) : std::string(kNoSample));
    SetVar(s, "ClrWord." + std::string(field) + "FG", on ? std::to_string(fg) : "");
    SetVar(s, "ClrWord." + std::string(field) + "BG", on ? std::to_string(bg) : "");
  };
  pair("ColorLiteral", "Literal", d->literalFg, d->literalBg, On(d->literalFg, d->literalBg));
  const bool begEnd = On(d->begEndFg, d->begEndBg);
  pair("ColorCommentBegEnd", "BegEnd", d->begEndFg, d->begEndBg, begEnd);
  SetVar(s, "ClrWord.CommentBegin", begEnd ? d->beginMarker : "");
  SetVar(s, "ClrWord.CommentEnd", begEnd ? d->endMarker : "");
  const bool toEnd = On(d->toEndFg, d->toEndBg);
  pair("ColorCommentToEnd", "ToEnd", d->toEndFg, d->toEndBg, toEnd);
  SetVar(s, "ClrWord.CommentToEnd", toEnd ? d->toEndMarker : "");
  const bool colToEnd = On(d->colToEndFg, d->colToEndBg);
  pair("ColorCommentColToEnd", "ColToEnd", d->colToEndFg, d->colToEndBg, colToEnd);
  SetVar(s, "ClrWord.CommentColToEnd", colToEnd ? d->colToEndMarker : "");
  SetVar(s, "ClrWord.CommentColToEndCol", colToEnd ? std::to_string(d->colToEndColumn) : "");
  for (int n = 1; n <= kClrWordSetsMax; ++n) {
    const ClrWordSet& set = d->sets[static_cast<std::size_t>(n - 1)];
    SetVar(s, Numbered("Color", n), set.hasWords ? Pair(set.fg, set.bg) : std::string(kNoSample));
    SetVar(s, Numbered("ClrWord.FG", n), set.hasWords ? std::to_string(set.fg) : "");
    SetVar(s, Numbered("ClrWord.BG", n), set.hasWords ? std::to_string(set.bg) : "");
  }
  if (DlgReplied(s, DlgShow(s, "ClrWord"))) ClrWordReply(s);
}

void DlgWordsShow(Session* s) {
  DlgSetPopup(s, "Words", {"Delete"});
  if (DlgReplied(s, DlgShow(s, "Words"))) WordsReply(s);
}

void DlgWordNewShow(Session* s) {
  if (DlgReplied(s, DlgShow(s, "WordNew"))) WordNewReply(s);
}

void DlgClrFieldShow(Session* s) {
  const ClrDef* d = ClrEditedType(s);
  if (!d) return;
  SetVar(s, "ClrField.Title", "Field Colorization for type: " + d->typeName);
  for (int n = 1; n <= kClrFieldsMax; ++n) {
    const bool used = n <= d->fieldCount;
    const ClrFieldEntry& f = d->fields[static_cast<std::size_t>(n - 1)];
    SetVar(s, Numbered("Color", n), used ? Pair(f.fg, f.bg) : std::string(kNoSample));
    SetVar(s, Numbered("ClrField.FG", n), used ? std::to_string(f.fg) : "");
    SetVar(s, Numbered("ClrField.BG", n), used ? std::to_string(f.bg) : "");
    SetVar(s, Numbered("ClrField.From", n), used ? std::to_string(f.from) : "");
    SetVar(s, Numbered("ClrField.To", n), used ? std::to_string(f.to) : "");
    SetVar(s, Numbered("ClrField.Name", n), used ? f.name : "");
  }
  DlgCacheDrop(s, "ClrField");
  if (DlgReplied(s, DlgShow(s, "ClrField"))) ClrFieldReply(s);
}

void DlgClrNewShow(Session* s) {
  SetVar(s, "ClrNew.Type", "");
  if (DlgReplied(s, DlgShow(s, "ClrNew"))) ClrNewReply(s);
}

namespace {

[[maybe_unused]] const bool kRegistered = [] {
  DialogRegister({"CLRTYPE", DlgClrTypeShow});
  DialogRegister({"CLRMODE", DlgClrModeShow});
  DialogRegister({"CLRWORD", DlgClrWordShow});
  DialogRegister({"WORDS", DlgWordsShow});
  DialogRegister({"WORDNEW", DlgWordNewShow});
  DialogRegister({"CLRFIELD", DlgClrFieldShow});
  DialogRegister({"CLRNEW", DlgClrNewShow});
  return true;
}();

}  // namespace
