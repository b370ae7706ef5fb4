// Starting more sessions and arranging their windows, outside tmux: the
// conditions and messages of the arrangement commands, and where a new
// session opens (a terminal emulator on a desktop, nowhere without one).
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/interp.h"
#include "core/registry.h"
#include "editor/splitcmds.h"
#include "editor/winarrange.h"
#include "platform/os.h"
#include "tests/core/session_fixture.h"
#include "tests/support/tempdir.h"

namespace {

namespace fs = std::filesystem;

TEST(WinArrange, ConditionsAndMessages) {
  using enum GlobalCmd;
  struct Case {
    GlobalCmd command;
    int sessions;
    int width;
    const char* refusal;
  };
  const Case cases[] = {
      {WinOverlay, 1, 1024, "WINOVERLAY only one session, command ignored."},
      {WinOverlay, 2, 1024, ""},
      {WinOverlay, 32, 640, ""},
      {WinOverlayFull, 1, 1024, "WINOVERLAYFULL only one session, command ignored."},
      {WinOverlayFull, 9, 1024, ""},
      {WinStepH, 1, 1024, "WINSTEPH only works with two sessions, command ignored."},
      {WinStepH, 2, 1024, ""},
      {WinStepH, 3, 1024, "WINSTEPH only works with two sessions, command ignored."},
      {WinStepV, 1, 1024, "WINSTEPV only works with two sessions, command ignored"},
      {WinStepV, 2, 640, ""},
      {WinStepV, 3, 2000, "WINSTEPV only works with two sessions, command ignored"},
      {WinTileH, 1, 1024, "WINTILEH only one session, command ignored."},
      {WinTileV, 1, 1024, "WINTILEV only one session, command ignored."},
      {WinTileV, 3, 1024, ""},
      {WinTileH, 4, 1024, ""},
      {WinTileH, 5, 1024, "WINTILEH max tileable sessions 4 with current desktop resolution, command ignored"},
      {WinTileH, 7, 600, ""},
      {WinTileV, 32, 639, ""},
      {WinTileV, 3, 640, "WINTILEV max tileable sessions 2 with current desktop resolution, command ignored"},
      {WinTileV, 3, 799, "WINTILEV max tileable sessions 2 with current desktop resolution, command ignored"},
      {WinTileV, 3, 800, ""},
      {WinTileH, 4, 1023, "WINTILEH max tileable sessions 3 with current desktop resolution, command ignored"},
      {WinTileH, 5, 1152, ""},
      {WinTileH, 6, 1279, "WINTILEH max tileable sessions 5 with current desktop resolution, command ignored"},
      {WinTileV, 6, 1280, ""},
      {WinTileV, 7, 4000, "WINTILEV max tileable sessions 6 with current desktop resolution, command ignored"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WinArrangeRefusal(c.command, c.sessions, c.width), c.refusal)
        << static_cast<int>(c.command) << " with " << c.sessions << " at " << c.width;
  }
}

// A session of the test with its main window, among other sessions of the
// same registry; no tmux, and the desktop as each test wants it.
class SessionWindows : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    dir = MakeTempDir("kov-split-");
    for (const char* name : {"TMUX", "TMUX_PANE", "DISPLAY", "WAYLAND_DISPLAY", "TERMINAL", "KOVLE45"}) {
      saved[name] = OsGetEnv(name);
      unsetenv(name);
    }
    fs::create_directories(dir / "profiles");
    setenv("KOVLE45", dir.c_str(), 1);
    s.cooperation = true;
    place.runtimeDir = dir.string();
    place.name = "/kovtest-split-" + std::to_string(getpid()) + "-" + dir.filename().string();
  }
  void TearDown() override {
    s.registry = nullptr;
    views.clear();
    others.clear();
    shm_unlink(place.name.c_str());
    for (auto& [name, value] : saved) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    fs::remove_all(dir);
    SessionFixture::TearDown();
  }
  // The test's own session first, then `more` others.
  void Register(int more) {
    if (!s.registry) {
      views.push_back(RegistryAttachAt(&s, place));
      s.registry = views.back().get();
      SlotSetWindow(s.registry, s.mainWindow, s.registry->ownNumber);
    }
    for (int i = 0; i < more; ++i) {
      others.push_back(std::make_unique<Session>());
      views.push_back(RegistryAttachAt(others.back().get(), place));
    }
  }
  // Runs a command that shows that many message boxes, each answered.
  void Run(std::string_view command, int boxes) {
    for (int i = 0; i < boxes; ++i) AnswerNextBox();
    ExecPrimaryCommand(s.mainWindow, command);
    EXPECT_FALSE(AnswerUnread()) << command << " showed fewer boxes";
  }
  // A terminal emulator that writes down its arguments, one a line.
  fs::path FakeTerminal() {
    fs::path script = dir / "fake terminal";
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\n";
    fs::permissions(script, fs::perms::owner_all);
    setenv("DISPLAY", ":97", 1);
    setenv("TERMINAL", script.c_str(), 1);
    return script.string() + ".args";
  }
  static std::string WaitForFile(const fs::path& path) {
    for (int i = 0; i < 200 && !fs::exists(path); ++i) OsSleepMs(25);
    OsSleepMs(50);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path dir;
  RegistryPlace place;
  std::map<std::string, std::optional<std::string>> saved;
  std::vector<std::unique_ptr<Session>> others;  // destroyed after the views
  std::vector<std::unique_ptr<SessionRegistry>> views;
};

TEST_F(SessionWindows, ArrangingTellsWhatCannotBeDoneOutsideTmux) {
  // Without a registry there is no one to arrange.
  Run("WINTILEH", 0);
  EXPECT_TRUE(Shown().empty());

  Register(0);
  Run("WINOVERLAY", 1);
  Run("winstepv", 1);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"WINOVERLAY only one session, command ignored.",
                                               "WINSTEPV only works with two sessions, command ignored"}));

  Shown().clear();
  Register(1);
  Run("WINTILEV", 1);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0],
            "WINTILEV: a terminal has no windows to arrange; the sessions are arranged when they run in tmux.");
  EXPECT_EQ(WinGetFocus(), s.mainWindow);
  // An 80-column terminal counts as the narrowest desktop: two sessions tile, three do not.
  Shown().clear();
  Register(1);
  Run("WINTILEH", 1);
  EXPECT_EQ(Shown(), (std::vector<std::string>{
                         "WINTILEH max tileable sessions 2 with current desktop resolution, command ignored"}));
}

TEST_F(SessionWindows, WithoutTmuxOrADesktopNoSessionCanStart) {
  Register(0);
  s.profileSave = true;  // the profile was read at start-up
  AnswerNextBox();
  EXPECT_EQ(SplitFCommand(&s), -1);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Unable to start new KOV session.\n\n"
                                               "A new session needs tmux or a desktop with a terminal emulator."}));
  // The settings were written for the session that did not come.
  EXPECT_TRUE(fs::exists(dir / "profiles" / "kovle.prf"));

  // A desktop whose terminal emulator is missing: the failure alone.
  Shown().clear();
  setenv("DISPLAY", ":97", 1);
  setenv("TERMINAL", (dir / "no such terminal").c_str(), 1);
  Run("SPLITV", 1);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Unable to start new KOV session."}));
}

TEST_F(SessionWindows, OnADesktopANewSessionOpensInATerminalEmulator) {
  Register(0);
  fs::path args = FakeTerminal();
  Run("SPLITH", 0);
  EXPECT_TRUE(Shown().empty());
  // The program itself, as one argument, with no shell line around it.
  EXPECT_EQ(WaitForFile(args), "-e\n" + OsProgramPath() + "\n");
}

TEST_F(SessionWindows, SplitWithTwoSessionsRunningSaysSoAndStartsAThird) {
  Register(1);
  fs::path args = FakeTerminal();
  Run("SPLITV", 1);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"SPLITV only works with first two sessions, passing to SPLITF.\n\n"
                                               "See menu WINDOW for window topology and access options."}));
  EXPECT_EQ(WaitForFile(args), "-e\n" + OsProgramPath() + "\n");

  Shown().clear();
  fs::remove(args);
  Run("SPLITH", 1);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"SPLITH only works with first two sessions, passing to SPLITF.\n\n"
                                               "See menu WINDOW for other available window topology and access "
                                               "options."}));
  EXPECT_EQ(WaitForFile(args), "-e\n" + OsProgramPath() + "\n");
}

}  // namespace
