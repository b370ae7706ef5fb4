/*
 * Checks what a session shows and remembers: its window and slot titles, the task title, the key
 * legend, the color pairs and the ring of past commands. The title tests register sessions in a
 * registry under a temporary directory, because the title prefix depends on how many sessions
 * there are and which slot holds the window. The color tests need the headless screen, since a
 * refused pair opens a message box that waits for a key. The history tests need no window, only a
 * ring reached through the session's registry pointer.
 */
#include "core/title.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <utility>

#include "core/colors.h"
#include "core/history.h"
#include "core/registry.h"
#include "editor/taskframe.h"
#include "session_fixture.h"

namespace {

// Two sessions of this process registered in a registry of their own.
class Title : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    std::string tmpl = (std::filesystem::temp_directory_path() / "kovtitle.XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs the string's own writable buffer,
    // and tmpl holds the real path afterwards.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    runtimeDir = tmpl;
    place.name = RegistryBlockName(runtimeDir + "/kov45l", getuid(), "");
    place.runtimeDir = runtimeDir;
  }
  void TearDown() override {
    // The views own the registries and s.registry is a plain pointer to one of them, so it is
    // cleared before they are detached and destroyed. The base fixture comes last because it takes
    // down the screen and window the session uses.
    s.registry = nullptr;
    for (auto& [view, window] : views) RegistryDetach(view.get(), window);
    views.clear();
    std::filesystem::remove_all(runtimeDir);
    SessionFixture::TearDown();
  }
  // Registers a session; its window is bound to its slot when given.
  SessionRegistry* Register(Session* session, WinId window) {
    auto view = RegistryAttachAt(session, place);
    EXPECT_TRUE(view && view->ownNumber > 0);
    if (!view) return nullptr;
    if (window) SlotSetWindow(view.get(), window, view->ownNumber);
    // The vector may move its pairs as it grows, but the registry object stays where it is on the
    // heap, so pointers returned earlier remain good.
    views.emplace_back(std::move(view), window);
    return views.back().first.get();
  }
  std::string SlotTitle(int index) { return s.registry->block->slots[index].title; }

  std::string runtimeDir;
  RegistryPlace place;
  Session other;
  std::vector<std::pair<std::unique_ptr<SessionRegistry>, WinId>> views;
};

TEST_F(Title, OneSessionIsLE) {
  s.registry = Register(&s, s.mainWindow);
  SessionSetTitle(&s, "");
  EXPECT_EQ(WinGetText(s.mainWindow), "LE");
  EXPECT_EQ(SlotTitle(0), "LE");
  SessionSetTitle(&s, "(3270-ENTER = Enter,  CR = Enter)");
  EXPECT_EQ(WinGetText(s.mainWindow), "LE  (3270-ENTER = Enter,  CR = Enter)");
  EXPECT_EQ(SlotTitle(0), "LE");  // the Window menus keep naming the session
  // The whole title is cut at 319 characters: 4 for the prefix and its two spaces, then 315 of the
  // 400 x's.
  SessionSetTitle(&s, std::string(400, 'x'));
  EXPECT_EQ(WinGetText(s.mainWindow), "LE  " + std::string(315, 'x'));
}

TEST_F(Title, SeveralSessionsNameTheirSlot) {
  // The other session registers first and takes slot 1, so s gets number 2, which is index 1 in
  // the block. The window id only has to differ from the main window's.
  Register(&other, s.mainWindow + 1000);
  s.registry = Register(&s, 0);
  SessionSetTitle(&s, "");
  EXPECT_EQ(WinGetText(s.mainWindow), "LE[0]");  // no slot of its own yet
  // The number in the title comes from the slot bound to the main window, so it changes from 0 to
  // 2 only after this call and a new SessionSetTitle.
  SlotSetWindow(s.registry, s.mainWindow, s.registry->ownNumber);
  SessionSetTitle(&s, "");
  EXPECT_EQ(WinGetText(s.mainWindow), "LE[2]");
  EXPECT_EQ(SlotTitle(1), "LE[2]");
  SessionSetTitle(&s, "Sorting...");
  EXPECT_EQ(WinGetText(s.mainWindow), "LE[2]  Sorting...");
  EXPECT_EQ(SlotTitle(1), "LE[2]");
  EXPECT_EQ(SlotTitle(0), "");
}

TEST_F(Title, WithoutATaskTheRefreshedTitleIsThePrefix) {
  WinSetText(s.mainWindow, "before");
  SessionRefreshTitle(&s);
  EXPECT_EQ(WinGetText(s.mainWindow), "LE");
}

TEST(TaskTitle, DirectoryLosesItsLastSeparatorUnlessItIsTheRoot) {
  EXPECT_EQ(TaskTitleText("PROG.CBL", "/src/"), "PROG.CBL (/src)");
  EXPECT_EQ(TaskTitleText("PROG.CBL", "/"), "PROG.CBL (/)");
  EXPECT_EQ(TaskTitleText("PROG.CBL", "/a/b"), "PROG.CBL (/a/b)");
  EXPECT_EQ(TaskTitleText("PROG.CBL", ""), "PROG.CBL ()");
}

// With winStyleEnter set, both key names are ignored and the legend says Enter twice. Otherwise
// the letters' case counts: RightCtrl is named, while rightctrl gives an empty name, as an empty
// string does.
TEST(KeyLegend, NamesTheKeysByTheirFirstLetter) {
  struct Case {
    bool winStyle;
    const char* enter;
    const char* newline;
    const char* legend;
  } cases[] = {
      {true, "RightCtrl", "NumKeypadEnter", "(3270-ENTER = Enter,  CR = Enter)"},
      {false, "Ctrl+Enter", "Enter", "(3270-ENTER = Ctrl+Enter,  CR = Enter)"},
      {false, "RightCtrl", "NumKeypadEnter", "(3270-ENTER = RightCtrl,  CR = NumKeypadEnter)"},
      {false, "rightctrl", "", "(3270-ENTER = ,  CR = )"},
  };
  for (const Case& c : cases) {
    Session s;
    s.winStyleEnter = c.winStyle;
    SessionSetEnterKeyName(&s, c.enter);
    SessionSetNewlineKeyName(&s, c.newline);
    KeyLegendBuild(&s);
    EXPECT_EQ(s.titleText, c.legend);
  }
}

class ColorPairs : public SessionFixture {};

// The foreground range is tested first, then the background range, then whether the two are equal.
// The pair 16 and 99 fails both ranges, yet only the foreground is reported.
TEST_F(ColorPairs, CheckedInOrderBeforeTheyAreStored) {
  struct Case {
    int kind, fg, bg;
    const char* message;  // null: stored
  } cases[] = {
      {kColorSelect, 3, 0, nullptr},
      {kColorTof, 0, 15, nullptr},
      {kColorFind, 16, 99, "'FIND' foreground color must be between 0 and 15."},
      {kColorFind, -1, 2, "'FIND' foreground color must be between 0 and 15."},
      {kColorNote, 1, 16, "'NOTE' background color must be between 0 and 15."},
      {kColorLcmds, 3, 3, "'LCMDS' foreground color must be different than background color."},
      {kColorRuler, 3, 3, "'RULER' foreground color must be different than background color."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // A known old pair lets the refused cases prove that nothing was stored, not even the half
    // that was valid.
    s.colorPairs[c.kind] = {7, 8};
    Shown().clear();
    // The key must be queued before the call, because the box is shown and answered inside
    // SessionSetColorPair. Successful cases queue none, so no key is left over for the next case.
    if (c.message) AnswerNextBox();
    int result = SessionSetColorPair(&s, c.kind, c.fg, c.bg);
    int fg = -1, bg = -1;
    SessionGetColorPair(&s, c.kind, &fg, &bg);
    if (!c.message) {
      EXPECT_EQ(result, 0);
      EXPECT_TRUE(Shown().empty());
      EXPECT_EQ(fg, c.fg);
      EXPECT_EQ(bg, c.bg);
      continue;
    }
    EXPECT_EQ(result, -1);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0], c.message);
    EXPECT_FALSE(AnswerUnread()) << "shown in a message box";
    EXPECT_EQ(fg, 7);
    EXPECT_EQ(bg, 8);
  }
}

// Uses the two kinds just outside the table, one at each end. Setting fails without a message,
// unlike a bad color, and getting leaves the caller's variables as they were, so callers need to
// give them a value first.
TEST_F(ColorPairs, KindsOutsideTheTableAreLeftAlone) {
  for (int kind : {-1, kColorPairCount}) {
    EXPECT_EQ(SessionSetColorPair(&s, kind, 1, 2), -1);
    int fg = 42, bg = 43;
    SessionGetColorPair(&s, kind, &fg, &bg);
    EXPECT_EQ(fg, 42);
    EXPECT_EQ(bg, 43);
  }
  EXPECT_TRUE(Shown().empty());
}

class History : public ::testing::Test {
 protected:
  void SetUp() override {
    s.registry = &registry;
    for (int k = 0; k < kHistoryEntries; ++k) HistorySetEntry(&registry, k, "");
  }
  std::vector<std::string> Newest(int n) {
    std::vector<std::string> out;
    for (int k = 0; k < n; ++k) out.push_back(HistoryEntry(&registry, k));
    return out;
  }
  SessionRegistry registry;  // a ring of this process alone
  Session s;
};

using Texts = std::vector<std::string>;

// The first word is compared as a whole and without regard to case, and a semicolon ends it:
// END;SAVE is skipped, but splitv is kept. A leading space or semicolon makes the first word
// empty, so the text is recorded. A single character is not.
TEST_F(History, FirstWordDecidesWhatIsRecorded) {
  struct Case {
    const char* text;
    bool recorded;
  } cases[] = {
      {"find abc", true},   {"rfind", false},   {"copy a b", false}, {"END;SAVE", false},
      {"swap list", false}, {"up 5", false},    {"x", false},        {"xy", true},
      {";save", true},      {" up", true},      {"", false},         {"UPDATE", true},
      {"Retrieve", false},  {"splitv", true},
  };
  for (const Case& c : cases) {
    // Puts a marker in the newest place, so that a text left out shows as the marker still being
    // there.
    HistorySetEntry(&registry, 0, "before");
    HistoryAdd(&s, c.text);
    EXPECT_EQ(HistoryEntry(&registry, 0), c.recorded ? c.text : "before") << c.text;
  }
}

// Only the newest entry is compared, so find A is stored a second time once find B has come
// between.
TEST_F(History, RepeatsOfTheNewestAreNotRecorded) {
  HistoryAdd(&s, "find A");
  HistoryAdd(&s, "find A");
  EXPECT_EQ(Newest(2), (Texts{"find A", ""}));
  HistoryAdd(&s, "find B");
  HistoryAdd(&s, "find A");
  EXPECT_EQ(Newest(4), (Texts{"find A", "find B", "find A", ""}));
}

TEST_F(History, RetrieveStepsFromTheNewestAndWraps) {
  for (int i = 0; i < 16; ++i) HistoryAdd(&s, "cmd " + std::to_string(i));
  EXPECT_EQ(HistoryOlder(&s), "cmd 15");  // the newest first
  EXPECT_EQ(HistoryOlder(&s), "cmd 14");
  EXPECT_EQ(HistoryNewer(&s), "cmd 15");
  EXPECT_EQ(HistoryNewer(&s), "cmd 0");  // wraps to the oldest
  // Any add of two characters or more, even one not stored, starts afresh.
  HistoryAdd(&s, "cmd 15");
  EXPECT_EQ(HistoryNewer(&s), "cmd 0");
  // Had the position been reset, the next HistoryNewer would give cmd 0 again; cmd 1 shows that it
  // went on from where it was.
  HistoryAdd(&s, "rfind");  // not recorded, and the position stays
  EXPECT_EQ(HistoryNewer(&s), "cmd 1");
  HistoryAdd(&s, "cmd 15");
  // These sixteen steps run from cmd 15 down to cmd 0.
  for (int i = 0; i < 16; ++i) HistoryOlder(&s);
  EXPECT_EQ(HistoryOlder(&s), "cmd 15");  // round the ring and back to the newest
}

}  // namespace
