// Scroll bars, horizontal or vertical (SbsVert): arrows at both ends and a
// thumb on the track between them. A bar does not move itself: it tells its
// parent what the user asked for, and the parent sets the position. Only while
// the thumb is dragged does the bar show where it is being dragged to.
//
// The parent receives MsgKind::Scroll with
//   id     the ScrollCode
//   param  the position: the dragged one for ThumbTrack and ThumbPosition, else the current one
//   delta  1 from a vertical bar, 0 from a horizontal one
// A mouse button held on an arrow or on the track repeats its code; releasing
// the mouse ends with EndScroll. A bar with the focus takes the arrow keys,
// PgUp, PgDn, Home (Top) and End (Bottom).
#pragma once

#include "platform/controls.h"

enum class ScrollCode { LineUp, LineDown, PageUp, PageDown, ThumbPosition, ThumbTrack, Top, Bottom, EndScroll };

inline ScrollCode ScrollMsgCode(const Msg& m) { return static_cast<ScrollCode>(m.id); }
inline bool ScrollMsgVertical(const Msg& m) { return m.delta != 0; }

struct ScrollBarModel {
  int min = 0, max = 100;
  int pos = 0;
  int page = 0;  // 0: no page; else the thumb stands for that many positions and the last position is max - page + 1
  bool dragging = false;
  int dragPos = 0;   // where the thumb is being dragged to
  int grab = 0;      // the cell of the thumb the mouse holds
  bool repeating = false;
  ScrollCode repeatCode = ScrollCode::LineUp;
  int mouseRow = 0, mouseCol = 0;  // where the mouse is while a button is held
};

ScrollBarModel* ScrollBarGetModel(WinId win);  // null when win is not a scroll bar
void ScrollBarSetRange(WinId win, int min, int max);
void ScrollBarSetPage(WinId win, int page);
void ScrollBarSetPos(WinId win, int pos);  // clamped to the range
int ScrollBarGetPos(WinId win);
// What a click at a cell of the bar asks for: LineUp or LineDown on an arrow,
// PageUp or PageDown on the track, ThumbTrack on the thumb, EndScroll off the bar.
ScrollCode ScrollBarPartAt(WinId win, int row, int col);
