// The tmux steps that arrange the sessions' panes, checked without a tmux
// server: which pane is whose, in which order the panes join, which break out.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/termwindows.h"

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

}  // namespace
