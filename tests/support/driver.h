// Starts the real program on the headless screen, with a temporary home and
// installation tree, types keys and reads the screen.
//
// Keys: plain characters are typed as they stand; <Name> names a key:
//   <Enter> <Tab> <Esc> <Backspace> <Up> <Down> <Left> <Right> <Home> <End>
//   <PageUp> <PageDown> <Insert> <Delete> <KeypadEnter> <F1>..<F24> <lt> (a '<')
// with prefixes C- (Ctrl), S- (Shift), A- (Alt): <C-Enter>, <S-F3>, <A-f>, <C-s>.
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/headless.h"

class KovDriver {
 public:
  KovDriver();
  ~KovDriver();

  // The installation tree (a copy of share/ with user/); write files there before Start.
  const std::filesystem::path& InstallDir() const { return install_; }
  const std::filesystem::path& HomeDir() const { return home_; }
  // Runs the program on another installation tree (before Start).
  void UseInstallation(const std::filesystem::path& dir) { install_ = dir; }

  void Start(const std::vector<std::string>& args = {}, int rows = 25, int cols = 80);
  // Types the keys and waits until the program is idle again.
  void Keys(const std::string& keys);
  void Click(int row, int col, int button = 1);
  void Resize(int rows, int cols);
  // Asks the program to close, as a hang-up of its terminal does.
  void Close();
  bool Finished() const;
  // Waits for the program to end; its exit code, or -1 when it did not end in time.
  int WaitExit(int timeoutMs = 10000);

  std::vector<std::string> Screen() const;
  std::string Row(int row) const;
  std::string ScreenText() const;  // every row, each followed by a newline
  HeadlessBackend& Backend() { return *backend_; }

 private:
  void Idle();
  std::filesystem::path root_, install_, home_;
  std::shared_ptr<HeadlessBackend> backend_;
  std::thread thread_;
  std::shared_ptr<std::atomic<bool>> done_;
  std::shared_ptr<std::atomic<int>> exitCode_;
};

// Parses the key notation into input events (exposed for its own test).
std::vector<InputEvent> KeyNotationParse(const std::string& keys);
