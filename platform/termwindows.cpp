// Sessions' windows in terminals: tmux windows and panes, terminal emulators.
#include "platform/termwindows.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string_view>

#include "platform/ipc.h"
#include "platform/os.h"
#include "platform/process.h"
#include "platform/shelltext.h"

extern char** environ;

namespace {

// tmux answers at once; a server that does not is not waited for long.
constexpr int kTmuxTimeoutMs = 2000;

// The own pane, "" outside tmux. The tmux client finds its server through TMUX.
std::string OwnPane() {
  auto tmux = OsGetEnv("TMUX");
  auto pane = OsGetEnv("TMUX_PANE");
  if (!tmux || tmux->empty() || !pane || pane->empty()) return "";
  return *pane;
}

ProcessOutcome Tmux(TmuxCommand args) {
  args.insert(args.begin(), "tmux");
  return ProcessRun(args, kTmuxTimeoutMs);
}

// One line of what a tmux query printed, without its line end.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

std::vector<TmuxPane> ListPanes() {
  std::vector<TmuxPane> panes;
  ProcessOutcome out = Tmux({"list-panes", "-a", "-F", "#{pane_id} #{pane_pid} #{window_id}"});
  if (out.status != 0) return panes;
  std::istringstream lines(out.output);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    TmuxPane p;
    if (fields >> p.id >> p.pid >> p.window) panes.push_back(p);
  }
  return panes;
}

// What describes a terminal is the new pane's own; everything else is passed on.
bool PassedToNewPane(std::string_view variable) {
  for (std::string_view own : {"TERM", "TERM_PROGRAM", "TERM_PROGRAM_VERSION", "COLORTERM", "TMUX", "TMUX_PANE",
                               "COLUMNS", "LINES"}) {
    if (variable == own) return false;
  }
  return true;
}

bool StartInTmux(const std::string& own, const std::vector<std::string>& argv, NewSessionPlace place) {
  TmuxCommand c;
  if (place == NewSessionPlace::OwnWindow) {
    // new-window takes a window, not a pane: the window of the own pane.
    ProcessOutcome window = Tmux({"display-message", "-p", "-t", own, "#{window_id}"});
    if (window.status != 0) return false;
    c = {"new-window", "-a", "-t", FirstLine(window.output)};
  } else {
    c = {"split-window", place == NewSessionPlace::Below ? "-v" : "-h", "-t", own};
  }
  c.insert(c.end(), {"-c", OsCurrentDirectory()});
  for (char** e = environ; *e; ++e) {
    std::string_view entry(*e);
    size_t eq = entry.find('=');
    if (eq != std::string_view::npos && eq > 0 && PassedToNewPane(entry.substr(0, eq))) {
      c.insert(c.end(), {"-e", std::string(entry)});
    }
  }
  // More than one word after "--": tmux runs them as they are, with no shell.
  // One word alone tmux gives to the shell: it goes quoted, so that blanks,
  // quotes or '$(...)' in the program's path run nothing else.
  c.push_back("--");
  if (argv.size() == 1)
    c.push_back(ShellQuote(argv[0]));
  else
    c.insert(c.end(), argv.begin(), argv.end());
  return Tmux(c).status == 0;
}

bool StartInTerminalEmulator(const std::vector<std::string>& argv) {
  std::string terminal = OsGetEnv("TERMINAL").value_or("");
  if (terminal.empty()) terminal = "x-terminal-emulator";
  std::vector<std::string> args = {terminal, "-e"};
  args.insert(args.end(), argv.begin(), argv.end());
  return ProcessStartDetached(args);
}

}  // namespace

SessionWindowHost SessionWindowHostFind() {
  if (!OwnPane().empty()) return SessionWindowHost::Tmux;
  for (const char* display : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    auto d = OsGetEnv(display);
    if (d && !d->empty()) return SessionWindowHost::Desktop;
  }
  return SessionWindowHost::None;
}

bool SessionWindowStart(const std::vector<std::string>& argv, NewSessionPlace place) {
  if (argv.empty()) return false;
  switch (SessionWindowHostFind()) {
    case SessionWindowHost::Tmux: return StartInTmux(OwnPane(), argv, place);
    case SessionWindowHost::Desktop: return StartInTerminalEmulator(argv);
    case SessionWindowHost::None: return false;
  }
  return false;
}

bool SessionWindowsArrange(const std::vector<int>& pids, SessionLayout layout) {
  std::string own = OwnPane();
  if (own.empty()) return false;
  std::vector<TmuxPane> all = ListPanes();
  std::vector<std::string> found = TmuxPanesOfProcesses(pids, all, ProcessParentId);
  // Each pane once, in slot order; the own pane among them even when its
  // process was not found in the list.
  std::vector<std::string> panes;
  for (const std::string& p : found) {
    if (!p.empty() && std::find(panes.begin(), panes.end(), p) == panes.end()) panes.push_back(p);
  }
  if (std::find(panes.begin(), panes.end(), own) == panes.end()) panes.push_back(own);
  std::size_t ownIndex = static_cast<std::size_t>(std::find(panes.begin(), panes.end(), own) - panes.begin());
  std::vector<TmuxCommand> plan = layout == SessionLayout::WindowEach ? TmuxSeparatePlan(panes, all, own)
                                                                       : TmuxGatherPlan(panes, ownIndex, layout);
  // A step tmux refuses (a window too small for another pane) leaves the
  // others to do what they can.
  for (const TmuxCommand& c : plan) Tmux(c);
  return true;
}

int SessionWindowsWidth() {
  std::string own = OwnPane();
  if (own.empty()) return 0;
  ProcessOutcome out = Tmux({"display-message", "-p", "-t", own, "#{window_width}"});
  return out.status == 0 ? std::atoi(FirstLine(out.output).c_str()) : 0;
}

void TerminalWindowSelect() {
  std::string own = OwnPane();
  if (!own.empty()) Tmux({"select-window", "-t", own});
}

std::vector<std::string> TmuxPanesOfProcesses(const std::vector<int>& pids, const std::vector<TmuxPane>& panes,
                                              int (*parentOf)(int)) {
  std::map<int, std::string> byPid;
  for (const TmuxPane& p : panes) byPid.emplace(p.pid, p.id);
  std::vector<std::string> out;
  for (int pid : pids) {
    std::string found;
    std::set<int> seen;  // a process table read while it changes could loop
    for (int p = pid; p > 1 && seen.insert(p).second; p = parentOf(p)) {
      auto it = byPid.find(p);
      if (it != byPid.end()) {
        found = it->second;
        break;
      }
    }
    out.push_back(found);
  }
  return out;
}

std::vector<TmuxCommand> TmuxGatherPlan(const std::vector<std::string>& panes, std::size_t own, SessionLayout layout) {
  std::vector<TmuxCommand> plan;
  if (own >= panes.size()) return plan;
  const std::string shape = layout == SessionLayout::SideBySide ? "even-horizontal" : "even-vertical";
  const std::string split = layout == SessionLayout::SideBySide ? "-h" : "-v";
  // Each pane joins beside its neighbour in slot order, the window laid out
  // again after each, so that every pane has room for the next.
  auto join = [&](const std::string& pane, const std::string& neighbour, bool before) {
    TmuxCommand c = {"join-pane", "-d", split};
    if (before) c.push_back("-b");
    c.insert(c.end(), {"-s", pane, "-t", neighbour});
    plan.push_back(c);
    plan.push_back({"select-layout", "-t", panes[own], shape});
  };
  for (std::size_t i = own + 1; i < panes.size(); ++i) join(panes[i], panes[i - 1], false);
  for (std::size_t i = own; i-- > 0;) join(panes[i], panes[i + 1], true);
  plan.push_back({"select-window", "-t", panes[own]});
  plan.push_back({"select-pane", "-t", panes[own]});
  return plan;
}

std::vector<TmuxCommand> TmuxSeparatePlan(const std::vector<std::string>& panes, const std::vector<TmuxPane>& all,
                                          const std::string& own) {
  std::map<std::string, std::string> windowOf;
  std::map<std::string, int> panesIn;
  for (const TmuxPane& p : all) {
    windowOf[p.id] = p.window;
    ++panesIn[p.window];
  }
  std::vector<TmuxCommand> plan;
  for (const std::string& pane : panes) {
    auto w = windowOf.find(pane);
    if (w == windowOf.end() || panesIn[w->second] <= 1) continue;
    --panesIn[w->second];
    plan.push_back({"break-pane", "-d", "-s", pane});
  }
  plan.push_back({"select-window", "-t", own});
  plan.push_back({"select-pane", "-t", own});
  return plan;
}
