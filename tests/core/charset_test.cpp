/*
 * Checks the translation of bytes between EBCDIC, ISO-8859 and IBM-PC, the warning about codes
 * that do not translate, and the check of the CHARSET command. Single translators are tested entry
 * by entry and by round trips, then CharsetTranslate, which picks tables by a pair of sets. The
 * session carries state from call to call: the record form and the substitution characters already
 * taken. Calls within a test therefore depend on their order, and the fixture gives each test a
 * new session. Messages reach the tests through an observer that appends them to g_shown.
 */
#include "core/charset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/message.h"
#include "core/session.h"
#include "core/varstore.h"

namespace {

// One message as the observer received it. The text is copied, since the view handed to Record
// need not outlive the call.
struct Shown {
  std::string text;
  int popup;
};
// Global because Record is a free function and has no fixture to write to; SetUp empties it so
// that no test sees another's messages.
std::vector<Shown> g_shown;

void Record(std::string_view text, int popup) { g_shown.push_back({std::string(text), popup}); }

// Builds a new session for each test and catches the messages shown while it runs.
class CharsetTest : public ::testing::Test {
 protected:
  // The substitution character is set before anything is translated, because a translator holds on
  // to the one it finds. A test that wants another must change it before its first translation.
  void SetUp() override {
    g_shown.clear();
    MessageSetObserver(Record);
    session.substChar = '?';
  }
  // Takes the observer away again, so that messages shown after this test are no longer recorded.
  void TearDown() override {
    MessageSetObserver(nullptr);
  }
  Session session;
};

using Translator = int (*)(Session*, const char*, char*, std::ptrdiff_t);

// Translates one byte in place, with the same address as source and destination, and so also
// relies on the translators allowing that. The return code is dropped: a caller sees the
// substitution character but not the -1.
unsigned char One(Translator t, Session* s, unsigned char byte) {
  char c = static_cast<char>(byte);
  t(s, &c, &c, 1);
  return static_cast<unsigned char>(c);
}

// The counterpart of One for the two translators between EBCDIC and IBM-PC, which take a record
// format as well. Passing 'F' or 'V' also changes the form that later calls on the session use.
unsigned char OnePc(int (*t)(Session*, const char*, char*, std::ptrdiff_t, char), Session* s,
                    unsigned char byte, char recfm) {
  char c = static_cast<char>(byte);
  t(s, &c, &c, 1, recfm);
  return static_cast<unsigned char>(c);
}

// Each byte's value equals its index, so after a translation the byte at position i is what code i
// became.
std::string AllBytes() {
  std::string all(256, '\0');
  for (int i = 0; i < 256; ++i) all[i] = static_cast<char>(i);
  return all;
}

TEST_F(CharsetTest, EbcdicLetterDigitBlankInBothAsciiSets) {
  const std::string ebcdic = "\xC1\xF1\x40";
  std::string iso(3, '\0'), pc(3, '\0');
  EXPECT_EQ(EbcdicToIso8859(&session, ebcdic.data(), iso.data(), 3), 0);
  EXPECT_EQ(EbcdicToIbmPc(&session, ebcdic.data(), pc.data(), 3, 'V'), 0);
  EXPECT_EQ(iso, "A1 ");
  EXPECT_EQ(pc, "A1 ");
}

// The exceptions and odd entries of the four ASCII-facing tables, and a few
// plain code-page entries beside them.
TEST_F(CharsetTest, ListedEntries) {
  // One table entry: the byte given, the byte expected, and a short name for the direction that
  // identifies the entry in a failure.
  struct Case {
    const char* name;
    Translator t;
    unsigned char from, to;
  };
  // Some entries do not lead back. EBCDIC 0x4A gives ISO 0xA2, but 0xA2 gives EBCDIC 0xBA, which
  // is also the code of '[', so the trip ends at '['. The '?' entries are the session's
  // substitution character from SetUp, not fixed table values.
  const Case cases[] = {
      {"E>I", EbcdicToIso8859, 0x00, 0x20}, {"E>I", EbcdicToIso8859, 0x01, 0x01},
      {"E>I", EbcdicToIso8859, 0x1F, 0x1F}, {"E>I", EbcdicToIso8859, 0x41, 0x20},
      {"E>I", EbcdicToIso8859, 0xCA, 0x20}, {"E>I", EbcdicToIso8859, 0xFF, 0x20},
      {"E>I", EbcdicToIso8859, 0x4A, 0xA2}, {"E>I", EbcdicToIso8859, 0x81, 'a'},
      {"E>I", EbcdicToIso8859, 0x5B, '$'},  {"E>I", EbcdicToIso8859, 0xBA, '['},
      {"E>I", EbcdicToIso8859, 0xA0, 0xB5}, {"E>I", EbcdicToIso8859, 0xE0, '\\'},

      {"I>E", Iso8859ToEbcdic, 0x00, 0x00}, {"I>E", Iso8859ToEbcdic, 0x0A, 0x0A},
      {"I>E", Iso8859ToEbcdic, 0x1F, 0x1F}, {"I>E", Iso8859ToEbcdic, 0x7F, 0x00},
      {"I>E", Iso8859ToEbcdic, 0xA0, 0xA0}, {"I>E", Iso8859ToEbcdic, 0xA2, 0xBA},
      {"I>E", Iso8859ToEbcdic, 0xA6, 0xBB}, {"I>E", Iso8859ToEbcdic, 0xAC, 0xB0},
      {"I>E", Iso8859ToEbcdic, 0xAD, 0x60}, {"I>E", Iso8859ToEbcdic, ' ', 0x40},
      {"I>E", Iso8859ToEbcdic, '[', 0xBA},  {"I>E", Iso8859ToEbcdic, 0xFC, 0xDC},

      {"P>I", IbmPcToIso8859, 0x00, 0x00},  {"P>I", IbmPcToIso8859, 0x09, 0x09},
      {"P>I", IbmPcToIso8859, 0x0A, 0x0A},  {"P>I", IbmPcToIso8859, 0x0D, 0x0D},
      {"P>I", IbmPcToIso8859, 0x14, 0xB6},  {"P>I", IbmPcToIso8859, 0x15, 0xA7},
      {"P>I", IbmPcToIso8859, 0x01, '?'},   {"P>I", IbmPcToIso8859, 0x1F, '?'},
      {"P>I", IbmPcToIso8859, 0x7F, 0x7F},  {"P>I", IbmPcToIso8859, 0x8F, 0xC5},
      {"P>I", IbmPcToIso8859, 0xF9, 0xB7},  {"P>I", IbmPcToIso8859, 0xFA, '?'},
      {"P>I", IbmPcToIso8859, 0xFF, 0x20},  {"P>I", IbmPcToIso8859, 0xB0, '?'},
      {"P>I", IbmPcToIso8859, 0x81, 0xFC},  {"P>I", IbmPcToIso8859, 0xE1, 0xDF},

      {"I>P", Iso8859ToIbmPc, 0x00, 0x00},  {"I>P", Iso8859ToIbmPc, 0x09, 0x09},
      {"I>P", Iso8859ToIbmPc, 0x0A, 0x0A},  {"I>P", Iso8859ToIbmPc, 0x0D, 0x0D},
      {"I>P", Iso8859ToIbmPc, 0x01, '?'},   {"I>P", Iso8859ToIbmPc, 0x1B, '?'},
      {"I>P", Iso8859ToIbmPc, 0x80, 0x80},  {"I>P", Iso8859ToIbmPc, 0x9F, 0x9F},
      {"I>P", Iso8859ToIbmPc, 0xA0, 0x20},  {"I>P", Iso8859ToIbmPc, 0xA7, 0x15},
      {"I>P", Iso8859ToIbmPc, 0xB6, 0x14},  {"I>P", Iso8859ToIbmPc, 0xC2, 0x8F},
      {"I>P", Iso8859ToIbmPc, 0xC5, '?'},   {"I>P", Iso8859ToIbmPc, 0xD3, 0x20},
      {"I>P", Iso8859ToIbmPc, 0xF8, 0xED},  {"I>P", Iso8859ToIbmPc, 0xFC, 0x81},
      {"I>P", Iso8859ToIbmPc, 0xA1, 0xAD},  {"I>P", Iso8859ToIbmPc, 0xA4, '?'},
  };
  // The cast to int makes the stream print the code as a hexadecimal number; an unsigned char
  // would come out as a character.
  for (const Case& c : cases)
    EXPECT_EQ(One(c.t, &session, c.from), c.to) << c.name << " " << std::hex << int(c.from);
}

// The EBCDIC codes without a code page 437 character and the IBM-PC codes
// paired with them; with the code-page pairs they make the F form one-to-one.
TEST_F(CharsetTest, ResidualEbcdicIbmPcPairs) {
  // Each row holds the EBCDIC code first and its IBM-PC code second.
  const unsigned char pairs[][2] = {
      {0x04, 0xEC}, {0x06, 0xCA}, {0x08, 0xE2}, {0x09, 0xD2}, {0x0A, 0xD3}, {0x14, 0xEF},
      {0x15, 0xC5}, {0x17, 0xCB}, {0x1A, 0xDC}, {0x1B, 0xD8}, {0x20, 0xB7}, {0x21, 0xB8},
      {0x22, 0xB9}, {0x23, 0xBB}, {0x24, 0xC4}, {0x28, 0xCC}, {0x29, 0xCD}, {0x2A, 0xCF},
      {0x2B, 0xD0}, {0x2C, 0xD1}, {0x30, 0xD9}, {0x31, 0xDA}, {0x33, 0xDD}, {0x34, 0xDE},
      {0x35, 0xDF}, {0x36, 0xE0}, {0x38, 0xE3}, {0x39, 0xE5}, {0x3A, 0xE9}, {0x3B, 0xEB},
      {0x3C, 0xB0}, {0x3D, 0xB1}, {0x3E, 0x9E}, {0x46, 0xF2}, {0x62, 0xB2}, {0x64, 0xB4},
      {0x65, 0xB5}, {0x66, 0xB6}, {0x6A, 0xB3}, {0x70, 0xBA}, {0x72, 0xBC}, {0x73, 0xBD},
      {0x74, 0xBE}, {0x75, 0xF3}, {0x76, 0xC0}, {0x77, 0xC1}, {0x78, 0xC2}, {0x80, 0xC3},
      {0x8C, 0xC6}, {0x8D, 0xC7}, {0x8E, 0xC8}, {0x9D, 0xCE}, {0x9F, 0xA9}, {0xAC, 0xD4},
      {0xAD, 0xD5}, {0xAE, 0xD6}, {0xAF, 0xD7}, {0xB4, 0x9F}, {0xB9, 0xFC}, {0xBC, 0xE4},
      {0xBD, 0xFE}, {0xBE, 0xBF}, {0xBF, 0xE7}, {0xCA, 0xE8}, {0xCF, 0xED}, {0xDA, 0xEE},
      {0xEB, 0xF5}, {0xED, 0xF7}, {0xEE, 0xF0}, {0xEF, 0xF9}, {0xFA, 0xDB}, {0xFB, 0xFB},
      {0xFD, 0xF4}, {0xFE, 0xEA}, {0xFF, 0xC9},
  };
  // Guards the list itself: a row lost in an edit would otherwise just leave its pair untested.
  EXPECT_EQ(std::size(pairs), 75u);
  // Both directions are checked, so an entry changed in only one of the two tables is caught.
  for (const auto& p : pairs) {
    EXPECT_EQ(OnePc(EbcdicToIbmPc, &session, p[0], 'F'), p[1]) << std::hex << int(p[0]);
    EXPECT_EQ(OnePc(IbmPcToEbcdic, &session, p[1], 'F'), p[0]) << std::hex << int(p[1]);
  }
  // Code-page pairs, controls and the two signs 437 keeps where ASCII has DC4/NAK.
  const unsigned char derived[][2] = {
      {0xC1, 'A'},  {0x81, 'a'},  {0xF0, '0'},  {0x40, ' '},  {0x05, 0x09}, {0x0D, 0x0D},
      {0x25, 0x0A}, {0x07, 0x7F}, {0x4A, 0x9B}, {0x5F, 0xAA}, {0xA0, 0xE6}, {0x41, 0xFF},
      {0xB5, 0x15}, {0xB6, 0x14}, {0x67, 0x8F}, {0xBA, '['},
  };
  // Checked from EBCDIC only; the way back is covered by the round trip of the whole fixed form.
  // The row 0x25 to 0x0A holds for F alone, as V turns 0x25 into a blank.
  for (const auto& p : derived)
    EXPECT_EQ(OnePc(EbcdicToIbmPc, &session, p[0], 'F'), p[1]) << std::hex << int(p[0]);
}

TEST_F(CharsetTest, FixedFormPairIsOneToOneAndRoundTrips) {
  const std::string all = AllBytes();
  std::string pc(256, '\0'), back(256, '\0');
  EbcdicToIbmPc(&session, all.data(), pc.data(), 256, 'F');
  // Marks every IBM-PC code that came out. 256 marks from 256 inputs mean that no two EBCDIC codes
  // share a result, without which the way back could not be exact.
  std::vector<bool> seen(256, false);
  for (char c : pc) seen[static_cast<unsigned char>(c)] = true;
  EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 256);
  IbmPcToEbcdic(&session, pc.data(), back.data(), 256, 'F');
  EXPECT_EQ(back, all);
  // The same trip begun at the IBM-PC side, so that the codes of that set are also followed
  // through both tables.
  IbmPcToEbcdic(&session, all.data(), back.data(), 256, 'F');
  EbcdicToIbmPc(&session, back.data(), pc.data(), 256, 'F');
  EXPECT_EQ(pc, all);
}

// V differs from F in two entries in each direction. F pairs EBCDIC 0x25 with IBM-PC 0x0A and 0x0A
// with 0xD3; V keeps 0x0A as 0x0A both ways, which leaves 0x25 and 0xD3 without a partner, and
// both become blanks.
TEST_F(CharsetTest, VariableFormRoundTripsAllButItsFourEntries) {
  const std::string all = AllBytes();
  std::string there(256, '\0'), back(256, '\0');
  EbcdicToIbmPc(&session, all.data(), there.data(), 256, 'V');
  IbmPcToEbcdic(&session, there.data(), back.data(), 256, 'V');
  std::string expected = all;
  // Traced: 0x25 becomes the IBM-PC blank 0x20, and that becomes the EBCDIC blank 0x40.
  expected[0x25] = '\x40';  // EBCDIC new line came back as a blank
  EXPECT_EQ(back, expected);
  IbmPcToEbcdic(&session, all.data(), there.data(), 256, 'V');
  EbcdicToIbmPc(&session, there.data(), back.data(), 256, 'V');
  expected = all;
  // The same loss from the other side: IBM-PC 0xD3 becomes EBCDIC 0x40 and returns as 0x20.
  expected[0xD3] = ' ';
  EXPECT_EQ(back, expected);

  EXPECT_EQ(OnePc(EbcdicToIbmPc, &session, 0x0A, 'V'), 0x0A);
  EXPECT_EQ(OnePc(EbcdicToIbmPc, &session, 0x25, 'V'), 0x20);
  EXPECT_EQ(OnePc(IbmPcToEbcdic, &session, 0x0A, 'V'), 0x0A);
  EXPECT_EQ(OnePc(IbmPcToEbcdic, &session, 0xD3, 'V'), 0x40);
}

// The form starts as V, is set by 'F' or 'V' in either direction and stays for
// calls that name another record format.
TEST_F(CharsetTest, RecordFormStaysUntilChanged) {
  // Each expected byte tells which form was in force: 0x25 gives 0x20 under V and 0x0A under F.
  // 'U' leaves the starting V alone.
  EXPECT_EQ(OnePc(EbcdicToIbmPc, &session, 0x25, 'U'), 0x20);
  // The F set here, on the way to EBCDIC, must also govern the next calls in the other direction:
  // the two translators share one form.
  EXPECT_EQ(OnePc(IbmPcToEbcdic, &session, 0x0A, 'F'), 0x25);
  EXPECT_EQ(OnePc(EbcdicToIbmPc, &session, 0x25, 0), 0x0A);
  EXPECT_EQ(OnePc(EbcdicToIbmPc, &session, 0x0A, 'U'), 0xD3);
  // A lower-case 'v' does not count as 'V'. Under V, 0xD3 would give 0x40; the 0x0A shows that F
  // is still in force.
  EXPECT_EQ(OnePc(IbmPcToEbcdic, &session, 0xD3, 'v'), 0x0A);
  EXPECT_EQ(OnePc(EbcdicToIbmPc, &session, 0x25, 'V'), 0x20);
  EXPECT_EQ(OnePc(IbmPcToEbcdic, &session, 0x0A, 'U'), 0x0A);
}

TEST_F(CharsetTest, EbcdicIsoRoundTripsOutsideTheListedExceptions) {
  for (int b = 0; b < 256; ++b) {
    if (b >= 0x80 && b <= 0x9F) continue;  // substituted
    // The comparison below works both ways: a listed code must fail to return, so a table change
    // that makes one of them return also fails the test. For example, 0x7F goes to EBCDIC 0x00 and
    // comes back as 0x20.
    const bool exception = b == 0x00 || b == 0x7F || b == 0xA0 || b == 0xA2 || b == 0xA6 ||
                           b == 0xAC || b == 0xAD;
    const unsigned char back = One(EbcdicToIso8859, &session, One(Iso8859ToEbcdic, &session, b));
    EXPECT_EQ(back == b, !exception) << "ISO " << std::hex << b;
  }
  for (int b = 0; b < 256; ++b) {
    // EBCDIC 0x20 to 0x3F become the substitution character on the way to ISO-8859, so what they
    // were is lost.
    if (b >= 0x20 && b <= 0x3F) continue;  // substituted
    // Most of these fold onto the blank: 0x41 becomes ISO 0x20, which returns as 0x40.
    const bool exception =
        b == 0x00 || b == 0x41 || b == 0x4A || b == 0x5F || b == 0x6A || b == 0xCA || b == 0xFF;
    const unsigned char back = One(Iso8859ToEbcdic, &session, One(EbcdicToIso8859, &session, b));
    EXPECT_EQ(back == b, !exception) << "EBCDIC " << std::hex << b;
  }
}

TEST_F(CharsetTest, IsoIbmPcRoundTripsForCharactersBothHave) {
  // Tab, line feed and carriage return are included because they pass through unchanged, while
  // other controls such as 0x01 are substituted.
  std::string text = "\t\n\r The quick brown fox 0123456789 !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~\x7F";
  text += "\xE4\xF6\xFC\xC4\xD6\xDC\xDF\xE9\xE8\xE0\xE7\xF1\xD1\xBF\xA1\xAB\xBB\xB1\xB0\xB5\xB2"
          "\xBD\xBC\xA3\xA5\xA2\xFF\xAA\xBA\xC9\xC6\xE6\xF7\xAC\xA7\xB6";
  std::string pc(text.size(), '\0'), back(text.size(), '\0');
  Iso8859ToIbmPc(&session, text.data(), pc.data(), std::ptrdiff_t(text.size()));
  // Iso8859ToIbmPc puts in '?' for a character it lacks, so a second '?' would mean that one of
  // the text's characters was lost.
  EXPECT_EQ(std::count(pc.begin(), pc.end(), '?'), 1) << "only the text's own '?'";
  IbmPcToIso8859(&session, pc.data(), back.data(), std::ptrdiff_t(pc.size()));
  EXPECT_EQ(back, text);
}

TEST_F(CharsetTest, SubstitutedRangesGiveTheCharacterAndMinusOne) {
  EXPECT_EQ(One(EbcdicToIso8859, &session, 0x2F), '?');
  char buf[] = "\xC1\x20\x3F\x40";
  // The -1 does not stop the translation: the blank after the two substituted codes is still
  // translated, and the whole buffer is usable.
  EXPECT_EQ(EbcdicToIso8859(&session, buf, buf, 4), -1);
  EXPECT_EQ(std::string(buf, 4), "A?? ");
  // 0x1F lies just below the substituted range, and 0xFF folds onto the blank. Neither counts as
  // substituted, so the result is 0.
  char clean[] = "\xC1\x1F\x40\xFF";
  EXPECT_EQ(EbcdicToIso8859(&session, clean, clean, 4), 0);

  char iso[] = "A\x80\x9F\xA0\x7F";
  EXPECT_EQ(Iso8859ToEbcdic(&session, iso, iso, 5), -1);
  // The length is given because the expected text ends in a zero byte, which a plain literal
  // comparison would cut off.
  EXPECT_EQ(std::string(iso, 5), std::string("\xC1??\xA0\x00", 5));
  // 0x7F becomes 0x00 by its table entry. Only 0x80 to 0x9F are reported, so the result here is 0.
  char isoClean[] = "A\x7F\xA0";
  EXPECT_EQ(Iso8859ToEbcdic(&session, isoClean, isoClean, 3), 0);
}

// Each substituting translator keeps the character it found at its first call.
TEST_F(CharsetTest, SubstitutionCharacterIsTakenOncePerTranslator) {
  // Must come before the first translation. EbcdicToIso8859 then stays with '*' after the session
  // changes to '#', while Iso8859ToEbcdic, not used until then, takes '#' and stays with that.
  session.substChar = '*';
  EXPECT_EQ(One(EbcdicToIso8859, &session, 0x30), '*');
  session.substChar = '#';
  EXPECT_EQ(One(EbcdicToIso8859, &session, 0x30), '*');
  EXPECT_EQ(One(Iso8859ToEbcdic, &session, 0x90), '#');
  session.substChar = '!';
  EXPECT_EQ(One(Iso8859ToEbcdic, &session, 0x90), '#');
}

TEST_F(CharsetTest, NullBuffersAndEmptyLengthsDoNothing) {
  // Both bytes lie in a substituted range, 0x30 for EBCDIC and 0x90 for ISO-8859, so a call that
  // did translate them would alter the buffer.
  char buf[] = "\x30\x90";
  const Translator plain[] = {EbcdicToIso8859, Iso8859ToEbcdic, Iso8859ToIbmPc, IbmPcToIso8859};
  for (Translator t : plain) {
    EXPECT_EQ(t(&session, nullptr, buf, 2), 0);
    EXPECT_EQ(t(&session, buf, nullptr, 2), 0);
    EXPECT_EQ(t(&session, buf, buf, 0), 0);
    EXPECT_EQ(t(&session, buf, buf, -3), 0);
  }
  // The refused calls name 'F' on purpose. Had either set the form, the last check would give 0x0A
  // for 0x25 instead of the blank of V.
  EXPECT_EQ(EbcdicToIbmPc(&session, buf, buf, 0, 'F'), 0);
  EXPECT_EQ(IbmPcToEbcdic(&session, nullptr, buf, 2, 'F'), 0);
  EXPECT_EQ(std::string(buf), "\x30\x90");
  // A refused call does not choose the form either.
  EXPECT_EQ(OnePc(EbcdicToIbmPc, &session, 0x25, 'U'), 0x20);
}

TEST_F(CharsetTest, TranslateChoosesTheTranslatorBySet) {
  struct Case {
    Charset from, to;
    std::string in, out;
    int result;
  };
  // EBCDIC 0x30 shows as ISO 0x90 rather than '?', and 0x90 leads back to 0x30; the -1 still
  // reports that the code has no character. Between the two ASCII sets, 0xC5 and 0xFA become '?'
  // with result 0. A set translated to itself is copied unchanged.
  const Case cases[] = {
      {Charset::Ebcdic, Charset::Iso8859, "\xC1\x4A\x30", "A\xA2\x90", -1},
      {Charset::Ebcdic, Charset::IbmPc, "\xC1\x4A\x25", "A\x9B\x0A", 0},
      {Charset::Iso8859, Charset::Ebcdic, "A\xA2\x90", "\xC1\x4A\x30", 0},
      {Charset::Iso8859, Charset::IbmPc, "A\xC2\xC5", "A\x8F?", 0},
      {Charset::IbmPc, Charset::Ebcdic, "A\x9B\x0A", "\xC1\x4A\x25", 0},
      {Charset::IbmPc, Charset::Iso8859, "A\x8F\xFA", "A\xC5?", 0},
      {Charset::Ebcdic, Charset::Ebcdic, "\xC1\x30", "\xC1\x30", 0},
      {Charset::IbmPc, Charset::IbmPc, "\x8F\x14", "\x8F\x14", 0},
  };
  for (const Case& c : cases) {
    std::string out(c.in.size(), '\0');
    EXPECT_EQ(CharsetTranslate(&session, c.from, c.to, c.in.data(), out.data(),
                               std::ptrdiff_t(c.in.size()), 'F'),
              c.result);
    EXPECT_EQ(out, c.out) << CharsetName(c.from) << " to " << CharsetName(c.to);
  }
  EXPECT_EQ(CharsetName(Charset::Iso8859), "ASCII-ISO8859");
  EXPECT_EQ(CharsetName(Charset::IbmPc), "ASCII-IBMPC");
  EXPECT_EQ(CharsetName(Charset::Ebcdic), "EBCDIC");
}

// An EBCDIC file is edited through one-to-one tables: every code comes back
// as it was, under either display set and record format, and each code that
// the display set can show unfolded shows as the translators above have it.
TEST_F(CharsetTest, EditedEbcdicRoundTripsEveryCode) {
  std::string all(256, '\0');
  for (int i = 0; i < 256; ++i) all[i] = static_cast<char>(i);
  // The record format is part of the case because the IBM-PC display has a table for each form;
  // shown is the table of the plain translator.
  struct Case {
    Charset display;
    char recfm;
    const CharsetTable& shown;
  };
  const Case cases[] = {
      {Charset::Iso8859, 'V', kEbcdicToIso8859}, {Charset::Iso8859, 'F', kEbcdicToIso8859},
      {Charset::IbmPc, 'V', kEbcdicToIbmPcV},    {Charset::IbmPc, 'F', kEbcdicToIbmPcF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(CharsetName(c.display)) + " " + c.recfm);
    std::string shown(256, '\0'), back(256, '\0');
    // The result is not checked here: with the ISO-8859 display it is -1, as the input holds codes
    // without a character there. The way back must report 0.
    CharsetTranslate(&session, Charset::Ebcdic, c.display, all.data(), shown.data(), 256, c.recfm);
    EXPECT_EQ(CharsetTranslate(&session, c.display, Charset::Ebcdic, shown.data(), back.data(), 256, c.recfm), 0);
    EXPECT_EQ(back, all);
    std::set<unsigned char> distinct(shown.begin(), shown.end());
    // All display codes must differ, or two EBCDIC codes would look the same in the editor and
    // could not be told apart on saving.
    EXPECT_EQ(distinct.size(), 256u);
    // An edit changes only the code edited: every display code goes back to one EBCDIC code.
    CharsetTranslate(&session, c.display, Charset::Ebcdic, all.data(), back.data(), 256, c.recfm);
    EXPECT_EQ(std::set<unsigned char>(back.begin(), back.end()).size(), 256u);
    for (int e = 0x40; e < 0x100; ++e) {
      // These three become 0x20 in the plain ISO table, the same as the real blank 0x40. A
      // one-to-one table has to give them other codes, so they are left out of the comparison.
      const bool folded = e == 0x41 || e == 0xCA || e == 0xFF;
      if (c.display == Charset::Iso8859 && !folded) {
        EXPECT_EQ(static_cast<unsigned char>(shown[e]), c.shown[e]) << e;
      }
    }
  }
  // The codes the ISO-8859 translator folds onto the blank show as blanks
  // still, where the display set has a blank to spare.
  std::string folded("\x00\x41\xCA", 3), out(3, '\0');
  CharsetTranslate(&session, Charset::Ebcdic, Charset::Iso8859, folded.data(), out.data(), 3, 'V');
  // 0x41 shows as the no-break space 0xA0 and 0xCA as the soft hyphen 0xAD, codes distinct from
  // 0x20, so each can return to its own EBCDIC code.
  EXPECT_EQ(out, std::string("\x00\xA0\xAD", 3));
  // The codes the ISO-8859 set has no character for are still reported.
  EXPECT_EQ(CharsetTranslate(&session, Charset::Ebcdic, Charset::Iso8859, "\xC1\x25", out.data(), 2, 'V'), -1);
  EXPECT_EQ(CharsetTranslate(&session, Charset::Ebcdic, Charset::Iso8859, "\xC1\x40", out.data(), 2, 'V'), 0);
}

// The translators' result is passed in as the last argument: 0 stays silent, -1 warns. No
// translator has run in this session, so the text names the session's own character.
TEST_F(CharsetTest, WarnsOncePerFileInARow) {
  CharsetWarnUntranslatable(&session, "a.dat", "EBCDIC", "ASCII-ISO8859", 0);
  EXPECT_TRUE(g_shown.empty());
  CharsetWarnUntranslatable(&session, "a.dat", "EBCDIC", "ASCII-ISO8859", -1);
  ASSERT_EQ(g_shown.size(), 1u);
  // The whole text is compared, so a change of wording in the message has to be made here as well.
  EXPECT_EQ(g_shown[0].text,
            "File 'a.dat' has some EBCDIC character codes which do not translate to "
            "ASCII-ISO8859.\n\nCharacter '?' substituted for non-tranlatable character codes.");
  EXPECT_NE(g_shown[0].popup, 0);
  // A repeat for the same file adds nothing, which keeps several translations of one file from
  // raising a popup each.
  CharsetWarnUntranslatable(&session, "a.dat", "EBCDIC", "ASCII-ISO8859", -1);
  EXPECT_EQ(g_shown.size(), 1u);
  CharsetWarnUntranslatable(&session, "b.dat", "EBCDIC", "ASCII-ISO8859", -1);
  EXPECT_EQ(g_shown.size(), 2u);
  // a.dat was warned about before, but b.dat came in between, so it warns again. The direction is
  // swapped too, and the text must name the sets in the new order.
  CharsetWarnUntranslatable(&session, "a.dat", "ASCII-ISO8859", "EBCDIC", -1);
  ASSERT_EQ(g_shown.size(), 3u);
  EXPECT_NE(g_shown[2].text.find("some ASCII-ISO8859 character codes which do not translate to "
                                 "EBCDIC."),
            std::string::npos);
}

// The warning names the character the translator put in, even after the
// session's character changed.
TEST_F(CharsetTest, WarningNamesTheCharacterActuallySubstituted) {
  // '*' is taken by the translation below; the later change to '#' must not show in the message,
  // as the file's bytes already hold '*'.
  session.substChar = '*';
  char c = '\x30';
  EXPECT_EQ(EbcdicToIso8859(&session, &c, &c, 1), -1);
  session.substChar = '#';
  CharsetWarnUntranslatable(&session, "x", "EBCDIC", "ASCII-ISO8859", -1);
  ASSERT_EQ(g_shown.size(), 1u);
  EXPECT_NE(g_shown[0].text.find("Character '*' substituted"), std::string::npos);
  // The other direction has taken nothing yet: the session's current one.
  CharsetWarnUntranslatable(&session, "y", "ASCII-ISO8859", "EBCDIC", -1);
  ASSERT_EQ(g_shown.size(), 2u);
  EXPECT_NE(g_shown[1].text.find("Character '#' substituted"), std::string::npos);
  // Now Iso8859ToEbcdic takes '#', so the third message keeps '#' although the session has moved
  // on to '!'. Each message uses another file name, since a repeated one could be held back.
  c = '\x90';
  EXPECT_EQ(Iso8859ToEbcdic(&session, &c, &c, 1), -1);
  session.substChar = '!';
  CharsetWarnUntranslatable(&session, "z", "ASCII-ISO8859", "EBCDIC", -1);
  ASSERT_EQ(g_shown.size(), 3u);
  EXPECT_NE(g_shown[2].text.find("Character '#' substituted"), std::string::npos);
}

TEST_F(CharsetTest, CommandCheck) {
  // One call of the command: its parameter, the state of the loaded file, and the message and set
  // expected.
  struct Case {
    const char* parameter;
    bool modified;
    Charset file, display;
    const char* message;  // nullptr: accepted
    // For a refused command this is the value put in before the call, which must be left
    // untouched.
    Charset reopenAs;
  };
  // The rows also fix the order of the checks: "nonsense" on a modified file gets the message
  // about the modification, not the one about the parameter. Case is ignored, but a trailing blank
  // is not. Either ASCII set counts as already loaded for "ascii"; an EBCDIC file reopens in the
  // display's set, so IBM-PC display gives IBM-PC.
  const Case cases[] = {
      {"", false, Charset::Iso8859, Charset::Iso8859,
       "CHARSET command requires one parameter:  P1 = [ebcdic | ascii]", Charset::Iso8859},
      {"ebcdic", true, Charset::Iso8859, Charset::Iso8859,
       "'/d/f.txt' modified, can not change charset.\n\nInvoke CANCEL, then reload.",
       Charset::Iso8859},
      {"nonsense", true, Charset::Iso8859, Charset::Iso8859,
       "'/d/f.txt' modified, can not change charset.\n\nInvoke CANCEL, then reload.",
       Charset::Iso8859},
      {"Ebcdic", false, Charset::Ebcdic, Charset::IbmPc,
       "'/d/f.txt' already loaded as EBCDIC, command ignored", Charset::Iso8859},
      {"ascii", false, Charset::IbmPc, Charset::IbmPc,
       "'/d/f.txt' already loaded as ASCII, command ignored", Charset::Iso8859},
      {"ASCII", false, Charset::Iso8859, Charset::IbmPc,
       "'/d/f.txt' already loaded as ASCII, command ignored", Charset::Iso8859},
      {"hex", false, Charset::Iso8859, Charset::Iso8859,
       "CHARSET parameter must be one of:  ebcdic | ascii", Charset::Iso8859},
      {"ebcdic ", false, Charset::Iso8859, Charset::Iso8859,
       "CHARSET parameter must be one of:  ebcdic | ascii", Charset::Iso8859},
      {"Ebcdic", false, Charset::Iso8859, Charset::Iso8859, nullptr, Charset::Ebcdic},
      {"EBCDIC", false, Charset::IbmPc, Charset::IbmPc, nullptr, Charset::Ebcdic},
      {"ascii", false, Charset::Ebcdic, Charset::IbmPc, nullptr, Charset::IbmPc},
      {"aScIi", false, Charset::Ebcdic, Charset::Iso8859, nullptr, Charset::Iso8859},
  };
  for (const Case& c : cases) {
    // Emptied for each row, because a refusal must show exactly one message and an acceptance
    // none.
    g_shown.clear();
    // Set afresh so that a value written by an earlier accepted row cannot pass for this row's
    // result.
    Charset reopen = Charset::Iso8859;
    const int rc =
        CharsetCommandCheck(&session, c.parameter, c.modified, "/d/f.txt", c.file, c.display,
                            &reopen);
    if (c.message == nullptr) {
      EXPECT_EQ(rc, 0) << c.parameter;
      EXPECT_TRUE(g_shown.empty()) << c.parameter;
    } else {
      EXPECT_EQ(rc, -1) << c.parameter;
      ASSERT_EQ(g_shown.size(), 1u) << c.parameter;
      EXPECT_EQ(g_shown[0].text, c.message);
      EXPECT_NE(g_shown[0].popup, 0);
    }
    EXPECT_EQ(reopen, c.reopenAs) << c.parameter;
  }
}

}  // namespace
