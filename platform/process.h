// Starting other programs: always from an argument vector, never through a
// shell. A child holds none of this program's descriptors (everything from 3
// up is closed in it, whatever its close-on-exec flag), starts in a process
// group of its own, and is waited for, so that none is left behind.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct ProcessOutcome {
  bool started = false;
  int status = -1;     // the exit status; -1 when it did not end by itself in time
  std::string output;  // what it wrote on its standard output (at most kProcessOutputMax bytes)
};
inline constexpr std::size_t kProcessOutputMax = 65536;

// Runs a program and waits for it, at most timeoutMs (then it is killed). Its
// standard input and error are /dev/null; its standard output is taken.
ProcessOutcome ProcessRun(const std::vector<std::string>& argv, int timeoutMs);

// Starts a program that goes on running by itself: detached from this process
// (whose child ends at once and is waited for), in a session of its own, with
// its standard streams on /dev/null and this process's environment and
// directory. False when it could not be started (not found, not executable).
bool ProcessStartDetached(const std::vector<std::string>& argv);

// Runs a program in the foreground of the terminal and waits for it: it
// shares this process's standard streams, starts in a process group of its
// own that is given the terminal (when standard input is one) until it ends,
// and gets the terminal back to this process afterwards. Its exit status; -1
// when it could not be started or did not end by itself.
int ProcessRunForeground(const std::vector<std::string>& argv);

// The full name of a program: the name itself when it holds a '/', else the
// first executable file of that name along PATH; "" when there is none.
std::string ProcessFindProgram(std::string_view name);
