// What a backend does for the window layer: show a grid of cells, report input
// and size changes, beep, set the title. Headless (tests) and terminal
// (ncursesw) implement it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/canvas.h"
#include "platform/keys.h"
#include "platform/window.h"

struct Cell {
  char32_t ch = U' ';
  std::uint8_t fg = ClrBlack, bg = ClrLightGrey, attr = 0;
  bool operator==(const Cell&) const = default;
};

struct CellGrid {
  int rows = 0, cols = 0;
  std::vector<Cell> cells;
  std::vector<bool> dirty;  // per row: changed since the last present
  void Resize(int r, int c);
  Cell& At(int r, int c) { return cells[static_cast<size_t>(r) * cols + c]; }
  const Cell& At(int r, int c) const { return cells[static_cast<size_t>(r) * cols + c]; }
};

struct CaretState {
  bool visible = false;
  int row = 0, col = 0;
  CaretShape shape = CaretShape::Block;
};

struct InputEvent {
  // Close: the user asked to close the program from outside (a hang-up, the
  // window manager); Terminate: end at once.
  enum class Kind { Key, KeyUp, Char, MouseDown, MouseUp, MouseMove, Wheel, Resize, Wake, Close, Terminate };
  Kind kind = Kind::Wake;
  Key key = Key::None;
  unsigned mods = 0;
  char32_t ch = 0;
  int row = 0, col = 0;  // mouse position (screen), or the new size for Resize
  int button = 0;        // 1 left, 2 middle, 3 right
  int delta = 0;         // wheel: +1 up, -1 down
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual int Rows() const = 0;
  virtual int Cols() const = 0;
  // Shows the dirty rows of the grid with the palette, and the caret.
  virtual void Present(const CellGrid& grid, const std::array<Rgb, 16>& palette,
                       bool paletteChanged, const CaretState& caret) = 0;
  // Waits up to timeoutMs (negative: without limit) for input; false on timeout.
  virtual bool WaitEvent(InputEvent& ev, int timeoutMs) = 0;
  // Descriptors to wait on beside the input: WaitEvent returns a Wake event
  // when one of them is readable (it reads nothing from them). A WaitEvent
  // that does not wait (timeout 0) need not look at them.
  virtual void SetWatchFds(const std::vector<int>& fds) { (void)fds; }
  virtual void Beep() = 0;
  virtual void SetTitle(std::string_view utf8) = 0;
  // The clipboard outside the program (UTF-8), for a backend that keeps one:
  // false when the text could not be stored; nullopt when it holds no text.
  virtual bool ClipboardStore(std::string_view utf8) {
    (void)utf8;
    return true;
  }
  virtual std::optional<std::string> ClipboardLoad() { return std::nullopt; }
  // Lends the terminal to a program the user watches and answers: the screen
  // is put away, the program runs in the foreground with the terminal as its
  // standard streams, and the screen comes back whole. Its exit status; -1
  // when it could not be started or did not end by itself. A backend without
  // a terminal runs it with this process's standard streams.
  virtual int RunInTerminal(const std::vector<std::string>& argv);
  // Whether the key (with these modifiers) ever arrives as itself: a plain
  // terminal sends Ctrl+Enter as Enter, and nothing for a Ctrl key alone.
  virtual bool ReportsKey(Key key, unsigned mods) const {
    (void)key;
    (void)mods;
    return true;
  }
};

// Installs the backend the layer uses; the layer owns it. Passing null removes
// it and resets the layer (every window, class, message and timer is gone).
void LayerInit(std::unique_ptr<Backend> backend);
void LayerTerm();
Backend* LayerBackend();
// The installed backend's RunInTerminal; without one, the program runs with
// this process's standard streams.
int LayerRunInTerminal(const std::vector<std::string>& argv);
