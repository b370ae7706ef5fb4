// The windows of the program's sessions when they run in terminals. Inside
// tmux a session's main window is its tmux pane: a new session gets a tmux
// window of its own or a pane split off the own one, and the sessions' panes
// are gathered into one tmux window and laid out, or given a window each.
// Outside tmux a new session opens in a terminal emulator when there is a
// desktop, and a terminal has no windows to arrange.
#pragma once

#include <string>
#include <vector>

// Where new sessions can open.
enum class SessionWindowHost {
  Tmux,     // this process runs in a tmux pane
  Desktop,  // a display is there for a terminal emulator
  None,
};
SessionWindowHost SessionWindowHostFind();

enum class NewSessionPlace { OwnWindow, Below, Beside };
// Starts a new session (argv: the program and its arguments) with this
// process's environment and directory: inside tmux in a new tmux window after
// the own one (OwnWindow) or in a pane split off the own pane (Below,
// Beside); on a desktop in a new terminal emulator ($TERMINAL, else
// x-terminal-emulator), whatever the place. False when nothing was started.
bool SessionWindowStart(const std::vector<std::string>& argv, NewSessionPlace place);

enum class SessionLayout { OneBelowOther, SideBySide, WindowEach };
// Arranges the panes of the sessions, named by their process ids in slot
// order, about this process's own pane: gathered into its tmux window one
// below the other or side by side, or each in a tmux window of its own. The
// own pane keeps the focus. Sessions without a pane of this tmux server are
// left where they are. False outside tmux.
bool SessionWindowsArrange(const std::vector<int>& pids, SessionLayout layout);

// Columns of the tmux window that holds the own pane; 0 outside tmux.
int SessionWindowsWidth();

// Brings the own session to the front: inside tmux the tmux window of its
// pane is selected; elsewhere a terminal has no window to raise.
void TerminalWindowSelect();

// ---------------------------------------------------------------------------
// The tmux plans behind SessionWindowsArrange, apart so that they can be
// checked without a tmux server. A command is a tmux argument vector without
// the program name.

struct TmuxPane {
  std::string id;      // "%3"
  int pid = 0;         // the first process of the pane
  std::string window;  // "@1"
};
using TmuxCommand = std::vector<std::string>;

// The pane of each process: the pane whose first process is it or one of its
// ancestors (a session started from a shell in the pane); "" for none.
std::vector<std::string> TmuxPanesOfProcesses(const std::vector<int>& pids, const std::vector<TmuxPane>& panes,
                                              int (*parentOf)(int));
// Gathers the panes (slot order; own is the index of the own pane) into the own
// pane's window in slot order and lays them out.
std::vector<TmuxCommand> TmuxGatherPlan(const std::vector<std::string>& panes, std::size_t own, SessionLayout layout);
// Breaks every session pane that shares its window (with a session or with
// anything else) out into a window of its own; all lists every pane of the server.
std::vector<TmuxCommand> TmuxSeparatePlan(const std::vector<std::string>& panes, const std::vector<TmuxPane>& all,
                                          const std::string& own);
