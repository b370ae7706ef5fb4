#include "platform/clipboard.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/filereplace.h"
#include "platform/ipc.h"
#include "platform/os.h"

extern char** environ;

namespace {

// The process's own copy, in UTF-8 as the outside stores hold it.
std::string& OwnCopy() {
  static std::string text;
  return text;
}
bool& OwnCopySet() {
  static bool set = false;
  return set;
}

// Outside the program lines end in LF alone, as Linux programs expect.
std::string WithLfEnds(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

bool Set(std::string_view name) {
  auto v = OsGetEnv(name);
  return v && !v->empty();
}

struct Tool {
  std::vector<std::string> args;
};

// The tools of the desktop a display is set for, in the order they are tried.
std::vector<Tool> Tools(bool write) {
  std::vector<Tool> tools;
  if (Set("WAYLAND_DISPLAY")) {
    tools.push_back(write ? Tool{{"wl-copy"}} : Tool{{"wl-paste", "--no-newline"}});
  }
  if (Set("DISPLAY")) {
    tools.push_back(Tool{{"xclip", "-selection", "clipboard", write ? "-i" : "-o"}});
  }
  return tools;
}

// Runs a tool with the input on its standard input and collects its standard
// output; nothing it does may hang the program for long. False when it could
// not be started, failed or took too long.
bool RunTool(const Tool& tool, std::string_view input, std::string* output) {
  int in[2] = {-1, -1}, out[2] = {-1, -1};
  if (pipe2(in, O_CLOEXEC) != 0) return false;
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]);
    close(in[1]);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  // A writing tool leaves a process behind that serves the text; it must not
  // hold our pipe open.
  if (output) {
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  std::vector<std::string> args = tool.args;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  const int rc = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  close(out[1]);
  if (!output) {
    close(out[0]);
    out[0] = -1;
  }
  if (rc != 0) {
    close(in[1]);
    close(out[0]);
    return false;
  }
  fcntl(in[1], F_SETFL, O_NONBLOCK);
  fcntl(out[0], F_SETFL, O_NONBLOCK);
  // A tool that stops reading must not end the program with SIGPIPE.
  sigset_t pipeSet, oldSet;
  sigemptyset(&pipeSet);
  sigaddset(&pipeSet, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSet, &oldSet);
  std::size_t sent = 0;
  bool ok = true;
  if (input.empty()) {
    close(in[1]);
    in[1] = -1;
  }
  const std::int64_t deadline = OsClockMs() + 3000;
  char buffer[65536];
  while (out[0] >= 0 || in[1] >= 0) {
    const std::int64_t left = deadline - OsClockMs();
    if (left <= 0) {
      ok = false;
      break;
    }
    pollfd fds[2];
    int n = 0;
    if (out[0] >= 0) fds[n++] = {out[0], POLLIN, 0};
    if (in[1] >= 0) fds[n++] = {in[1], POLLOUT, 0};
    if (poll(fds, static_cast<nfds_t>(n), static_cast<int>(left)) < 0 && errno != EINTR) {
      ok = false;
      break;
    }
    for (int i = 0; i < n; ++i) {
      if (fds[i].fd == out[0] && fds[i].revents) {
        ssize_t got = read(out[0], buffer, sizeof buffer);
        if (got > 0 && output->size() + static_cast<std::size_t>(got) <= kClipboardReadMax) {
          output->append(buffer, static_cast<std::size_t>(got));
        } else if (got > 0) {
          ok = false;  // more than any clipboard text is taken to be
          close(out[0]);
          out[0] = -1;
        } else if (got == 0 || errno != EAGAIN) {
          close(out[0]);
          out[0] = -1;
        }
      } else if (fds[i].fd == in[1] && fds[i].revents) {
        ssize_t put = write(in[1], input.data() + sent, input.size() - sent);
        if (put > 0) sent += static_cast<std::size_t>(put);
        if ((put < 0 && errno != EAGAIN) || sent == input.size()) {
          ok = ok && sent == input.size();
          close(in[1]);
          in[1] = -1;
        }
      }
    }
  }
  if (in[1] >= 0) close(in[1]);
  if (out[0] >= 0) close(out[0]);
  // A SIGPIPE our writes raised is taken before the mask is lifted.
  timespec none{};
  while (sigtimedwait(&pipeSet, nullptr, &none) > 0) {
  }
  pthread_sigmask(SIG_SETMASK, &oldSet, nullptr);
  int status = 0;
  // A writing tool hands the text to a process of its own and ends.
  for (int waited = 0;; waited += 5) {
    pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) break;
    if (done < 0 && errno != EINTR) return false;
    if (waited >= 2000) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return false;
    }
    OsSleepMs(5);
  }
  return ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

std::string ClipboardToUtf8(std::string_view text, CodePage cp) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      out += c;
    } else {
      Utf8Append(out, CodePageToUnicode(cp, byte));
    }
  }
  return out;
}

std::string ClipboardFromUtf8(std::string_view utf8, CodePage cp) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    const char32_t ch = Utf8Next(utf8, pos);
    if (ch < 0x80) {
      out += static_cast<char>(ch);
      continue;
    }
    const int byte = CodePageFromUnicode(cp, ch);
    out += byte < 0 ? '?' : static_cast<char>(byte);
  }
  return out;
}

bool ClipboardSetText(std::string_view text, CodePage cp) {
  std::string utf8 = ClipboardToUtf8(text, cp);
  // Text the outside could not take is not kept either: every session reads
  // the same clipboard.
  Backend* b = LayerBackend();
  if (b && !b->ClipboardStore(utf8)) return false;
  OwnCopy() = std::move(utf8);
  OwnCopySet() = true;
  return true;
}

std::optional<std::string> ClipboardGetText(CodePage cp) {
  std::optional<std::string> utf8;
  if (Backend* b = LayerBackend()) utf8 = b->ClipboardLoad();
  if (!utf8 && OwnCopySet()) utf8 = OwnCopy();
  if (!utf8) return std::nullopt;
  return ClipboardFromUtf8(*utf8, cp);
}

std::string ClipboardFilePath() {
  std::string error;
  std::string dir = IpcRuntimeDirectory(error);
  return dir.empty() ? std::string() : dir + "/clipboard";
}

bool ClipboardFileWrite(const std::string& path, std::string_view utf8) {
  if (path.empty()) {
    errno = ENOENT;
    return false;
  }
  return ReplaceFileContents(path, utf8, FileAccess::Private);
}

std::optional<std::string> ClipboardFileRead(const std::string& path) {
  if (path.empty()) return std::nullopt;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return std::nullopt;
  struct stat sb {};
  // Only the user's own regular file is taken.
  if (fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode) || sb.st_uid != geteuid() ||
      static_cast<std::uint64_t>(sb.st_size) > kClipboardReadMax) {
    close(fd);
    return std::nullopt;
  }
  std::string text;
  char buffer[65536];
  for (;;) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
    if (text.size() > kClipboardReadMax) {
      close(fd);
      return std::nullopt;
    }
  }
  close(fd);
  return text;
}

std::string ClipboardOsc52(std::string_view utf8) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  const std::string text = WithLfEnds(utf8);
  std::string out = "\033]52;c;";
  std::size_t i = 0;
  for (; i + 2 < text.size(); i += 3) {
    const unsigned v = static_cast<unsigned char>(text[i]) << 16 | static_cast<unsigned char>(text[i + 1]) << 8 |
                       static_cast<unsigned char>(text[i + 2]);
    out += kDigits[v >> 18 & 63];
    out += kDigits[v >> 12 & 63];
    out += kDigits[v >> 6 & 63];
    out += kDigits[v & 63];
  }
  if (i < text.size()) {
    unsigned v = static_cast<unsigned char>(text[i]) << 16;
    if (i + 1 < text.size()) v |= static_cast<unsigned char>(text[i + 1]) << 8;
    out += kDigits[v >> 18 & 63];
    out += kDigits[v >> 12 & 63];
    out += i + 1 < text.size() ? kDigits[v >> 6 & 63] : '=';
    out += '=';
  }
  out += '\a';
  return out;
}

bool SystemClipboardWrite(std::string_view utf8) {
  const std::string text = WithLfEnds(utf8);
  for (const Tool& tool : Tools(true))
    if (RunTool(tool, text, nullptr)) return true;
  return false;
}

std::optional<std::string> SystemClipboardRead() {
  for (const Tool& tool : Tools(false)) {
    std::string text;
    if (RunTool(tool, {}, &text)) return text;
  }
  return std::nullopt;
}
