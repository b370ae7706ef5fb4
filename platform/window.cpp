// Windows, the message queue, the loops, painting and the caret.
#include "platform/window.h"

#include <poll.h>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/canvas.h"
#include "platform/layer_internal.h"
#include "platform/menu.h"
#include "platform/os.h"
#include "platform/process.h"

namespace {

struct Window {
  WinId id = 0;
  const WindowClass* cls = nullptr;
  WindowProc proc = nullptr;
  std::string title;
  unsigned style = 0;
  Rect rect;  // relative to the parent's client area (screen for top-level windows)
  // A top-level window's own rectangle, as last given to it: a smaller screen
  // cuts it, a larger one gives it back.
  Rect wanted;
  WinId parent = 0;
  int ctrlId = 0;
  std::vector<WinId> children;  // bottom to top
  std::intptr_t data[4] = {};
  void* model = nullptr;
  std::unique_ptr<Menu> menu;
  Rect invalid;  // screen coordinates; empty when nothing is pending
};

struct Timer {
  WinId win;
  int id;
  int interval;
  std::int64_t due;
};

struct Layer {
  std::unique_ptr<Backend> backend;
  std::map<std::string, WindowClass, std::less<>> classes;
  std::unordered_map<WinId, std::unique_ptr<Window>> windows;
  std::vector<std::unique_ptr<Window>> graveyard;  // freed when the outermost loop is at the top
  std::vector<std::function<void()>> frees;          // run at the same point
  std::vector<WinId> topLevels;                    // bottom to top
  std::deque<Msg> queue;
  // Input waits here until the queue is empty, so that the window it goes to
  // is the one that has the focus when it is taken (a menu opened by one key
  // receives the next).
  std::deque<InputEvent> input;
  std::vector<Timer> timers;
  std::function<bool()> idleWork;  // a step of background work; true while more remains
  WinId nextId = 1;
  WinId focus = 0, active = 0, capture = 0;
  std::vector<WinId> modal;  // top-level windows of running modal loops, innermost last
  int loopDepth = 0;
  bool quitting = false;
  int quitCode = 0;
  // Requests from outside to end the program: a Close not taken yet, a
  // Terminate (for good).
  bool closeRequested = false, terminateRequested = false;
  CellGrid grid;
  std::array<Rgb, 16> palette{};
  bool paletteChanged = true;
  struct {
    WinId win = 0;
    int row = 0, col = 0;
    CaretShape shape = CaretShape::Block;
    bool shown = false;
  } caret;
  CodePage inputCodePage = CodePage::Iso8859;
  // For double clicks.
  std::int64_t lastClickMs = 0;
  int lastClickRow = -1, lastClickCol = -1, lastClickButton = 0;
};

Layer* g = nullptr;

// Watched descriptors belong to their owners, not to the layer: they outlive a
// LayerInit, and are never freed so that owners may let go of them at exit.
struct Watch {
  int fd;
  void (*ready)(int);
};
std::vector<Watch>& Watches() {
  static auto* watches = new std::vector<Watch>;
  return *watches;
}

void WatchFdsChanged() {
  if (!g || !g->backend) return;
  std::vector<int> fds;
  for (const Watch& w : Watches()) fds.push_back(w.fd);
  g->backend->SetWatchFds(fds);
}

// Calls the owners of the watched descriptors that are readable now.
void DispatchWatched() {
  std::vector<Watch> watches = Watches();  // a callback may change the list
  if (watches.empty()) return;
  std::vector<pollfd> fds;
  for (const Watch& w : watches) fds.push_back({w.fd, POLLIN, 0});
  if (poll(fds.data(), fds.size(), 0) <= 0) return;
  for (size_t i = 0; i < fds.size(); ++i) {
    if (fds[i].revents != 0) watches[i].ready(watches[i].fd);
  }
}

Layer& L() {
  if (!g) g = new Layer;
  return *g;
}

Window* Get(WinId id) {
  if (!g || id == 0) return nullptr;
  auto it = g->windows.find(id);
  return it == g->windows.end() ? nullptr : it->second.get();
}

constexpr std::array<Rgb, 16> kDefaultPalette = {{
    {0, 0, 0}, {0, 0, 128}, {0, 128, 0}, {0, 128, 128}, {128, 0, 0}, {128, 0, 128},
    {128, 128, 0}, {192, 192, 192}, {128, 128, 128}, {0, 0, 255}, {0, 255, 0},
    {0, 255, 255}, {255, 0, 0}, {255, 0, 255}, {255, 255, 0}, {255, 255, 255},
}};

// Screen position of a window's outer rectangle.
Rect ScreenRect(const Window* w) {
  Rect r = w->rect;
  if (const Window* p = Get(w->parent)) {
    Rect pc = WinScreenClientRect(p->id);
    r.row += pc.row;
    r.col += pc.col;
  }
  return r;
}

// The client area of a window relative to its own outer rectangle.
Rect ClientInset(const Window* w) {
  Rect r{0, 0, w->rect.rows, w->rect.cols};
  if (w->style & WsBorder) r = {1, 1, r.rows - 2, r.cols - 2};
  if (w->menu && w->parent == 0) {
    r.row += 1;
    r.rows -= 1;
  }
  r.rows = std::max(r.rows, 0);
  r.cols = std::max(r.cols, 0);
  return r;
}

bool VisibleFlagChain(const Window* w) {
  for (; w; w = Get(w->parent)) {
    if (!(w->style & WsVisible) || w->rect.Empty()) return false;
  }
  return true;
}

// The part of the screen a window can draw on: its outer rectangle within the
// client areas of its ancestors.
Rect VisibleScreenRect(const Window* w) {
  Rect r = ScreenRect(w);
  for (const Window* p = Get(w->parent); p; p = Get(p->parent)) r = RectIntersect(r, WinScreenClientRect(p->id));
  return RectIntersect(r, Rect{0, 0, g->grid.rows, g->grid.cols});
}

// Every window in painting order: top-level windows bottom to top, each
// followed by its children bottom to top.
void PaintOrder(WinId id, std::vector<Window*>& out) {
  Window* w = Get(id);
  if (!w) return;
  out.push_back(w);
  for (WinId c : w->children) PaintOrder(c, out);
}
std::vector<Window*> PaintOrderAll() {
  std::vector<Window*> out;
  for (WinId t : g->topLevels) PaintOrder(t, out);
  return out;
}

void InvalidateScreenFrom(size_t from, const std::vector<Window*>& order, const Rect& area) {
  for (size_t i = from; i < order.size(); ++i) {
    Window* w = order[i];
    if (!VisibleFlagChain(w)) continue;
    Rect part = RectIntersect(area, VisibleScreenRect(w));
    if (part.Empty()) continue;
    w->invalid = w->invalid.Empty() ? part : RectUnion(w->invalid, part);
  }
}

// Invalidates everything on the screen within the area (used when a window
// goes away, moves or hides).
void InvalidateScreen(const Rect& area) {
  if (!g) return;
  InvalidateScreenFrom(0, PaintOrderAll(), area);
}

bool IsInside(WinId win, WinId ancestor) {
  for (Window* w = Get(win); w; w = Get(w->parent)) {
    if (w->id == ancestor) return true;
  }
  return false;
}

void Dispatch(Msg& m) {
  if (m.kind == MsgKind::Quit) return;
  // The program goes on as the main window decides; work started from here
  // on is not stopped by the close any more.
  if (m.kind == MsgKind::Close && m.id == kCloseEndRequest) g->closeRequested = false;
  if (!Get(m.win)) return;
  WinSend(m.win, m);
}

// Paints what is invalid of a window; returns the screen area it painted over.
Rect PaintWindow(Window* w) {
  Rect clip = RectIntersect(w->invalid, VisibleScreenRect(w));
  w->invalid = Rect{};
  if (clip.Empty()) return clip;
  Rect outer = ScreenRect(w);
  Rect inset = ClientInset(w);
  Canvas nc;
  nc.originRow = outer.row;
  nc.originCol = outer.col;
  nc.clip = clip;
  int bg = w->cls->background;
  // Frame, caption and menu bar belong to the layer.
  if (w->style & WsBorder) {
    nc.Fill({0, 0, outer.rows, outer.cols}, ClrBlack, bg);
    LayerDrawFrame(nc, outer.rows, outer.cols, w->title, (w->style & WsCaption) != 0, w->id == g->active);
  }
  // A window without a frame has no caption of its own: its menu bar shows the title.
  if (w->menu && w->parent == 0)
    LayerDrawMenuBar(nc, inset.row - 1, inset.col, inset.cols, w->menu.get(), LayerMenuBarHighlight(w->id),
                     (w->style & WsBorder) ? std::string_view() : std::string_view(w->title));
  Canvas c;
  c.originRow = outer.row + inset.row;
  c.originCol = outer.col + inset.col;
  c.clip = RectIntersect(clip, Rect{c.originRow, c.originCol, inset.rows, inset.cols});
  if (c.clip.Empty()) return clip;
  c.Fill({0, 0, inset.rows, inset.cols}, ClrBlack, bg);
  Msg m;
  m.kind = MsgKind::Paint;
  m.win = w->id;
  m.canvas = &c;
  WinSend(w->id, m);
  return clip;
}

// Paints the windows in the order given (painting order). Pending areas are
// kept as bounding boxes, so a window can paint over more than was asked of the
// windows above it: they are painted again where it did.
void PaintInOrder(const std::vector<Window*>& order) {
  for (size_t i = 0; i < order.size(); ++i) {
    if (order[i]->invalid.Empty()) continue;
    Rect painted = PaintWindow(order[i]);
    if (!painted.Empty()) InvalidateScreenFrom(i + 1, order, painted);
  }
}

void PaintPending() {
  if (!g || !g->backend) return;
  PaintInOrder(PaintOrderAll());
}

CaretState CurrentCaret() {
  CaretState cs;
  Window* w = Get(g->caret.win);
  if (!w || !g->caret.shown || g->caret.win != g->focus || !VisibleFlagChain(w)) return cs;
  Rect cr = WinScreenClientRect(w->id);
  int r = cr.row + g->caret.row, c = cr.col + g->caret.col;
  if (!RectIntersect(VisibleScreenRect(w), cr).Contains(r, c)) return cs;
  cs.visible = true;
  cs.row = r;
  cs.col = c;
  cs.shape = g->caret.shape;
  return cs;
}

void Present() {
  if (!g->backend) return;
  g->backend->Present(g->grid, g->palette, g->paletteChanged, CurrentCaret());
  g->paletteChanged = false;
  std::fill(g->grid.dirty.begin(), g->grid.dirty.end(), false);
}

void ResizeScreen(int rows, int cols) {
  g->grid.Resize(rows, cols);
  for (WinId t : std::vector<WinId>(g->topLevels)) {
    Window* w = Get(t);
    if (!w) continue;
    if (w->style & WsScreen) {
      WinMove(t, {0, 0, rows, cols});
      continue;
    }
    // Other windows at their own size where it fits, on the screen; centred
    // ones (dialogs, message boxes) centred again.
    const Rect wanted = w->wanted;
    Rect r = wanted;
    r.rows = std::min(r.rows, rows);
    r.cols = std::min(r.cols, cols);
    if (w->style & WsCentred) {
      r.row = (rows - r.rows) / 2;
      r.col = (cols - r.cols) / 2;
    }
    r.row = std::clamp(r.row, 0, std::max(0, rows - r.rows));
    r.col = std::clamp(r.col, 0, std::max(0, cols - r.cols));
    WinMove(t, r);
    if ((w = Get(t))) w->wanted = wanted;
  }
  InvalidateScreen({0, 0, rows, cols});
}

// The window that keyboard input goes to.
WinId KeyTarget() {
  if (g->focus && Get(g->focus)) return g->focus;
  if (!g->modal.empty()) return g->modal.back();
  return g->active;
}

bool InputAllowed(WinId win) {
  return g->modal.empty() || IsInside(win, g->modal.back());
}

void PostKey(MsgKind kind, Key key, unsigned mods, unsigned char ch = 0) {
  WinId t = KeyTarget();
  if (!t) return;
  Msg m;
  m.kind = kind;
  m.win = t;
  m.key = key;
  m.mods = mods;
  m.ch = ch;
  g->queue.push_back(std::move(m));
}

// The control code a key without a character of its own types, Alt not held.
unsigned char KeyControlCode(Key key, unsigned mods) {
  switch (key) {
    case Key::Enter:
    case Key::KeypadEnter: return mods & ModCtrl ? 10 : 13;
    case Key::Tab: return 9;
    case Key::Backspace: return 8;
    case Key::Escape: return 27;
    default: return 0;
  }
}

// The topmost visible window at a screen position.
Window* HitTest(int row, int col) {
  auto order = PaintOrderAll();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Window* w = *it;
    if (VisibleFlagChain(w) && VisibleScreenRect(w).Contains(row, col)) return w;
  }
  return nullptr;
}

void TranslateMouse(const InputEvent& ev) {
  Window* w = g->capture ? Get(g->capture) : HitTest(ev.row, ev.col);
  if (!w) return;
  if (!g->capture && !InputAllowed(w->id)) {
    if (ev.kind == InputEvent::Kind::MouseDown) Beep(BeepKind::Default);
    return;
  }
  Rect cr = WinScreenClientRect(w->id);
  if (!g->capture && !cr.Contains(ev.row, ev.col)) {
    // Non-client area: the menu bar takes clicks.
    if (ev.kind == InputEvent::Kind::MouseDown && w->menu && w->parent == 0 && ev.row == cr.row - 1) {
      MenuBarClick(w->id, ev.col - cr.col);
    }
    return;
  }
  Msg m;
  m.win = w->id;
  m.row = ev.row - cr.row;
  m.col = ev.col - cr.col;
  m.button = ev.button;
  m.mods = ev.mods;
  switch (ev.kind) {
    case InputEvent::Kind::MouseDown: {
      std::int64_t now = OsClockMs();
      bool dbl = ev.button == g->lastClickButton && ev.row == g->lastClickRow && ev.col == g->lastClickCol &&
                 now - g->lastClickMs <= 400;
      m.kind = dbl && w->cls->doubleClicks ? MsgKind::MouseDouble : MsgKind::MouseDown;
      g->lastClickMs = dbl ? 0 : now;
      g->lastClickRow = ev.row;
      g->lastClickCol = ev.col;
      g->lastClickButton = ev.button;
      break;
    }
    case InputEvent::Kind::MouseUp: m.kind = MsgKind::MouseUp; break;
    case InputEvent::Kind::MouseMove: m.kind = MsgKind::MouseMove; break;
    default:
      m.kind = MsgKind::MouseWheel;
      m.delta = ev.delta;
      break;
  }
  g->queue.push_back(std::move(m));
}

void TranslateInput(const InputEvent& ev) {
  switch (ev.kind) {
    case InputEvent::Kind::Key: {
      bool alt = (ev.mods & ModAlt) != 0;
      if (alt || ev.key == Key::F10) {
        PostKey(MsgKind::SysKeyDown, ev.key, ev.mods);
      } else {
        PostKey(MsgKind::KeyDown, ev.key, ev.mods, KeyControlCode(ev.key, ev.mods));
      }
      break;
    }
    case InputEvent::Kind::KeyUp: PostKey(MsgKind::KeyUp, ev.key, ev.mods); break;
    case InputEvent::Kind::Char: {
      if (ev.ch < 32) {
        // A control key: Ctrl+A is code 1.
        PostKey(MsgKind::KeyDown, static_cast<Key>('A' + ev.ch - 1), ev.mods | ModCtrl,
                static_cast<unsigned char>(ev.ch));
        break;
      }
      int byte = CodePageFromUnicode(g->inputCodePage, ev.ch);
      if (byte < 0) {
        Beep(BeepKind::Default);
        break;
      }
      Key key = ev.ch < 128 && std::isalnum(static_cast<int>(ev.ch))
                    ? static_cast<Key>(std::toupper(static_cast<int>(ev.ch)))
                    : Key::None;
      PostKey(MsgKind::KeyDown, key, ev.mods, static_cast<unsigned char>(byte));
      break;
    }
    case InputEvent::Kind::MouseDown:
    case InputEvent::Kind::MouseUp:
    case InputEvent::Kind::MouseMove:
    case InputEvent::Kind::Wheel: TranslateMouse(ev); break;
    case InputEvent::Kind::Resize: ResizeScreen(ev.row, ev.col); break;
    case InputEvent::Kind::Close: {
      // Close the bottom top-level window, the program's main window.
      if (!g->topLevels.empty()) {
        Msg m;
        m.kind = MsgKind::Close;
        m.win = g->topLevels.front();
        m.id = kCloseEndRequest;
        g->queue.push_back(std::move(m));
        g->closeRequested = true;
      }
      break;
    }
    case InputEvent::Kind::Terminate:
      WinPostQuit(0);
      g->terminateRequested = true;
      break;
    case InputEvent::Kind::Wake: break;  // PollInput calls the owners of watched descriptors
  }
}

void FireTimers() {
  std::int64_t now = OsClockMs();
  for (Timer& t : g->timers) {
    if (t.due <= now) {
      t.due = now + t.interval;
      // Only one pending Timer message per timer, as the platform we replace does.
      bool pending = std::any_of(g->queue.begin(), g->queue.end(), [&](const Msg& m) {
        return m.kind == MsgKind::Timer && m.win == t.win && m.id == t.id;
      });
      if (pending) continue;
      Msg m;
      m.kind = MsgKind::Timer;
      m.win = t.win;
      m.id = t.id;
      g->queue.push_back(std::move(m));
    }
  }
}

int NextTimerWait() {
  if (g->timers.empty()) return -1;
  std::int64_t now = OsClockMs(), due = g->timers.front().due;
  for (const Timer& t : g->timers) due = std::min(due, t.due);
  return static_cast<int>(std::max<std::int64_t>(0, due - now));
}

// Reads what input is there without waiting.
void PollInput() {
  if (!g->backend) return;
  InputEvent ev;
  while (g->backend->WaitEvent(ev, 0)) g->input.push_back(ev);
  DispatchWatched();
  FireTimers();
}

// Turns the oldest waiting input into messages; false when there was none.
bool TranslateNextInput() {
  if (g->input.empty()) return false;
  InputEvent ev = g->input.front();
  g->input.pop_front();
  TranslateInput(ev);
  return true;
}

// A free may end further records, which wait for the next round.
void RunFrees() {
  std::vector<std::function<void()>> frees;
  frees.swap(g->frees);
  for (auto& free : frees) free();
}

void CollectGarbage() {
  if (g->loopDepth > 1) return;
  g->graveyard.clear();
  RunFrees();
}

// Takes the next message, painting and waiting when there is none. False when
// Quit was taken (it is left at the front of the queue for outer loops).
bool NextMessage(Msg& out, bool wait) {
  for (;;) {
    if (g->quitting) return false;
    if (!g->queue.empty()) {
      out = std::move(g->queue.front());
      g->queue.pop_front();
      if (out.kind == MsgKind::Quit) {
        g->quitting = true;
        g->quitCode = out.id;
        return false;
      }
      return true;
    }
    if (TranslateNextInput()) continue;
    PaintPending();
    Present();
    if (!g->backend) return false;
    PollInput();
    if (!g->queue.empty() || !g->input.empty()) continue;
    if (!wait) return false;
    // Background work goes on only between commands, and a step at a time,
    // so input is looked at again after each.
    if (g->idleWork && g->loopDepth == 1 && g->idleWork()) continue;
    InputEvent ev;
    if (g->backend->WaitEvent(ev, NextTimerWait())) g->input.push_back(ev);
    PollInput();
  }
}

// Tells the window the size of its client area.
void SendSize(WinId win, const Rect& client) {
  Msg m;
  m.kind = MsgKind::Size;
  m.rows = client.rows;
  m.cols = client.cols;
  WinSend(win, m);
}

// Tells the window where its client area stands on the screen now.
void SendMove(WinId win) {
  const Rect sc = WinScreenClientRect(win);
  Msg m;
  m.kind = MsgKind::Move;
  m.row = sc.row;
  m.col = sc.col;
  WinSend(win, m);
}

}  // namespace

// ---- layer-internal services for the other platform files ----

CellGrid& LayerGrid() { return L().grid; }

void LayerPushModal(WinId win) { L().modal.push_back(win); }
std::vector<WinId> LayerModalWindows() { return L().modal; }
void LayerPopModal(WinId win) {
  auto& v = L().modal;
  auto it = std::find(v.begin(), v.end(), win);
  if (it != v.end()) v.erase(it);
}
void LayerRaise(WinId win) {
  auto& v = L().topLevels;
  auto it = std::find(v.begin(), v.end(), win);
  if (it == v.end()) return;
  v.erase(it);
  v.push_back(win);
  WinInvalidate(win);
}

// ---- geometry helpers ----

Rect RectIntersect(const Rect& a, const Rect& b) {
  int r0 = std::max(a.row, b.row), c0 = std::max(a.col, b.col);
  int r1 = std::min(a.row + a.rows, b.row + b.rows), c1 = std::min(a.col + a.cols, b.col + b.cols);
  if (r1 <= r0 || c1 <= c0) return Rect{};
  return Rect{r0, c0, r1 - r0, c1 - c0};
}

Rect RectUnion(const Rect& a, const Rect& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  int r0 = std::min(a.row, b.row), c0 = std::min(a.col, b.col);
  int r1 = std::max(a.row + a.rows, b.row + b.rows), c1 = std::max(a.col + a.cols, b.col + b.cols);
  return Rect{r0, c0, r1 - r0, c1 - c0};
}

// ---- the layer's life ----

void LayerInit(std::unique_ptr<Backend> backend) {
  LayerTerm();
  Layer& l = L();
  l.palette = kDefaultPalette;
  l.backend = std::move(backend);
  if (l.backend) l.grid.Resize(l.backend->Rows(), l.backend->Cols());
  WatchFdsChanged();
  LayerRegisterBuiltinClasses();
}

void LayerTerm() {
  if (!g) return;
  // Windows go first, while the backend still exists for what they do on Destroy.
  for (WinId t : std::vector<WinId>(g->topLevels)) WinDestroy(t);
  g->graveyard.clear();
  while (!g->frees.empty()) RunFrees();
  delete g;
  g = nullptr;
}

Backend* LayerBackend() { return g ? g->backend.get() : nullptr; }

bool KeyReported(Key key, unsigned mods) {
  const Backend* b = LayerBackend();
  return !b || b->ReportsKey(key, mods);
}

int Backend::RunInTerminal(const std::vector<std::string>& argv) { return ProcessRunForeground(argv); }

int LayerRunInTerminal(const std::vector<std::string>& argv) {
  Backend* backend = LayerBackend();
  return backend ? backend->RunInTerminal(argv) : ProcessRunForeground(argv);
}

void LayerWatchFd(int fd, void (*ready)(int fd)) {
  if (fd < 0 || !ready) return;
  auto& watches = Watches();
  auto it = std::find_if(watches.begin(), watches.end(), [&](const Watch& w) { return w.fd == fd; });
  if (it != watches.end()) {
    it->ready = ready;
    return;
  }
  watches.push_back({fd, ready});
  WatchFdsChanged();
}

void LayerUnwatchFd(int fd) {
  auto& watches = Watches();
  auto it = std::find_if(watches.begin(), watches.end(), [&](const Watch& w) { return w.fd == fd; });
  if (it == watches.end()) return;
  watches.erase(it);
  WatchFdsChanged();
}

void LayerSetInputCodePage(CodePage cp) { L().inputCodePage = cp; }
CodePage LayerInputCodePage() { return L().inputCodePage; }

int ScreenRows() { return L().grid.rows; }
int ScreenCols() { return L().grid.cols; }

void PaletteSet(int index, Rgb rgb) {
  if (index < 0 || index > 15) return;
  Layer& l = L();
  if (l.palette[index] == rgb) return;
  l.palette[index] = rgb;
  l.paletteChanged = true;
}
Rgb PaletteGet(int index) { return index >= 0 && index <= 15 ? L().palette[index] : Rgb{}; }

void Beep(BeepKind) {
  if (g && g->backend) g->backend->Beep();
}

// ---- classes and windows ----

bool WinRegisterClass(const WindowClass& cls) {
  Layer& l = L();
  if (l.classes.count(cls.name)) return false;
  l.classes.emplace(cls.name, cls);
  return true;
}

WinId WinCreate(std::string_view className, std::string_view title, unsigned style, Rect rect, WinId parent,
                int id) {
  Layer& l = L();
  auto cls = l.classes.find(className);
  if (cls == l.classes.end()) return 0;
  if (parent && !Get(parent)) return 0;
  auto w = std::make_unique<Window>();
  w->id = l.nextId++;
  w->cls = &cls->second;
  w->proc = cls->second.proc;
  w->title = std::string(title);
  w->style = style;
  w->rect = rect;
  w->wanted = rect;
  w->parent = parent;
  w->ctrlId = id;
  WinId wid = w->id;
  l.windows.emplace(wid, std::move(w));
  if (parent) {
    Get(parent)->children.push_back(wid);
  } else {
    l.topLevels.push_back(wid);
  }
  Msg m;
  m.kind = MsgKind::Create;
  m.win = wid;
  if (WinSend(wid, m) < 0) {
    WinDestroy(wid);
    return 0;
  }
  if (!Get(wid)) return 0;
  SendSize(wid, ClientInset(Get(wid)));
  if (!Get(wid)) return 0;
  SendMove(wid);
  if (Get(wid) && (style & WsVisible)) WinInvalidate(wid);
  return wid;
}

void WinDestroy(WinId id) {
  Window* w = Get(id);
  if (!w) return;
  Layer& l = *g;
  Rect area = VisibleFlagChain(w) ? VisibleScreenRect(w) : Rect{};
  Msg m;
  m.kind = MsgKind::Destroy;
  m.win = id;
  WinSend(id, m);
  w = Get(id);
  if (!w) return;
  for (WinId c : std::vector<WinId>(w->children)) WinDestroy(c);
  w = Get(id);
  if (!w) return;
  if (Window* p = Get(w->parent)) {
    auto& ch = p->children;
    ch.erase(std::remove(ch.begin(), ch.end(), id), ch.end());
  } else {
    l.topLevels.erase(std::remove(l.topLevels.begin(), l.topLevels.end(), id), l.topLevels.end());
  }
  WinId parent = w->parent;
  auto it = l.windows.find(id);
  l.graveyard.push_back(std::move(it->second));
  l.windows.erase(it);
  l.timers.erase(std::remove_if(l.timers.begin(), l.timers.end(), [&](const Timer& t) { return t.win == id; }),
                 l.timers.end());
  LayerPopModal(id);
  if (l.capture == id) l.capture = 0;
  if (l.caret.win == id) l.caret.win = 0;
  if (l.active == id) l.active = 0;
  if (l.focus && !Get(l.focus)) {
    l.focus = 0;
    // Focus falls back to the parent, or to the window below a closed top-level one.
    WinId next = parent ? parent : (l.modal.empty() ? (l.topLevels.empty() ? 0 : l.topLevels.back()) : l.modal.back());
    if (next) WinSetFocus(next);
  }
  if (!area.Empty()) InvalidateScreen(area);
}

bool WinExists(WinId win) { return Get(win) != nullptr; }

long WinDefaultProc(WinId win, Msg& msg) {
  Window* w = Get(win);
  if (!w) return 0;
  switch (msg.kind) {
    case MsgKind::Close: WinDestroy(win); return 0;
    case MsgKind::SysKeyDown: {
      // Alt+letter and F10 open the menu bar of the top-level window.
      WinId top = WinTopLevel(win);
      Window* t = Get(top);
      if (t && t->menu && InputAllowed(top)) {
        if (msg.key == Key::F10 && !(msg.mods & (ModAlt | ModCtrl | ModShift))) {
          MenuBarTrack(top, 0);
          return 0;
        }
        if ((msg.mods & ModAlt) && static_cast<int>(msg.key) >= 'A' && static_cast<int>(msg.key) <= 'Z') {
          MenuBarTrack(top, static_cast<char>(msg.key));
          return 0;
        }
      }
      return 0;
    }
    case MsgKind::MouseDown:
    case MsgKind::MouseDouble:
      if (w->style & WsTabStop) WinSetFocus(win);
      return 0;
    default: return 0;
  }
}

WindowProc WinGetProc(WinId win) {
  Window* w = Get(win);
  return w ? w->proc : nullptr;
}

WindowProc WinSetProc(WinId win, WindowProc proc) {
  Window* w = Get(win);
  if (!w) return nullptr;
  WindowProc old = w->proc;
  w->proc = proc;
  return old;
}

long WinCallProc(WindowProc proc, WinId win, Msg& msg) {
  if (!proc || !Get(win)) return 0;
  return proc(win, msg);
}

WinId WinParent(WinId win) {
  Window* w = Get(win);
  return w ? w->parent : 0;
}

WinId WinTopLevel(WinId win) {
  Window* w = Get(win);
  while (w && w->parent) w = Get(w->parent);
  return w ? w->id : 0;
}

WinId WinChildById(WinId parent, int id) {
  Window* p = Get(parent);
  if (!p) return 0;
  for (WinId c : p->children) {
    if (Window* w = Get(c); w && w->ctrlId == id) return c;
  }
  return 0;
}

std::vector<WinId> WinChildren(WinId parent) {
  Window* p = Get(parent);
  return p ? p->children : std::vector<WinId>{};
}

int WinGetId(WinId win) {
  Window* w = Get(win);
  return w ? w->ctrlId : 0;
}

std::string_view WinClassName(WinId win) {
  Window* w = Get(win);
  return w ? std::string_view(w->cls->name) : std::string_view();
}

unsigned WinStyle(WinId win) {
  Window* w = Get(win);
  return w ? w->style : 0;
}

void WinSetStyle(WinId win, unsigned style) {
  Window* w = Get(win);
  if (!w || w->style == style) return;
  bool wasVisible = VisibleFlagChain(w);
  Rect area = wasVisible ? VisibleScreenRect(w) : Rect{};
  w->style = style;
  if (wasVisible) InvalidateScreen(area);
  WinInvalidate(win);
}

void WinSetData(WinId win, int slot, std::intptr_t value) {
  Window* w = Get(win);
  if (w && slot >= 0 && slot < 4) w->data[slot] = value;
}

std::intptr_t WinGetData(WinId win, int slot) {
  Window* w = Get(win);
  return w && slot >= 0 && slot < 4 ? w->data[slot] : 0;
}

void WinSetModel(WinId win, void* model) {
  if (Window* w = Get(win)) w->model = model;
}

void* WinGetModel(WinId win) {
  Window* w = Get(win);
  return w ? w->model : nullptr;
}

Rect WinRect(WinId win) {
  Window* w = Get(win);
  return w ? w->rect : Rect{};
}

Rect WinClientRect(WinId win) {
  Window* w = Get(win);
  if (!w) return Rect{};
  Rect r = ClientInset(w);
  return Rect{0, 0, r.rows, r.cols};
}

Rect WinScreenClientRect(WinId win) {
  Window* w = Get(win);
  if (!w) return Rect{};
  Rect outer = ScreenRect(w);
  Rect in = ClientInset(w);
  return Rect{outer.row + in.row, outer.col + in.col, in.rows, in.cols};
}

void WinMove(WinId win, Rect rect) {
  Window* w = Get(win);
  if (!w || w->rect == rect) return;
  Rect before = VisibleFlagChain(w) ? VisibleScreenRect(w) : Rect{};
  Rect oldClient = ClientInset(w);
  bool moved = rect.row != w->rect.row || rect.col != w->rect.col;
  w->rect = rect;
  w->wanted = rect;
  if (!before.Empty()) InvalidateScreen(before);
  WinInvalidate(win);
  for (WinId c : w->children) WinInvalidate(c);
  Rect cr = ClientInset(w);
  if (moved) SendMove(win);
  if (Get(win) && (cr.rows != oldClient.rows || cr.cols != oldClient.cols)) SendSize(win, cr);
}

bool WinIsVisible(WinId win) {
  Window* w = Get(win);
  return w && VisibleFlagChain(w);
}

void WinShow(WinId win, bool show) {
  Window* w = Get(win);
  if (!w) return;
  unsigned style = show ? (w->style | WsVisible) : (w->style & ~WsVisible);
  WinSetStyle(win, style);
  if (!show && g->focus && IsInside(g->focus, win)) {
    WinId p = w->parent;
    g->focus = 0;
    if (p) WinSetFocus(p);
  }
}

void WinEnable(WinId win, bool enable) {
  Window* w = Get(win);
  if (!w) return;
  WinSetStyle(win, enable ? (w->style & ~WsDisabled) : (w->style | WsDisabled));
}

bool WinIsEnabled(WinId win) {
  Window* w = Get(win);
  return w && !(w->style & WsDisabled);
}

void WinSetText(WinId win, std::string_view text) {
  Window* w = Get(win);
  if (!w || w->title == text) return;
  w->title = std::string(text);
  if (w->parent == 0 && w->id == g->topLevels.front() && g->backend && !(w->style & WsBorder)) {
    g->backend->SetTitle(text);
  }
  WinInvalidate(win);
  if (w->style & WsBorder) InvalidateScreen(VisibleScreenRect(w));
}

const std::string& WinGetText(WinId win) {
  static const std::string empty;
  Window* w = Get(win);
  return w ? w->title : empty;
}

void WinSetMenu(WinId win, Menu* menu) {
  Window* w = Get(win);
  if (!w) {
    MenuFree(menu);
    return;
  }
  Rect oldClient = ClientInset(w);
  w->menu.reset(menu);
  Rect cr = ClientInset(w);
  if (VisibleFlagChain(w)) InvalidateScreen(VisibleScreenRect(w));
  if (cr.row != oldClient.row) SendMove(win);
  if (Get(win) && cr.rows != oldClient.rows) SendSize(win, cr);
}

Menu* WinGetMenu(WinId win) {
  Window* w = Get(win);
  return w ? w->menu.get() : nullptr;
}

void LayerInvalidateMenuBar(WinId win) {
  Window* w = Get(win);
  if (!w || !w->menu) return;
  Rect cr = WinScreenClientRect(win);
  InvalidateScreen(Rect{cr.row - 1, cr.col, 1, cr.cols});
}

// ---- focus ----

// While a modal window runs, the windows beneath it take no focus (their
// owner is as good as disabled); the modal window and what opens above it do.
bool FocusAllowed(WinId win) {
  Layer& l = L();
  if (l.modal.empty() || !win) return true;
  auto at = [&](WinId top) { return std::find(l.topLevels.begin(), l.topLevels.end(), top) - l.topLevels.begin(); };
  return at(WinTopLevel(win)) >= at(l.modal.back());
}

void WinSetFocus(WinId win) {
  Layer& l = L();
  if (win && !Get(win)) return;
  if (win == l.focus || !FocusAllowed(win)) return;
  WinId old = l.focus;
  l.focus = win;
  if (old && Get(old)) {
    Msg m;
    m.kind = MsgKind::KillFocus;
    m.win = old;
    m.id = static_cast<int>(win);
    WinSend(old, m);
  }
  WinId top = WinTopLevel(win);
  if (top && top != l.active) {
    WinId was = l.active;
    l.active = top;
    if (Get(was)) {
      Msg m;
      m.kind = MsgKind::Activate;
      m.win = was;
      m.id = 0;
      WinSend(was, m);
    }
    Msg m;
    m.kind = MsgKind::Activate;
    m.win = top;
    m.id = 1;
    WinSend(top, m);
  }
  if (win && Get(win) && l.focus == win) {
    Msg m;
    m.kind = MsgKind::SetFocus;
    m.win = win;
    m.id = static_cast<int>(old);
    WinSend(win, m);
  }
}

WinId WinGetFocus() { return g ? g->focus : 0; }
WinId WinGetActive() { return g ? g->active : 0; }
void WinSetCapture(WinId win) { L().capture = win; }
void WinReleaseCapture() { L().capture = 0; }

// ---- messages ----

void WinPost(WinId win, Msg msg) {
  msg.win = win;
  L().queue.push_back(std::move(msg));
}

long WinSend(WinId win, Msg& msg) {
  Window* w = Get(win);
  if (!w) return 0;
  msg.win = win;
  return w->proc ? w->proc(win, msg) : WinDefaultProc(win, msg);
}

long WinSendCommand(WinId win, int id, std::string_view text) {
  Msg m;
  m.kind = MsgKind::Command;
  m.id = id;
  m.text = std::string(text);
  return WinSend(win, m);
}

void WinPostCommand(WinId win, int id, std::string_view text) {
  Msg m;
  m.kind = MsgKind::Command;
  m.id = id;
  m.text = std::string(text);
  WinPost(win, std::move(m));
}

void WinPostQuit(int code) {
  Msg m;
  m.kind = MsgKind::Quit;
  m.id = code;
  L().queue.push_back(std::move(m));
}

void WinSetIdleWork(std::function<bool()> work) { L().idleWork = std::move(work); }

StopRequest WinStopRequested() {
  Layer& l = L();
  PollInput();
  while (TranslateNextInput()) {
  }
  if (l.closeRequested || l.terminateRequested) return StopRequest::End;
  for (auto it = l.queue.begin(); it != l.queue.end(); ++it) {
    if (it->kind == MsgKind::KeyDown && it->key == Key::Escape) {
      l.queue.erase(it);
      return StopRequest::Escape;
    }
  }
  return StopRequest::None;
}

bool WinPeek(Msg& out, WinId win, MsgKind kind, bool remove) {
  Layer& l = L();
  PollInput();
  while (TranslateNextInput()) {
  }
  for (auto it = l.queue.begin(); it != l.queue.end(); ++it) {
    if (it->kind == kind && (win == 0 || it->win == win)) {
      out = *it;
      if (remove) l.queue.erase(it);
      return true;
    }
  }
  return false;
}

namespace {
// The outermost loop, or a drain that returns once nothing is left to do.
void RunLoop(bool wait) {
  Layer& l = L();
  ++l.loopDepth;
  Msg m;
  for (;;) {
    CollectGarbage();
    if (!NextMessage(m, wait)) break;
    Dispatch(m);
  }
  --l.loopDepth;
  CollectGarbage();
}
}  // namespace

int MsgLoopRun() {
  RunLoop(true);
  return L().quitCode;
}

void MsgLoopModal(const bool* done) {
  Layer& l = L();
  ++l.loopDepth;
  Msg m;
  while (!*done) {
    if (!NextMessage(m, true)) break;
    Dispatch(m);
  }
  --l.loopDepth;
}

void MsgLoopDrain() {
  RunLoop(false);
  PaintPending();
  Present();
}

bool MsgLoopQuitting() { return g && g->quitting; }

void LayerFreeAtTop(std::function<void()> free) {
  if (!free) return;
  if (!g || g->loopDepth == 0) {
    free();
    return;
  }
  g->frees.push_back(std::move(free));
}

// ---- timers ----

void WinSetTimer(WinId win, int id, int intervalMs) {
  Layer& l = L();
  WinKillTimer(win, id);
  l.timers.push_back({win, id, std::max(1, intervalMs), OsClockMs() + std::max(1, intervalMs)});
}

void WinKillTimer(WinId win, int id) {
  Layer& l = L();
  l.timers.erase(std::remove_if(l.timers.begin(), l.timers.end(),
                                [&](const Timer& t) { return t.win == win && t.id == id; }),
                 l.timers.end());
}

// ---- painting ----

void WinInvalidate(WinId win, const Rect* rect) {
  Window* w = Get(win);
  if (!w || !VisibleFlagChain(w)) return;
  Rect area;
  if (rect) {
    Rect sc = WinScreenClientRect(win);
    area = Rect{sc.row + rect->row, sc.col + rect->col, rect->rows, rect->cols};
  } else {
    area = ScreenRect(w);
  }
  area = RectIntersect(area, VisibleScreenRect(w));
  if (area.Empty()) return;
  // The window, its children and whatever lies above it within the area.
  auto order = PaintOrderAll();
  size_t at = std::find(order.begin(), order.end(), w) - order.begin();
  InvalidateScreenFrom(at, order, area);
}

void WinUpdate(WinId win) {
  Window* w = Get(win);
  if (!w || !g->backend) return;
  std::vector<Window*> order;
  PaintOrder(win, order);
  PaintInOrder(order);
  Present();
}

// ---- caret ----

void CaretSet(WinId win, int row, int col, CaretShape shape) {
  Layer& l = L();
  l.caret.win = win;
  l.caret.row = row;
  l.caret.col = col;
  l.caret.shape = shape;
}

void CaretShow(WinId win, bool show) {
  Layer& l = L();
  if (l.caret.win == win) l.caret.shown = show;
}

// ---- the grid ----

void CellGrid::Resize(int r, int c) {
  rows = std::max(r, 0);
  cols = std::max(c, 0);
  cells.assign(static_cast<size_t>(rows) * cols, Cell{});
  dirty.assign(rows, true);
}
