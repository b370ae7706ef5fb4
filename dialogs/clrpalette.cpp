// CLRPALETTE: the 16 colours every colour number of the program stands for.
// Each is edited as six hexadecimal digits, red, green and blue; the palette
// changes only as a whole, and never into one with two equal colours (two
// numbers that look alike could not be told apart on the screen).
#include <array>
#include <cstdio>
#include <string>

#include "core/frames.h"
#include "core/interp.h"
#include "core/message.h"
#include "core/session.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"
#include "platform/canvas.h"

namespace {

std::string Field(int n) { return "ClrPalette.Color" + std::to_string(n); }

std::string Hex(Rgb c) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", c.r, c.g, c.b);
  return text;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "RRGGBB", with blanks around it and an optional '#' before it.
bool ParseHex(std::string_view text, Rgb* out) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.size() != 6) return false;
  int v[6];
  for (int i = 0; i < 6; ++i) {
    v[i] = HexDigit(text[static_cast<std::size_t>(i)]);
    if (v[i] < 0) return false;
  }
  *out = Rgb{static_cast<std::uint8_t>(v[0] * 16 + v[1]), static_cast<std::uint8_t>(v[2] * 16 + v[3]),
             static_cast<std::uint8_t>(v[4] * 16 + v[5])};
  return true;
}

void ClrPaletteReply(Session* s) {
  std::array<Rgb, 16> colors{};
  for (int n = 0; n < 16; ++n) {
    if (!ParseHex(VarGetValue(s, Field(n)), &colors[static_cast<std::size_t>(n)])) {
      ShowMessage(s, "Color " + std::to_string(n) + " must be six hexadecimal digits: red, green and blue.", MessageIn::Box);
      return;
    }
  }
  for (std::size_t i = 0; i < colors.size(); ++i) {
    for (std::size_t j = i + 1; j < colors.size(); ++j) {
      if (colors[i] == colors[j]) {
        ShowMessage(s, "Duplicate color in palette.", MessageIn::Box);
        return;
      }
    }
  }
  for (int n = 0; n < 16; ++n) {
    const Rgb c = colors[static_cast<std::size_t>(n)];
    s->palette[static_cast<std::size_t>(n)] = c;
    PaletteSet(n, c);
    // Kept as the profile keeps every palette colour: red in the low byte.
    const std::string name = "ZCOLOR." + std::to_string(n);
    VarSetValue(s, name, std::to_string(c.r | (c.g << 8) | (c.b << 16)));
    VarSetPersist(s, name, true);
  }
}

}  // namespace

void ClrPaletteChoose(Session* s) {
  for (int n = 0; n < 16; ++n) VarSetValue(s, Field(n), Hex(s->palette[static_cast<std::size_t>(n)]));
  if (!DlgReplied(s, DlgShow(s, "ClrPalette"))) return;
  ClrPaletteReply(s);
  // What was shown before is shown again.
  FramePop(s);
}

namespace {

[[maybe_unused]] const bool kRegistered = DialogRegister({"CLRPALETTE", ClrPaletteChoose});

}  // namespace
