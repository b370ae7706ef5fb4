// Scroll bars.
#include "platform/scrollbar.h"

#include <algorithm>

#include "platform/canvas.h"
#include "platform/controls_internal.h"

namespace {

// Draws a scroll bar and turns mouse and key input into Scroll messages for the parent window. The
// input handlers leave pos alone; it changes when the parent answers through the setters. ThumbAt
// alone works out where the thumb lies, so painting, hit testing and dragging agree on it. A
// button press captures the mouse and starts either a drag, carried on by mouse moves, or a
// repeat, carried on by the timer, and EndMouse closes both. The parent may destroy the bar while
// it handles a message, so WinExists is asked after a Send before the model is used again.
constexpr int kRepeatTimer = 1;
// The first wait is longer, so that a short click gives one step and only a held button repeats.
constexpr int kRepeatFirstMs = 350;
constexpr int kRepeatNextMs = 60;

bool Vertical(WinId win) { return (WinStyle(win) & SbsVert) != 0; }

int Length(WinId win) {
  Rect r = WinClientRect(win);
  return Vertical(win) ? r.rows : r.cols;
}

// The highest position that still shows a full page: with max 99 and page 20 it is 80. A page
// larger than the range gives min, so the result is never below min and can serve as the upper
// bound of a clamp.
int LastPos(const ScrollBarModel& s) { return std::max(s.min, s.page > 0 ? s.max - s.page + 1 : s.max); }

// The thumb on the track (cells 1 .. length-2): its first cell and its size.
struct Thumb {
  int start = 1, size = 0, free = 0;
};

// Size is the page's share of the track, at least one cell; start spreads the positions over the
// free cells, rounded to the nearest. With length 12, range 0 to 99 and page 20, the track is 10
// and the thumb 2 cells, leaving 8 free; position 40 of 80 gives 1 + (40 * 8 + 40) / 80 = 5.
// Without room for a track, size stays 0 and no thumb is drawn.
Thumb ThumbAt(WinId win, const ScrollBarModel& s, int pos) {
  Thumb t;
  int track = Length(win) - 2;
  if (track < 1) return t;
  long range = static_cast<long>(s.max) - s.min + 1;
  t.size = s.page > 0 ? static_cast<int>(std::clamp<long>(track * static_cast<long>(s.page) / range, 1, track)) : 1;
  t.free = track - t.size;
  long span = static_cast<long>(LastPos(s)) - s.min;
  t.start = 1 + (span > 0 ? static_cast<int>((static_cast<long>(pos - s.min) * t.free + span / 2) / span) : 0);
  return t;
}

// The position a thumb whose first cell is at `cell` stands for.
int PosOfThumbCell(WinId win, const ScrollBarModel& s, int cell) {
  // The reverse of ThumbAt, also rounded. In the example there, cell 5 is offset 4 and gives (4 *
  // 80 + 4) / 8 = 40. A thumb that fills the track cannot move and stands for min.
  Thumb t = ThumbAt(win, s, s.pos);
  if (t.free <= 0) return s.min;
  int offset = std::clamp(cell - 1, 0, t.free);
  long span = static_cast<long>(LastPos(s)) - s.min;
  return s.min + static_cast<int>((offset * span + t.free / 2) / t.free);
}

void Send(WinId win, ScrollCode code, int pos) {
  WinId parent = WinParent(win);
  if (!parent) return;
  Msg m;
  m.kind = MsgKind::Scroll;
  m.id = static_cast<int>(code);
  m.param = pos;
  m.delta = Vertical(win) ? 1 : 0;
  WinSend(parent, m);
}

void Paint(WinId win, Canvas& c, const ScrollBarModel& s) {
  Rect r = WinClientRect(win);
  bool vertical = Vertical(win);
  int length = Length(win), across = vertical ? r.cols : r.rows;
  // Fills one step along the bar over its whole thickness, so the rest of the painting deals with
  // a single coordinate for both directions.
  auto put = [&](int at, char32_t ch, int fg) {
    for (int k = 0; k < across; ++k) {
      if (vertical) {
        c.Put(at, k, ch, fg, kFaceBg);
      } else {
        c.Put(k, at, ch, fg, kFaceBg);
      }
    }
  };
  if (length < 2) return;
  int fg = WinIsEnabled(win) ? ClrBlack : kDisabledFg;
  put(0, vertical ? U'▲' : U'◄', fg);
  put(length - 1, vertical ? U'▼' : U'►', fg);
  // During a drag the thumb follows dragPos, while pos keeps the value the parent last set.
  Thumb t = ThumbAt(win, s, s.dragging ? s.dragPos : s.pos);
  for (int at = 1; at < length - 1; ++at) {
    bool thumb = at >= t.start && at < t.start + t.size;
    put(at, thumb ? U'█' : U'░', thumb ? fg : ClrDarkGrey);
  }
}

void EndMouse(WinId win, ScrollBarModel& s) {
  WinKillTimer(win, kRepeatTimer);
  // Released first, so that a parent which holds the mouse itself can take it back at EndScroll.
  WinReleaseCapture();
  // Kept before the flags are cleared: the parent's handler must already find the drag over, so
  // that a repaint shows pos again.
  bool dragged = s.dragging;
  s.dragging = s.repeating = false;
  WinInvalidate(win);
  if (dragged) Send(win, ScrollCode::ThumbPosition, s.dragPos);
  // pos is read anew here, so EndScroll carries the position the parent may have set in answer to
  // ThumbPosition.
  if (WinExists(win)) Send(win, ScrollCode::EndScroll, s.pos);
}

long MouseDown(WinId win, ScrollBarModel& s, const Msg& m) {
  if (m.button != 1 || !WinIsEnabled(win)) return 0;
  ScrollCode part = ScrollBarPartAt(win, m.row, m.col);
  if (part == ScrollCode::EndScroll) return 0;
  s.mouseRow = m.row;
  s.mouseCol = m.col;
  WinSetCapture(win);
  if (part == ScrollCode::ThumbTrack) {
    s.dragging = true;
    s.dragPos = s.pos;
    // Remembers which cell of the thumb was caught, so it does not jump under the mouse. A thumb
    // starting at 5 and caught at 6 gives 1; moving the mouse to 8 then puts its start at 7.
    s.grab = (Vertical(win) ? m.row : m.col) - ThumbAt(win, s, s.pos).start;
    return 0;
  }
  s.repeating = true;
  s.repeatCode = part;
  // The first step is sent at once; the timer only adds the later ones.
  Send(win, part, s.pos);
  if (WinExists(win)) WinSetTimer(win, kRepeatTimer, kRepeatFirstMs);
  return 0;
}

long KeyDown(WinId win, ScrollBarModel& s, Msg& m) {
  ScrollCode code;
  switch (m.key) {
    case Key::Up:
    case Key::Left: code = ScrollCode::LineUp; break;
    case Key::Down:
    case Key::Right: code = ScrollCode::LineDown; break;
    case Key::PageUp: code = ScrollCode::PageUp; break;
    case Key::PageDown: code = ScrollCode::PageDown; break;
    case Key::Home: code = ScrollCode::Top; break;
    case Key::End: code = ScrollCode::Bottom; break;
    default: return ControlForward(win, m);
  }
  // A key press is a complete action, so EndScroll follows each code, as it does when a mouse
  // button is released.
  Send(win, code, s.pos);
  if (WinExists(win)) Send(win, ScrollCode::EndScroll, s.pos);
  return 0;
}

long ScrollBarProc(WinId win, Msg& m) {
  auto* s = static_cast<ScrollBarModel*>(WinGetModel(win));
  switch (m.kind) {
    // Create comes before there is a model, so it is handled ahead of the null test below.
    case MsgKind::Create: ControlCreateModel<ScrollBarModel>(win); return 0;
    case MsgKind::Destroy: ControlFreeModel<ScrollBarModel>(win); return 0;
    default: break;
  }
  if (!s) return WinDefaultProc(win, m);
  switch (m.kind) {
    case MsgKind::Paint: Paint(win, *m.canvas, *s); return 0;
    case MsgKind::MouseDown: return MouseDown(win, *s, m);
    case MsgKind::MouseMove: {
      // Noted even without a drag, because the timer compares this place with the part first
      // pressed.
      s->mouseRow = m.row;
      s->mouseCol = m.col;
      if (!s->dragging) return 0;
      int pos = PosOfThumbCell(win, *s, (Vertical(win) ? m.row : m.col) - s->grab);
      // Several mouse cells can stand for one position; the parent hears only of real changes.
      if (pos != s->dragPos) {
        s->dragPos = pos;
        WinInvalidate(win);
        Send(win, ScrollCode::ThumbTrack, pos);
      }
      return 0;
    }
    case MsgKind::MouseUp:
      if (s->dragging || s->repeating) EndMouse(win, *s);
      return 0;
    case MsgKind::Timer:
      if (m.id != kRepeatTimer) return 0;
      if (!s->repeating) {
        WinKillTimer(win, kRepeatTimer);
        return 0;
      }
      // A held page click stops once the thumb has reached the mouse.
      if (ScrollBarPartAt(win, s->mouseRow, s->mouseCol) == s->repeatCode) Send(win, s->repeatCode, s->pos);
      // Set again even when nothing was sent, so repeating resumes if the mouse comes back to the
      // same part.
      if (WinExists(win)) WinSetTimer(win, kRepeatTimer, kRepeatNextMs);
      return 0;
    case MsgKind::KeyDown: return KeyDown(win, *s, m);
    case MsgKind::SysKeyDown: return ControlForward(win, m);
    default: return WinDefaultProc(win, m);
  }
}

}  // namespace

ScrollBarModel* ScrollBarGetModel(WinId win) { return ControlModel<ScrollBarModel>(win, kScrollBarClass); }

void ScrollBarSetRange(WinId win, int min, int max) {
  ScrollBarModel* s = ScrollBarGetModel(win);
  if (!s) return;
  s->min = min;
  // A max below min is raised to min, giving a range of one position. pos is clamped again because
  // the new range or page may exclude it; the parent gets no message about that.
  s->max = std::max(min, max);
  s->pos = std::clamp(s->pos, s->min, LastPos(*s));
  WinInvalidate(win);
}

void ScrollBarSetPage(WinId win, int page) {
  ScrollBarModel* s = ScrollBarGetModel(win);
  if (!s) return;
  s->page = std::max(0, page);
  s->pos = std::clamp(s->pos, s->min, LastPos(*s));
  WinInvalidate(win);
}

void ScrollBarSetPos(WinId win, int pos) {
  ScrollBarModel* s = ScrollBarGetModel(win);
  if (!s) return;
  // The clamp uses the range and page in force now, so set those first when a new position depends
  // on them.
  pos = std::clamp(pos, s->min, LastPos(*s));
  if (pos == s->pos) return;
  s->pos = pos;
  WinInvalidate(win);
}

int ScrollBarGetPos(WinId win) {
  ScrollBarModel* s = ScrollBarGetModel(win);
  return s ? s->pos : 0;
}

ScrollCode ScrollBarPartAt(WinId win, int row, int col) {
  ScrollBarModel* s = ScrollBarGetModel(win);
  int length = Length(win);
  if (!s || length < 2 || !WinClientRect(win).Contains(row, col)) return ScrollCode::EndScroll;
  int at = Vertical(win) ? row : col;
  if (at == 0) return ScrollCode::LineUp;
  if (at == length - 1) return ScrollCode::LineDown;
  // Hit testing uses pos and not dragPos, so it matches the drawn thumb only while nothing is
  // dragged.
  Thumb t = ThumbAt(win, *s, s->pos);
  if (at < t.start) return ScrollCode::PageUp;
  if (at >= t.start + t.size) return ScrollCode::PageDown;
  return ScrollCode::ThumbTrack;
}

void ScrollBarRegister() { WinRegisterClass({std::string(kScrollBarClass), ScrollBarProc, kFaceBg, false}); }
