#define NCURSES_WIDECHAR 1

#include "platform/backend/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <curses.h>
#if KOV_SANITIZE
#include <sanitizer/common_interface_defs.h>
#endif

#include "platform/backend/terminalinput.h"
#include "platform/clipboard.h"
#include "platform/codepage.h"
#include "platform/process.h"

namespace {

constexpr int kEscDelayMs = 25;
constexpr size_t kSequenceMax = 64;  // longer is no key and no answer of ours

// ---- colours ----

int Distance(Rgb a, int r, int g, int b) {
  int dr = a.r - r, dg = a.g - g, db = a.b - b;
  return dr * dr + dg * dg + db * db;
}

// The 16 standard colours in the terminal's numbering (red is 1, blue is 4),
// as the classic PC palette draws them. Terminals tint them to taste, but which
// number stands for which colour is what matters here.
constexpr std::array<Rgb, 16> kAnsiColors = {{
    {0, 0, 0}, {128, 0, 0}, {0, 128, 0}, {128, 128, 0}, {0, 0, 128}, {128, 0, 128},
    {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0}, {0, 255, 0},
    {255, 255, 0}, {0, 0, 255}, {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
}};

// The xterm 256-colour cube (16-231) and grey ramp (232-255).
Rgb Xterm256(int n) {
  static constexpr std::array<int, 6> kLevels = {0, 95, 135, 175, 215, 255};
  if (n >= 232) {
    auto v = static_cast<std::uint8_t>(8 + 10 * (n - 232));
    return Rgb{v, v, v};
  }
  n -= 16;
  return Rgb{static_cast<std::uint8_t>(kLevels[n / 36]), static_cast<std::uint8_t>(kLevels[n / 6 % 6]),
             static_cast<std::uint8_t>(kLevels[n % 6])};
}

// ---- the terminal's state for signal handlers ----

// Written by the signal handlers, taken by WaitEvent.
volatile sig_atomic_t gCloseRequested = 0;
volatile sig_atomic_t gTerminateRequested = 0;
volatile sig_atomic_t gTerminateSince = 0;  // seconds of the monotonic clock

// Long work looks for a request to end every few milliseconds and then keeps
// the edits: only a request left untaken this long means a program that no
// longer listens.
constexpr int kUnansweredEndSeconds = 10;

int MonotonicSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);  // safe in a signal handler
  return static_cast<int>(now.tv_sec);
}
int gWakeRead = -1, gWakeWrite = -1;

// What puts the terminal back when the program does not answer a signal: the
// escape strings and the terminal modes from before we started.
std::array<char, 512> gRestore{};
size_t gRestoreLength = 0;
termios gSavedModes{};
bool gHaveSavedModes = false;

constexpr std::array<int, 3> kEndSignals = {SIGHUP, SIGINT, SIGTERM};
std::array<struct sigaction, 3> gOldEndActions{};
constexpr std::array<int, 4> kFatalSignals = {SIGSEGV, SIGBUS, SIGABRT, SIGFPE};
std::array<struct sigaction, 4> gOldFatalActions{};
struct sigaction gOldWinch {};

void WriteAll(const char* data, size_t length) {
  while (length > 0) {
    ssize_t n = write(STDOUT_FILENO, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    length -= static_cast<size_t>(n);
  }
}

void WriteAll(std::string_view s) { WriteAll(s.data(), s.size()); }

void WakeWaiter() {
  if (gWakeWrite < 0) return;
  char b = 0;
  ssize_t n = write(gWakeWrite, &b, 1);
  (void)n;  // a full pipe already wakes the waiter
}

// Puts the terminal back as it was before we started; only what a signal
// handler may call.
void RestoreTerminalNow() {
  WriteAll(gRestore.data(), gRestoreLength);
  if (gHaveSavedModes) tcsetattr(STDIN_FILENO, TCSANOW, &gSavedModes);
}

// A crash or an abort: the terminal is put back, and the signal goes to what
// took it before (by default: the program ends with it, leaving a core).
void OnFatalSignal(int sig, siginfo_t* info, void*) {
  RestoreTerminalNow();
  for (size_t i = 0; i < kFatalSignals.size(); ++i) {
    if (kFatalSignals[i] == sig) sigaction(sig, &gOldFatalActions[i], nullptr);
  }
  // A fault happens again when the handler returns, with its own address;
  // a signal that was sent (abort() among them) is sent again.
  if (!info || info->si_code <= 0) raise(sig);
}

void OnEndSignal(int sig) {
  int savedErrno = errno;
  if (sig == SIGHUP) {
    // A closed terminal often brings two hang-ups (from the terminal and from
    // whoever closed it): one close request stands for both, and the edits
    // are kept when the program then ends.
    gCloseRequested = 1;
  } else if (gTerminateRequested && MonotonicSeconds() - gTerminateSince >= kUnansweredEndSeconds) {
    // The last request to end was never taken: the program is not listening,
    // so the terminal is put back here and the signal does what it does by
    // default. A second signal soon after the first (a user or a session
    // manager that does not wait) is the same request: the program ends at
    // its next look and keeps the edits.
    RestoreTerminalNow();
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    raise(sig);  // delivered when this handler returns
  } else if (!gTerminateRequested) {
    gTerminateSince = MonotonicSeconds();
    gTerminateRequested = 1;
  }
  WakeWaiter();
  errno = savedErrno;
}

// ncurses notes the new size in its own handler; ours wakes the waiter too so
// that a resize during a long wait is not left until the next key.
void OnWinch(int sig, siginfo_t* info, void* context) {
  int savedErrno = errno;
  if (gOldWinch.sa_flags & SA_SIGINFO) {
    if (gOldWinch.sa_sigaction) gOldWinch.sa_sigaction(sig, info, context);
  } else if (gOldWinch.sa_handler != SIG_DFL && gOldWinch.sa_handler != SIG_IGN) {
    gOldWinch.sa_handler(sig);
  }
  WakeWaiter();
  errno = savedErrno;
}

// A terminal capability's string without its padding ("$<5>"); empty when the
// terminal has none.
std::string Capability(const char* name) {
  const char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return {};
  std::string out;
  for (const char* p = s; *p; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end) {
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

// Without a locale ("C", as services and bare containers start programs) nothing
// past ASCII could be drawn; the terminal is all but certainly UTF-8, so the
// character handling is taken as UTF-8 then. Only LC_CTYPE is set: numbers and
// sorting keep the "C" rules the rest of the program is written for.
void ChooseCharacterLocale() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return;
  const char* name = std::setlocale(LC_CTYPE, nullptr);
  if (name == nullptr || (std::strcmp(name, "C") != 0 && std::strcmp(name, "POSIX") != 0)) return;
  for (const char* utf8 : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
    if (std::setlocale(LC_CTYPE, utf8)) return;
  }
}

class TerminalBackend;
TerminalBackend* gActive = nullptr;

class TerminalBackend final : public Backend {
 public:
  bool Start();
  ~TerminalBackend() override { Shutdown(); }
  void Shutdown();

  int Rows() const override { return getmaxy(stdscr); }
  int Cols() const override { return getmaxx(stdscr); }
  void Present(const CellGrid& grid, const std::array<Rgb, 16>& palette, bool paletteChanged,
               const CaretState& caret) override;
  bool WaitEvent(InputEvent& ev, int timeoutMs) override;
  void SetWatchFds(const std::vector<int>& fds) override { watchFds_ = fds; }
  void Beep() override {
    if (!hungUp_) beep();
  }
  void SetTitle(std::string_view utf8) override;
  bool ClipboardStore(std::string_view utf8) override;
  std::optional<std::string> ClipboardLoad() override;
  int RunInTerminal(const std::vector<std::string>& argv) override;

 private:
  enum class Read { Nothing, Event, Ignored };

  void SetPalette(const std::array<Rgb, 16>& palette);
  int PairFor(int fg, int bg);
  wchar_t Drawable(char32_t ch) const;
  bool TakeRequest(InputEvent& ev);
  Read ReadInput(InputEvent& ev);
  Read KeyCodeEvent(wint_t code, bool alt, InputEvent& ev);
  Read EscapeSequence(wchar_t intro, InputEvent& ev);
  Read Translated(bool ok) const { return ok ? Read::Event : Read::Ignored; }
  bool WaitForInput(int timeoutMs);

  void SetRestore();
  void KeyboardReply(TerminalReply reply);
  bool ReportsKey(Key key, unsigned mods) const override {
    switch (KeyReportNeeded(key, mods)) {
      case KeyReport::Plain: return true;
      case KeyReport::OtherKeys: return kittyKeyboard_ || modifyOtherKeys_;
      case KeyReport::Kitty: return kittyKeyboard_;
    }
    return true;
  }

  SCREEN* screen_ = nullptr;
  bool handlersInstalled_ = false;
  // How the keyboard reports: asked at start, answered by the terminal.
  bool keyboardAnswered_ = false;
  bool kittyKeyboard_ = false, modifyOtherKeys_ = false;
  std::string restore_;                // puts back what we changed at start
  std::deque<InputEvent> queued_;      // events of a report that brought more than one
  bool mouse_ = false;
  bool utf8_ = true;
  bool hungUp_ = false, closeSent_ = false, terminateSent_ = false;
  std::vector<int> watchFds_;  // readable ones end a wait with a Wake event
  FunctionKeyScheme scheme_ = FunctionKeyScheme::Xterm;
  unsigned buttonsDown_ = 0;

  int colors_ = 0, pairLimit_ = 0;
  bool paletteKnown_ = false, fullRedraw_ = true;
  std::array<Rgb, 16> palette_{};
  std::array<int, 16> colorNumber_{};
  std::array<bool, 16> boldColor_{};
  std::array<int, 256> pairOf_{};  // by fg * 16 + bg; -1 until first used
  std::map<std::pair<int, int>, int> pairs_;
  int nextPair_ = 1;
  std::vector<cchar_t> line_;

  std::string cursorShapeCap_;
  int cursorVisibility_ = -1;
  int cursorStyle_ = -1;
  bool titles_ = true;
};

bool TerminalBackend::Start() {
  if (gActive || !isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return false;
  ChooseCharacterLocale();
  utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  gHaveSavedModes = tcgetattr(STDIN_FILENO, &gSavedModes) == 0;

  screen_ = newterm(nullptr, stdout, stdin);
  if (!screen_) return false;
  set_term(screen_);
  gActive = this;

  // raw and not cbreak: cbreak would turn Ctrl+C and Ctrl+Z back into signals,
  // and the editor gives those keys (and Ctrl+S, Ctrl+Q) meanings of its own.
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  // Finish every update even when keys are waiting, so the screen never lags
  // behind what was drawn.
  typeahead(-1);
  set_escdelay(kEscDelayMs);
  if (has_colors()) {
    start_color();
    use_default_colors();
    colors_ = COLORS;
    pairLimit_ = COLOR_PAIRS;
  }

  std::string kf13 = Capability("kf13");
  scheme_ = kf13.empty() || kf13.find(";2") != std::string::npos ? FunctionKeyScheme::Xterm
                                                                 : FunctionKeyScheme::Vt220;
  const char* term = std::getenv("TERM");
  titles_ = !(term && std::string_view(term).starts_with("linux"));
  // The caret's shape is the cursor's: the terminal's own sequence where its
  // description names one, else the one nearly every terminal emulator (and
  // tmux and screen) takes; the Linux console has none.
  cursorShapeCap_ = Capability("Ss");
  if (cursorShapeCap_.empty() && titles_) cursorShapeCap_ = "\033[%p1%d q";

  mouse_ = mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr) != 0;
  if (mouse_) mouseinterval(0);
  wrefresh(stdscr);  // takes over the screen and sends what ncurses has queued
  if (mouse_) {
    // Button-event tracking, so that a drag reports where the mouse goes, in
    // the SGR form, which has no column limit and which every terminal of
    // today sends, whatever its description says.
    WriteAll("\033[?1002h\033[?1006h");
    // Every tracking mode ncurses or we may have asked for.
    restore_ += "\033[?1002l\033[?1003l\033[?1006l\033[?1000l";
  }
  restore_ += Capability("sgr0") + Capability("cnorm") + Capability("rmkx") + Capability("rmcup");
  // Shape 0 is the user's own cursor, whatever it was.
  if (!cursorShapeCap_.empty()) restore_ += tiparm(cursorShapeCap_.c_str(), 0);
  SetRestore();
  // Which fuller keyboard the terminal has, if any, comes back as input
  // (KeyboardReply); a terminal that knows neither question ignores it.
  WriteAll(kTerminalQueryKeyboard);

  int fds[2];
  if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
    gWakeRead = fds[0];
    gWakeWrite = fds[1];
  }
  gCloseRequested = 0;
  gTerminateRequested = 0;
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = OnEndSignal;
  for (size_t i = 0; i < kEndSignals.size(); ++i) sigaction(kEndSignals[i], &sa, &gOldEndActions[i]);
  struct sigaction fatal {};
  sigemptyset(&fatal.sa_mask);
  fatal.sa_sigaction = OnFatalSignal;
  fatal.sa_flags = SA_SIGINFO;
  for (size_t i = 0; i < kFatalSignals.size(); ++i) sigaction(kFatalSignals[i], &fatal, &gOldFatalActions[i]);
#if KOV_SANITIZE
  // A fault the sanitizers find ends the program without a signal.
  __sanitizer_set_death_callback(RestoreTerminalNow);
#endif
  struct sigaction winch {};
  sigemptyset(&winch.sa_mask);
  winch.sa_sigaction = OnWinch;
  winch.sa_flags = SA_SIGINFO | SA_RESTART;
  sigaction(SIGWINCH, &winch, &gOldWinch);
  handlersInstalled_ = true;

  static bool atExitRegistered = false;
  if (!atExitRegistered) {
    atExitRegistered = true;
    std::atexit([] {
      if (gActive) gActive->Shutdown();
    });
  }
  return true;
}

void TerminalBackend::Shutdown() {
  if (!screen_) return;
  if (handlersInstalled_) {
    for (size_t i = 0; i < kEndSignals.size(); ++i) sigaction(kEndSignals[i], &gOldEndActions[i], nullptr);
    for (size_t i = 0; i < kFatalSignals.size(); ++i) sigaction(kFatalSignals[i], &gOldFatalActions[i], nullptr);
#if KOV_SANITIZE
    __sanitizer_set_death_callback(nullptr);
#endif
    sigaction(SIGWINCH, &gOldWinch, nullptr);
    handlersInstalled_ = false;
  }
  if (!hungUp_) {
    if (kittyKeyboard_) WriteAll(kTerminalKittyOff);
    if (modifyOtherKeys_) WriteAll(kTerminalModifyOtherKeysOff);
    if (mouse_) {
      WriteAll("\033[?1002l");
      mousemask(0, nullptr);
    }
    if (cursorStyle_ >= 0) WriteAll(tiparm(cursorShapeCap_.c_str(), 0));
    curs_set(1);
  }
  endwin();
  delscreen(screen_);
  screen_ = nullptr;
  for (int* fd : {&gWakeRead, &gWakeWrite}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
  gRestoreLength = 0;
  gActive = nullptr;
}

// ---- output ----

void TerminalBackend::SetPalette(const std::array<Rgb, 16>& palette) {
  palette_ = palette;
  paletteKnown_ = true;
  for (int i = 0; i < 16; ++i) {
    int n = TerminalColorNumber(palette[i], colors_);
    boldColor_[i] = colors_ > 0 && colors_ < 16 && n >= 8;
    colorNumber_[i] = boldColor_[i] ? n - 8 : n;
  }
  // Pair numbers are handed out again from the start; every cell is drawn anew.
  pairOf_.fill(-1);
  pairs_.clear();
  nextPair_ = 1;
}

int TerminalBackend::PairFor(int fg, int bg) {
  if (colors_ <= 0) return 0;
  int& slot = pairOf_[static_cast<size_t>(fg * 16 + bg)];
  if (slot >= 0) return slot;
  std::pair<int, int> key{colorNumber_[fg], colorNumber_[bg]};
  auto it = pairs_.find(key);
  if (it != pairs_.end()) return slot = it->second;
  if (nextPair_ >= pairLimit_ || init_extended_pair(nextPair_, key.first, key.second) == ERR) {
    return slot = 0;  // the terminal's own colours rather than nothing
  }
  pairs_.emplace(key, nextPair_);
  return slot = nextPair_++;
}

wchar_t TerminalBackend::Drawable(char32_t ch) const {
  if (ch >= 0x20 && ch < 0x7F) return static_cast<wchar_t>(ch);
  // Anything that is not exactly one cell wide in this locale (controls,
  // combining marks, wide characters) would upset the columns.
  if (ch <= 0x10FFFF && wcwidth(static_cast<wchar_t>(ch)) == 1) return static_cast<wchar_t>(ch);
  return utf8_ ? L'\uFFFD' : L'?';
}

void TerminalBackend::Present(const CellGrid& grid, const std::array<Rgb, 16>& palette,
                              bool paletteChanged, const CaretState& caret) {
  if (!screen_ || hungUp_) return;
  if (paletteChanged || !paletteKnown_ || palette != palette_) {
    SetPalette(palette);
    fullRedraw_ = true;
    clearok(curscr, TRUE);
  }
  int rows = std::min(grid.rows, getmaxy(stdscr)), cols = std::min(grid.cols, getmaxx(stdscr));
  line_.resize(static_cast<size_t>(std::max(cols, 0)));
  for (int r = 0; r < rows && cols > 0; ++r) {
    bool dirty = static_cast<size_t>(r) < grid.dirty.size() && grid.dirty[static_cast<size_t>(r)];
    if (!fullRedraw_ && !dirty) continue;
    for (int c = 0; c < cols; ++c) {
      const Cell& cell = grid.At(r, c);
      int fg = cell.fg & 15, bg = cell.bg & 15;
      attr_t attr = A_NORMAL;
      if ((cell.attr & AttrBold) || boldColor_[static_cast<size_t>(fg)]) attr |= A_BOLD;
      if (cell.attr & AttrUnderline) attr |= A_UNDERLINE;
      if (cell.attr & AttrReverse) attr |= A_REVERSE;
      int pair = PairFor(fg, bg);
      wchar_t text[2] = {Drawable(cell.ch), L'\0'};
      setcchar(&line_[static_cast<size_t>(c)], text, attr, 0, &pair);
    }
    mvwadd_wchnstr(stdscr, r, 0, line_.data(), cols);
  }
  fullRedraw_ = false;

  int visibility = 0;
  if (caret.visible && caret.row >= 0 && caret.row < getmaxy(stdscr) && caret.col >= 0 &&
      caret.col < getmaxx(stdscr)) {
    wmove(stdscr, caret.row, caret.col);
    // With a cursor-style capability the shape is set below; else the
    // "very visible" cursor stands for the whole-cell caret.
    visibility = caret.shape == CaretShape::Block && cursorShapeCap_.empty() ? 2 : 1;
  }
  leaveok(stdscr, visibility == 0);
  if (visibility != cursorVisibility_) {
    if (curs_set(visibility) == ERR && visibility == 2) curs_set(1);
    cursorVisibility_ = visibility;
  }
  wrefresh(stdscr);
  if (visibility != 0 && !cursorShapeCap_.empty()) {
    // A narrow caret (insert) is a steady bar, a whole-cell one (overtype) a steady block.
    int style = caret.shape == CaretShape::Block ? 2 : 6;
    if (style != cursorStyle_) {
      WriteAll(tiparm(cursorShapeCap_.c_str(), style));
      cursorStyle_ = style;
    }
  }
}

// The sessions of the user share a file; the terminal and the desktop get a
// copy where they can take one.
bool TerminalBackend::ClipboardStore(std::string_view utf8) {
  const bool stored = ClipboardFileWrite(ClipboardFilePath(), utf8);
  if (screen_ && !hungUp_ && utf8.size() <= kClipboardOsc52Max) WriteAll(ClipboardOsc52(utf8));
  const bool desktop = SystemClipboardWrite(utf8);
  return stored || desktop;
}

// What was copied last on the desktop, else in any session of the user.
std::optional<std::string> TerminalBackend::ClipboardLoad() {
  if (auto text = SystemClipboardRead()) return text;
  return ClipboardFileRead(ClipboardFilePath());
}

void TerminalBackend::SetTitle(std::string_view utf8) {
  if (!screen_ || !titles_ || hungUp_) return;
  // File names can hold anything; a control character would end the title
  // early and let the rest act on the terminal.
  std::string out = "\033]2;";
  size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t ch = Utf8Next(utf8, pos);
    if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) continue;
    Utf8Append(out, ch);
  }
  out += '\a';
  WriteAll(out);
}

// ---- input ----

bool TerminalBackend::TakeRequest(InputEvent& ev) {
  ev = InputEvent{};
  if (gTerminateRequested) {
    gTerminateRequested = 0;
    ev.kind = InputEvent::Kind::Terminate;
    return true;
  }
  if (gCloseRequested) {
    gCloseRequested = 0;
    closeSent_ = true;  // a hang-up brings its signal and then the closed terminal
    ev.kind = InputEvent::Kind::Close;
    return true;
  }
  // A terminal that went away asks to close first; if the program waits for
  // input again after that, nobody can give it any, so it is told to end.
  if (hungUp_ && !closeSent_) {
    closeSent_ = true;
    ev.kind = InputEvent::Kind::Close;
    return true;
  }
  if (hungUp_ && !terminateSent_) {
    terminateSent_ = true;
    ev.kind = InputEvent::Kind::Terminate;
    return true;
  }
  return false;
}

TerminalBackend::Read TerminalBackend::KeyCodeEvent(wint_t code, bool alt, InputEvent& ev) {
  int key = static_cast<int>(code);
  if (key == KEY_RESIZE) {
    ev = InputEvent{};
    ev.kind = InputEvent::Kind::Resize;
    ev.row = getmaxy(stdscr);
    ev.col = getmaxx(stdscr);
    fullRedraw_ = true;
    return Read::Event;
  }
  if (key == KEY_MOUSE) {
    MEVENT me{};
    if (getmouse(&me) != OK) return Read::Ignored;
    return Translated(TerminalTranslateMouse(me.bstate, me.y, me.x, buttonsDown_, ev));
  }
  const char* name = key > KEY_MAX ? keyname(key) : nullptr;
  return Translated(TerminalTranslateKey(key, true, name ? name : "", alt, scheme_, ev));
}

// ESC [ or ESC O that ncurses did not recognise: the rest of the sequence
// arrives at once, or it was Alt with that key.
TerminalBackend::Read TerminalBackend::EscapeSequence(wchar_t intro, InputEvent& ev) {
  std::string seq(1, static_cast<char>(intro));
  wtimeout(stdscr, kEscDelayMs);
  for (;;) {
    wint_t wch;
    int r = wget_wch(stdscr, &wch);
    if (r == ERR && seq.size() == 1) {
      return Translated(TerminalTranslateKey(intro, false, {}, true, scheme_, ev));
    }
    if (r != OK || wch < 0x20 || wch > 0x7E || seq.size() >= kSequenceMax) return Read::Ignored;
    seq += static_cast<char>(wch);
    if (!TerminalSequenceComplete(seq)) continue;
    if (TerminalReply reply = TerminalParseReply(seq); reply != TerminalReply::None) {
      KeyboardReply(reply);
      return Read::Ignored;
    }
    if (unsigned long bstate = 0; TerminalSgrMouse(seq, bstate, ev.row, ev.col)) {
      return Translated(TerminalTranslateMouse(bstate, ev.row, ev.col, buttonsDown_, ev));
    }
    std::vector<InputEvent> events = TerminalSequenceEvents(seq);
    if (events.empty()) return Read::Ignored;
    ev = events.front();
    queued_.insert(queued_.end(), events.begin() + 1, events.end());
    return Read::Event;
  }
}

// The first answer tells: the kitty keyboard flags come only from a terminal
// that has the protocol, the device attributes from every terminal, after.
void TerminalBackend::KeyboardReply(TerminalReply reply) {
  if (keyboardAnswered_ || hungUp_) return;
  keyboardAnswered_ = true;
  if (reply == TerminalReply::KeyboardFlags) {
    WriteAll(kTerminalKittyOn);
    kittyKeyboard_ = true;
    restore_.insert(0, kTerminalKittyOff);
  } else {
    WriteAll(kTerminalModifyOtherKeysOn);
    modifyOtherKeys_ = true;
    restore_.insert(0, kTerminalModifyOtherKeysOff);
  }
  SetRestore();
}

int TerminalBackend::RunInTerminal(const std::vector<std::string>& argv) {
  if (hungUp_) return -1;
  // As a shell escape: the terminal as the user had it, the program, then
  // the editor's screen drawn again from what ncurses holds.
  endwin();
  WriteAll(restore_);
  const int status = ProcessRunForeground(argv);
  if (kittyKeyboard_) WriteAll(kTerminalKittyOn);
  if (modifyOtherKeys_) WriteAll(kTerminalModifyOtherKeysOn);
  if (mouse_) WriteAll("\033[?1002h");
  cursorStyle_ = -1;
  flushinp();
  clearok(curscr, TRUE);
  wrefresh(stdscr);
  // A resize meanwhile was the program's to hear: look again.
  WakeWaiter();
  return status;
}

// The signal handlers write gRestore: it is never seen half made.
void TerminalBackend::SetRestore() {
  gRestoreLength = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  size_t length = std::min(restore_.size(), gRestore.size());
  std::memcpy(gRestore.data(), restore_.data(), length);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  gRestoreLength = length;
}

TerminalBackend::Read TerminalBackend::ReadInput(InputEvent& ev) {
  wint_t wch;
  wtimeout(stdscr, 0);
  int r = wget_wch(stdscr, &wch);
  if (r == ERR) return Read::Nothing;
  if (r == KEY_CODE_YES) return KeyCodeEvent(wch, false, ev);
  if (wch != 27) return Translated(TerminalTranslateKey(static_cast<int>(wch), false, {}, false, scheme_, ev));
  // ncurses has waited for the rest of a sequence it knows; what follows at
  // once is Alt with a key, or a sequence it did not know.
  r = wget_wch(stdscr, &wch);
  if (r == ERR) return Translated(TerminalTranslateKey(27, false, {}, false, scheme_, ev));
  if (r == KEY_CODE_YES) return KeyCodeEvent(wch, true, ev);
  if (wch == '[' || wch == 'O') return EscapeSequence(static_cast<wchar_t>(wch), ev);
  return Translated(TerminalTranslateKey(static_cast<int>(wch), false, {}, true, scheme_, ev));
}

// Whether the terminal has truly gone, asked without waiting: only a hang-up
// or an error on it counts, never a terminal that is merely idle or showing
// another window (its input may look readable with nothing to read then).
bool TerminalHungUp() {
  pollfd fd{STDIN_FILENO, POLLIN, 0};
  return poll(&fd, 1, 0) > 0 && (fd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// Waits for the terminal, a signal or a watched descriptor; true when a
// watched descriptor is readable.
bool TerminalBackend::WaitForInput(int timeoutMs) {
  std::vector<pollfd> fds(2);
  fds[0].fd = hungUp_ ? -1 : STDIN_FILENO;
  fds[0].events = POLLIN;
  fds[1].fd = gWakeRead;
  fds[1].events = POLLIN;
  for (int fd : watchFds_) fds.push_back({fd, POLLIN, 0});
  if (poll(fds.data(), fds.size(), timeoutMs) <= 0) return false;
  if (fds[1].revents & POLLIN) {
    char buf[64];
    while (read(gWakeRead, buf, sizeof buf) > 0) {
    }
  }
  short in = fds[0].revents;
  int available = 0;
  if ((in & (POLLHUP | POLLERR | POLLNVAL)) ||
      ((in & POLLIN) && ioctl(STDIN_FILENO, FIONREAD, &available) == 0 && available == 0)) {
    hungUp_ = true;
  }
  return std::any_of(fds.begin() + 2, fds.end(), [](const pollfd& p) { return p.revents != 0; });
}

bool TerminalBackend::WaitEvent(InputEvent& ev, int timeoutMs) {
  if (!screen_) return false;
  using Clock = std::chrono::steady_clock;
  Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
  for (;;) {
    if (TakeRequest(ev)) return true;
    if (!queued_.empty()) {
      ev = queued_.front();
      queued_.pop_front();
      return true;
    }
    if (!hungUp_) {
      Read got = ReadInput(ev);
      if (got == Read::Event) return true;
      if (got == Read::Ignored) continue;
    }
    int wait = -1;
    if (timeoutMs >= 0) {
      auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) {
        // Long work asks without waiting, and must learn that the terminal
        // is gone when no hang-up signal came to say so.
        if (hungUp_ || !TerminalHungUp()) return false;
        hungUp_ = true;
        continue;
      }
      wait = static_cast<int>(left);
    }
    bool watched;
    if (hungUp_) {
      // Only signals can still arrive; do not hang on forever for them.
      watched = WaitForInput(wait < 0 ? 1000 : std::min(wait, 1000));
      if (!watched && timeoutMs < 0) return false;
    } else {
      watched = WaitForInput(wait);
    }
    if (watched) {
      ev = InputEvent{};
      ev.kind = InputEvent::Kind::Wake;
      return true;
    }
  }
}

}  // namespace

int TerminalColorNumber(Rgb rgb, int colors) {
  if (colors <= 0) return -1;
  if (colors >= 0x1000000) {
    // Terminal descriptions for direct colour send numbers below 8 (or 16) as
    // the standard colours; blues that dark get a trace of green instead.
    int v = rgb.r << 16 | rgb.g << 8 | rgb.b;
    return v < 0x100 ? v | 0x100 : v;
  }
  int best = 0, bestDistance = -1;
  auto consider = [&](int n, Rgb c) {
    int d = Distance(rgb, c.r, c.g, c.b);
    if (bestDistance < 0 || d < bestDistance) best = n, bestDistance = d;
  };
  if (colors >= 256) {
    for (int n = 16; n < 256; ++n) consider(n, Xterm256(n));
  } else {
    for (int n = 0; n < 16; ++n) consider(n, kAnsiColors[static_cast<size_t>(n)]);
  }
  return best;
}

std::unique_ptr<Backend> TerminalBackendCreate() {
  auto backend = std::make_unique<TerminalBackend>();
  if (!backend->Start()) return nullptr;
  return backend;
}
