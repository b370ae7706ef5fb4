// COLORS: the foreground and background colour numbers of sixteen kinds of
// text of the edit window. A commit applies them at once, in order, up to the
// first pair refused, and shows the dialog again with what is now in use;
// F3 or ESC leaves it.
#include <charconv>
#include <string>
#include <string_view>

#include "core/colors.h"
#include "core/frames.h"
#include "core/interp.h"
#include "core/session.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"
#include "platform/window.h"

namespace {

struct ColorKind {
  std::string_view word;      // Colors.<word>.FG and .BG
  std::string_view variable;  // fg,bg
  int slot;
};

constexpr ColorKind kKinds[] = {
    {"Edit", "ZCOLOR.EDIT", kColorEdit},
    {"Browse", "ZCOLOR.BROWSE", kColorBrowse},
    {"Select", "ZCOLOR.SELECT", kColorSelect},
    {"Find", "ZCOLOR.FIND", kColorFind},
    {"Numbers", "ZCOLOR.NUMBERS", kColorNumbers},
    {"Lcmds", "ZCOLOR.LCMDS", kColorLcmds},
    {"Other", "ZCOLOR.OTHER", kColorOther},
    {"Bnds", "ZCOLOR.LINE.BNDS", kColorBnds},
    {"Cols", "ZCOLOR.LINE.COLS", kColorCols},
    {"Exclude", "ZCOLOR.LINE.EXCLUDE", kColorExclude},
    {"Hex", "ZCOLOR.LINE.HEX", kColorHex},
    {"Insert", "ZCOLOR.LINE.INSERT", kColorInsert},
    {"Mask", "ZCOLOR.LINE.MASK", kColorMask},
    {"Note", "ZCOLOR.LINE.NOTE", kColorNote},
    {"Tabs", "ZCOLOR.LINE.TABS", kColorTabs},
    {"Tof", "ZCOLOR.LINE.TOF", kColorTof},
};

std::string FieldName(std::string_view word, std::string_view part) {
  return "Colors." + std::string(word) + "." + std::string(part);
}

// A colour number as typed: its leading decimal digits after blanks, 0 when
// there are none; one too large for an int stays out of range.
int ColorNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  int n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec == std::errc::result_out_of_range) return -1;
  return end == text.data() ? 0 : n;
}

void DlgColorsReply(Session* s) {
  for (const ColorKind& k : kKinds) {
    const int fg = ColorNumber(VarGetValue(s, FieldName(k.word, "FG")));
    const int bg = ColorNumber(VarGetValue(s, FieldName(k.word, "BG")));
    if (SessionSetColorPair(s, k.slot, fg, bg) != 0) break;
    VarSetValue(s, k.variable, std::to_string(fg) + "," + std::to_string(bg));
  }
  // The edit window shows the new colours now, under the dialog.
  WinInvalidate(s->mainWindow);
  DlgCacheDrop(s, "COLORS");
  FrameDrop(s);
  WinPostCommand(s->mainWindow, 0, "DIALOG COLORS");
}

}  // namespace

void DlgColorsSetPair(Session* s, std::string_view word, std::string_view pair) {
  const std::size_t comma = pair.find(',');
  VarSetValue(s, FieldName(word, "FG"), pair.substr(0, comma));
  VarSetValue(s, FieldName(word, "BG"), comma == std::string_view::npos ? "" : pair.substr(comma + 1));
}

void DlgColorsShow(Session* s) {
  for (const ColorKind& k : kKinds) DlgColorsSetPair(s, k.word, std::string(VarGetValue(s, k.variable)));
  if (DlgReplied(s, DlgShow(s, "colors"))) DlgColorsReply(s);
}
