// The file conversions, byte for byte: each terminator, a last record without
// one, long records, fixed records cut and padded, EBCDIC both ways, the
// refusals, and round trips that give back the original bytes.
#include "filelist/convert.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/charset.h"
#include "tests/core/session_fixture.h"
#include "tests/support/tempdir.h"

namespace {

namespace fs = std::filesystem;

class ConvertTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    s.varStore = VarStoreCreate();
    dir = MakeTempDir("kovconvert");
  }
  void TearDown() override {
    fs::remove_all(dir);
    SessionFixture::TearDown();
  }
  std::string Path(const std::string& name) { return (dir / name).string(); }
  std::string Old(std::string_view bytes) {
    const std::string p = Path("old" + std::to_string(++files));
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  std::string New() { return Path("new" + std::to_string(++files)); }
  static std::string Read(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Queues the key that answers the next message box (Enter: its default, OK).
  void Answer(Key key) {
    InputEvent ev;
    ev.kind = InputEvent::Kind::Key;
    ev.key = key;
    backend->Push(ev);
  }
  // A conversion expected to fail with the one message box: -1, the message, no new file.
  template <typename F>
  void ExpectRefused(F run, const std::string& message) {
    Shown().clear();
    const std::string out = New();
    Answer(Key::Escape);
    EXPECT_EQ(run(out), -1);
    EXPECT_FALSE(AnswerUnread());
    EXPECT_EQ(Shown(), std::vector<std::string>{message});
    EXPECT_FALSE(fs::exists(out)) << "a failed conversion leaves no new file";
    for (const auto& e : fs::directory_iterator(dir))
      EXPECT_NE(e.path().filename().string()[0], '.') << "a temporary file was left: " << e.path();
  }

  fs::path dir;
  int files = 0;
};

TEST_F(ConvertTest, Terminators) {
  struct Case {
    std::string in, out;
    bool toLf;
  } cases[] = {
      {"A\r\nB", "A\nB\n", true},                 // a last record without terminator
      {"A\r\nB\r\n", "A\nB\n", true},
      {"A\r\n\r\nB\r\n", "A\n\nB\n", true},       // an empty record
      {"A\rB\r\n", "A\rB\n", true},               // a CR alone is data
      {"A\r", "A\n", true},                       // a CR as the last byte ends the record
      {"", "", true},
      {"A\n\nB\n", "A\r\n\r\nB\r\n", false},
      {"A\nB", "A\r\nB\r\n", false},
      {"\n", "\r\n", false},
  };
  for (const Case& c : cases) {
    const std::string out = New();
    const int rc = c.toLf ? ConvertCrLfToLf(&s, Old(c.in), out, kConvertRecordLimit)
                          : ConvertLfToCrLf(&s, Old(c.in), out, kConvertRecordLimit);
    EXPECT_EQ(rc, 0) << c.in;
    EXPECT_EQ(Read(out), c.out) << c.in;
  }
  EXPECT_TRUE(Shown().empty());
}

TEST_F(ConvertTest, CrLfSplitAcrossBlocks) {
  // The CR the last byte of one 4,096-byte block, the LF the first of the next.
  const std::string in = "\r\n" + std::string(4093, 'x') + "\r\nyz";
  const std::string expect = "\n" + std::string(4093, 'x') + "\nyz\n";
  // and a CR at a block's end that no LF follows stays data
  const std::string lone = std::string(2000, 'x') + "\r\n" + std::string(2093, 'x') + "\rq\r\n";
  const std::string loneOut = std::string(2000, 'x') + "\n" + std::string(2093, 'x') + "\rq\n";
  ASSERT_EQ(in[4095], '\r');
  ASSERT_EQ(lone[4095], '\r');
  for (auto& [i, o] : {std::pair{in, expect}, std::pair{lone, loneOut}}) {
    const std::string out = New();
    ASSERT_EQ(ConvertCrLfToLf(&s, Old(i), out, kConvertRecordLimit), 0);
    EXPECT_EQ(Read(out), o);
  }
}

TEST_F(ConvertTest, RecordLimit) {
  const std::string under(4093, 'a');
  const std::string out = New();
  ASSERT_EQ(ConvertLfToCrLf(&s, Old(under), out, kConvertRecordLimit), 0);
  EXPECT_EQ(Read(out), under + "\r\n");
  ExpectRefused([&](const std::string& o) { return ConvertLfToCrLf(&s, Old(std::string(4094, 'a')), o, 4094); },
                "Did not find specified record terminator within first max record length.");
  // A CR kept as data counts toward the record.
  ExpectRefused(
      [&](const std::string& o) { return ConvertCrLfToLf(&s, Old(std::string(4093, 'a') + "\rb"), o, 4094); },
      "Did not find specified record terminator within first max record length.");
}

TEST_F(ConvertTest, VariableToFixed) {
  struct Case {
    std::string in, out;
    char pad;
  } cases[] = {
      {"ab\nabcde\n", "ab   abcde", ' '},
      {"ab\r\nabcde", "ab   abcde", ' '},   // CR LF, and a last line without terminator
      {"\n", "     ", ' '},                  // an empty line is a record of blanks
      {"", "", ' '},
      {"\x81\x82\n", "\x81\x82\x40\x40\x40", '\x40'},  // EBCDIC records pad with X'40'
  };
  for (const Case& c : cases) {
    const std::string out = New();
    EXPECT_EQ(ConvertVarToFixed(&s, Old(c.in), out, kConvertRecordLimit, 5, c.pad), 0);
    EXPECT_EQ(Read(out), c.out) << c.in;
  }
  const char* tooLong = "RECFM=V input record is longer than specified output record length, can not continue.";
  ExpectRefused([&](const std::string& o) { return ConvertVarToFixed(&s, Old("ab\nabcdef\n"), o, 4094, 5, ' '); },
                tooLong);
  // A line far longer than a block is refused as soon as it cannot fit.
  ExpectRefused(
      [&](const std::string& o) { return ConvertVarToFixed(&s, Old(std::string(10000, 'z')), o, 4094, 80, ' '); },
      tooLong);
}

TEST_F(ConvertTest, ChangeRecordLength) {
  struct Case {
    std::string in;
    int from, to;
    std::string out;
    bool asked;
  } cases[] = {
      {"abcdwxyz", 4, 6, "abcd  wxyz  ", true},
      {"abcdwxyz", 4, 2, "abwx", true},
      {"abcdwx", 4, 6, "abcd  wx    ", true},  // a short last record is padded from its own bytes
      {"abcdw", 4, 2, "abw ", true},           // and cut from them
      {"abcdwx", 4, 4, "abcdwx  ", false},     // same length: no question
  };
  for (const Case& c : cases) {
    Shown().clear();
    const std::string out = New();
    if (c.asked) Answer(Key::Enter);
    EXPECT_EQ(ConvertChangeLrecl(&s, Old(c.in), out, c.from, c.to, ' '), 0) << c.in;
    EXPECT_FALSE(AnswerUnread());
    EXPECT_EQ(Read(out), c.out) << c.in;
  }
  // Cancel: nothing is written.
  const std::string out = New();
  Answer(Key::Escape);
  EXPECT_EQ(ConvertChangeLrecl(&s, Old("abcd"), out, 4, 2, ' '), -1);
  EXPECT_FALSE(AnswerUnread());
  EXPECT_FALSE(fs::exists(out));
  // EBCDIC pads with X'40'.
  const std::string e = New();
  Answer(Key::Enter);
  ASSERT_EQ(ConvertChangeLrecl(&s, Old("\xC1\xC2"), e, 2, 4, '\x40'), 0);
  EXPECT_EQ(Read(e), "\xC1\xC2\x40\x40");
  // Lengths out of range are refused before anything is asked.
  EXPECT_EQ(ConvertChangeLrecl(&s, Old("ab"), New(), 2, kConvertLreclMax + 1, ' '), -1);
  EXPECT_EQ(ConvertChangeLrecl(&s, Old("ab"), New(), 0, 2, ' '), -1);
}

TEST_F(ConvertTest, FixedToVariable) {
  struct Case {
    std::string in;
    bool trim;
    char pad;
    std::string out;
  } cases[] = {
      {"ab  cd  ", true, ' ', "ab\r\ncd\r\n"},
      {"ab  cd  ", false, ' ', "ab  \r\ncd  \r\n"},
      {"    ab", true, ' ', "\r\nab\r\n"},  // a record of blanks becomes empty; a short last one stays
      {"\xC1\x40\x40\x40", true, '\x40', "\xC1\r\n"},
  };
  for (const Case& c : cases) {
    const std::string out = New();
    EXPECT_EQ(ConvertFixedToVar(&s, Old(c.in), out, "\r\n", 4, c.trim, c.pad), 0);
    EXPECT_EQ(Read(out), c.out) << c.in;
  }
}

TEST_F(ConvertTest, VariableFixedVariableGivesTheLinesBack) {
  const std::string lines = "first\r\nsecond line\r\n\r\nlast\r\n";
  const std::string fixed = New();
  ASSERT_EQ(ConvertVarToFixed(&s, Old(lines), fixed, kConvertRecordLimit, 12, ' '), 0);
  EXPECT_EQ(Read(fixed).size(), 48u);
  const std::string back = New();
  ASSERT_EQ(ConvertFixedToVar(&s, fixed, back, "\r\n", 12, true, ' '), 0);
  EXPECT_EQ(Read(back), lines);
}

TEST_F(ConvertTest, CharacterSets) {
  // The printable ASCII codes and the accented letters go there and back.
  std::string iso;
  for (int c = 0x20; c < 256; ++c)
    if (c < 0x7F || c >= 0xC0) iso += static_cast<char>(c);
  const std::string ebcdic = New();
  ASSERT_EQ(ConvertCharset(&s, Old(iso), ebcdic, 4), 0);
  EXPECT_EQ(Read(ebcdic).substr(0x21, 3), "\xC1\xC2\xC3");  // "ABC"
  const std::string back = New();
  ASSERT_EQ(ConvertCharset(&s, ebcdic, back, 3), 0);
  EXPECT_EQ(Read(back), iso);
  // ASCII-IBMPC to EBCDIC and back, over more than one block.
  std::string pc;
  for (int i = 0; i < 5000; ++i) pc += "Hello, world\n"[i % 13];
  const std::string e2 = New();
  ASSERT_EQ(ConvertCharset(&s, Old(pc), e2, 2), 0);
  EXPECT_EQ(Read(e2).substr(0, 5), "\xC8\x85\x93\x93\x96");
  const std::string pc2 = New();
  ASSERT_EQ(ConvertCharset(&s, e2, pc2, 1), 0);
  EXPECT_EQ(Read(pc2), pc);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(ConvertTest, UntranslatableCodesAreWarnedOncePerFile) {
  std::string in(9000, '\x85');  // an ISO-8859 control with no EBCDIC code, in three blocks
  const std::string old = Old(in);
  const std::string out = New();
  Answer(Key::Enter);
  ASSERT_EQ(ConvertCharset(&s, old, out, 4), 0);
  EXPECT_FALSE(AnswerUnread());
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_NE(Shown()[0].find(old), std::string::npos);
  EXPECT_EQ(Read(out).size(), in.size());
}

TEST_F(ConvertTest, OpenFailures) {
  ExpectRefused([&](const std::string& o) { return ConvertCharset(&s, Path("missing"), o, 1); },
                "Unable to open " + Path("missing") + " for READ");
  const std::string badNew = Path("nodir/new");
  Answer(Key::Escape);
  Shown().clear();
  EXPECT_EQ(ConvertFixedToVar(&s, Old("ab"), badNew, "\r\n", 2, false, ' '), -1);
  EXPECT_EQ(Shown(), std::vector<std::string>{"Unable to open " + badNew + " for WRITE"});
  // A file that appeared under the new name meanwhile is never replaced.
  const std::string taken = New();
  std::ofstream(taken) << "keep";
  Answer(Key::Escape);
  EXPECT_EQ(ConvertLfToCrLf(&s, Old("a\n"), taken, kConvertRecordLimit), -1);
  EXPECT_EQ(Read(taken), "keep");
}

}  // namespace
