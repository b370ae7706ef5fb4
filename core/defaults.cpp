/*
 * Fills the session's variables from constant tables of names and default texts, then copies some
 * of the results into Session fields. DefaultsApply runs the groups in order; the Row tables go
 * through ApplyRows to ApplyForm, where a row's Form decides whether the value is written and
 * whether the variable is marked persistent. The numbered lists, aliases, colours and keys have
 * helpers of their own, because they build the variable names or parse the values. Session fields
 * are set from the variables, not from the tables, so a profile's value wins and each table must
 * be applied before its fields are read.
 */
#include "core/defaults.h"

#include <algorithm>
#include <string>

#include "core/colors.h"
#include "core/lists.h"
#include "core/profile.h"
#include "core/session.h"
#include "core/varstore.h"

namespace {

// How a row treats its variable.
enum class Form {
  Default,      // when empty: set the value and mark it persistent
  Unmarked,     // when empty: set the value
  Always,       // set the value at every start
  Mark,         // mark persistent, value as it is
  MarkIfEmpty,  // when empty: mark persistent
};

// Rows whose value is the root of the installation drive rather than a text.
enum class Value { Text, DriveRoot };

// The last two members have initialisers so that rows which only mark a variable can stop after
// the form.
struct Row {
  std::string_view name;
  Form form;
  std::string_view value = {};
  Value kind = Value::Text;
};

// DefaultsApply reads ZSESSIONCOOPERATION and ZXLATESUBCHAR back into Session fields once these
// rows are applied.
constexpr Row kSessionRows[] = {
    {"ZSESSIONCOOPERATION", Form::Default, "TRUE"},
    {"ZBACKUP", Form::Default, "FILEPROF"},
    {"ZMSGSOUND", Form::Default, "Sound1"},
    {"ZALLMSGPOPUP", Form::Default, "FALSE"},
    {"ZXLATESUBCHAR", Form::Default, "?"},
    {"ZCURSOR.HSCROLL", Form::Default, "TRUE"},
};

// Search paths: the user directory first (where the user's own objects and
// everything the program writes go), then the installation's own directory.
struct PathRow {
  std::string_view name;
  std::string_view ownDir;
  // True puts the "user" directory under the settings directory ahead of ownDir; false leaves the
  // installation's directory alone in the path.
  bool userFirst;
};

constexpr PathRow kPathRows[] = {
    {"ZPATH.COLORIZATION", "profiles", true}, {"ZPATH.DIALOGS", "dialogs", true},
    {"ZPATH.FILEPROFILES", "profiles", true}, {"ZPATH.MACROS", "macros", true},
    {"ZPATH.PRINTSTYLES", "profiles", true},  {"ZPATH.PROJECTS", "profiles", true},
    {"ZPATH.USERCOMMANDS", "profiles", true}, {"ZPATH.TEMPLATES", "templates", false},
    {"ZPATH.HELP", "help", false},
};

constexpr Row kDialogRows[] = {
    {"ZCOD", Form::Default, "FALSE"},
    {"ZCACHE.DIALOGS", Form::Default, "TRUE"},
    {"ZCACHE.MACROS", Form::Default, "TRUE"},
    {"ZFONT.DIALOG", Form::Default, "Courier,10"},
    {"ZFONT.EDIT", Form::Default, "Courier,10"},
    {"ZFONT.PRINT", Form::Default, "Courier,10"},
    {"ZPRNSTYLE", Form::Default, "DEFAULT"},
};

// The command aliases a profile without any gets, in this order.
constexpr std::string_view kDefaultCommandAliases[] = {
    "B BROWSE",       "BOT BOTTOM",     "BND BOUNDS",     "BNDS BOUNDS",   "C CHANGE",
    "CAN CANCEL",     "CHG CHANGE",     "COL RULER",      "COLOR COLORS",  "COLOUR COLORS",
    "COLS RULER",     "CRE CREATE",     "DEL DELETE",     "DOS SYSTEM",    "E EDIT",
    "EX EXCLUDE",     "EXC EXCLUDE",    "F FIND",         "FSPLIT SPLITF", "HSPLIT SPLITH",
    "L LOCATE",       "LOC LOCATE",     "MD MAKEDIR",     "NUM NUMBER",    "O OPEN",
    "PRI PRINT",      "PR PROFILE",     "PRO PROFILE",    "PROF PROFILE",  "REN RENUMBER",
    "RENUM RENUMBER", "REP REPLACE",    "REPL REPLACE",   "RES RESET",     "S SAVE",
    "SAV SAVE",       "SPLIT SPLITH",   "TAB TABS",       "TSO SYSTEM",    "UNN UNNUMBER",
    "UNNUM UNNUMBER", "USER USERCMD",   "VSPLIT SPLITV",  "X EXCLUDE",
};

// The two Always rows overwrite whatever the profile held, so a change to them lasts only until
// the next start. The DriveRoot rows leave the text empty because the drive is known only at run
// time.
constexpr Row kFileListRows[] = {
    {"ZINCLUDEA", Form::Default, "FALSE"},
    {"ZMULT.TEXT.1", Form::MarkIfEmpty},
    {"ZMULT.TEXT.2", Form::MarkIfEmpty},
    {"ZMULT.TEXT.3", Form::MarkIfEmpty},
    {"ZMULT.TEXT.4", Form::MarkIfEmpty},
    {"ZBROWSE", Form::Default, "FALSE"},
    {"ZFLIST.PATH", Form::Default, {}, Value::DriveRoot},
    {"ZMULT.PATH.0", Form::Default, "1"},
    {"ZMULT.PATH.1", Form::Default, {}, Value::DriveRoot},
    {"ZFLIST.TYPE", Form::Default, "*.*"},
    {"ZFLIST.DIRMASK", Form::Default, "*.*"},
    {"ZFLIST.MAXWIDTHNAME", Form::Default, "30"},
    {"ZFLIST.MAXWIDTHEXT", Form::Default, "6"},
    {"ZFLIST.MAXENTRIES", Form::Default, "30000"},
    {"ZFLIST.FORMAT.DATE", Form::Default, "USA"},
    {"ZFLIST.MAXFILES", Form::Default, "20000"},
    {"ZFLIST.SORT", Form::Default, "NAME ASCENDING"},
    {"ZFLIST.RECURS", Form::Always, "FALSE"},
    {"ZFLIST.INCLUDE.NAME", Form::Always, "TRUE"},
    {"ZFLIST.EXTSEPARATE", Form::Default, "TRUE"},
    {"ZFLIST.DISMISS", Form::Default, "TRUE"},
    {"ZFLIST.SHOW.DIRS", Form::Default, "TRUE"},
    {"ZFLIST.SHOW.FILES", Form::Default, "TRUE"},
    {"ZFLIST.CONFIRMDELETE", Form::Default, "TRUE"},
    {"ZFLIST.INCLUDE.SIZE", Form::Default, "TRUE"},
    {"ZFLIST.INCLUDE.DATE", Form::Default, "TRUE"},
    {"ZFLIST.INCLUDE.ATTR", Form::Default, "TRUE"},
    {"ZFLIST.INCLUDE.ACTION", Form::Default, "TRUE"},
};

constexpr std::string_view kDefaultFilters[] = {
    "COBOL Program Source *.cbl", "COBOL Copybook *.cpy",     "COBOL All *.cbl;*.cpy",
    "C Program Source *.c",       "C Data Structures *.h",    "C All *.c;*.h",
    "Java Program Source *.java", "HTML Source *.html;*.htm", "Text Files *.txt",
    "All Files *.*",
};
// The ten default filters take slots 1 to 10 and leave 11 to 16 free. A default list longer than
// this would have entries that ApplyFilters does not mark persistent.
constexpr int kFilterSlots = 16;

// Colour values as the profile keeps them: red in the low byte, then green,
// then blue.
constexpr std::uint32_t kDefaultPalette[16] = {
    0,       8421504, 12632256, 16777215, 32768,    32896,    65280,   65535,
    8388608, 8421440, 16711680, 16776960, 128,      8388736,  255,     16711935,
};

// The value is a "foreground,background" text of palette numbers, and kind is the pair number
// handed to ColorPairFromText, which accepts 0 to 17.
struct PairRow {
  std::string_view name;
  std::string_view value;
  int kind;
};

// Pairs 10 (field bar) and 15 (ruler) have no setting and keep their start value.
constexpr PairRow kColorPairRows[] = {
    {"ZCOLOR.EDIT", "0,3", 0},          {"ZCOLOR.BROWSE", "0,3", 1},
    {"ZCOLOR.SELECT", "3,0", 2},        {"ZCOLOR.FIND", "0,14", 3},
    {"ZCOLOR.NUMBERS", "3,2", 4},       {"ZCOLOR.LCMDS", "0,2", 5},
    {"ZCOLOR.OTHER", "7,10", 6},        {"ZCOLOR.LINE.BNDS", "0,2", 7},
    {"ZCOLOR.LINE.COLS", "0,2", 8},     {"ZCOLOR.LINE.EXCLUDE", "0,2", 9},
    {"ZCOLOR.LINE.HEX", "0,2", 11},     {"ZCOLOR.LINE.INSERT", "0,2", 12},
    {"ZCOLOR.LINE.MASK", "0,2", 13},    {"ZCOLOR.LINE.NOTE", "0,2", 14},
    {"ZCOLOR.LINE.TABS", "0,2", 16},    {"ZCOLOR.LINE.TOF", "0,2", 17},
};

// PfShowCountRows works from the last five rows. With these defaults it gives 0; once ZPFSHOW
// alone is turned to "TRUE" it gives 1, for the base row.
constexpr Row kPfShowRows[] = {
    {"ZLCMDCOLS.EDIT", Form::Default, "7"},
    {"ZLCMDCOLS.BROWSE", Form::Default, "0"},
    {"ZPFSHOW.STYLE", Form::Default, "Numbers"},
    {"ZPFSHOW", Form::Default, "FALSE"},
    {"ZPFSHOW.BASE", Form::Default, "TRUE"},
    {"ZPFSHOW.SHIFT", Form::Default, "FALSE"},
    {"ZPFSHOW.CTRL", Form::Default, "FALSE"},
    {"ZPFSHOW.ALT", Form::Default, "FALSE"},
};

// ApplySessionFlags copies six of these into the Session: the insert, Enter style, line number and
// undo switches and the two key names.
constexpr Row kWindowRows[] = {
    {"ZTOOLBAR", Form::Default, "TRUE"},
    {"ZSCROLL.HORIZ.BAR", Form::Default, "TRUE"},
    {"ZSCROLL.VERT.BAR", Form::Default, "TRUE"},
    {"ZNEWEDITS", Form::Default, "KeepInCurrentSession"},
    {"ZSCROLL.VERT", Form::Default, "PAGE"},
    {"ZSCROLL.HORIZ", Form::Default, "PAGE"},
    {"ZSCROLLSPEED", Form::Default, "5"},
    {"ZCURSORWIDTH.INSERT", Form::Default, "Narrow"},
    {"ZCURSORWIDTH.OVERTYPE", Form::Default, "Wide"},
    {"ZSHIFT", Form::Default, "2"},
    {"ZLINEPOSAFTERFIND", Form::Default, "2"},
    {"ZLINELEADING", Form::Default, "0"},
    {"ZDATASHIFTINCHANGE", Form::Default, "FALSE"},
    {"ZPROMPTONEXIT", Form::Default, "TRUE"},
    {"ZSHOWEORTYPE", Form::Default, "FALSE"},
    {"ZINSERT", Form::Default, "TRUE"},
    {"ZWINSTYLEENTER", Form::Default, "TRUE"},
    {"Z3270ENTERSIGNAL", Form::Default, "Ctrl+Enter"},
    {"ZCARRIAGERETURNSIGNAL", Form::Default, "Enter"},
    {"ZSHOWLINENUM", Form::Default, "TRUE"},
    {"ZDBLCLICKMACRO", Form::Default, "TRUE"},
    {"ZCHECKFULLSTOP", Form::Default, "FALSE"},
    {"ZUNDO", Form::Default, "TRUE"},
    {"ZEDITWRITELOCK", Form::Default, "TRUE"},
    {"ZEDITVIRTUALLOAD", Form::Default, "TRUE"},
    {"ZENTERSCROLL", Form::Default, "TRUE"},
};

constexpr std::string_view kEditPopup[] = {"Cut", "Copy", "Paste", "Delete", ":I", ":TS", ":TJ"};

constexpr Row kCompareRows[] = {
    {"ZCOMP.SPEC.NEW", Form::MarkIfEmpty},
    {"ZCOMP.SPEC.OLD", Form::MarkIfEmpty},
    {"ZCOMP.TERMINATORS", Form::Default, "TRUE"},
    {"ZCOMP.EBCDIC", Form::Default, "FALSE"},
    {"ZCOMP.MAXRECLEN", Form::Default, "255"},
    {"ZCOMP.COL.START", Form::Default, "1"},
    {"ZCOMP.COL.END", Form::Default, "255"},
    {"ZCOMP.MODE", Form::Default, "Quick"},
    {"ZCOMP.IGNORE.WHITESPACE", Form::Default, "FALSE"},
    {"ZCOMP.IGNORE.EMPTYLINES", Form::Default, "FALSE"},
    {"ZCOMP.IGNORE.CASE", Form::Default, "FALSE"},
    {"ZCOMPDIR.PATHA", Form::Mark},
    {"ZCOMPDIR.PATHB", Form::Mark},
    {"ZCOMPDIR.PATHREPORT", Form::Mark},
    {"ZCOMPDIR.FILETYPE", Form::Mark},
};

// Unmarked is enough here, because ApplyCtrlKeys marks the letters persistent itself, including
// those without a default.
constexpr Row kCtrlKeyRows[] = {
    {"ZCTRL.C", Form::Unmarked, "COPY"},      {"ZCTRL.N", Form::Unmarked, "NEW"},
    {"ZCTRL.O", Form::Unmarked, "FLISTOPEN"}, {"ZCTRL.P", Form::Unmarked, "PRINT"},
    {"ZCTRL.S", Form::Unmarked, "SAVE"},      {"ZCTRL.V", Form::Unmarked, "PASTE"},
    {"ZCTRL.X", Form::Unmarked, "CUT"},       {"ZCTRL.Z", Form::Unmarked, "UNDO"},
};
// Ctrl+H, I, J and M are Backspace, Tab and the line ends; they are not keys of
// their own.
constexpr std::string_view kCtrlKeysNotSaved = "HIJM";

// Only the plain and shifted keys have default commands. The Ctrl and Alt keys start empty, except
// Alt+F4, which ApplyFunctionKeys sets.
struct FunctionKeyRow {
  std::string_view base;
  std::string_view shift;
};

constexpr FunctionKeyRow kFunctionKeys[12] = {
    {"Help", "CUT"},      {"SplitH", "COPY"},     {"End", "PASTE"},
    {"Return", "EXPORT"}, {"Rfind", "EXPORT"},    {"Rchange", "STOUPPER"},
    {"Up", "STOLOWER"},   {"Down", "SXCLUDE"},    {"Swap", "DELETE"},
    {"Left", "LEFT"},     {"Right", "RIGHT"},     {"Retrieve", "RETRIEVE BACK"},
};

// Emptiness is the sole test for "not supplied", so a setting the profile holds as an empty text
// gets its default again.
bool IsEmpty(Session* s, std::string_view name) { return VarGetValue(s, name).empty(); }

// Settings that switch something on are compared with "TRUE" exactly.
void ApplyForm(Session* s, std::string_view name, Form form, std::string_view value) {
  switch (form) {
    case Form::Default:
      // A variable that already has a value is left alone entirely; its persistent mark is not
      // touched either.
      if (IsEmpty(s, name)) {
        VarSetValue(s, name, value);
        VarSetPersist(s, name, true);
      }
      break;
    case Form::Unmarked:
      if (IsEmpty(s, name)) VarSetValue(s, name, value);
      break;
    case Form::Always:
      VarSetValue(s, name, value);
      break;
    case Form::Mark:
      VarSetPersist(s, name, true);
      break;
    case Form::MarkIfEmpty:
      if (IsEmpty(s, name)) VarSetPersist(s, name, true);
      break;
  }
}

// Taking the array by reference lets the compiler deduce the row count, so a table can grow
// without a length to keep in step.
template <std::size_t N>
void ApplyRows(Session* s, const Row (&rows)[N]) {
  for (const Row& row : rows) {
    std::string_view value = row.kind == Value::DriveRoot ? std::string_view(s->installDrive)
                                                          : row.value;
    ApplyForm(s, row.name, row.form, value);
  }
}

// For example, "ZFILTERS" and 3 give "ZFILTERS.3". The number is not padded, unlike in
// FunctionKeyName.
std::string Numbered(std::string_view stem, int n) {
  return std::string(stem) + "." + std::to_string(n);
}

// home/dir, without a doubled separator when home is the root.
std::string InstallSubdir(std::string_view home, std::string_view dir) {
  // "/opt/app" and "help" give "/opt/app/help", while "/" gives "/help". An empty home is treated
  // like the root.
  std::string out(home);
  if (out.empty() || out.back() != '/') out.push_back('/');
  out.append(dir);
  return out;
}

// With settings in "/home/u/cfg" and the program in "/opt/app", ZPATH.MACROS becomes
// "/home/u/cfg/user;/opt/app/macros" and ZPATH.HELP becomes "/opt/app/help". The text is built for
// each row but stored only where the variable is empty.
void ApplySearchPaths(Session* s) {
  const std::string home = InstallDirectory(s);
  const std::string settings = SettingsDirectory(s);
  for (const PathRow& row : kPathRows) {
    std::string value;
    if (row.userFirst) value = InstallSubdir(settings, "user") + ";";
    value += InstallSubdir(home, row.ownDir);
    ApplyForm(s, row.name, Form::Default, value);
  }
}

// Aliases kept in the profile come as ZALIAS.CMD.1, .2, ... up to the first
// empty one; each becomes a list node and its variable is emptied, so that it
// is written from the list rather than twice.
int TakeAliases(Session* s, SListHeader* list, std::string_view stem) {
  int taken = 0;
  for (int n = 1;; ++n) {
    std::string name = Numbered(stem, n);
    std::string value(VarGetValue(s, name));
    // The numbering must have no gaps: with .1, .2 and .4 filled, .4 is not reached and stays a
    // variable.
    if (value.empty()) break;
    // A text too long for an alias is dropped, and is not counted as taken.
    const int before = SListCount(list);
    ProfileAliasAdd(s, list, value);
    VarSetValue(s, name, "");
    // The growth of the list is added rather than 1, which is how a dropped text goes uncounted.
    taken += SListCount(list) - before;
  }
  return taken;
}

void ApplyAliases(Session* s) {
  // The default commands come in only when no alias at all was taken, so a profile with a single
  // alias of its own gets none of them. Zero also results when every text was dropped.
  if (TakeAliases(s, &s->cmdAliasList, "ZALIAS.CMD") == 0) {
    for (std::string_view text : kDefaultCommandAliases) ProfileAliasAdd(s, &s->cmdAliasList, text);
  }
  // This list has no defaults, so the count is not needed.
  TakeAliases(s, &s->profileAliasList, "ZALIAS.PRF");
}

void ApplyFilters(Session* s) {
  ApplyForm(s, "ZFILTERS.LASTINDEX", Form::Default, "0");
  // Slot 1 stands for the whole list. When it is filled, the profile's filters stay as they are;
  // when it is empty, slots 1 to 10 are overwritten, whatever 2 to 10 held.
  if (IsEmpty(s, "ZFILTERS.1")) {
    int n = 0;
    for (std::string_view filter : kDefaultFilters) VarSetValue(s, Numbered("ZFILTERS", ++n), filter);
  }
  // The unused slots are marked too, so that filters added later are saved.
  for (int n = 1; n <= kFilterSlots; ++n) VarSetPersist(s, Numbered("ZFILTERS", n), true);
}

void ApplyEditPopup(Session* s) {
  // A menu with a first item is taken as complete and is neither extended nor marked here.
  // Otherwise the seven items become ZEDIT.POPUP.1 to .7.
  if (!IsEmpty(s, "ZEDIT.POPUP.1")) return;
  int n = 0;
  for (std::string_view item : kEditPopup) {
    std::string name = Numbered("ZEDIT.POPUP", ++n);
    VarSetValue(s, name, item);
    VarSetPersist(s, name, true);
  }
}

void ApplyCtrlKeys(Session* s) {
  ApplyRows(s, kCtrlKeyRows);
  // The marks do not depend on a value, so a command given later to a letter without a default is
  // saved as well.
  for (char c = 'A'; c <= 'Z'; ++c) {
    if (kCtrlKeysNotSaved.find(c) != std::string_view::npos) continue;
    VarSetPersist(s, std::string("ZCTRL.") + c, true);
  }
}

// Keys below 10 get a leading zero: 4 and "ALT" give "ZF04.ALT", 12 and "BASE" give "ZF12.BASE".
// Settings are looked up by this exact spelling.
std::string FunctionKeyName(int key, std::string_view shift) {
  std::string name = "ZF";
  if (key < 10) name.push_back('0');
  name += std::to_string(key);
  name.push_back('.');
  name.append(shift);
  return name;
}

void MarkFunctionKey(Session* s, int key, std::string_view shift) {
  std::string name = FunctionKeyName(key, shift);
  VarSetPersist(s, name, true);
  VarSetPersist(s, name + ".LABEL", true);
}

void ApplyFunctionKeys(Session* s) {
  for (int key = 1; key <= 12; ++key) {
    const FunctionKeyRow& row = kFunctionKeys[key - 1];
    ApplyForm(s, FunctionKeyName(key, "BASE"), Form::Unmarked, row.base);
    ApplyForm(s, FunctionKeyName(key, "SHIFT"), Form::Unmarked, row.shift);
  }
  // All three groups are marked whether or not they hold a command, each key together with its
  // label.
  for (std::string_view shift : {"BASE", "SHIFT", "CTRL"}) {
    for (int key = 1; key <= 12; ++key) MarkFunctionKey(s, key, shift);
  }
  // Alt+F6 is the one key whose setting and label are not saved.
  for (int key = 1; key <= 12; ++key) {
    if (key != 6) MarkFunctionKey(s, key, "ALT");
  }
  // The loop above has already marked this variable persistent, so only the value remains to be
  // set.
  ApplyForm(s, "ZF04.ALT", Form::Unmarked, "Exit");
}

// A decimal number as the settings hold them: leading digits after an
// optional sign, 0 when there are none. Values too large for a colour or a
// colour number saturate, so that they stay out of range.
long long LeadingNumber(std::string_view text) {
  // Blanks are not skipped, so " 3" gives 0 and callers must trim first. Reading stops at the
  // first other character: "7,10" gives 7 and "-5x" gives -5.
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long long n = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Once the number has reached the limit, further digits are passed over. It can grow to at
    // most 999999999999, which a long long holds, so the multiplication cannot overflow.
    if (n < 100000000000LL) n = n * 10 + (text[i] - '0');
  }
  return negative ? -n : n;
}

void ApplySessionFlags(Session* s) {
  // Must run after kWindowRows is applied; before that, a setting absent from the profile would
  // read as empty instead of its default.
  s->insertMode = VarIsTrue(s, "ZINSERT");
  s->winStyleEnter = VarIsTrue(s, "ZWINSTYLEENTER");
  // Both key names are cut to their first 15 characters; shorter ones pass unchanged.
  SessionSetEnterKeyName(s, VarGetValue(s, "Z3270ENTERSIGNAL").substr(0, 15));
  SessionSetNewlineKeyName(s, VarGetValue(s, "ZCARRIAGERETURNSIGNAL").substr(0, 15));
  s->showLineNumbers = VarIsTrue(s, "ZSHOWLINENUM");
  s->undoEnabled = VarIsTrue(s, "ZUNDO");
}

}  // namespace

void DefaultsListSet(Session* s, std::string_view stem, std::string_view value) {
  const std::string size = std::string(stem) + ".SIZE";
  // Written without a test, so a size from the profile does not survive the start.
  VarSetValue(s, size, "10");
  VarSetPersist(s, size, true);
  // Items 0 and 1 are set together or not at all; a list that already has a first item keeps its
  // own item 0.
  if (IsEmpty(s, Numbered(stem, 1))) {
    VarSetValue(s, Numbered(stem, 0), "1");
    VarSetPersist(s, Numbered(stem, 0), true);
    VarSetValue(s, Numbered(stem, 1), value);
    VarSetPersist(s, Numbered(stem, 1), true);
  }
  // The empty value is never used, since MarkIfEmpty sets only the mark.
  for (int n = 2; n <= 10; ++n) ApplyForm(s, Numbered(stem, n), Form::MarkIfEmpty, {});
}

void PfShowCountRows(Session* s) {
  int rows = 0;
  if (VarIsTrue(s, "ZPFSHOW")) {
    for (std::string_view name : {"ZPFSHOW.BASE", "ZPFSHOW.SHIFT", "ZPFSHOW.CTRL", "ZPFSHOW.ALT"}) {
      if (VarIsTrue(s, name)) ++rows;
    }
  }
  s->pfRows = rows;
}

void ClrPaletteDefault(Session* s, std::uint32_t defaultColor, int n) {
  // The slot number indexes the palette array below, so others are turned away before a variable
  // is created for them.
  if (n < 0 || n > 15) return;
  const std::string name = Numbered("ZCOLOR", n);
  ApplyForm(s, name, Form::Default, std::to_string(defaultColor));
  // Read back instead of using defaultColor, so that a colour from the profile wins.
  auto color = static_cast<std::uint32_t>(LeadingNumber(VarGetValue(s, name)));
  // 16711680 is 0xFF0000, so it gives red 0, green 0 and blue 255; 255 gives pure red. Bits above
  // the low 24 are ignored.
  s->palette[static_cast<std::size_t>(n)] = Rgb{static_cast<std::uint8_t>(color & 0xFF),
                                                static_cast<std::uint8_t>((color >> 8) & 0xFF),
                                                static_cast<std::uint8_t>((color >> 16) & 0xFF)};
}

int ColorPairFromText(Session* s, int kind, std::string_view text) {
  if (kind < 0 || kind > 17) return -1;
  std::size_t i = text.find_first_not_of(' ');
  // An empty or blank text becomes an empty view, which gives foreground 0 and, having no comma,
  // background -1.
  text = i == std::string_view::npos ? std::string_view{} : text.substr(i);
  long long fg = LeadingNumber(text);
  // Without a comma there is no background: report it rather than guess one.
  long long bg = -1;
  if (std::size_t comma = text.find(','); comma != std::string_view::npos) {
    // Anything after the second number is ignored: "0, 14 x" gives background 14. Nothing after
    // the comma gives 0, not -1.
    std::string_view rest = text.substr(comma + 1);
    std::size_t start = rest.find_first_not_of(' ');
    bg = LeadingNumber(start == std::string_view::npos ? std::string_view{} : rest.substr(start));
  }
  // Numbers far out of range stay out of range, and on the same side.
  auto clamp = [](long long n) { return static_cast<int>(std::clamp(n, -1LL, 16LL)); };
  // The limits lie one step outside the palette's 0 to 15. Clamping before the narrowing to int
  // keeps a huge number from wrapping round to a valid one: 99999999999 becomes 16, -7 becomes -1.
  return SessionSetColorPair(s, kind, clamp(fg), clamp(bg));
}

void DefaultsApply(Session* s) {
  // The installation drive must be set in the Session before this function runs, since the list
  // ZOPEN.PATH and the DriveRoot rows take their text from it.
  ApplyRows(s, kSessionRows);
  s->cooperation = VarIsTrue(s, "ZSESSIONCOOPERATION");
  std::string_view subst = VarGetValue(s, "ZXLATESUBCHAR");
  // Only the first byte counts: "ab" gives 'a'.
  s->substChar = subst.empty() ? '\0' : subst[0];

  ApplySearchPaths(s);
  ApplyRows(s, kDialogRows);
  ApplyAliases(s);

  DefaultsListSet(s, "ZOPEN.PATH", s->installDrive);
  DefaultsListSet(s, "ZOPEN.TYPE", "*.*");
  DefaultsListSet(s, "ZMULT.TYPE", "*.*");

  ApplyRows(s, kFileListRows);
  ApplyFilters(s);

  for (int n = 0; n < 16; ++n) ClrPaletteDefault(s, kDefaultPalette[n], n);
  for (const PairRow& row : kColorPairRows) {
    ApplyForm(s, row.name, Form::Default, row.value);
    // The result is not checked: a refused pair is reported, its variable keeps the text, and the
    // loop goes on with the next pair.
    ColorPairFromText(s, row.kind, VarGetValue(s, row.name));
  }

  ApplyRows(s, kPfShowRows);
  // Counts from the variables, so it has to follow the rows that give them their defaults.
  PfShowCountRows(s);
  ApplyRows(s, kWindowRows);
  ApplySessionFlags(s);

  ApplyEditPopup(s);
  ApplyRows(s, kCompareRows);
  ApplyCtrlKeys(s);
  ApplyFunctionKeys(s);
}
