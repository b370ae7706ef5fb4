/*
 * Runs KovRun on a thread of its own against a HeadlessBackend that the thread and this object
 * share, so a test can push input and read the screen from outside. Start has to come before input
 * or screen reads, because it makes the backend. Input calls push events and then wait in Idle, so
 * a screen read afterwards shows their effect. The thread reports its end through a shared flag
 * and exit code, and WaitExit or the destructor joins it.
 */
#include "tests/support/driver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>

#include "app/startup.h"
#include "tests/support/sharedbackend.h"
#include "tests/support/tempdir.h"

namespace fs = std::filesystem;

namespace {

InputEvent KeyEvent(Key k, unsigned mods) {
  InputEvent ev;
  ev.kind = InputEvent::Kind::Key;
  ev.key = k;
  ev.mods = mods;
  return ev;
}

InputEvent CharEvent(char32_t ch, unsigned mods = 0) {
  InputEvent ev;
  ev.kind = InputEvent::Kind::Char;
  ev.ch = ch;
  ev.mods = mods;
  return ev;
}

}  // namespace

// Scans left to right, one UTF-8 character or one <name> at a time. An unclosed < fails the test
// and ends the scan, while an unknown name fails it and is skipped; the events parsed so far are
// still returned.
std::vector<InputEvent> KeyNotationParse(const std::string& keys) {
  static const std::map<std::string, Key> named = {
      {"Enter", Key::Enter},       {"Tab", Key::Tab},         {"Esc", Key::Escape},
      {"Backspace", Key::Backspace}, {"Up", Key::Up},         {"Down", Key::Down},
      {"Left", Key::Left},         {"Right", Key::Right},     {"Home", Key::Home},
      {"End", Key::End},           {"PageUp", Key::PageUp},   {"PageDown", Key::PageDown},
      {"Insert", Key::Insert},     {"Delete", Key::Delete},   {"KeypadEnter", Key::KeypadEnter},
  };
  std::vector<InputEvent> out;
  size_t pos = 0;
  while (pos < keys.size()) {
    if (keys[pos] != '<') {
      out.push_back(CharEvent(Utf8Next(keys, pos)));
      continue;
    }
    size_t end = keys.find('>', pos);
    if (end == std::string::npos) {
      ADD_FAILURE() << "unclosed key name in " << keys;
      break;
    }
    std::string name = keys.substr(pos + 1, end - pos - 1);
    pos = end + 1;
    if (name == "lt") {
      out.push_back(CharEvent(U'<'));
      continue;
    }
    unsigned mods = 0;
    // Takes off one prefix per turn: C-S-F3 becomes S-F3, then F3, with both modifiers set. An
    // unknown prefix stays in the name, which is then reported as unknown.
    while (name.size() > 2 && name[1] == '-') {
      if (name[0] == 'C') mods |= ModCtrl;
      else if (name[0] == 'S') mods |= ModShift;
      else if (name[0] == 'A') mods |= ModAlt;
      else break;
      name = name.substr(2);
    }
    if (auto it = named.find(name); it != named.end()) {
      out.push_back(KeyEvent(it->second, mods));
    } else if (name.size() >= 2 && name[0] == 'F' && std::isdigit(static_cast<unsigned char>(name[1]))) {
      out.push_back(KeyEvent(KeyFunction(std::stoi(name.substr(1))), mods));
    } else if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
      char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
      // Alt is tested before Ctrl, so <C-A-f> is a key event for F that carries both modifiers.
      if (mods & ModAlt) {
        out.push_back(KeyEvent(static_cast<Key>(c), mods));
      } else if (mods & ModCtrl) {
        // Ctrl with a letter arrives as its control character: <C-s> gives 'S' - 'A' + 1 = 19.
        out.push_back(CharEvent(static_cast<char32_t>(c - 'A' + 1), mods));
      } else {
        out.push_back(CharEvent(static_cast<char32_t>(name[0]), mods));
      }
    } else {
      ADD_FAILURE() << "unknown key name <" << name << ">";
    }
  }
  return out;
}

KovDriver::KovDriver() {
  root_ = MakeTempDir("kovtest.");
  install_ = root_ / "kov";
  home_ = root_ / "home";
  fs::create_directories(home_);
  fs::copy(fs::path(KOV_SOURCE_DIR) / "share", install_, fs::copy_options::recursive);
  fs::create_directories(install_ / "user");
  fs::create_directories(install_ / "bin");
}

// A std::thread destroyed while joinable ends the whole process, so a running program is asked to
// close, then after five seconds sent Terminate, and joined.
KovDriver::~KovDriver() {
  if (thread_.joinable()) {
    if (!Finished()) {
      Close();
      if (WaitExit(5000) < 0) {
        InputEvent ev;
        ev.kind = InputEvent::Kind::Terminate;
        backend_->Push(ev);
      }
    }
    // WaitExit has already joined the thread if the program ended in time.
    if (thread_.joinable()) thread_.join();
  }
  std::error_code ec;
  fs::remove_all(root_, ec);
}

void KovDriver::Start(const std::vector<std::string>& args, int rows, int cols) {
  // The environment is set before the thread starts, so the program sees the temporary tree and
  // home from its first step.
  setenv("KOVLE45", install_.c_str(), 1);
  setenv("HOME", home_.c_str(), 1);
  setenv("XDG_STATE_HOME", (home_ / ".local" / "state").c_str(), 1);
  backend_ = std::make_shared<HeadlessBackend>(rows, cols);
  done_ = std::make_shared<std::atomic<bool>>(false);
  exitCode_ = std::make_shared<std::atomic<int>>(-1);
  auto backend = backend_;
  auto done = done_;
  auto code = exitCode_;
  // The thread holds its own references instead of this object. The exit code is stored before the
  // flag, so whoever sees Finished true reads the final code.
  thread_ = std::thread([args, backend, done, code] {
    *code = KovRun(args, std::make_unique<SharedBackend>(backend));
    *done = true;
    backend->Finish();
  });
  Idle();
}

void KovDriver::Idle() {
  if (!backend_->WaitIdle()) ADD_FAILURE() << "the program did not become idle";
}

void KovDriver::Keys(const std::string& keys) {
  for (const InputEvent& ev : KeyNotationParse(keys)) {
    backend_->Push(ev);
    // One key at a time: a key can open a menu or a box that takes the next ones.
    Idle();
  }
}

void KovDriver::Click(int row, int col, int button) {
  InputEvent ev;
  ev.kind = InputEvent::Kind::MouseDown;
  ev.row = row;
  ev.col = col;
  ev.button = button;
  backend_->Push(ev);
  Idle();
  ev.kind = InputEvent::Kind::MouseUp;
  backend_->Push(ev);
  Idle();
}

void KovDriver::Resize(int rows, int cols) {
  backend_->Resize(rows, cols);
  Idle();
}

void KovDriver::Close() {
  InputEvent ev;
  ev.kind = InputEvent::Kind::Close;
  backend_->Push(ev);
  Idle();
}

// False before Start, when there is no flag yet.
bool KovDriver::Finished() const { return done_ && *done_; }

int KovDriver::WaitExit(int timeoutMs) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!Finished() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (!Finished()) return -1;
  // The flag is already set, so the join waits only for the thread's last steps; a later call
  // skips it and returns the same code.
  if (thread_.joinable()) thread_.join();
  return *exitCode_;
}

std::vector<std::string> KovDriver::Screen() const { return backend_->ScreenLines(); }

std::string KovDriver::Row(int row) const {
  auto lines = Screen();
  return row >= 0 && row < static_cast<int>(lines.size()) ? lines[row] : "";
}

std::string KovDriver::ScreenText() const {
  std::string out;
  for (const std::string& l : Screen()) out += l + "\n";
  return out;
}
