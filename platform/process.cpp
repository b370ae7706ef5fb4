// Starting other programs from an argument vector.
#include "platform/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>

#include "platform/os.h"

// Finds a program by name and runs it in one of three ways: with its output captured under a
// deadline, detached, or in the foreground of the terminal. Each way first turns argv[0] into a
// full path and gives up when that fails; the program still sees argv[0] as the caller wrote it.
// The captured run spawns the child, reads a pipe until end of file or the deadline, and leaves
// the rest to WaitFor. The other two fork by themselves, since session, terminal or second-fork
// steps come between fork and exec there.
extern char** environ;

namespace {

// A null-terminated argument array in the form exec takes. The pointers lead into this object's
// own strings, so those are complete before the first pointer is taken and must not change
// afterwards; a copy of the object would still point into the first one.
struct Argv {
  explicit Argv(const std::vector<std::string>& args) : strings(args) {
    for (std::string& a : strings) pointers.push_back(a.data());
    pointers.push_back(nullptr);
  }
  std::vector<std::string> strings;
  std::vector<char*> pointers;
};

bool IsExecutableFile(const std::string& path) {
  struct stat sb {};
  return stat(path.c_str(), &sb) == 0 && S_ISREG(sb.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Waits for a child, at most until the deadline; kills it then.
int WaitFor(pid_t child, std::int64_t deadline) {
  // waitpid has no timeout of its own, so the child is polled every 5 ms. A child ended by a
  // signal has no exit status and gives -1, as does a wait that fails.
  for (;;) {
    int status = 0;
    pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (done < 0 && errno != EINTR) return -1;
    if (OsClockMs() >= deadline) break;
    OsSleepMs(5);
  }
  kill(child, SIGKILL);
  // Even a killed child stays a zombie until it is waited for. Its status is dropped, since
  // running out of time gives -1 anyway.
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
  return -1;
}

}  // namespace

std::string ProcessFindProgram(std::string_view name) {
  if (name.empty()) return "";
  // A name with a slash skips PATH; without a leading slash it is relative to the current
  // directory.
  if (name.find('/') != std::string_view::npos) return IsExecutableFile(std::string(name)) ? std::string(name) : "";
  std::string path = OsGetEnv("PATH").value_or("/usr/local/bin:/usr/bin:/bin");
  size_t pos = 0;
  // The end mark is size() + 1, so the last entry is read like the others. For "/bin:/usr/bin" (13
  // characters) pos goes 0, 5, 14, and 14 ends the loop.
  while (pos <= path.size()) {
    size_t colon = path.find(':', pos);
    std::string dir = path.substr(pos, colon == std::string::npos ? std::string::npos : colon - pos);
    pos = colon == std::string::npos ? path.size() + 1 : colon + 1;
    // An empty entry would mean the current directory: never searched.
    if (dir.empty() || dir[0] != '/') continue;
    std::string candidate = dir + "/" + std::string(name);
    if (IsExecutableFile(candidate)) return candidate;
  }
  return "";
}

ProcessOutcome ProcessRun(const std::vector<std::string>& argv, int timeoutMs) {
  ProcessOutcome out;
  if (argv.empty()) return out;
  std::string program = ProcessFindProgram(argv[0]);
  if (program.empty()) return out;
  int fds[2];
  // Close-on-exec keeps the write end out of programs started by other threads meanwhile; one that
  // held it would delay the end of file awaited below.
  if (pipe2(fds, O_CLOEXEC) != 0) return out;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // The child carries these actions out in the order they were added, so the pipe is on descriptor
  // 1 before everything from 3 up is closed.
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, defaults;
  // Blocked and ignored signals both stay so across exec; without this the child would start with
  // whatever this process has set.
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  Argv args(argv);
  pid_t child = 0;
  int rc = posix_spawn(&child, program.c_str(), &actions, &attr, args.pointers.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  // While this process held a write end itself, read would not report end of file after the child
  // is gone.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return out;
  }
  out.started = true;
  // One deadline covers both the reading and the wait after it. The time left is at most
  // timeoutMs, so it fits the int that poll takes.
  const std::int64_t deadline = OsClockMs() + timeoutMs;
  char buf[4096];
  for (;;) {
    std::int64_t left = deadline - OsClockMs();
    if (left <= 0) break;
    pollfd p{fds[0], POLLIN, 0};
    int ready = poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    ssize_t n = read(fds[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // At the limit room is 0 and nothing more is kept, but reading goes on, since a child blocked
    // on a full pipe could not finish. With 65000 bytes held and 4096 read, 536 are kept.
    size_t room = kProcessOutputMax - out.output.size();
    out.output.append(buf, std::min(room, static_cast<size_t>(n)));
  }
  close(fds[0]);
  // End of file may only mean that the child closed its output, so it still gets the time that is
  // left to exit.
  out.status = WaitFor(child, deadline);
  return out;
}

bool ProcessStartDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  std::string program = ProcessFindProgram(argv[0]);
  if (program.empty()) return false;
  // Everything the children need is made before they exist: after fork they
  // call only what is safe there.
  Argv args(argv);
  int report[2];  // the grandchild tells an exec that failed through it
  if (pipe2(report, O_CLOEXEC) != 0) return false;
  sigset_t none;
  sigemptyset(&none);
  pid_t child = fork();
  if (child < 0) {
    close(report[0]);
    close(report[1]);
    return false;
  }
  if (child == 0) {
    setsid();
    pid_t grandchild = fork();
    // The middle process ends at once, so the grandchild is not this process's to wait for. Not
    // being a session leader, it also cannot pick up a controlling terminal by opening one.
    if (grandchild != 0) _exit(grandchild < 0 ? 1 : 0);
    int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    for (int fd = 0; fd <= 2; ++fd) dup2(null, fd);
    // The report pipe alone stays, as descriptor 3, closed by a successful exec.
    dup3(report[1], 3, O_CLOEXEC);
    close_range(4, ~0U, 0);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    signal(SIGPIPE, SIG_DFL);
    signal(SIGINT, SIG_DFL);
    signal(SIGQUIT, SIG_DFL);
    execve(program.c_str(), args.pointers.data(), environ);
    int err = errno;
    ssize_t ignored = write(3, &err, sizeof err);
    (void)ignored;
    _exit(127);
  }
  close(report[1]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // Both tests are needed: if the second fork failed, nobody writes to the pipe and the read below
  // sees end of file just as after a successful exec.
  bool started = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  int err = 0;
  ssize_t n;
  do {
    n = read(report[0], &err, sizeof err);
  } while (n < 0 && errno == EINTR);
  close(report[0]);
  return started && n == 0;
}

namespace {

// Gives the terminal on standard input to a process group; a background
// caller would be stopped for it without SIGTTOU ignored.
void GiveTerminal(pid_t group) {
  struct sigaction ignore {}, old {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGTTOU, &ignore, &old);
  tcsetpgrp(STDIN_FILENO, group);
  sigaction(SIGTTOU, &old, nullptr);
}

}  // namespace

int ProcessRunForeground(const std::vector<std::string>& argv) {
  if (argv.empty()) return -1;
  std::string program = ProcessFindProgram(argv[0]);
  if (program.empty()) return -1;
  Argv args(argv);
  // The terminal is handed over only if this process's group has it now; a caller in the
  // background leaves it alone.
  const bool terminal = isatty(STDIN_FILENO) && tcgetpgrp(STDIN_FILENO) == getpgrp();
  sigset_t none;
  sigemptyset(&none);
  pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    // Done here and in the parent, since either may run first: the group must exist before it is
    // given the terminal, and the parent's call fails once the child has called exec.
    setpgid(0, 0);
    if (terminal) GiveTerminal(getpid());
    close_range(3, ~0U, 0);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU}) signal(sig, SIG_DFL);
    execve(program.c_str(), args.pointers.data(), environ);
    _exit(127);
  }
  setpgid(child, child);  // whichever of the two comes first
  if (terminal) GiveTerminal(child);
  int status = 0;
  for (;;) {
    pid_t done = waitpid(child, &status, WUNTRACED);
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) break;
    // Stopped from its keyboard: there is no shell here to resume it from.
    if (WIFSTOPPED(status)) {
      // The minus sign addresses the whole group, as the terminal's stop key stops all of its
      // processes and not just the child.
      kill(-child, SIGCONT);
      continue;
    }
    break;
  }
  if (terminal) GiveTerminal(getpgrp());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
