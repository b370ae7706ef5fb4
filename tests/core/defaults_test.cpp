/*
 * Applies the start defaults to a new session, or to one first loaded with values as a profile
 * would give them, and checks both the variables and the session fields derived from them. Each
 * test gets its own session, a fixed KOVLE45 directory from which the search paths are built, and
 * an observer that collects messages in g_shown. Profile values have to be in place before
 * DefaultsApply runs, since it decides from them what to keep, fill in or reset. The counting of
 * PF rows and the reading of colour pairs are also tested by direct calls, without a full start.
 */
#include "core/defaults.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/message.h"
#include "core/profile.h"
#include "core/session.h"
#include "core/varstore.h"

namespace {

// Kept outside the fixture because Record is a plain function and has no fixture object to write
// to. It outlives each test, so SetUp has to empty it.
std::vector<std::string> g_shown;
void Record(std::string_view text, int /*popup*/) { g_shown.emplace_back(text); }

class DefaultsTest : public ::testing::Test {
 protected:
  // The old value is copied into a string before setenv, because the pointer from getenv may no
  // longer be valid once the variable is changed.
  void SetUp() override {
    if (const char* old = std::getenv("KOVLE45")) savedEnv = old;
    setenv("KOVLE45", "/opt/kov", 1);
    g_shown.clear();
    MessageSetObserver(Record);
  }
  // The observer goes first, so nothing is recorded between tests. A variable that was not set
  // before is removed rather than left empty, as those are two different states for later tests in
  // the process.
  void TearDown() override {
    MessageSetObserver(nullptr);
    if (savedEnv) setenv("KOVLE45", savedEnv->c_str(), 1);
    else unsetenv("KOVLE45");
  }
  // A value as the profile gives it: set and persistent.
  void FromProfile(std::string_view name, std::string_view value) {
    VarSetValue(&s, name, value);
    VarSetPersist(&s, name, true);
  }
  // A variable that does not exist counts as not persistent. Together with an empty Value, a row
  // of "" and false therefore fits both a missing variable and an empty one without the mark.
  bool Persistent(std::string_view name) {
    VarEntry* e = VarLookup(&s, name);
    return e && e->persist;
  }
  std::string Value(std::string_view name) { return std::string(VarGetValue(&s, name)); }

  std::optional<std::string> savedEnv;
  Session s;
};

// One variable after a start: its text and whether it carries the persistent mark.
struct Expected {
  const char* name;
  const char* value;
  bool persist;
};

// A sample of the rows where a slip would matter: every form of default, the
// computed values, the marking exceptions and the keys.
const Expected kEmptyProfile[] = {
    {"ZSESSIONCOOPERATION", "TRUE", true},
    {"ZMSGSOUND", "Sound1", true},
    {"ZXLATESUBCHAR", "?", true},
    {"ZPATH.COLORIZATION", "/opt/kov/user;/opt/kov/profiles", true},
    {"ZPATH.DIALOGS", "/opt/kov/user;/opt/kov/dialogs", true},
    {"ZPATH.FILEPROFILES", "/opt/kov/user;/opt/kov/profiles", true},
    {"ZPATH.MACROS", "/opt/kov/user;/opt/kov/macros", true},
    {"ZPATH.PRINTSTYLES", "/opt/kov/user;/opt/kov/profiles", true},
    {"ZPATH.PROJECTS", "/opt/kov/user;/opt/kov/profiles", true},
    {"ZPATH.USERCOMMANDS", "/opt/kov/user;/opt/kov/profiles", true},
    {"ZPATH.TEMPLATES", "/opt/kov/templates", true},
    {"ZPATH.HELP", "/opt/kov/help", true},
    {"ZFONT.EDIT", "Courier,10", true},
    {"ZOPEN.PATH.SIZE", "10", true},
    {"ZOPEN.PATH.0", "1", true},
    {"ZOPEN.PATH.1", "/", true},
    {"ZOPEN.PATH.2", "", true},
    {"ZOPEN.PATH.10", "", true},
    {"ZOPEN.PATH.11", "", false},
    {"ZMULT.TYPE.1", "*.*", true},
    {"ZMULT.TEXT.4", "", true},
    {"ZFLIST.PATH", "/", true},
    {"ZMULT.PATH.1", "/", true},
    {"ZFLIST.SORT", "NAME ASCENDING", true},
    {"ZFLIST.RECURS", "FALSE", false},
    {"ZFLIST.INCLUDE.NAME", "TRUE", false},
    {"ZFLIST.MAXENTRIES", "30000", true},
    {"ZFILTERS.LASTINDEX", "0", true},
    {"ZFILTERS.1", "COBOL Program Source *.cbl", true},
    {"ZFILTERS.3", "COBOL All *.cbl;*.cpy", true},
    {"ZFILTERS.8", "HTML Source *.html;*.htm", true},
    {"ZFILTERS.10", "All Files *.*", true},
    {"ZFILTERS.16", "", true},
    {"ZCOLOR.0", "0", true},
    {"ZCOLOR.9", "8421440", true},
    {"ZCOLOR.15", "16711935", true},
    {"ZCOLOR.FIND", "0,14", true},
    {"ZCOLOR.OTHER", "7,10", true},
    {"ZCOLOR.LINE.TOF", "0,2", true},
    {"ZPFSHOW.BASE", "TRUE", true},
    {"ZNEWEDITS", "KeepInCurrentSession", true},
    {"ZCURSORWIDTH.INSERT", "Narrow", true},
    {"Z3270ENTERSIGNAL", "Ctrl+Enter", true},
    {"ZCARRIAGERETURNSIGNAL", "Enter", true},
    {"ZEDIT.POPUP.1", "Cut", true},
    {"ZEDIT.POPUP.7", ":TJ", true},
    {"ZEDIT.POPUP.8", "", false},
    {"ZCOMP.SPEC.NEW", "", true},
    {"ZCOMP.MODE", "Quick", true},
    {"ZCOMPDIR.FILETYPE", "", true},
    {"ZCTRL.A", "", true},
    {"ZCTRL.C", "COPY", true},
    {"ZCTRL.O", "FLISTOPEN", true},
    {"ZCTRL.Z", "UNDO", true},
    {"ZCTRL.H", "", false},
    {"ZCTRL.I", "", false},
    {"ZCTRL.J", "", false},
    {"ZCTRL.M", "", false},
    {"ZF01.BASE", "Help", true},
    {"ZF01.BASE.LABEL", "", true},
    {"ZF02.BASE", "SplitH", true},
    {"ZF08.SHIFT", "SXCLUDE", true},
    {"ZF12.SHIFT", "RETRIEVE BACK", true},
    {"ZF12.CTRL.LABEL", "", true},
    {"ZF04.ALT", "Exit", true},
    {"ZF05.ALT.LABEL", "", true},
    {"ZF06.ALT", "", false},
    {"ZF06.ALT.LABEL", "", false},
    {"ZF07.ALT", "", true},
};

TEST_F(DefaultsTest, EmptyProfileGetsEveryDefault) {
  DefaultsApply(&s);
  for (const Expected& e : kEmptyProfile) {
    EXPECT_EQ(Value(e.name), e.value) << e.name;
    EXPECT_EQ(Persistent(e.name), e.persist) << e.name;
  }
  // The built-in defaults must pass without a message, so a start with no profile is silent.
  EXPECT_TRUE(g_shown.empty());
}

TEST_F(DefaultsTest, EmptyProfileSetsTheSession) {
  DefaultsApply(&s);
  // The palette is derived from the ZCOLOR numbers, with red in the lowest byte. ZCOLOR.9 is
  // 8421440 = 64 + 128 * 256 + 128 * 65536, which gives {64, 128, 128}.
  EXPECT_EQ(s.palette[0], (Rgb{0, 0, 0}));
  EXPECT_EQ(s.palette[1], (Rgb{128, 128, 128}));
  EXPECT_EQ(s.palette[5], (Rgb{128, 128, 0}));
  EXPECT_EQ(s.palette[9], (Rgb{64, 128, 128}));
  EXPECT_EQ(s.palette[12], (Rgb{128, 0, 0}));
  EXPECT_EQ(s.palette[15], (Rgb{255, 0, 255}));

  // Foreground and background are palette indexes and kind is the index into colorPairs. Kind 3,
  // for example, is the FIND pair, whose text "0,14" appears in the table above.
  struct Pair {
    int kind, fg, bg;
  };
  const Pair pairs[] = {{0, 0, 3},  {1, 0, 3}, {2, 3, 0},  {3, 0, 14},  {4, 3, 2},  {6, 7, 10},
                        {9, 0, 2},  {10, 0, 0}, {11, 0, 2}, {15, 0, 0}, {17, 0, 2}};
  for (const Pair& p : pairs) {
    EXPECT_EQ(s.colorPairs[p.kind].fg, p.fg) << p.kind;
    EXPECT_EQ(s.colorPairs[p.kind].bg, p.bg) << p.kind;
  }

  EXPECT_TRUE(s.cooperation);
  EXPECT_EQ(s.substChar, '?');
  EXPECT_TRUE(s.insertMode);
  EXPECT_TRUE(s.winStyleEnter);
  EXPECT_TRUE(s.showLineNumbers);
  EXPECT_TRUE(s.undoEnabled);
  EXPECT_EQ(s.enterKeyName, "Ctrl+Enter");
  EXPECT_EQ(s.newlineKeyName, "Enter");
  // ZPFSHOW.BASE is TRUE by default, but no row counts until ZPFSHOW itself is TRUE.
  EXPECT_EQ(s.pfRows, 0);
}

TEST_F(DefaultsTest, DefaultCommandAliasesInOrder) {
  DefaultsApply(&s);
  const auto aliases = ProfileAliasEntries(&s, &s.cmdAliasList);
  // Stops the test on a wrong count, because the loop below uses the same index in order, which
  // has exactly 44 names.
  ASSERT_EQ(aliases.size(), 44u);
  // The order is not alphabetical: BOT stands before BND and PRI before PR. Sorting the defaults
  // would break this test.
  const char* order[] = {"B",   "BOT",   "BND",    "BNDS",   "C",    "CAN",   "CHG",  "COL",   "COLOR",
                         "COLOUR", "COLS", "CRE",  "DEL",    "DOS",  "E",     "EX",   "EXC",   "F",
                         "FSPLIT", "HSPLIT", "L",  "LOC",    "MD",   "NUM",   "O",    "PRI",   "PR",
                         "PRO",  "PROF",  "REN",   "RENUM",  "REP",  "REPL",  "RES",  "S",     "SAV",
                         "SPLIT", "TAB",  "TSO",   "UNN",    "UNNUM", "USER", "VSPLIT", "X"};
  for (std::size_t i = 0; i < aliases.size(); ++i) EXPECT_EQ(aliases[i].alias, order[i]) << i;
  // Spot checks by position in the list above: COL, DOS, SPLIT, USER and VSPLIT.
  EXPECT_EQ(aliases[7].actual, "RULER");
  EXPECT_EQ(aliases[13].actual, "SYSTEM");
  EXPECT_EQ(aliases[36].actual, "SPLITH");
  EXPECT_EQ(aliases[41].actual, "USERCMD");
  EXPECT_EQ(aliases[42].actual, "SPLITV");
  EXPECT_TRUE(ProfileAliasEntries(&s, &s.profileAliasList).empty());
}

TEST_F(DefaultsTest, ProfileValuesAreKeptExceptWhereTheyAreResetEveryStart) {
  // The values cover the separate rules: single settings that are kept, lists that are filled only
  // when not yet begun, and settings that each start overwrites.
  FromProfile("ZPATH.MACROS", "/my/macros");
  FromProfile("ZCOLOR.3", "255");
  FromProfile("ZCOLOR.EDIT", "1,2");
  FromProfile("ZFLIST.RECURS", "TRUE");
  FromProfile("ZOPEN.PATH.SIZE", "5");
  FromProfile("ZOPEN.PATH.1", "/data");
  FromProfile("ZFILTERS.1", "Mine *.m");
  FromProfile("ZEDIT.POPUP.1", "Copy");
  FromProfile("ZF04.ALT", "Quit");
  FromProfile("ZCTRL.N", "NEXT");
  VarSetValue(&s, "ZMULT.TEXT.1", "typed, not saved");  // not persistent
  VarSetValue(&s, "ZCTRL.C", "CUT");                    // not persistent
  DefaultsApply(&s);

  EXPECT_EQ(Value("ZPATH.MACROS"), "/my/macros");
  // 255 has only its lowest byte set, so it is pure red.
  EXPECT_EQ(s.palette[3], (Rgb{255, 0, 0}));
  EXPECT_EQ(s.colorPairs[0].fg, 1);
  EXPECT_EQ(s.colorPairs[0].bg, 2);
  // Reset although the profile had a persistent TRUE; the same goes for the list size below, which
  // returns from 5 to 10.
  EXPECT_EQ(Value("ZFLIST.RECURS"), "FALSE");
  EXPECT_EQ(Value("ZOPEN.PATH.SIZE"), "10");
  EXPECT_EQ(Value("ZOPEN.PATH.0"), "");  // the list was not started again
  EXPECT_EQ(Value("ZOPEN.PATH.1"), "/data");
  EXPECT_EQ(Value("ZFILTERS.1"), "Mine *.m");
  // One entry from the profile is enough to stop the default list from being laid down, so the
  // second filter stays empty instead of getting its default. The popup entries below follow the
  // same rule.
  EXPECT_EQ(Value("ZFILTERS.2"), "");
  EXPECT_EQ(Value("ZEDIT.POPUP.2"), "");
  EXPECT_FALSE(Persistent("ZEDIT.POPUP.2"));
  EXPECT_EQ(Value("ZF04.ALT"), "Quit");
  EXPECT_EQ(Value("ZCTRL.N"), "NEXT");
  EXPECT_FALSE(Persistent("ZMULT.TEXT.1"));  // marked only when empty
  EXPECT_EQ(Value("ZCTRL.C"), "CUT");
  EXPECT_TRUE(Persistent("ZCTRL.C"));  // marked whatever its value
}

TEST_F(DefaultsTest, SessionSettingsCompareExactly) {
  // Only the exact text TRUE switches a setting on. Lower case here and the trailing space in
  // ZUNDO below both count as off.
  FromProfile("ZINSERT", "true");
  FromProfile("ZSESSIONCOOPERATION", "FALSE");
  FromProfile("ZXLATESUBCHAR", "");  // empty counts as unset
  FromProfile("ZUNDO", "TRUE ");
  FromProfile("Z3270ENTERSIGNAL", "NumKeypadEnterWithALongName");
  DefaultsApply(&s);
  EXPECT_FALSE(s.insertMode);
  EXPECT_FALSE(s.cooperation);
  EXPECT_EQ(s.substChar, '?');
  EXPECT_FALSE(s.undoEnabled);
  // Key names are cut to 15 characters.
  EXPECT_EQ(s.enterKeyName, "NumKeypadEnterW");
}

TEST_F(DefaultsTest, SearchPathsFollowTheInstallationDirectory) {
  // A root directory already ends in a slash, so joining must not double it: "/user", not
  // "//user". The session was built before this line, so the variable has to be read when
  // DefaultsApply runs.
  setenv("KOVLE45", "/", 1);
  DefaultsApply(&s);
  EXPECT_EQ(Value("ZPATH.MACROS"), "/user;/macros");
  EXPECT_EQ(Value("ZPATH.HELP"), "/help");
}

TEST_F(DefaultsTest, PfShowRowsCountTheShiftsShownOnlyWhenTheBarIs) {
  struct Case {
    const char *show, *base, *shift, *ctrl, *alt;
    int rows;
  };
  // In the first row the bar is shown and base and ctrl are on, which makes 2 rows. In the second
  // and third rows the four shifts are on but ZPFSHOW is not exactly TRUE, so the count is 0.
  const Case cases[] = {
      {"TRUE", "TRUE", "FALSE", "TRUE", "FALSE", 2},
      {"FALSE", "TRUE", "TRUE", "TRUE", "TRUE", 0},
      {"true", "TRUE", "TRUE", "TRUE", "TRUE", 0},
      {"TRUE", "TRUE", "TRUE", "TRUE", "TRUE", 4},
      {"TRUE", "FALSE", "FALSE", "FALSE", "FALSE", 0},
  };
  for (const Case& c : cases) {
    // All five are set in each round because the session, and so its variables, carries over from
    // the round before.
    VarSetValue(&s, "ZPFSHOW", c.show);
    VarSetValue(&s, "ZPFSHOW.BASE", c.base);
    VarSetValue(&s, "ZPFSHOW.SHIFT", c.shift);
    VarSetValue(&s, "ZPFSHOW.CTRL", c.ctrl);
    VarSetValue(&s, "ZPFSHOW.ALT", c.alt);
    PfShowCountRows(&s);
    EXPECT_EQ(s.pfRows, c.rows) << c.show << c.base << c.shift << c.ctrl << c.alt;
  }
}

TEST_F(DefaultsTest, ColorPairTextsAreCheckedBeforeTheyAreTaken) {
  struct Case {
    const char* text;
    const char* message;  // null: taken
  };
  // The foreground is checked first, so "16,16" names only that one. "5" has no background and is
  // refused as out of range. "abc,def" passes the range checks with both halves read as the same
  // number, and then fails the comparison.
  const Case cases[] = {
      {"  3,  12", nullptr},
      {"16,1", "'FIND' foreground color must be between 0 and 15."},
      {"16,16", "'FIND' foreground color must be between 0 and 15."},
      {"-1,2", "'FIND' foreground color must be between 0 and 15."},
      {"1,16", "'FIND' background color must be between 0 and 15."},
      {"5", "'FIND' background color must be between 0 and 15."},
      {"3,3", "'FIND' foreground color must be different than background color."},
      {"abc,def", "'FIND' foreground color must be different than background color."},
  };
  for (const Case& c : cases) {
    // A known pair that no row contains, so a refused text can be seen to leave it alone.
    s.colorPairs[3] = {7, 8};
    g_shown.clear();
    int result = ColorPairFromText(&s, 3, c.text);
    if (!c.message) {
      EXPECT_EQ(result, 0) << c.text;
      EXPECT_TRUE(g_shown.empty()) << c.text;
      EXPECT_EQ(s.colorPairs[3].fg, 3);
      EXPECT_EQ(s.colorPairs[3].bg, 12);
      continue;
    }
    EXPECT_EQ(result, -1) << c.text;
    // Exactly one message per refusal; the test stops here otherwise, since g_shown[0] would not
    // exist in an empty list.
    ASSERT_EQ(g_shown.size(), 1u) << c.text;
    EXPECT_EQ(g_shown[0], c.message);
    EXPECT_EQ(s.colorPairs[3].fg, 7) << c.text;  // unchanged
  }
}

TEST_F(DefaultsTest, BadColorPairInTheProfileKeepsTheStartValue) {
  FromProfile("ZCOLOR.SELECT", "4,4");
  DefaultsApply(&s);
  ASSERT_EQ(g_shown.size(), 1u);
  EXPECT_EQ(g_shown[0], "'SELECT' foreground color must be different than background color.");
  // The default for this kind is 3,0, as the empty profile shows. A refused profile text does not
  // bring that default back; the pair keeps what it had before the start.
  EXPECT_EQ(s.colorPairs[2].fg, 0);
  EXPECT_EQ(s.colorPairs[2].bg, 0);
}

}  // namespace
