/*
 * Runs the file comparison on small files and checks what comes out: the report compare.txt, the
 * popup messages and the return value. The fixture gives each test its own session and temporary
 * directory, and points the report there; helpers write the two inputs, call CompareFiles and pick
 * out the lines that matter. Options live in session variables, so they last from one comparison
 * to the next within a test until they are set again. The random tests check the matcher against a
 * slow exhaustive one, and the report by rebuilding the new file from it. A last, separate test
 * covers splitting a path into directory and type.
 */
#include "filelist/compare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/message.h"
#include "core/session.h"
#include "core/varstore.h"
#include "tests/support/tempdir.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// Popup texts since the last clear, in the order shown. Tests compare the whole list, so it must
// be cleared before a call whose messages are to be checked alone.
Strings g_boxes;
// Only popups are kept; other messages pass by, so they cannot upset the exact comparisons of
// g_boxes.
void Record(std::string_view text, int popup) {
  if (popup) g_boxes.emplace_back(text);
}

// The last line gets its LF too, so {""} is a file with one blank record while {} is an empty file
// with no record.
std::string Join(const Strings& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

// Binary mode keeps CR and LF as written. A file that cannot be opened reads as an empty string,
// so a report that was never written shows up as missing lines and not as an error here.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class CompareTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s->varStore = VarStoreCreate();
    g_boxes.clear();
    MessageSetObserver(Record);
    dir = MakeTempDir("kovcompare");
    VarSetValue(s, "ZPATH.FILEPROFILES", dir.string());
    // Needs the variable store created above. It also puts every ZCOMP setting in place before the
    // first comparison.
    Options({});
  }
  void TearDown() override {
    MessageSetObserver(nullptr);
    delete s;
    fs::remove_all(dir);
  }
  // The settings as the start-up gives them, then the changes.
  void Options(const std::map<std::string, std::string>& changes) {
    // Each call starts from all the defaults, so an option set by an earlier call is switched off
    // again unless it is named once more. The defaults must be stored before the changes, or they
    // would overwrite them.
    const std::map<std::string, std::string> defaults = {
        {"ZCOMP.MODE", "Full"},          {"ZCOMP.MAXRECLEN", "255"},          {"ZCOMP.TERMINATORS", "TRUE"},
        {"ZCOMP.EBCDIC", "FALSE"},       {"ZCOMP.IGNORE.WHITESPACE", "FALSE"}, {"ZCOMP.IGNORE.EMPTYLINES", "FALSE"},
        {"ZCOMP.IGNORE.CASE", "FALSE"},
    };
    for (const auto& [name, value] : defaults) VarSetValue(s, name, value);
    for (const auto& [name, value] : changes) VarSetValue(s, name, value);
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    // The unnamed stream is closed at the end of this statement, so the bytes are in the file
    // before its path is handed to the comparison. An existing file of that name is replaced.
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return (dir / name).string();
  }
  // Compares two texts and returns the report's deleted and inserted lines.
  Strings Changes(const std::string& oldText, const std::string& newText, int from = 1, int to = 255) {
    // Without this, a run that wrote no report would be judged by the lines of the one before.
    fs::remove(dir / "compare.txt");
    EXPECT_EQ(CompareFiles(s, Write("old", oldText), Write("new", newText), from, to), 0);
    Strings out;
    std::istringstream in(ReadFile(dir / "compare.txt"));
    for (std::string line; std::getline(in, line);) {
      if (line.starts_with("D ") || line.starts_with("I ") || line.starts_with("Summary")) out.push_back(line);
      if (line == "Compare aborted due to error") out.push_back(line);
    }
    return out;
  }
  std::string Quick(const std::string& oldText, const std::string& newText) {
    // The mode stays Quick after the call; a test that wants a report afterwards has to call
    // Options again.
    VarSetValue(s, "ZCOMP.MODE", "Quick");
    g_boxes.clear();
    EXPECT_EQ(CompareFiles(s, Write("old", oldText), Write("new", newText), 1, 255), 0);
    // Exactly one popup is expected. Another number comes back as text, such as "(0 messages)", so
    // the caller's comparison fails readably instead of indexing an empty list.
    return g_boxes.size() == 1 ? g_boxes[0] : "(" + std::to_string(g_boxes.size()) + " messages)";
  }
  Session* s = new Session{};
  fs::path dir;
};

// The matcher's worked cases: blocks, blank records, exhausted records.
TEST_F(CompareTest, MatcherCases) {
  struct Case {
    const char* what;
    Strings oldLines, newLines, expected;
  };
  const Case cases[] = {
      {"identical", {"a", "b", "c"}, {"a", "b", "c"}, {"Summary: all lines matched"}},
      {"changed middle record",
       {"a", "b", "c"},
       {"a", "x", "c"},
       {"D 000002 'b", "I 000002 'x", "Summary:  1 lines deleted,  1 lines inserted,  2 lines matched"}},
      {"old is a prefix", {"a", "b"}, {"a", "b", "c"}, {"I 000003 'c", "Summary:  0 lines deleted,  1 lines inserted,  2 lines matched"}},
      // Blocks are matched wherever they went.
      {"moved block", {"a", "b", "c", "d", "e"}, {"d", "e", "a", "b", "c"}, {"Summary: all lines matched"}},
      // Two blocks of length 2 begin with old "a": the first in the new file wins.
      {"equal blocks, first wins",
       {"a", "b"},
       {"a", "b", "x", "a", "b"},
       {"I 000003 'x", "I 000004 'a", "I 000005 'b", "Summary:  0 lines deleted,  3 lines inserted,  2 lines matched"}},
      // A single blank record forms no block of its own.
      {"lone blank lines", {""}, {""}, {"D 000001 '", "I 000001 '", "Summary:  1 lines deleted,  1 lines inserted,  0 lines matched"}},
      {"two blank lines match", {"", ""}, {"", ""}, {"Summary: all lines matched"}},
      {"blank between blocks",
       {"a", "", "b"},
       {"b", "", "a"},
       {"D 000002 '", "I 000002 '", "Summary:  1 lines deleted,  1 lines inserted,  2 lines matched"}},
      // Old "" is exhausted at the last new record although it began a block
      // of two: the longer block of "x" is taken instead, and the blank pair
      // never comes back.
      {"blank exhausted at the last new record",
       {"", "", "x", "y", "z"},
       {"", "", "q", "x", "y", "z", ""},
       {"D 000001 '", "D 000002 '", "I 000001 '", "I 000002 '", "I 000003 'q", "I 000007 '",
        "Summary:  2 lines deleted,  4 lines inserted,  3 lines matched"}},
      {"blank pair kept when no longer block follows",
       {"", "", "x", "y"},
       {"", "", "q", "x", "y", ""},
       {"I 000003 'q", "I 000006 '", "Summary:  0 lines deleted,  2 lines inserted,  4 lines matched"}},
      {"trailing blanks never differ", {"a  ", "b"}, {"a", "b   "}, {"Summary: all lines matched"}},
      {"empty old file", {}, {"a"}, {"I 000001 'a", "Summary:  0 lines deleted,  1 lines inserted,  0 lines matched"}},
  };
  for (const Case& c : cases) {
    Strings expected = c.expected;
    EXPECT_EQ(Changes(Join(c.oldLines), Join(c.newLines)), expected) << c.what;
  }
}

TEST_F(CompareTest, QuickMessages) {
  EXPECT_EQ(Quick("a\nb\n", "a\nb\n"), "Quick file compare result: files match.");
  // Both old records are matched and only new record 3 is left, so there is no old line to name.
  EXPECT_EQ(Quick("a\nb\n", "a\nb\nc\n"), "Quick file compare result: mismatch on last old file line + 1.");
  EXPECT_EQ(Quick("a\nb\nc\n", "a\nx\nc\n"), "Quick file compare result: mismatch on old file line 2.");
  // An empty file has no records at all, so nothing is left unmatched, unlike the files with one
  // blank record below.
  EXPECT_EQ(Quick("", ""), "Quick file compare result: files match.");
  // Each file holds one blank record, which matches nothing.
  EXPECT_EQ(Quick("\n", "\n"), "Quick file compare result: mismatch on old file line 1.");
  // The ignore options do not apply to Quick.
  VarSetValue(s, "ZCOMP.IGNORE.CASE", "TRUE");
  EXPECT_EQ(Quick("a\n", "A\n"), "Quick file compare result: mismatch on old file line 1.");
  // Quick never writes the report: an old one stays.
  Write("compare.txt", "old report");
  Quick("a\n", "b\n");
  EXPECT_EQ(ReadFile(dir / "compare.txt"), "old report");
}

TEST_F(CompareTest, Options) {
  Options({{"ZCOMP.IGNORE.WHITESPACE", "TRUE"}});
  // The blanks before "a" and the tab after "b" are dropped from the old record, which leaves "a
  // b" on both sides.
  EXPECT_EQ(Changes("  a b\t\n", "a b\n"), Strings{"Summary: all lines matched"});
  // Blanks inside the compared columns still count.
  EXPECT_EQ(Changes("a b\n", "ab\n").back(), "Summary:  1 lines deleted,  1 lines inserted,  0 lines matched");

  Options({{"ZCOMP.IGNORE.CASE", "TRUE"}});
  EXPECT_EQ(Changes("Hello\nWorld\n", "HELLO\nworld\n"), Strings{"Summary: all lines matched"});

  // A dropped blank line makes no difference, and a block never spans it.
  Options({{"ZCOMP.IGNORE.EMPTYLINES", "TRUE"}});
  EXPECT_EQ(Changes("a\nb\n", "a\n   \nb\n"), Strings{"Summary: all lines matched"});
  Options({});
  // With the option off, the blank line is a record like the others: "a" and "b" match as two
  // blocks of one, and new record 2 is left over.
  EXPECT_EQ(Changes("a\nb\n", "a\n   \nb\n"),
            (Strings{"I 000002 '", "Summary:  0 lines deleted,  1 lines inserted,  2 lines matched"}));

  // Columns: only 3 to 4 count.
  EXPECT_EQ(Changes("xxab\n", "yyab\n", 3, 4), Strings{"Summary: all lines matched"});
  EXPECT_EQ(Changes("xxab\n", "yyac\n", 3, 4).back(), "Summary:  1 lines deleted,  1 lines inserted,  0 lines matched");
  // No compared columns at all: everything is equal.
  EXPECT_EQ(Changes("a\nb\n", "c\nd\n", 5, 4), Strings{"Summary: all lines matched"});

  // Fixed-length records: CR and LF are data; a short last record is its own bytes.
  Options({{"ZCOMP.TERMINATORS", "FALSE"}, {"ZCOMP.MAXRECLEN", "4"}});
  EXPECT_EQ(Changes("ab\r\ncd\r\nx", "ab\r\ncd\r\nx", 1, 4), Strings{"Summary: all lines matched"});
  // In records of 4 bytes the old file is "ab\nc" and "d\nx", the new one "ab\r\n", "cd\r\n" and
  // "x". None are equal, hence 2 deleted and 3 inserted.
  EXPECT_EQ(Changes("ab\ncd\nx", "ab\r\ncd\r\nx", 1, 4).back(), "Summary:  2 lines deleted,  3 lines inserted,  0 lines matched");
  // The first records are both "aaaa"; the short last ones, "b" and "bb", differ.
  EXPECT_EQ(Changes("aaaab", "aaaabb", 1, 4).back(), "Summary:  1 lines deleted,  1 lines inserted,  1 lines matched");

  // EBCDIC: the blank is X'40'; report texts are translated.
  Options({{"ZCOMP.EBCDIC", "TRUE"}, {"ZCOMP.TERMINATORS", "TRUE"}});
  // The two X'40' bytes are trailing blanks in this character set and do not count.
  EXPECT_EQ(Changes("\xC1\x40\x40\n", "\xC1\n"), Strings{"Summary: all lines matched"});
  EXPECT_EQ(Changes("\xC1\n", "\xC2\n"),
            (Strings{"D 000001 'A", "I 000001 'B", "Summary:  1 lines deleted,  1 lines inserted,  0 lines matched"}));
  // EBCDIC has to be named again because Options goes back to the defaults. The second old line is
  // all X'40', so it counts as empty and is dropped.
  Options({{"ZCOMP.EBCDIC", "TRUE"}, {"ZCOMP.IGNORE.EMPTYLINES", "TRUE"}});
  EXPECT_EQ(Changes("\xC1\n\x40\x40\n", "\xC1\n"), Strings{"Summary: all lines matched"});
}

TEST_F(CompareTest, LongLinesBecomeSeveralRecords) {
  Options({{"ZCOMP.MAXRECLEN", "4"}});
  // Reads take at most 5 bytes: "abcdefg" is "abcde" and "fg"; its 4 columns are compared.
  EXPECT_EQ(Changes("abcdefg\n", "abcdXfg\n", 1, 4), Strings{"Summary: all lines matched"});
  // The first pieces match and the second ones differ, so a change in the only text line is
  // reported as record 2: the numbers count records, not lines of text.
  EXPECT_EQ(Changes("abcdefg\n", "abcdefh\n", 1, 4),
            (Strings{"D 000002 'fg", "I 000002 'fh", "Summary:  1 lines deleted,  1 lines inserted,  1 lines matched"}));
}

TEST_F(CompareTest, Failures) {
  VarSetValue(s, "ZCOMP.MAXRECLEN", "80");
  // End column 81 lies beyond the record length of 80, which is refused although both files are
  // there.
  EXPECT_EQ(CompareFiles(s, Write("old", "a\n"), Write("new", "a\n"), 1, 81), -1);
  EXPECT_EQ(g_boxes, Strings{"Max record length must be equal or greater than end column."});
  // Raised so that the column check passes and the calls below get as far as opening the files.
  VarSetValue(s, "ZCOMP.MAXRECLEN", "255");
  g_boxes.clear();
  const std::string missing = (dir / "missing").string();
  EXPECT_EQ(CompareFiles(s, missing, Write("new", "a\n"), 1, 80), -1);
  EXPECT_EQ(CompareFiles(s, Write("old", "a\n"), missing, 1, 80), -1);
  // One message from each call: first the old file is missing, then the new one.
  EXPECT_EQ(g_boxes, (Strings{"Unable to open '" + missing + "' for read.", "Unable to open '" + missing + "' for read."}));
  g_boxes.clear();
  // This directory is never created. Both inputs still go to dir, so only the report cannot be
  // opened.
  VarSetValue(s, "ZPATH.FILEPROFILES", (dir / "nowhere").string());
  EXPECT_EQ(CompareFiles(s, Write("old", "a\n"), Write("new", "a\n"), 1, 80), -1);
  EXPECT_EQ(g_boxes, Strings{"Unable to open compare report file COMPARE.TXT"});
}

TEST_F(CompareTest, TooWideForIgnoreOptionsAborts) {
  // The record length is well above column 1024, so the end column check does not refuse the call
  // before the width limit is reached.
  Options({{"ZCOMP.MAXRECLEN", "2000"}, {"ZCOMP.IGNORE.CASE", "TRUE"}});
  g_boxes.clear();
  // Columns 1 to 1024 are 1024 characters, one over the limit. The call still returns 0, which
  // Changes checks; the report lists every record as unmatched and ends with the abort line in
  // place of a summary.
  EXPECT_EQ(Changes("a\nb\n", "a\nb\n", 1, 1024),
            (Strings{"D 000001 'a", "D 000002 'b", "I 000001 'a", "I 000002 'b", "Compare aborted due to error"}));
  EXPECT_EQ(g_boxes, Strings{"Not allowed to compare > 1023 chars when IGNORE WHITESPACE or IGNORE CASE set."});
  g_boxes.clear();
  // Columns 2 to 1024 are 1023 characters, just within the limit: it is the width that counts, not
  // the end column.
  EXPECT_EQ(Changes("a\n", "a\n", 2, 1024), Strings{"Summary: all lines matched"});
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(CompareTest, ReportBytes) {
  Options({{"ZCOMP.MODE", "Full"}});
  // A read takes up to one byte more than the maximum record length, so 300 bytes become 256 and
  // 44. The 256th byte lies past the compared columns and is not shown, which gives 255 and 44 in
  // the report.
  std::string longLine(300, 'z');
  ASSERT_EQ(CompareFiles(s, Write("old", "keep\nold  \n" + longLine + "\n"), Write("new", "keep\nnew\n"), 1, 255),
            0);
  // A deleted record shows its first 255 columns: the maximum record length is
  // 255, so the 300 bytes are two records.
  const std::string expected =
      "\n------------\nFile Compare\n------------\n\n"
      "Report:   Full\n"
      "Options:\n"
      "          Charset=ASCII,\n"
      "          RecordTerminators(ON),\n"
      "          IgnoreWhitespace(OFF),\n"
      "          IgnoreEmptyLines(OFF),\n"
      "          IgnoreCase(OFF)\n"
      "\n"
      "Columns:  1 through 255\n"
      "\n"
      "New file: " + (dir / "new").string() + "\n"
      "Old file: " + (dir / "old").string() + "\n"
      "\n"
      "D 000002 'old\n"
      "D 000003 '" + std::string(255, 'z') + "\n"
      "D 000004 '" + std::string(44, 'z') + "\n"
      "\n"
      "I 000002 'new\n"
      "\n"
      "Summary:  3 lines deleted,  1 lines inserted,  1 lines matched\n"
      "\n-------------\nEnd of Report\n-------------\n\n";
  EXPECT_EQ(ReadFile(dir / "compare.txt"), expected);

  Options({{"ZCOMP.MODE", "Summary"}, {"ZCOMP.TERMINATORS", "FALSE"}, {"ZCOMP.EBCDIC", "TRUE"}});
  // Only the "b" in column 2 is compared. Without terminators the two bytes form one short record.
  ASSERT_EQ(CompareFiles(s, Write("old", "ab"), Write("new", "ab"), 2, 2), 0);
  const std::string summary =
      "\n------------\nFile Compare\n------------\n\n"
      "Report:   Summary\n"
      "Options:\n"
      "          Charset=EBCDIC,\n"
      "          RecordTerminators(OFF),\n"
      "          IgnoreWhitespace(OFF),\n"
      "          IgnoreEmptyLines(OFF),\n"
      "          IgnoreCase(OFF)\n"
      "\n"
      "Columns:  2 through 2\n"
      "\n"
      "New file: " + (dir / "new").string() + "\n"
      "Old file: " + (dir / "old").string() + "\n"
      "\n"
      "Summary: all lines matched\n"
      "\n-------------\nEnd of Report\n-------------\n\n";
  EXPECT_EQ(ReadFile(dir / "compare.txt"), summary);
  // Any mode other than Quick and Full reports as Summary, under its own name.
  Options({{"ZCOMP.MODE", "Brief"}});
  ASSERT_EQ(CompareFiles(s, Write("old", "a\n"), Write("new", "b\n"), 1, 10), 0);
  const std::string brief = ReadFile(dir / "compare.txt");
  EXPECT_NE(brief.find("Report:   Brief\n"), std::string::npos);
  // Record numbers are padded with zeros to six digits, so "D 0" would find a deleted line; this
  // mode must list none.
  EXPECT_EQ(brief.find("D 0"), std::string::npos);
  EXPECT_NE(brief.find("Summary:  1 lines deleted,  1 lines inserted,  0 lines matched\n"), std::string::npos);
}

TEST(CompareTrimBlanks, Cases) {
  struct Case {
    std::string in, out;
    char blank;
  };
  const Case cases[] = {
      {"", "", ' '}, {"   ", "", ' '}, {" \ta b\t ", "a b", ' '}, {"ab", "ab", ' '}, {"\x40x\x40", "x", '\x40'},
      {" x ", " x ", '\x40'},
  };
  // Taken by value because the function works in the buffer it is given: the kept text is moved to
  // the front and its length returned. For " \ta b\t " that is 3, and the first 3 bytes are then
  // "a b".
  for (Case c : cases) {
    const int n = CompareTrimBlanks(c.in.data(), static_cast<int>(c.in.size()), c.blank);
    EXPECT_EQ(c.in.substr(0, static_cast<std::size_t>(n)), c.out);
  }
}

// ---------------------------------------------------------------------------
// Random files: the indexed matcher against the matcher that compares every
// old record with every new one, and the report against the files.

// Every search as described: first open old record against every new record
// in order, blocks measured from every hit. Returns the records left.
void ReferenceMatch(CompareState& st, int& matched) {
  auto& olds = st.oldList.records;
  auto& news = st.newList.records;
  auto eq = [&](std::size_t i, std::size_t j) { return CompareRecordsEqual(st, st.oldList, i, st.newList, j) == 1; };
  // Gives the next record not yet matched, or the size of the list when there is none. Exhausted
  // records are not skipped here, only where a new search picks its first old record.
  auto nextOld = [&](std::size_t i) {
    for (++i; i < olds.size(); ++i)
      if (olds[i].present) return i;
    return olds.size();
  };
  auto nextNew = [&](std::size_t j) {
    for (++j; j < news.size(); ++j)
      if (news[j].present) return j;
    return news.size();
  };
  for (;;) {
    std::size_t o = 0;
    while (o < olds.size() && (!olds[o].present || olds[o].exhausted)) ++o;
    // The cast gives the largest value, which the first ++j wraps to 0, so the search starts at
    // the first new record.
    std::size_t n = nextNew(static_cast<std::size_t>(-1));
    if (o == olds.size() || n == news.size()) return;
    int best = 0;
    std::size_t bo = 0, bn = 0;
    // One pass of the outer loop finds and removes one block. This loop walks the new records for
    // one old record and goes on to the next old one only when the current one is exhausted.
    for (;;) {
      if (eq(o, n)) {
        int count = 1;
        for (std::size_t i = o, j = n;; ++i, ++j) {
          const std::size_t ni = nextOld(i), nj = nextNew(j);
          // A block must be contiguous in both files. If the next open record is not the direct
          // neighbour, an earlier match lies between and the block ends there.
          if (ni != i + 1 || nj != j + 1 || ni == olds.size() || nj == news.size() || !eq(ni, nj)) break;
          ++count;
        }
        // A lone blank is no candidate. If it is hit at the last new record, the old blank is
        // exhausted even when a longer block was already found from it, and the search goes on
        // with the next old record while keeping best.
        if (count == 1 && olds[o].blank) {
          n = nextNew(n);
          if (n == news.size()) {
            olds[o].exhausted = true;
            o = nextOld(o);
            n = nextNew(static_cast<std::size_t>(-1));
            if (o == olds.size()) break;
          }
          continue;
        }
        // Strictly greater, so of equally long blocks the first one found stays. For "a", "b"
        // against "a", "b", "x", "a", "b", the hit at new record 4 is also 2 long and changes
        // nothing.
        if (count > best) {
          best = count;
          bo = o;
          bn = n;
        }
        n = nextNew(n);
        if (n == news.size()) break;
        continue;
      }
      n = nextNew(n);
      if (n != news.size()) continue;
      // Once some block is known, the search ends with this old record and later ones are not
      // tried. Only an old record without any block is exhausted and passed over.
      if (best > 0) break;
      olds[o].exhausted = true;
      o = nextOld(o);
      n = nextNew(static_cast<std::size_t>(-1));
      if (o == olds.size()) break;
    }
    if (best == 0) return;
    matched += best;
    // The blocks are contiguous, so plain offsets from the first records reach all their members.
    // Clearing present keeps them out of later searches.
    for (int k = 0; k < best; ++k) {
      olds[bo + k].present = false;
      news[bn + k].present = false;
    }
  }
}

// One flag per record in file order, true where the record was not matched.
std::vector<bool> Left(const CompareList& list) {
  std::vector<bool> out;
  for (const COMPREC& r : list.records) out.push_back(r.present);
  return out;
}

TEST_F(CompareTest, IndexedMatcherChoosesTheSameBlocks) {
  // The fixed seed gives the same texts on every run, so a failure can be repeated.
  std::mt19937 rng(7);
  // Few different lines, with blanks repeated, make equal blocks and runs of blanks frequent. "A"
  // and " a" equal "a" only under the ignore options.
  const Strings vocabulary = {"", "", "  ", "a", "A", "b", "c", " a", "}", "x y"};
  for (int round = 0; round < 400; ++round) {
    auto randomText = [&] {
      std::string text;
      // 0 to 13 lines, so empty files come up as well.
      const int lines = static_cast<int>(rng() % 14);
      for (int i = 0; i < lines; ++i) text += vocabulary[rng() % vocabulary.size()] + "\n";
      return text;
    };
    CompareState st;
    st.toColumn = 8;
    st.ignoreWhitespace = rng() % 3 == 0;
    st.ignoreCase = rng() % 3 == 0;
    st.ignoreEmptyLines = rng() % 3 == 0;
    const std::string a = randomText(), b = randomText();
    CompareReadRecords(st, a, 8, st.oldList);
    CompareReadRecords(st, b, 8, st.newList);
    ComparePrepare(st);
    // The copy is taken after preparing and before matching: both matchers start from the same
    // records, and neither sees the flags the other clears.
    CompareState ref = st;
    int refMatched = 0;
    ReferenceMatch(ref, refMatched);
    // Each call that returns 0 has taken one block; the matches add up in st until nothing more is
    // found.
    while (MatchLongestBlock(s, st) == 0) {
    }
    ASSERT_EQ(Left(st.oldList), Left(ref.oldList)) << a << "---\n" << b;
    ASSERT_EQ(Left(st.newList), Left(ref.newList)) << a << "---\n" << b;
    ASSERT_EQ(st.matchedCount, refMatched);
  }
}

// Quick stops as soon as an old record is left behind the matching; its answer
// is still the first old record the whole matching leaves.
TEST_F(CompareTest, QuickAnswersAsTheWholeMatching) {
  std::mt19937 rng(5);
  const Strings vocabulary = {"", "", "  ", "a", "b", "c", "}", "x y"};
  for (int round = 0; round < 400; ++round) {
    auto randomText = [&] {
      std::string text;
      const int lines = static_cast<int>(rng() % 14);
      for (int i = 0; i < lines; ++i) text += vocabulary[rng() % vocabulary.size()] + "\n";
      return text;
    };
    const std::string a = randomText(), b = randomText();
    CompareState st;
    // The same end column and record length that Quick uses through the default settings, so both
    // sides see the same records.
    st.toColumn = 255;
    CompareReadRecords(st, a, 255, st.oldList);
    CompareReadRecords(st, b, 255, st.newList);
    ComparePrepare(st);
    int matched = 0;
    ReferenceMatch(st, matched);
    const auto left = Left(st.oldList), newLeft = Left(st.newList);
    const auto first = std::find(left.begin(), left.end(), true);
    std::string expected = "Quick file compare result: files match.";
    if (first != left.end()) {
      expected = "Quick file compare result: mismatch on old file line " +
                 std::to_string(first - left.begin() + 1) + ".";
    } else if (std::find(newLeft.begin(), newLeft.end(), true) != newLeft.end()) {
      expected = "Quick file compare result: mismatch on last old file line + 1.";
    }
    ASSERT_EQ(Quick(a, b), expected) << a << "---\n" << b;
  }
}

// Applying the report to the old file: its D records go, its I records come
// in at their numbers, and the records between them keep their order.
TEST_F(CompareTest, ReportTurnsOldIntoNew) {
  std::mt19937 rng(11);
  int serial = 0;
  // The running number makes every line unique. That matters because blocks match wherever they
  // moved, and a report does not tell the order of matched records; with unique lines and the
  // edits below, matched lines keep their order. The final "." keeps the random blanks from being
  // trailing ones, which would not count.
  auto freshLine = [&] { return "line " + std::to_string(serial++) + std::string(rng() % 5, ' ') + "."; };
  for (int round = 0; round < 60; ++round) {
    Strings oldLines;
    const int count = 1 + static_cast<int>(rng() % 40);
    for (int i = 0; i < count; ++i) oldLines.push_back(freshLine());
    Strings newLines = oldLines;
    for (int edits = static_cast<int>(rng() % 6); edits > 0; --edits) {
      // May equal the size, which is a valid place to insert. Erasing and replacing then do
      // nothing, as there is no line at that place.
      const std::size_t at = rng() % (newLines.size() + 1);
      switch (rng() % 3) {
        case 0: newLines.insert(newLines.begin() + static_cast<long>(at), freshLine()); break;
        case 1:
          if (at < newLines.size()) newLines.erase(newLines.begin() + static_cast<long>(at));
          break;
        default:
          if (at < newLines.size()) newLines[at] = freshLine();
      }
    }
    fs::remove(dir / "compare.txt");
    ASSERT_EQ(CompareFiles(s, Write("old", Join(oldLines)), Write("new", Join(newLines)), 1, 255), 0);
    // Both are keyed by 1-based record number: deleted by place in the old file, inserted by place
    // in the new one.
    std::map<int, bool> deleted;
    std::map<int, std::string> inserted;
    std::istringstream in(ReadFile(dir / "compare.txt"));
    for (std::string line; std::getline(in, line);) {
      // In "D 000002 'b" the number takes positions 2 to 7 and the quote position 9, so the text
      // starts at 10.
      if (line.starts_with("D ")) deleted[std::stoi(line.substr(2, 6))] = true;
      if (line.starts_with("I ")) inserted[std::stoi(line.substr(2, 6))] = line.substr(10);
    }
    Strings kept;
    for (int i = 0; i < static_cast<int>(oldLines.size()); ++i) {
      if (!deleted.contains(i + 1)) kept.push_back(oldLines[static_cast<std::size_t>(i)]);
    }
    Strings rebuilt;
    std::size_t next = 0;
    const std::size_t total = kept.size() + inserted.size();
    // k is the place in the new file: an inserted record with that number goes there, otherwise
    // the next kept one. For old a, b, c and new a, x, c the kept ones are a and c and x has
    // number 2, which gives a, x, c.
    for (std::size_t k = 1; k <= total; ++k) {
      if (auto it = inserted.find(static_cast<int>(k)); it != inserted.end()) {
        rebuilt.push_back(it->second);
      } else if (next < kept.size()) {
        rebuilt.push_back(kept[next++]);
      }
    }
    // The comparison ignores trailing blanks and the report leaves them out, so both sides drop
    // them. For a line of blanks only, npos + 1 is 0 and the whole line is erased.
    auto trimmed = [](Strings lines) {
      for (std::string& l : lines) l.erase(l.find_last_not_of(' ') + 1);
      return lines;
    };
    ASSERT_EQ(trimmed(rebuilt), trimmed(newLines)) << Join(oldLines) << "---\n" << Join(newLines);
  }
}

}  // namespace

#include "filelist/compdir.h"

namespace {

// The type comes from the name after the last slash: "/src/dir.d/file" gives "*.*" although its
// directory has a dot. A path without a slash gets "/" as its directory, and so does an empty one.
TEST(PathSplitDirAndType, Cases) {
  struct Case {
    const char* path;
    const char* directory;
    const char* type;
  } cases[] = {
      {"/src/prog.cbl", "/src", "*.cbl"}, {"/prog.cbl", "/", "*.cbl"}, {"prog.cbl", "/", "*.cbl"},
      {"", "/", "*.*"},                   {"/src/dir.d/file", "/src/dir.d", "*.*"}, {"bare", "/", "*.*"},
  };
  for (const Case& c : cases) {
    std::string directory, type;
    PathSplitDirAndType(nullptr, directory, type, c.path);
    EXPECT_EQ(directory, c.directory) << c.path;
    EXPECT_EQ(type, c.type) << c.path;
  }
}

}  // namespace
