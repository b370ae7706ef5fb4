/*
 * Checks the tables that map single bytes to drawn characters and back for two code pages, then
 * the UTF-8 encoder and decoder. The code page tests sweep the byte values for general rules and
 * pin chosen pairs by table. The UTF-8 tests encode into a string and decode it through a position
 * that the decoder itself advances. Nothing is shared between tests, so their order doesn't
 * matter.
 */
#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The C0 codes, then DEL joined with the C1 range; 0xA0, the no-break space, is the first value
// past them.
bool IsTerminalControl(char32_t ch) { return ch < 0x20 || (ch >= 0x7F && ch < 0xA0); }

TEST(CodePage, NoByteDrawsAsAControl) {
  for (CodePage cp : {CodePage::Iso8859, CodePage::Cp437}) {
    for (int b = 0; b < 256; ++b) {
      char32_t ch = CodePageToUnicode(cp, static_cast<unsigned char>(b));
      EXPECT_FALSE(IsTerminalControl(ch)) << "code page " << static_cast<int>(cp) << " byte " << b;
    }
  }
}

TEST(CodePage, EveryDrawnByteTypesBackToItself) {
  for (CodePage cp : {CodePage::Iso8859, CodePage::Cp437}) {
    // Starts at 1 because byte 0 draws as a space, and a typed space can give only one byte, 0x20.
    for (int b = 1; b < 256; ++b) {
      char32_t ch = CodePageToUnicode(cp, static_cast<unsigned char>(b));
      // U+FFFD stands for a byte without a picture, such as 0x7F in ISO 8859-1; typing it gives
      // -1, so it can't come back.
      if (ch == U'\uFFFD') continue;
      // ISO 8859-1 has the pictures of 0x14 and 0x15 (the paragraph and
      // section signs) as bytes of their own; typing them gives those.
      if (cp == CodePage::Iso8859 && b < 0x20 && ch <= 0xFF) continue;
      EXPECT_EQ(CodePageFromUnicode(cp, ch), b) << "code page " << static_cast<int>(cp) << " byte " << b;
    }
  }
}

TEST(CodePage, KnownCharacters) {
  struct Case {
    CodePage cp;
    unsigned char byte;
    char32_t ch;
  } cases[] = {
      {CodePage::Cp437, 0xB3, U'\u2502'}, {CodePage::Cp437, 0xDB, U'\u2588'},
      {CodePage::Cp437, 0x81, U'\u00FC'}, {CodePage::Cp437, 0xC4, U'\u2500'},
      {CodePage::Cp437, 0xE1, U'\u00DF'}, {CodePage::Cp437, 0xFF, U'\u00A0'},
      {CodePage::Cp437, 0x01, U'\u263A'}, {CodePage::Cp437, 0x14, U'\u00B6'},
      {CodePage::Cp437, 0x7F, U'\u2302'}, {CodePage::Cp437, 0x00, U' '},
      {CodePage::Cp437, 'A', U'A'},       {CodePage::Iso8859, 0xFC, U'\u00FC'},
      {CodePage::Iso8859, 0xA0, U'\u00A0'}, {CodePage::Iso8859, 0x1B, U'\u2190'},
      {CodePage::Iso8859, 0x7F, U'\uFFFD'}, {CodePage::Iso8859, 0x85, U'\uFFFD'},
      {CodePage::Iso8859, 0x9F, U'\uFFFD'}, {CodePage::Iso8859, 0x00, U' '},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CodePageToUnicode(c.cp, c.byte), c.ch) << "byte " << int{c.byte};
  }
}

TEST(CodePage, TypedCharacters) {
  // The paragraph sign is a byte of its own in ISO 8859-1 and a picture of
  // 0x14 in CP437; typed controls stay what they are.
  EXPECT_EQ(CodePageFromUnicode(CodePage::Iso8859, U'\u00B6'), 0xB6);
  EXPECT_EQ(CodePageFromUnicode(CodePage::Cp437, U'\u00B6'), 0x14);
  EXPECT_EQ(CodePageFromUnicode(CodePage::Iso8859, U'\t'), 9);
  // Two characters lead to this byte: the control code 1 itself and its picture U+263A.
  EXPECT_EQ(CodePageFromUnicode(CodePage::Cp437, 1), 1);
  EXPECT_EQ(CodePageFromUnicode(CodePage::Cp437, U'\u00FC'), 0x81);
  EXPECT_EQ(CodePageFromUnicode(CodePage::Iso8859, U'\u2500'), -1);
  EXPECT_EQ(CodePageFromUnicode(CodePage::Iso8859, U'\u2302'), -1);
  EXPECT_EQ(CodePageFromUnicode(CodePage::Cp437, U'\u00C0'), -1);
  EXPECT_EQ(CodePageFromUnicode(CodePage::Cp437, U'\u20AC'), -1);
  EXPECT_EQ(CodePageFromUnicode(CodePage::Iso8859, U'\uFFFD'), -1);
}

TEST(Utf8, RoundTripAcrossLengths) {
  // The values sit on both sides of each change in encoded length: 0x7F/0x80, 0x7FF/0x800 and
  // around 0x10000.
  for (char32_t ch : {U'\0', U'A', U'\u007F', U'\u0080', U'\u00FC', U'\u07FF', U'\u0800', U'\u2502',
                      U'\uFFFD', U'\U00010000', U'\U0010FFFF'}) {
    std::string s;
    Utf8Append(s, ch);
    size_t pos = 0;
    EXPECT_EQ(Utf8Next(s, pos), ch);
    EXPECT_EQ(pos, s.size());
  }
  // A round trip would miss an error made alike in both directions, so one encoding is fixed:
  // 0x2502 splits into 0010, 010100 and 000010, giving E2 94 82.
  std::string s;
  Utf8Append(s, U'\u2502');
  EXPECT_EQ(s, "\xE2\x94\x82");
}

TEST(Utf8, NonCharactersEncodeAsReplacement) {
  for (char32_t ch : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}}) {
    std::string s;
    Utf8Append(s, ch);
    EXPECT_EQ(s, "\xEF\xBF\xBD");
  }
}

TEST(Utf8, InvalidInputGivesReplacementAndMovesOn) {
  struct Case {
    std::string in;
    std::u32string out;
  } cases[] = {
      {"\x80" "A", U"\uFFFDA"},              // stray continuation byte
      {"\xC3", U"\uFFFD"},                   // truncated at the end
      {"\xE2\x94" "A", U"\uFFFD\uFFFDA"},    // truncated before a new character
      {"\xC0\xAF", U"\uFFFD\uFFFD"},         // overlong '/'
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // surrogate
      {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
      {"\xFF" "a\xC3\xBC", U"\uFFFDa\u00FC"},
  };
  // A rejected sequence costs one byte and one U+FFFD at a time: E2 94 A gives one for E2, one for
  // the now stray 94, then A. The loop ends only because each call advances pos, even on bad
  // input.
  for (const Case& c : cases) {
    std::u32string got;
    size_t pos = 0;
    while (pos < c.in.size()) got += Utf8Next(c.in, pos);
    EXPECT_EQ(got, c.out) << c.in;
  }
}

}  // namespace
