// The whole program on a headless screen, driven by a script of keys: the
// input is read as keys, characters, clicks and resizes (see Script), typed
// one at a time into the program opened on a few files, each waited for; the
// program is then asked to close and ended. It must never fail, hang or stop
// answering.
//
// The program runs confined (Landlock, on its own thread and whatever that
// starts): it can write, make, remove and rename only inside the process's
// scratch directory, the directory crash reports go to and the shared memory
// of its own session registry, execute nothing,
// connect nowhere and signal no other process, whatever command it is given.
// Where the kernel has no Landlock the program is not run at all.
#include <fcntl.h>
#include <sched.h>
#include <linux/landlock.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "app/startup.h"
#include "core/registry.h"
#include "platform/backend/headless.h"
#include "tests/fuzz/fuzz_session.h"
#include "tests/support/sharedbackend.h"

extern "C" __attribute__((weak)) void __sanitizer_symbolize_pc(void* pc, const char* fmt, char* out, size_t size);

namespace {

namespace fs = std::filesystem;

// The kernel's ruleset of Landlock ABI 6 (newer than the system's header).
struct Ruleset {
  std::uint64_t handledFs, handledNet, scoped;
};
constexpr std::uint64_t kFsTruncate = 1ULL << 14, kFsIoctlDev = 1ULL << 15;
constexpr std::uint64_t kNetBind = 1ULL << 0, kNetConnect = 1ULL << 1;
constexpr std::uint64_t kScopeAbstractSocket = 1ULL << 0, kScopeSignal = 1ULL << 1;
constexpr std::uint64_t kWrites =
    LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_REMOVE_DIR | LANDLOCK_ACCESS_FS_REMOVE_FILE |
    LANDLOCK_ACCESS_FS_MAKE_CHAR | LANDLOCK_ACCESS_FS_MAKE_DIR | LANDLOCK_ACCESS_FS_MAKE_REG |
    LANDLOCK_ACCESS_FS_MAKE_SOCK | LANDLOCK_ACCESS_FS_MAKE_FIFO | LANDLOCK_ACCESS_FS_MAKE_BLOCK |
    LANDLOCK_ACCESS_FS_MAKE_SYM | LANDLOCK_ACCESS_FS_REFER | kFsTruncate;

// The ruleset every program thread is confined by; -1 when there is none.
int g_ruleset = -1;

int MakeRuleset(const std::vector<std::string>& writable) {
  const long abi = syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
  if (abi < 6) return -1;
  const Ruleset attr{LANDLOCK_ACCESS_FS_EXECUTE | kWrites | kFsIoctlDev, kNetBind | kNetConnect,
                     kScopeAbstractSocket | kScopeSignal};
  const int ruleset = static_cast<int>(syscall(SYS_landlock_create_ruleset, &attr, sizeof attr, 0));
  if (ruleset < 0) return -1;
  for (const std::string& dir : writable) {
    landlock_path_beneath_attr rule{};
    rule.allowed_access = kWrites;
    rule.parent_fd = open(dir.c_str(), O_PATH | O_CLOEXEC);
    if (rule.parent_fd < 0 && errno == ENOENT) continue;  // nothing is written there then
    const bool added = rule.parent_fd >= 0 && syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &rule, 0) == 0;
    if (rule.parent_fd >= 0) close(rule.parent_fd);
    if (!added) {
      close(ruleset);
      return -1;
    }
  }
  return ruleset;
}

bool ConfineThisThread() {
  return g_ruleset >= 0 && prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         syscall(SYS_landlock_restrict_self, g_ruleset, 0) == 0;
}

// The screen the target drives, with the outside clipboard in memory; nothing
// outside the program runs (and a confined thread could not start it).
class FuzzBackend final : public SharedBackend {
 public:
  using SharedBackend::SharedBackend;
  bool ClipboardStore(std::string_view utf8) override { return Shared().ClipboardStore(utf8); }
  std::optional<std::string> ClipboardLoad() override { return Shared().ClipboardLoad(); }
  int RunInTerminal(const std::vector<std::string>&) override { return -1; }
};

InputEvent Event(InputEvent::Kind kind, Key key = Key::None, unsigned mods = 0, char32_t ch = 0) {
  InputEvent ev;
  ev.kind = kind;
  ev.key = key;
  ev.mods = mods;
  ev.ch = ch;
  return ev;
}

// The input as events. A byte 0x20..0x7e is that character; 0x00..0x0e a key
// without modifiers (Enter, Tab, Esc, Backspace, the arrows, Home, End,
// PageUp, PageDown, Insert, Delete, keypad Enter); 0x0f..0x1a F1..F12;
// 0x1b..0x1f Shift+Tab, Ctrl+Home, Ctrl+End, Ctrl+Enter and a resize (80x24
// and 120x40 in turn); 0x7f and the two bytes after it a click at that row
// and column; 0x80..0xdf F1..F24 with Shift, Ctrl or Alt (or none);
// 0xe0..0xf9 Alt and a letter; 0xfa..0xff Ctrl and one of A C S V X Z.
std::vector<InputEvent> Script(std::string_view in) {
  static constexpr Key kKeys[] = {Key::Enter, Key::Tab,  Key::Escape,   Key::Backspace, Key::Up,
                                  Key::Down,  Key::Left, Key::Right,    Key::Home,      Key::End,
                                  Key::PageUp, Key::PageDown, Key::Insert, Key::Delete, Key::KeypadEnter};
  static constexpr unsigned kMods[] = {0, ModShift, ModCtrl, ModAlt};
  std::vector<InputEvent> out;
  bool large = false;
  for (std::size_t i = 0; i < in.size(); ++i) {
    const auto b = static_cast<unsigned char>(in[i]);
    if (b < 0x0f) {
      out.push_back(Event(InputEvent::Kind::Key, kKeys[b]));
    } else if (b < 0x1b) {
      out.push_back(Event(InputEvent::Kind::Key, KeyFunction(b - 0x0e)));
    } else if (b == 0x1b) {
      out.push_back(Event(InputEvent::Kind::Key, Key::Tab, ModShift));
    } else if (b == 0x1c || b == 0x1d) {
      out.push_back(Event(InputEvent::Kind::Key, b == 0x1c ? Key::Home : Key::End, ModCtrl));
    } else if (b == 0x1e) {
      out.push_back(Event(InputEvent::Kind::Key, Key::Enter, ModCtrl));
    } else if (b == 0x1f) {
      large = !large;
      InputEvent ev = Event(InputEvent::Kind::Resize);
      ev.row = large ? 40 : 24;
      ev.col = large ? 120 : 80;
      out.push_back(ev);
    } else if (b < 0x7f) {
      out.push_back(Event(InputEvent::Kind::Char, Key::None, 0, b));
    } else if (b == 0x7f) {
      if (i + 2 >= in.size()) break;
      InputEvent ev = Event(InputEvent::Kind::MouseDown);
      ev.row = static_cast<unsigned char>(in[++i]) % (large ? 40 : 24);
      ev.col = static_cast<unsigned char>(in[++i]) % (large ? 120 : 80);
      ev.button = 1;
      out.push_back(ev);
      ev.kind = InputEvent::Kind::MouseUp;
      out.push_back(ev);
    } else if (b < 0xe0) {
      out.push_back(Event(InputEvent::Kind::Key, KeyFunction(1 + (b - 0x80) % 24), kMods[(b - 0x80) / 24]));
    } else if (b < 0xfa) {
      out.push_back(Event(InputEvent::Kind::Key, static_cast<Key>('A' + (b - 0xe0)), ModAlt));
    } else {
      static constexpr char kCtrl[] = "ACSVXZ";
      out.push_back(Event(InputEvent::Kind::Char, Key::None, ModCtrl, static_cast<char32_t>(kCtrl[b - 0xfa] - 'A' + 1)));
    }
  }
  return out;
}

// A fresh home with the files the program opens, and a fresh installation.
void MakeHome(const fs::path& run) {
  std::error_code ec;
  fs::remove_all(run, ec);
  fs::create_directories(run / "home");
  fs::create_directories(run / "runtime");
  fs::permissions(run / "runtime", fs::perms::owner_all);  // private, as a runtime directory must be
  fs::copy(fs::path(KOV_SOURCE_DIR) / "share", run / "kov", fs::copy_options::recursive);
  fs::create_directories(run / "kov" / "user");
  fs::create_directories(run / "kov" / "bin");
  std::ofstream(run / "home" / "notes.txt") << "first line\nsecond line\n\n    indented\nlast\n";
  std::ofstream(run / "home" / "PAYROLL.cbl")
      << "000100 IDENTIFICATION DIVISION.\n000200 PROGRAM-ID. PAYROLL.\n000300 PROCEDURE DIVISION.\n"
         "000400     DISPLAY 'HELLO'.\n000500     STOP RUN.\n";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  const fs::path run = FuzzDir() / "run";
  // The session registry is a shared memory block named after the private
  // installation: no other session's.
  std::vector<std::string> writable = {FuzzDir().string(), "/dev/shm"};
  // Where libFuzzer writes what made a run fail, from whichever thread failed.
  std::string artifacts = fs::current_path().string();
  for (int i = 1; i < *argc; ++i) {
    const std::string_view a = (*argv)[i];
    if (a.starts_with("-artifact_prefix=")) artifacts = fs::absolute(std::string(a.substr(17))).parent_path().string();
    if (a.starts_with("-exact_artifact_path="))
      writable.push_back(fs::absolute(std::string(a.substr(21))).parent_path().string());
  }
  writable.push_back(artifacts);
  g_ruleset = MakeRuleset(writable);
  if (g_ruleset < 0) std::fprintf(stderr, "fuzz_program: the kernel has no Landlock (ABI 6): the program is not run\n");
  setenv("KOVLE45", (run / "kov").c_str(), 1);
  setenv("HOME", (run / "home").c_str(), 1);
  setenv("XDG_STATE_HOME", (run / "home" / ".state").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (run / "home" / ".config").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (run / "runtime").c_str(), 1);
  unsetenv("TMUX");
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  // A symbolizer started now, unconfined, serves the reports of a confined thread.
  if (__sanitizer_symbolize_pc) {
    char out[256];
    __sanitizer_symbolize_pc(reinterpret_cast<void*>(&MakeHome), "%p %F %L", out, sizeof out);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (g_ruleset < 0 || size > 400) return 0;
  const std::vector<InputEvent> script = Script(FuzzText(data, size));
  const fs::path run = FuzzDir() / "run";
  MakeHome(run);

  auto backend = std::make_shared<HeadlessBackend>(24, 80);
  std::atomic<bool> confined = false, ended = false;
  std::thread program([&] {
    // The program's relative names lead into the home made afresh; the
    // fuzzer's own, in its other threads, still lead where they did.
    confined = unshare(CLONE_FS) == 0 && chdir((run / "home").c_str()) == 0 && ConfineThisThread();
    if (confined)
      KovRun({(run / "home" / "notes.txt").string(), (run / "home" / "PAYROLL.cbl").string()},
             std::make_unique<FuzzBackend>(backend));
    ended = true;
    backend->Finish();
  });
  // Each event is taken and answered before the next comes; a program that
  // ended (EXIT, a close) is given no more. A key may take a while under the
  // sanitizers on a busy machine, but not 20 seconds.
  for (std::size_t i = 0; i <= script.size() && !ended; ++i) {
    if (!backend->WaitIdle(20000)) {
      std::fprintf(stderr, "the program stopped answering\n");
      std::abort();
    }
    if (i < script.size() && !ended) backend->Push(script[i]);
  }
  if (!ended) {
    backend->Push(Event(InputEvent::Kind::Close));
    backend->WaitIdle();
    if (!ended) backend->Push(Event(InputEvent::Kind::Terminate));
  }
  program.join();
  // The run's session registry (a block named after this process's own
  // installation) goes with it.
  std::string error;
  if (const RegistryPlace place = RegistryDefaultPlace(error); !place.name.empty()) shm_unlink(place.name.c_str());
  if (!confined) {
    std::fprintf(stderr, "fuzz_program: the program's thread could not be confined\n");
    std::abort();
  }
  return 0;
}
