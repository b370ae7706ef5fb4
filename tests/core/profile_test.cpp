/*
 * Runs profile loading and saving against a temporary installation, so the real files under
 * profiles/kovle.prf are read and written. A typical test puts text there, calls ProfileLoad on
 * the fixture's session and looks at where the lines ended up: variables, the two alias lists, the
 * history or the recent files. Tests of saving call ProfileWrite and then examine the text or load
 * it again. Message texts go through an observer into one shared vector, which SetUp empties.
 * Alias lists and variable store are released by Reset, which a test must also call for a second
 * session or before loading again.
 */
#include "core/profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/alias.h"
#include "core/lists.h"
#include "core/message.h"
#include "core/session.h"
#include "core/varstore.h"
#include "platform/os.h"
#include "tests/support/tempinstall.h"
#include "tests/support/text.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> g_shown;
// The text is copied because the view need not outlive the call. The popup flag is dropped, so
// tests can check what was said but not how it was shown.
void Record(std::string_view text, int /*popup*/) { g_shown.emplace_back(text); }


// An unknown name and a known but unsaved one both give false. That lets one table check skipped
// lines and stored ones alike.
bool Persistent(Session* s, std::string_view name) {
  VarEntry* e = VarLookup(s, name);
  return e && e->persist;
}

// A session over a temporary installation tree named by KOVLE45.
class ProfileTest : public ::testing::Test {
 protected:
  // Blanks the history and recent-file slots before loading, so that whatever a test finds there
  // came from its own profile or setters. A test that makes a second Session has to repeat both
  // loops for it.
  void SetUp() override {
    for (int k = 0; k < kProfileHistorySlots; ++k) ProfileHistorySetEntry(&s, k, "");
    for (int k = 0; k < kProfileRecentFiles; ++k) ProfileRecentFileSet(&s, k, "");
    g_shown.clear();
    MessageSetObserver(Record);
  }
  // Some tests have already called Reset on this session, so it has to work on emptied lists and a
  // null store as well.
  void TearDown() override {
    MessageSetObserver(nullptr);
    Reset(s);
  }
  // Takes the session as a parameter so that a second one can be cleaned the same way. The store
  // pointer is nulled after the destroy; otherwise the next ProfileLoad or Reset would meet a
  // dangling pointer.
  static void Reset(Session& session) {
    ProfileAliasClear(&session, &session.cmdAliasList);
    ProfileAliasClear(&session, &session.profileAliasList);
    VarStoreDestroy(session.varStore);
    session.varStore = nullptr;
  }
  // Binary mode keeps \n and \r\n exactly as the test spells them. The stream is a temporary,
  // closed at the end of the statement, so the text is in the file before ProfileLoad opens it.
  void WriteProfile(const std::string& text) {
    std::ofstream(home / "profiles" / "kovle.prf", std::ios::binary) << text;
  }
  std::string Written() { return ReadAll(home / "profiles" / "kovle.prf"); }

  TempInstallation installation{"kovprof"};
  // Refers into installation, which therefore has to be declared first: members are initialised in
  // the order of declaration.
  const fs::path& home = installation.Dir();
  Session s;
};

// In a Z line the name ends at the first blank or comma, and further separators before the value
// are skipped: "ZFOO,, a,b " gives "a,b " with its inner comma and trailing blank. Other names
// need a comma right after a valid name, so "MYV AR,skipped" and "NOCOMMA" give nothing.
TEST_F(ProfileTest, LinesAreTakenOrSkippedByTheirFirstCharacters) {
  WriteProfile(
      "ZBROWSE,TRUE\n"
      "ZFLIST.SORT NAME DESCENDING\n"
      "MYVAR.X,abc\n"
      "lowvar,def\n"
      "MYV AR,skipped\n"
      " ZLEAD,skipped\n"
      "ABC=1,skipped\n"
      "NOCOMMA\n"
      "\n"
      "ZFOO,, a,b \n"
      "ZCRLF,yes\r\n"
      "ZALONE\n");
  ASSERT_EQ(ProfileLoad(&s), 0);

  // The persist column tells two kinds of empty value apart: ZALONE was stored with no value and
  // is persistent, while a skipped line leaves no persistent entry.
  struct Case {
    const char* name;
    const char* value;
    bool persist;
  };
  const Case cases[] = {
      {"ZBROWSE", "TRUE", true},  // also: the profile's value beats the default
      {"ZFLIST.SORT", "NAME DESCENDING", true},
      {"MYVAR.X", "abc", true},
      {"LOWVAR", "def", true},
      {"MYV", "", false},
      {"ZLEAD", "", false},
      {"ABC=1", "", false},
      {"NOCOMMA", "", false},
      {"ZFOO", "a,b ", true},
      {"ZCRLF", "yes", true},
      {"ZALONE", "", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VarGetValue(&s, c.name), c.value) << c.name;
    EXPECT_EQ(Persistent(&s, c.name), c.persist) << c.name;
  }
  // Skipping a line is silent, and a successful load leaves saving switched on.
  EXPECT_TRUE(g_shown.empty());
  EXPECT_TRUE(s.profileSave);
}

// The line reaches the store with the name '' and is refused there. Only the first message is
// pinned, and ZNEXT shows that loading goes on with the following line.
TEST_F(ProfileTest, LineWithEmptyNameBringsTheStoresMessageAndIsDropped) {
  WriteProfile(",orphan\nZNEXT,kept\n");
  ASSERT_EQ(ProfileLoad(&s), 0);
  ASSERT_FALSE(g_shown.empty());
  EXPECT_EQ(g_shown[0], "Varname must start with a..z and have length >= 3, got ''");
  EXPECT_EQ(VarGetValue(&s, "ZNEXT"), "kept");
}

TEST_F(ProfileTest, LongLineIsReadWhole) {
  // A value longer than any line buffer must not have its tail read as a line.
  std::string value = std::string(600, 'x') + "ZEVIL,1";
  // The value has 607 characters. A cut after the 600 x's would make "ZEVIL,1" look like a line; a
  // cut elsewhere fails the comparison of the whole value.
  WriteProfile("ZLONGVALUE," + value + "\n");
  ASSERT_EQ(ProfileLoad(&s), 0);
  EXPECT_EQ(VarGetValue(&s, "ZLONGVALUE"), value);
  EXPECT_EQ(VarGetValue(&s, "ZEVIL"), "");
}

// Follows one set of settings through a write, a load into a new session and a second write. The
// first half fixes the layout of the file: command aliases, profile aliases, variables, history,
// recent files.
TEST_F(ProfileTest, WriteThenLoadKeepsEverythingThatSurvivesARun) {
  ASSERT_EQ(ProfileLoad(&s), -1);  // no file yet: every default
  VarSetValue(&s, "MYSETTING", "a value, with commas");
  VarSetPersist(&s, "MYSETTING", true);
  VarSetValue(&s, "ZSCRATCH", "not saved");  // not persistent
  VarSetValue(&s, "ZBROWSE", "TRUE");
  VarSetPersist(&s, "ZEMPTYMARKED", true);  // persistent but empty: not written
  ProfileAliasAdd(&s, &s.profileAliasList, "CBL COBOL");
  ProfileHistorySetEntry(&s, 0, "FIND ABC");
  ProfileHistorySetEntry(&s, 2, "CHANGE X Y ALL");
  ProfileRecentFileSet(&s, 0, "/src/a.cbl");
  ProfileRecentFileSet(&s, 1, "/src/b file.c");
  // Entry 2 is empty, so the written list ends after entry 1 and this path is lost.
  ProfileRecentFileSet(&s, 3, "/after/the/gap");
  ASSERT_EQ(ProfileWrite(&s), 0);

  const std::string text = Written();
  EXPECT_EQ(text.find('\r'), std::string::npos);
  const std::vector<std::string> lines = Lines(text);
  // 44 default command aliases, 1 profile alias, 16 history lines and 2 recent files make 63. The
  // variables in between vary in number, hence "at least".
  ASSERT_GE(lines.size(), 44u + 1 + 16 + 2);
  EXPECT_EQ(lines[0], "ZALIAS.CMD.1,B BROWSE");
  EXPECT_EQ(lines[43], "ZALIAS.CMD.44,X EXCLUDE");
  EXPECT_EQ(lines[44], "ZALIAS.PRF.1,CBL COBOL");
  // Counted from the end, because the number of variable lines before it is not fixed: 16 history
  // lines and 2 recent files come last. Empty history slots are written too, which keeps later
  // entries in their slots on reading.
  const std::size_t history = lines.size() - 18;
  EXPECT_EQ(lines[history], "ZPCMDHISTORY.0,FIND ABC");
  EXPECT_EQ(lines[history + 1], "ZPCMDHISTORY.1,");
  EXPECT_EQ(lines[history + 2], "ZPCMDHISTORY.2,CHANGE X Y ALL");
  EXPECT_EQ(lines[history + 15], "ZPCMDHISTORY.15,");
  EXPECT_EQ(lines[history + 16], "ZFILEMRU.0,/src/a.cbl");
  EXPECT_EQ(lines[history + 17], "ZFILEMRU.1,/src/b file.c");
  // These are the variable lines. An alias among them would be a second copy of what the lists
  // have already written.
  for (std::size_t i = 45; i < history; ++i) {
    EXPECT_EQ(lines[i].find("ZALIAS."), std::string::npos) << lines[i];
  }
  // The newline in front pins the match to the start of a line.
  EXPECT_NE(text.find("\nMYSETTING,a value, with commas\n"), std::string::npos);
  EXPECT_NE(text.find("\nZBROWSE,TRUE\n"), std::string::npos);
  EXPECT_EQ(text.find("ZSCRATCH"), std::string::npos);
  EXPECT_EQ(text.find("ZEMPTYMARKED"), std::string::npos);

  // The next run.
  Reset(s);
  Session next;
  for (int k = 0; k < kProfileHistorySlots; ++k) ProfileHistorySetEntry(&next, k, "");
  for (int k = 0; k < kProfileRecentFiles; ++k) ProfileRecentFileSet(&next, k, "");
  ASSERT_EQ(ProfileLoad(&next), 0);
  EXPECT_EQ(VarGetValue(&next, "MYSETTING"), "a value, with commas");
  EXPECT_TRUE(Persistent(&next, "MYSETTING"));
  EXPECT_EQ(VarGetValue(&next, "ZBROWSE"), "TRUE");
  EXPECT_EQ(VarGetValue(&next, "ZSCRATCH"), "");
  // Still 44 and not 88: aliases read from the file take the place of the defaults instead of
  // being added to them.
  EXPECT_EQ(ProfileAliasEntries(&next, &next.cmdAliasList).size(), 44u);
  const auto prf = ProfileAliasEntries(&next, &next.profileAliasList);
  ASSERT_EQ(prf.size(), 1u);
  EXPECT_EQ(prf[0].alias, "CBL");
  EXPECT_EQ(prf[0].actual, "COBOL");
  EXPECT_EQ(ProfileHistoryEntry(&next, 0), "FIND ABC");
  EXPECT_EQ(ProfileHistoryEntry(&next, 1), "");
  EXPECT_EQ(ProfileHistoryEntry(&next, 2), "CHANGE X Y ALL");
  EXPECT_EQ(ProfileRecentFile(&next, 1), "/src/b file.c");
  EXPECT_EQ(ProfileRecentFile(&next, 2), "");
  EXPECT_EQ(ProfileRecentFile(&next, 3), "");

  // Writing the loaded profile again gives the same lines (the order of the
  // variables may differ: the store walks names grouped by first use).
  ASSERT_EQ(ProfileWrite(&next), 0);
  std::vector<std::string> again = Lines(Written());
  std::vector<std::string> before = lines;
  std::sort(again.begin(), again.end());
  std::sort(before.begin(), before.end());
  EXPECT_EQ(again, before);
  Reset(next);
}

// The number after ZPCMDHISTORY is ignored; 7, 3 and 9 land in slots 0, 1 and 2. Text beyond 255
// characters is cut.
TEST_F(ProfileTest, HistoryLinesFillSlotsInFileOrder) {
  std::string text = "ZPCMDHISTORY.7,seven\nZPCMDHISTORY.3,three\nZPCMDHISTORY.9," +
                     std::string(300, 'h') + "\n";
  // With the 3 lines above this makes 17 for 16 slots. Slot k holds "more" with k - 3 from slot 3
  // on, so slot 15 has more12 and more13 finds no room.
  for (int i = 0; i < 14; ++i) text += "ZPCMDHISTORY.0,more" + std::to_string(i) + "\n";
  WriteProfile(text);
  ASSERT_EQ(ProfileLoad(&s), 0);
  EXPECT_EQ(ProfileHistoryEntry(&s, 0), "seven");
  EXPECT_EQ(ProfileHistoryEntry(&s, 1), "three");
  EXPECT_EQ(ProfileHistoryEntry(&s, 2), std::string(255, 'h'));
  EXPECT_EQ(ProfileHistoryEntry(&s, 15), "more12");  // the 17th line is dropped
  EXPECT_EQ(VarGetValue(&s, "ZPCMDHISTORY.7"), "");  // never a variable
}

// Unlike history lines, these are placed by their number. 26 is the last valid index. Entry 0
// staying empty shows that "x" is not read as zero, and a line that is out of range does not
// become a variable either.
TEST_F(ProfileTest, RecentFileLinesGoToTheirNumberedEntry) {
  WriteProfile(
      "ZFILEMRU.26,/last\n"
      "ZFILEMRU.27,/beyond\n"
      "ZFILEMRU.x,/not/a/number\n"
      "ZFILEMRU.1,/one\n");
  ASSERT_EQ(ProfileLoad(&s), 0);
  EXPECT_EQ(ProfileRecentFile(&s, 26), "/last");
  EXPECT_EQ(ProfileRecentFile(&s, 1), "/one");
  EXPECT_EQ(ProfileRecentFile(&s, 0), "");
  EXPECT_EQ(VarGetValue(&s, "ZFILEMRU.27"), "");
}

// Two lines are enough to displace the whole default list. Several blanks between alias and
// command count as one separator, and a line taken into a list leaves no variable behind.
TEST_F(ProfileTest, CommandAliasesFromTheProfileReplaceTheDefaults) {
  WriteProfile("ZALIAS.CMD.1,B   BROWSE\nZALIAS.CMD.2,SV SAVE\nZALIAS.PRF.1,CPY COBOL\n");
  ASSERT_EQ(ProfileLoad(&s), 0);
  const auto cmd = ProfileAliasEntries(&s, &s.cmdAliasList);
  ASSERT_EQ(cmd.size(), 2u);
  EXPECT_EQ(cmd[0].alias, "B");
  EXPECT_EQ(cmd[0].actual, "BROWSE");
  EXPECT_EQ(cmd[1].alias, "SV");
  EXPECT_EQ(VarGetValue(&s, "ZALIAS.CMD.1"), "");
  EXPECT_EQ(ProfileAliasEntries(&s, &s.profileAliasList).size(), 1u);
}

// An alias line the list cannot take (its command is too long) replaces
// nothing: the default aliases stay, in this run as in the next.
TEST_F(ProfileTest, AliasLinesTooLongToTakeLeaveTheDefaults) {
  // One character over the limit, the shortest command that is refused.
  WriteProfile("ZALIAS.CMD.1,F " + std::string(kAliasActualMax + 1, 'X') + "\n");
  ASSERT_EQ(ProfileLoad(&s), 0);
  const auto loaded = ProfileAliasEntries(&s, &s.cmdAliasList);
  ASSERT_FALSE(loaded.empty());
  EXPECT_EQ(loaded[0].alias, "B");
  EXPECT_EQ(loaded[0].actual, "BROWSE");
  // Writing puts the defaults into the file, so the second load takes them from there and must
  // arrive at the same number.
  ASSERT_EQ(ProfileWrite(&s), 0);
  Reset(s);
  ASSERT_EQ(ProfileLoad(&s), 0);
  EXPECT_EQ(ProfileAliasEntries(&s, &s.cmdAliasList).size(), loaded.size());
}

// Aliases are collected from 1 upwards until a number is missing. Number 2 is missing here, so the
// list gets only B, and the line for 3 remains an ordinary persistent variable.
TEST_F(ProfileTest, AliasAfterAGapStaysAVariableAndIsNotWrittenTwice) {
  WriteProfile("ZALIAS.CMD.1,B BROWSE\nZALIAS.CMD.3,Q QUIT\n");
  ASSERT_EQ(ProfileLoad(&s), 0);
  ASSERT_EQ(ProfileAliasEntries(&s, &s.cmdAliasList).size(), 1u);
  EXPECT_EQ(VarGetValue(&s, "ZALIAS.CMD.3"), "Q QUIT");
  EXPECT_TRUE(Persistent(&s, "ZALIAS.CMD.3"));

  // With three aliases in the list, a leftover ZALIAS.CMD.3 line written
  // behind them would replace the third on the next load.
  ProfileAliasAdd(&s, &s.cmdAliasList, "C CHANGE");
  ProfileAliasAdd(&s, &s.cmdAliasList, "F FIND");
  ASSERT_EQ(ProfileWrite(&s), 0);
  const std::string text = Written();
  // The list is now B, C, F, so number 3 belongs to F FIND. The variable of that name has to give
  // way, or the file would hold two lines for it.
  EXPECT_NE(text.find("ZALIAS.CMD.3,F FIND\n"), std::string::npos);
  EXPECT_EQ(text.find("Q QUIT"), std::string::npos);
}

// Names in another case are no history or recent-file lines when read; the
// store keeps them upper-cased, and they must not become such lines when
// written.
TEST_F(ProfileTest, VariablesNamedLikeHistoryOrRecentFilesAreNotWrittenAsThem) {
  WriteProfile("ZPCmdHistory.2,find x\nzfilemru.0,/tmp/a.txt\n");
  ASSERT_EQ(ProfileLoad(&s), 0);
  EXPECT_EQ(ProfileHistoryEntry(&s, 0), "");
  EXPECT_EQ(ProfileRecentFile(&s, 0), "");
  ASSERT_EQ(ProfileWrite(&s), 0);
  const std::string text = Written();
  // Looks for the values, not the names, since ZPCMDHISTORY lines are written even for empty
  // slots.
  EXPECT_EQ(text.find("find x"), std::string::npos) << text;
  EXPECT_EQ(text.find("/tmp/a.txt"), std::string::npos) << text;
}

// The file has one setting per line and no escapes, so a value with a newline would be read back
// as two settings. A name with a blank would be split at the blank: ZODD with the value "NAME,x".
TEST_F(ProfileTest, TextsWithLineBreaksCannotAddLinesOfTheirOwn) {
  ASSERT_EQ(ProfileLoad(&s), -1);
  VarSetValue(&s, "ZINJECT", "first\nZBROWSE,TRUE");
  VarSetPersist(&s, "ZINJECT", true);
  VarSetValue(&s, "ZODD NAME", "x");
  VarSetPersist(&s, "ZODD NAME", true);
  ProfileHistorySetEntry(&s, 0, "FIND A\nZBROWSE,TRUE");
  ProfileRecentFileSet(&s, 0, "/bad\nname");
  ProfileRecentFileSet(&s, 1, "/good");
  ASSERT_EQ(ProfileWrite(&s), 0);
  const std::string text = Written();
  EXPECT_EQ(text.find("ZBROWSE,TRUE"), std::string::npos);
  EXPECT_EQ(text.find("ZODD"), std::string::npos);
  // The refused history text leaves an empty slot line, while the refused path leaves no gap:
  // /good was set as entry 1 and is written as 0.
  EXPECT_NE(text.find("\nZPCMDHISTORY.0,\n"), std::string::npos);
  EXPECT_NE(text.find("\nZFILEMRU.0,/good\n"), std::string::npos);
}

// Not saving on request counts as success, so the result is 0 although no file appears.
TEST_F(ProfileTest, ClearedSaveFlagWritesNoFile) {
  WriteProfile("ZBROWSE,TRUE\n");
  ASSERT_EQ(ProfileLoad(&s), 0);
  fs::remove(ProfilePath(&s));  // as DEFAULTS does
  s.profileSave = false;
  ASSERT_EQ(ProfileWrite(&s), 0);
  EXPECT_FALSE(fs::exists(ProfilePath(&s)));
}

TEST_F(ProfileTest, UnwritableProfileIsReportedAndFails) {
  ASSERT_EQ(ProfileLoad(&s), -1);
  EXPECT_TRUE(g_shown.empty());  // a missing profile is not reported
  // Without the directory the file cannot be created, whoever runs the test.
  fs::remove_all(home / "profiles");
  EXPECT_EQ(ProfileWrite(&s), -1);
  ASSERT_EQ(g_shown.size(), 1u);
  EXPECT_EQ(g_shown[0],
            "Unable to open file profile '" + (home / "profiles" / "kovle.prf").string() + "' for WRITE.");
}

// The history and the recent files are the user's own: written 0600, an older
// readable file made so too.
TEST_F(ProfileTest, TheProfileIsPrivate) {
  const fs::path path = home / "profiles" / "kovle.prf";
  s.profileSave = true;  // as after the profile was read
  // The order matters: the first pass creates the file, and the second widens that same file to
  // 0644 before writing again.
  for (bool existed : {false, true}) {
    SCOPED_TRACE(existed);
    if (existed) fs::permissions(path, fs::perms(0644));
    ASSERT_EQ(ProfileWrite(&s), 0);
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0600));
  }
}

TEST_F(ProfileTest, ProfileDirectoryIsFoundWithoutRegardToCase) {
  // Removes only an empty directory, and must come first so that the upper-case one is the sole
  // candidate.
  fs::remove(home / "profiles");
  fs::create_directory(home / "PROFILES");
  std::ofstream(home / "PROFILES" / "KOVLE.PRF") << "ZBROWSE,TRUE\n";
  EXPECT_EQ(ProfilePath(&s), (home / "PROFILES" / "KOVLE.PRF").string());
  ASSERT_EQ(ProfileLoad(&s), 0);
  EXPECT_EQ(VarGetValue(&s, "ZBROWSE"), "TRUE");
  // Written back where it was read.
  VarSetValue(&s, "ZBROWSE", "FALSE");
  ASSERT_EQ(ProfileWrite(&s), 0);
  EXPECT_NE(ReadAll(home / "PROFILES" / "KOVLE.PRF").find("\nZBROWSE,FALSE\n"), std::string::npos);
  EXPECT_FALSE(fs::exists(home / "profiles"));
}

// An empty KOVLE45 counts as unset; both fall back to the place of the program.
TEST_F(ProfileTest, InstallDirectoryComesFromKovle45OrTheProgramsPlace) {
  EXPECT_EQ(InstallDirectory(&s), home.string());
  // The program runs from <tree>/<dir>/<program>: the tree is its parent's parent.
  const std::string fromProgram = fs::path(OsProgramPath()).parent_path().parent_path().string();
  setenv("KOVLE45", "", 1);
  EXPECT_EQ(InstallDirectory(&s), fromProgram);
  unsetenv("KOVLE45");
  EXPECT_EQ(InstallDirectory(&s), fromProgram);
}

// An installation the user cannot write keeps the user's settings in the
// user's configuration directory; one the user may write keeps them itself.
TEST_F(ProfileTest, SettingsOfAnInstallationTheUserCannotWriteGoToTheConfigurationDirectory) {
  // Kept as optionals because unset and empty differ. Both variables are unset near the end, so
  // one that was not set before needs no restoring.
  std::optional<std::string> savedXdg, savedHome;
  if (const char* v = std::getenv("XDG_CONFIG_HOME")) savedXdg = v;
  if (const char* v = std::getenv("HOME")) savedHome = v;
  setenv("HOME", "/home/ann", 1);
  struct Case {
    const char* xdg;  // nullptr: not set
    bool writable;
    std::string want;
  };
  // The last part of the installation path is appended to the configuration directory. "/cfg/"
  // gives "/cfg/kov45l" without a doubled slash, and with a writable tree XDG_CONFIG_HOME plays no
  // part.
  const Case cases[] = {
      {nullptr, true, "/opt/kov45l"},
      {nullptr, false, "/home/ann/.config/kov45l"},
      {"/cfg/", false, "/cfg/kov45l"},
      {"relative", false, "/home/ann/.config/kov45l"},  // not absolute: ignored
      {"/cfg", true, "/opt/kov45l"},
  };
  for (const Case& c : cases) {
    if (c.xdg) setenv("XDG_CONFIG_HOME", c.xdg, 1);
    else unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(SettingsDirectoryFor("/opt/kov45l", c.writable), c.want) << (c.xdg ? c.xdg : "(unset)");
  }
  unsetenv("HOME");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(SettingsDirectoryFor("/opt/kov45l", false), "/opt/kov45l");  // nowhere else to go
  // A missing installation is no refusal to write; an existing one the user may write is writable.
  EXPECT_TRUE(InstallIsWritable((home / "missing").string()));
  EXPECT_TRUE(InstallIsWritable(home.string()));
  if (savedXdg) setenv("XDG_CONFIG_HOME", savedXdg->c_str(), 1);
  if (savedHome) setenv("HOME", savedHome->c_str(), 1);
}

}  // namespace
