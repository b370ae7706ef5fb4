#include "platform/codepage.h"

#include <array>

namespace {

// How the IBM PC draws the codes below 32 and 127: a blank for 0, then the
// familiar faces, suits and arrows. Both code pages draw control codes this way,
// so that no byte of a file reaches the screen as a control.
constexpr std::array<char32_t, 32> kPictures = {
    U' ',     U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
};
constexpr char32_t kHouse = U'\u2302';  // CP437 0x7F
constexpr char32_t kReplacement = U'\uFFFD';

// CP437 bytes 0x80-0xFF as published (Python's cp437 codec).
constexpr std::array<char32_t, 128> kCp437High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

int PictureByte(char32_t ch) {
  for (int i = 1; i < 32; ++i) {
    if (kPictures[i] == ch) return i;
  }
  return -1;
}

}  // namespace

char32_t CodePageToUnicode(CodePage cp, unsigned char byte) {
  if (byte < 0x20) return kPictures[byte];
  if (byte < 0x7F) return byte;
  if (cp == CodePage::Cp437) return byte == 0x7F ? kHouse : kCp437High[byte - 0x80];
  return byte < 0xA0 ? kReplacement : byte;
}

int CodePageFromUnicode(CodePage cp, char32_t ch) {
  // A typed control code (Tab, Ctrl+letter) is the same byte in both pages.
  if (cp == CodePage::Iso8859) {
    if (ch <= 0xFF) return static_cast<int>(ch);
    return PictureByte(ch);
  }
  if (ch < 0x80) return static_cast<int>(ch);
  if (ch == kHouse) return 0x7F;
  for (int i = 0; i < 128; ++i) {
    if (kCp437High[i] == ch) return 0x80 + i;
  }
  return PictureByte(ch);
}

void Utf8Append(std::string& out, char32_t ch) {
  if (ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) ch = kReplacement;
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

int Utf8Length(std::string_view s) {
  int n = 0;
  for (size_t pos = 0; pos < s.size(); ++n) Utf8Next(s, pos);
  return n;
}

char32_t Utf8Next(std::string_view s, size_t& pos) {
  if (pos >= s.size()) return 0;
  unsigned char lead = static_cast<unsigned char>(s[pos]);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  int extra;
  char32_t ch, min;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, ch = lead & 0x1F, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, ch = lead & 0x0F, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, ch = lead & 0x07, min = 0x10000;
  } else {
    ++pos;
    return kReplacement;
  }
  if (s.size() - pos <= static_cast<size_t>(extra)) {
    ++pos;
    return kReplacement;
  }
  for (int i = 1; i <= extra; ++i) {
    unsigned char b = static_cast<unsigned char>(s[pos + i]);
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return kReplacement;
    }
    ch = (ch << 6) | (b & 0x3F);
  }
  // Overlong forms, surrogates and values past the last code point are not
  // characters; only the lead byte is consumed so the rest is looked at again.
  if (ch < min || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) {
    ++pos;
    return kReplacement;
  }
  pos += extra + 1;
  return ch;
}
