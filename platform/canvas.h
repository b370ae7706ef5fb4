// Drawing on a window: a canvas clipped to the window and to the region being
// painted. Text is single-byte in a display code page; colours are palette numbers.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/codepage.h"
#include "platform/window.h"

enum : std::uint8_t { AttrBold = 1, AttrUnderline = 2, AttrReverse = 4 };

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// The 16-entry palette every colour number refers to.
void PaletteSet(int index, Rgb rgb);
Rgb PaletteGet(int index);

// Standard colour numbers of the default palette.
enum PaletteColor : int {
  ClrBlack = 0, ClrBlue, ClrGreen, ClrCyan, ClrRed, ClrMagenta, ClrBrown, ClrLightGrey,
  ClrDarkGrey, ClrLightBlue, ClrLightGreen, ClrLightCyan, ClrLightRed, ClrLightMagenta,
  ClrYellow, ClrWhite,
};

struct Canvas {
  // Coordinates are the window's client coordinates.
  void Text(int row, int col, std::string_view bytes, int fg, int bg, std::uint8_t attr = 0,
            CodePage cp = CodePage::Iso8859);
  // Text in UTF-8, for the layer's own controls.
  void TextUtf8(int row, int col, std::string_view utf8, int fg, int bg, std::uint8_t attr = 0);
  void Fill(const Rect& r, int fg, int bg, char32_t ch = U' ');
  void HLine(int row, int col, int cols, int fg, int bg);
  void VLine(int row, int col, int rows, int fg, int bg);
  void Put(int row, int col, char32_t ch, int fg, int bg, std::uint8_t attr = 0);

  // Set by the layer.
  int originRow = 0, originCol = 0;  // screen position of client (0,0)
  Rect clip;                         // screen coordinates
};
