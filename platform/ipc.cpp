// Sockets between sessions and process identity.
#include "platform/ipc.h"

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/os.h"

namespace {

std::string Reason(const std::string& what) { return what + ": " + std::strerror(errno); }

bool SocketAddress(const std::string& path, sockaddr_un& addr) {
  addr = sockaddr_un{};
  addr.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// The one unbound socket this process sends from.
int SenderSocket() {
  static int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  return fd;
}

}  // namespace

bool IpcPrivateDirectory(const std::string& path, std::string& error) {
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    error = Reason(path);
    return false;
  }
  struct stat sb {};
  if (lstat(path.c_str(), &sb) != 0) {
    error = Reason(path);
    return false;
  }
  if (!S_ISDIR(sb.st_mode) || sb.st_uid != geteuid() || (sb.st_mode & 077) != 0) {
    error = path + ": not a private directory of this user";
    return false;
  }
  return true;
}

std::string IpcRuntimeDirectory(std::string& error) {
  if (auto xdg = OsGetEnv("XDG_RUNTIME_DIR"); xdg && xdg->starts_with('/')) {
    struct stat sb {};
    if (stat(xdg->c_str(), &sb) == 0 && S_ISDIR(sb.st_mode) && sb.st_uid == geteuid() && (sb.st_mode & 077) == 0) {
      std::string dir = *xdg + "/kov45l";
      if (IpcPrivateDirectory(dir, error)) return dir;
    }
  }
  std::string dir = "/tmp/kov45l-" + std::to_string(geteuid());
  return IpcPrivateDirectory(dir, error) ? dir : "";
}

int IpcListen(const std::string& path, std::string& error) {
  sockaddr_un addr;
  if (!SocketAddress(path, addr)) {
    error = path + ": the name is too long for a socket";
    return -1;
  }
  int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    error = Reason("socket");
    return -1;
  }
  unlink(path.c_str());  // a session that died left it; the directory is ours alone
  if (bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
    error = Reason(path);
    close(fd);
    return -1;
  }
  return fd;
}

void IpcClose(int fd, const std::string& path) {
  if (fd < 0) return;
  close(fd);
  if (!path.empty()) unlink(path.c_str());
}

bool IpcSend(const std::string& path, std::string_view data) {
  sockaddr_un addr;
  int fd = SenderSocket();
  if (fd < 0 || !SocketAddress(path, addr)) return false;
  ssize_t n;
  do {
    n = sendto(fd, data.data(), data.size(), MSG_DONTWAIT | MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&addr),
               sizeof addr);
  } while (n < 0 && errno == EINTR);
  return n == static_cast<ssize_t>(data.size());
}

IpcRead IpcReceive(int fd, std::string& out) {
  char buf[kIpcDatagramMax];
  ssize_t n;
  do {
    // With MSG_TRUNC the length is the datagram's own, also when it did not fit.
    n = recv(fd, buf, sizeof buf, MSG_DONTWAIT | MSG_TRUNC);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK ? IpcRead::Empty : IpcRead::Broken;
  // The head of a longer datagram is not what was sent: none of it is kept.
  if (static_cast<size_t>(n) > sizeof buf) n = 0;
  out.assign(buf, static_cast<size_t>(n));
  return IpcRead::Got;
}

int ProcessId() { return static_cast<int>(getpid()); }

unsigned ProcessUserId() { return static_cast<unsigned>(geteuid()); }

namespace {

struct ProcStat {
  bool known = false;
  char state = 0;
  int parent = 0;
  std::uint64_t start = 0;
};

ProcStat ReadProcStat(int pid) {
  ProcStat st;
  if (pid <= 0) return st;
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name in parentheses may hold blanks and parentheses itself.
  size_t close = text.rfind(')');
  if (close == std::string::npos) return st;
  std::istringstream fields(text.substr(close + 1));
  std::string field, state, parent;
  // After the name: the state is field 3, the parent field 4, the start time field 22.
  for (int i = 3; i <= 22; ++i) {
    if (!(fields >> field)) return st;
    if (i == 3) state = field;
    if (i == 4) parent = field;
  }
  std::uint64_t ticks = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return st;
    ticks = ticks * 10 + static_cast<std::uint64_t>(c - '0');
  }
  st.known = true;
  st.state = state.empty() ? 0 : state[0];
  st.parent = std::atoi(parent.c_str());
  st.start = ticks;
  return st;
}

// A process that ended but was not waited for yet is gone as well.
bool Ended(const ProcStat& st) { return st.state == 'Z' || st.state == 'X'; }

}  // namespace

std::uint64_t ProcessStartTime(int pid) {
  ProcStat st = ReadProcStat(pid);
  return st.known && !Ended(st) ? st.start : 0;
}

int ProcessParentId(int pid) {
  ProcStat st = ReadProcStat(pid);
  return st.known ? st.parent : 0;
}

bool ProcessIsAlive(int pid, std::uint32_t start) {
  if (pid <= 0) return false;
  if (kill(pid, 0) != 0 && errno == ESRCH) return false;
  ProcStat st = ReadProcStat(pid);
  // Without /proc nothing more can be told.
  if (!st.known) return true;
  if (Ended(st)) return false;
  return start == 0 || static_cast<std::uint32_t>(st.start) == start;
}
