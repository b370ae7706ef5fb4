// The window layer: windows with classes and procedures, one message queue per
// process, deferred painting on a grid of character cells, the caret, and the
// modal loops that message boxes, menus and dialogs run.
//
// All geometry is in character cells: a rectangle is rows and columns, every
// font is one cell wide and one cell high.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codepage.h"
#include "platform/keys.h"
#include "platform/stop.h"

using WinId = std::uint32_t;  // 0 is "no window"
struct Canvas;
struct Menu;

struct Rect {
  int row = 0, col = 0, rows = 0, cols = 0;
  bool Empty() const { return rows <= 0 || cols <= 0; }
  bool Contains(int r, int c) const { return r >= row && r < row + rows && c >= col && c < col + cols; }
  bool operator==(const Rect&) const = default;
};
Rect RectIntersect(const Rect& a, const Rect& b);
Rect RectUnion(const Rect& a, const Rect& b);  // the smallest rectangle holding both

enum class MsgKind {
  Create, Destroy, Close, Size, Move, Activate, SetFocus, KillFocus, Paint,
  KeyDown, KeyUp, SysKeyDown,
  MouseDown, MouseUp, MouseDouble, MouseMove, MouseWheel,
  Scroll, Timer, Notify, Command, Quit,
};

// Size types of a Size message (Msg::id).
enum SizeType { SizeRestored = 0, SizeMinimized = 1, SizeMaximized = 2 };

// One message. The fields used depend on the kind:
//   Command:   id (0: the text is a command text), text (owned copy)
//   KeyDown:   key, mods, and ch: the character the key types, a byte of the
//              display code page (0 when it types none). A typed letter or
//              digit has its key too ('a' is Key 'A'); other characters have
//              none. Control keys type control codes: Backspace 8, Tab 9,
//              Enter 13 (Ctrl+Enter 10), Esc 27, Ctrl+A 1 to Ctrl+Z 26. The
//              key tells Ctrl+H, I, J and M from Backspace, Tab and Enter.
//   KeyUp/SysKeyDown: key, mods (SysKeyDown: Alt+key and F10, which type nothing)
//   Mouse*:    row, col (relative to the window), button (1 left, 2 middle, 3 right), mods, delta (wheel)
//   Size:      id (SizeType), rows, cols (the client area)
//   Move:      row, col (the client area's screen position)
//   Activate, SetFocus, KillFocus: id (1 active / the other window for focus)
//   Timer:     id (the timer id)
//   Scroll, Notify: id (code), row/col/delta as the sender defines
//   Paint:     canvas
//   Quit:      id (the exit code)
struct Msg {
  MsgKind kind = MsgKind::Command;
  WinId win = 0;
  int id = 0;
  Key key = Key::None;
  unsigned mods = 0;
  unsigned char ch = 0;
  int row = 0, col = 0, button = 0, delta = 0;
  int rows = 0, cols = 0;
  long param = 0;  // free value for Notify and Scroll
  std::string text;
  Canvas* canvas = nullptr;
};

using WindowProc = long (*)(WinId, Msg&);

// Window styles.
enum : unsigned {
  WsChild = 1u << 0,
  WsVisible = 1u << 1,
  WsBorder = 1u << 2,     // a one-cell frame drawn by the layer (top-level windows)
  WsCaption = 1u << 3,    // the title on the top border
  WsTabStop = 1u << 4,
  WsDisabled = 1u << 5,
  WsDefault = 1u << 6,    // default push button
  WsScreen = 1u << 7,     // a top-level window that always covers the whole screen
  WsGroup = 1u << 8,      // the first control of a group: radio buttons and arrow keys stay inside it
  WsCentred = 1u << 9,    // a top-level window centred on the screen again after every resize
  // Bits from 16 up are the controls' own styles, each class giving them its meaning.
};

// Background colours of classes and controls are palette numbers.
struct WindowClass {
  std::string name;
  WindowProc proc = nullptr;
  int background = 7;      // palette number of the background
  bool doubleClicks = false;
};

bool WinRegisterClass(const WindowClass& cls);  // false when the name is taken
// Creates a window; rect is relative to the parent's client area (top-level
// windows: screen). Sends Create, then Size. Returns 0 on failure.
WinId WinCreate(std::string_view className, std::string_view title, unsigned style, Rect rect,
                WinId parent = 0, int id = 0);
void WinDestroy(WinId win);  // destroys children first; sends Destroy to each
bool WinExists(WinId win);   // false once destroyed, even while the memory waits
long WinDefaultProc(WinId win, Msg& msg);
WindowProc WinGetProc(WinId win);
WindowProc WinSetProc(WinId win, WindowProc proc);  // returns the previous procedure
long WinCallProc(WindowProc proc, WinId win, Msg& msg);

WinId WinParent(WinId win);
WinId WinTopLevel(WinId win);
WinId WinChildById(WinId parent, int id);
std::vector<WinId> WinChildren(WinId parent);  // bottom to top, the order they were created in
int WinGetId(WinId win);
std::string_view WinClassName(WinId win);
unsigned WinStyle(WinId win);
void WinSetStyle(WinId win, unsigned style);

// Four user-data words per window, as the program's classes need them.
void WinSetData(WinId win, int slot, std::intptr_t value);
std::intptr_t WinGetData(WinId win, int slot);
// A model object of a control (a C++ object owned by the control's class).
void WinSetModel(WinId win, void* model);
void* WinGetModel(WinId win);

// Geometry. A window's rect is relative to its parent's client area; the client
// area of a bordered window is inside its border, of a window with a menu bar below it.
Rect WinRect(WinId win);
Rect WinClientRect(WinId win);  // row 0, col 0, client rows and cols
Rect WinScreenClientRect(WinId win);
void WinMove(WinId win, Rect rect);  // sends Size (and Move) when they change
bool WinIsVisible(WinId win);        // visible flag, a size above 0x0 and visible parents
void WinShow(WinId win, bool show);
void WinEnable(WinId win, bool enable);
bool WinIsEnabled(WinId win);
void WinSetText(WinId win, std::string_view text);
const std::string& WinGetText(WinId win);
void WinSetMenu(WinId win, Menu* menu);  // the menu bar of a top-level window
Menu* WinGetMenu(WinId win);

// Focus and activation.
void WinSetFocus(WinId win);
WinId WinGetFocus();
WinId WinGetActive();
// Mouse messages go to this window until released, wherever the mouse is.
void WinSetCapture(WinId win);
void WinReleaseCapture();

// Typed characters become bytes of this code page (ISO-8859-1 at start).
void LayerSetInputCodePage(CodePage cp);
CodePage LayerInputCodePage();

// Messages.
void WinPost(WinId win, Msg msg);
long WinSend(WinId win, Msg& msg);
long WinSendCommand(WinId win, int id, std::string_view text = {});
void WinPostCommand(WinId win, int id, std::string_view text = {});
void WinPostQuit(int code);
// Looks at the queue for a message of this kind (for any window when win is 0),
// taking new input first; removes it when remove is true.
bool WinPeek(Msg& out, WinId win, MsgKind kind, bool remove);

// Whether long work is to stop, asked between its steps (a macro's
// statements, the lines of CHANGE ALL or SORT, the files of a file list's
// FIND or copy, the records of a compare, conversion or print). Escape: ESC
// was typed meanwhile; it is taken from the queue, other keys stay in their
// order. End: the program is being ended (a SIGTERM or SIGINT, a hang-up, a
// terminal gone); the request stays queued, so that once the work has stopped
// the loop takes it and the modified tasks are kept in recovery copies. New
// input is taken first.
StopRequest WinStopRequested();
// WinStopRequested for a loop of many quick steps: the clock is read every 64
// steps, the input looked at every 20 ms.
class StopLook {
 public:
  StopRequest Ask() {
    if (++steps_ % 64 != 0) return StopRequest::None;
    const auto now = std::chrono::steady_clock::now();
    if (now < next_) return StopRequest::None;
    next_ = now + std::chrono::milliseconds(20);
    return WinStopRequested();
  }

 private:
  unsigned steps_ = 0;
  std::chrono::steady_clock::time_point next_{};
};
// A StopAsk that asks through a StopLook of its own, for work that takes the
// question from its caller.
inline StopAsk StopLookAsk() {
  return [look = StopLook()]() mutable { return look.Ask(); };
}
// The Close the layer sends the main window when the program is being ended
// from outside carries this id: the edits are to be kept before anything else.
inline constexpr int kCloseEndRequest = 1;

// Work done while the outermost loop has nothing to do, in short steps: the
// loop calls it whenever no message or input waits, until it returns false,
// and waits for input again only then. Replaces the work set before.
void WinSetIdleWork(std::function<bool()> work);

// Runs the message loop until Quit; returns the exit code.
int MsgLoopRun();
// Runs a nested loop until *done becomes true (or Quit arrives, which is put
// back for the outer loop). Dispatches everything meanwhile.
void MsgLoopModal(const bool* done);
// Dispatches everything pending, paints, and returns when the queue is empty.
void MsgLoopDrain();
bool MsgLoopQuitting();
// Frees a record that code further up the stack may still hold: a task ended
// by a message dispatched inside a modal loop, under the code that ran the
// loop. The free runs when the outermost loop is back at the top, as for
// destroyed windows (or when the layer ends); at once when no loop runs, where
// only the caller can hold it.
void LayerFreeAtTop(std::function<void()> free);

// Descriptors the loops wait on beside the input (a session's socket): when one
// is readable the layer calls ready(fd) from the loop, which takes what waits
// there (and posts messages for it). Watching the same fd again replaces its callback.
void LayerWatchFd(int fd, void (*ready)(int fd));
void LayerUnwatchFd(int fd);

// Timers: a Timer message every interval until killed.
void WinSetTimer(WinId win, int id, int intervalMs);
void WinKillTimer(WinId win, int id);

// Painting.
void WinInvalidate(WinId win, const Rect* rect = nullptr);  // client coordinates; null: all
void WinUpdate(WinId win);  // paints pending regions at once

// The caret of the focused window.
enum class CaretShape { Quarter, Half, Block };
void CaretSet(WinId win, int row, int col, CaretShape shape);
void CaretShow(WinId win, bool show);

// Beeps.
enum class BeepKind { Default, Asterisk, Exclamation, Hand, Question };
void Beep(BeepKind kind);

// Whether the terminal reports the key (with these modifiers) as itself; a
// key it cannot tell from another never arrives.
bool KeyReported(Key key, unsigned mods);

// Screen size in cells.
int ScreenRows();
int ScreenCols();
