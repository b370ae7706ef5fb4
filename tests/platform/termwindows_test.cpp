// The tmux steps that arrange the sessions' panes, checked without a tmux
// server: which pane is whose, in which order the panes join, which break out.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/process.h"
#include "platform/termwindows.h"
#include "tests/support/scopedenv.h"
#include "tests/support/tempdir.h"

namespace {

std::string Joined(const TmuxCommand& c) {
  std::string out;
  for (const std::string& w : c) out += (out.empty() ? "" : " ") + w;
  return out;
}
std::vector<std::string> Joined(const std::vector<TmuxCommand>& plan) {
  std::vector<std::string> out;
  for (const TmuxCommand& c : plan) out.push_back(Joined(c));
  return out;
}

// A process tree: 100 is the shell of pane %1, which started 200; 300 runs in
// pane %2 itself; 400 is a child of 200; 500 belongs to no pane.
int ParentOf(int pid) {
  static const std::map<int, int> parents = {{100, 1}, {200, 100}, {300, 1}, {400, 200}, {500, 1}, {600, 600}};
  auto it = parents.find(pid);
  return it == parents.end() ? 0 : it->second;
}

TEST(TmuxPlans, EachSessionIsFoundInThePaneItOrAnAncestorStartedIn) {
  std::vector<TmuxPane> panes = {{"%1", 100, "@1"}, {"%2", 300, "@2"}};
  EXPECT_EQ(TmuxPanesOfProcesses({200, 300, 400, 500, 600, 100}, panes, ParentOf),
            (std::vector<std::string>{"%1", "%2", "%1", "", "", "%1"}));
}

TEST(TmuxPlans, GatheringJoinsThePanesInSlotOrderAboutTheOwnOne) {
  // The own pane is the second of four: the later ones join after it, the
  // earlier one before it, the window laid out again after each.
  EXPECT_EQ(Joined(TmuxGatherPlan({"%0", "%5", "%7", "%3"}, 1, SessionLayout::OneBelowOther)),
            (std::vector<std::string>{
                "join-pane -d -v -s %7 -t %5",
                "select-layout -t %5 even-vertical",
                "join-pane -d -v -s %3 -t %7",
                "select-layout -t %5 even-vertical",
                "join-pane -d -v -b -s %0 -t %5",
                "select-layout -t %5 even-vertical",
                "select-window -t %5",
                "select-pane -t %5",
            }));
  EXPECT_EQ(Joined(TmuxGatherPlan({"%4", "%2"}, 0, SessionLayout::SideBySide)),
            (std::vector<std::string>{
                "join-pane -d -h -s %2 -t %4",
                "select-layout -t %4 even-horizontal",
                "select-window -t %4",
                "select-pane -t %4",
            }));
  EXPECT_TRUE(TmuxGatherPlan({"%4"}, 1, SessionLayout::SideBySide).empty());
}

TEST(TmuxPlans, SeparatingBreaksOutEveryPaneThatSharesItsWindow) {
  // Window @1 holds sessions %1 and %2 and a shell %9; @2 holds session %3 alone.
  std::vector<TmuxPane> all = {{"%1", 1, "@1"}, {"%2", 2, "@1"}, {"%9", 9, "@1"}, {"%3", 3, "@2"}};
  EXPECT_EQ(Joined(TmuxSeparatePlan({"%1", "%2", "%3"}, all, "%2")),
            (std::vector<std::string>{
                "break-pane -d -s %1",
                "break-pane -d -s %2",
                "select-window -t %2",
                "select-pane -t %2",
            }));
  // Two sessions sharing a window: one breaks out, the other keeps the window.
  std::vector<TmuxPane> pair = {{"%1", 1, "@1"}, {"%2", 2, "@1"}};
  EXPECT_EQ(Joined(TmuxSeparatePlan({"%1", "%2"}, pair, "%1")),
            (std::vector<std::string>{"break-pane -d -s %1", "select-window -t %1", "select-pane -t %1"}));
}

// A program started alone in a new tmux window goes to tmux's shell quoted:
// a path with blanks, quotes or '$(...)' runs that program and nothing else.
TEST(TmuxStart, AProgramAloneRunsByItsPathWhateverItHolds) {
  const std::filesystem::path dir = MakeTempDir("kov-tmux-");
  const std::string socket = (dir / "tmux").string();
  ASSERT_EQ(ProcessRun({"tmux", "-S", socket, "new-session", "-d", "-x", "80", "-y", "24", "sleep 60"}, 5000).status, 0);
  const ProcessOutcome pid = ProcessRun({"tmux", "-S", socket, "display-message", "-p", "#{pid}"}, 5000);
  ScopedEnv tmux("TMUX", socket + "," + pid.output.substr(0, pid.output.find('\n')) + ",0");
  ScopedEnv pane("TMUX_PANE", "%0");
  for (const char* name : {"a $(touch PWNED) `touch PWNED`;touch PWNED", "it's \"here\""}) {
    const std::filesystem::path program = dir / name / "prog", ran = dir / "ran";
    std::filesystem::create_directories(program.parent_path());
    std::ofstream(program) << "#!/bin/sh\necho ran > '" << ran.string() << "'\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    EXPECT_TRUE(SessionWindowStart({program.string()}, NewSessionPlace::OwnWindow));
    for (int i = 0; i < 500 && !std::filesystem::exists(ran); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(std::filesystem::exists(ran)) << name;
    EXPECT_FALSE(std::filesystem::exists("PWNED")) << name;
    std::filesystem::remove(ran);
    std::filesystem::remove("PWNED");
  }
  ProcessRun({"tmux", "-S", socket, "kill-server"}, 5000);
  std::filesystem::remove_all(dir);
}

}  // namespace
