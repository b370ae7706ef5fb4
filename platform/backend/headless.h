// The headless backend: an in-memory screen with scripted input, for tests.
// The program runs on its own thread; the test thread pushes input, waits until
// the program is idle (waiting for input with none left) and reads the screen.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/backend.h"

class HeadlessBackend : public Backend {
 public:
  HeadlessBackend(int rows, int cols);

  // Backend, called by the program's thread.
  int Rows() const override;
  int Cols() const override;
  void Present(const CellGrid& grid, const std::array<Rgb, 16>& palette, bool paletteChanged,
               const CaretState& caret) override;
  bool WaitEvent(InputEvent& ev, int timeoutMs) override;
  void SetWatchFds(const std::vector<int>& fds) override;
  void Beep() override;
  void SetTitle(std::string_view utf8) override;
  // An outside clipboard in memory, which a test can make refuse the text.
  bool ClipboardStore(std::string_view utf8) override;
  std::optional<std::string> ClipboardLoad() override;

  // The test's side, safe from any thread.
  void Push(const InputEvent& ev);
  // Several events at once: the program finds them all waiting, as a quick
  // typist's keys are found by work that the first one started.
  void Push(const std::vector<InputEvent>& events);
  // Resizes the screen as a terminal would and reports it.
  void Resize(int rows, int cols);
  // Marks the program ended: WaitIdle returns at once from then on.
  void Finish();
  // Waits until the program waits for input with none left; false after the timeout.
  bool WaitIdle(int timeoutMs = 10000);
  std::vector<std::string> ScreenLines() const;  // UTF-8, one string per row
  Cell CellAt(int row, int col) const;
  CaretState Caret() const;
  std::string Title() const;
  int BeepCount() const;
  void SetClipboardRefuses(bool refuses);
  // A keyboard as a plain terminal reports it: no Ctrl+Enter, no right-hand Ctrl.
  void SetPlainKeyboard(bool plain);
  bool ReportsKey(Key key, unsigned mods) const override;
  Rgb PaletteColor(int index) const;

 private:
  mutable std::mutex mu_;
  std::condition_variable cv_;
  int rows_, cols_;
  std::deque<InputEvent> input_;
  std::vector<int> watchFds_;
  bool idle_ = false;
  CellGrid screen_;
  std::array<Rgb, 16> palette_{};
  CaretState caret_;
  std::string title_;
  int beeps_ = 0;
  bool plainKeyboard_ = false;
  std::optional<std::string> clipboard_;
  bool clipboardRefuses_ = false;
};
