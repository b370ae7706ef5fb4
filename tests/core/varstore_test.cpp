/*
 * Checks the session's store of named text variables and the services built on it: recent-item
 * lists, the variables describing the current file path, and the replacing of & references in
 * command text. Reading and setting both go through a lookup that folds case and creates what it
 * does not find, so most checks work by setting, reading back and walking the store. Names, values
 * and lists live in the Session, which each test gets new. The shell expansion tests go further
 * and run the resulting command lines in a real shell, comparing what it prints.
 */
#include "core/varstore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/mempool.h"
#include "core/message.h"
#include "core/session.h"
#include "tests/support/tempdir.h"

namespace {

std::vector<std::string> g_boxes;

void Record(std::string_view text, int popup) {
  if (popup == 1) g_boxes.emplace_back(text);
}

// As the message service does: it reads a setting while it shows a message.
Session* g_session = nullptr;
// If the prefix table is full, QQQ cannot be added either, so this read fails while the first
// failure is still being reported.
void RecordAndRead(std::string_view text, int popup) {
  Record(text, popup);
  VarGetValue(g_session, "QQQ.SETTING");
}

class VarStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_boxes.clear();
    MessageSetObserver(Record);
  }
  void TearDown() override {
    delete s;
    MessageSetObserver(nullptr);
  }

  // Returns a copy, because the text handed out by VarGetValue can lie in the variable's own
  // buffer, which a later set overwrites.
  std::string Get(std::string_view name) { return std::string(VarGetValue(s, name)); }

  // The names the store walk visits, in order.
  std::vector<std::string> Walk() {
    // The walk's position is kept in the session, not in the caller, so only one walk at a time
    // can run on a session.
    std::vector<std::string> names;
    for (VarEntry* e = VarIterFirst(s); e; e = VarIterNext(s)) names.emplace_back(VarEntryName(e));
    return names;
  }

  // A most-recent-first list: its count and its items 1 to count.
  std::vector<std::string> List(std::string_view stem) {
    std::vector<std::string> items{Get(std::string(stem) + ".0")};
    // The count must already be set to a number: std::stoi throws on empty text.
    for (int i = 1; i <= std::stoi(items[0]); ++i) items.push_back(Get(std::string(stem) + "." + std::to_string(i)));
    return items;
  }

  // Items beyond the new count are not removed, so a shorter list leaves the older,
  // higher-numbered variables in the store.
  void SetList(std::string_view stem, const std::vector<std::string>& items) {
    VarSetValue(s, std::string(stem) + ".0", std::to_string(items.size()));
    for (std::size_t i = 0; i < items.size(); ++i)
      VarSetValue(s, std::string(stem) + "." + std::to_string(i + 1), items[i]);
  }

  Session* s = new Session{};
};

using Strings = std::vector<std::string>;

// A name needs a letter first and at least three characters. It is stored in upper case and cut to
// 63 characters, so a lookup in either case finds the same entry, and two long names that agree in
// their first 63 characters are one variable.
TEST_F(VarStoreTest, NameRules) {
  const std::string refused = "Varname must start with a..z and have length >= 3, got '";
  for (const char* name : {"ab", "1ABC", "", ".ZZ"}) {
    g_boxes.clear();
    EXPECT_EQ(VarLookup(s, name), nullptr) << name;
    EXPECT_EQ(g_boxes, Strings{refused + name + "'"});
  }
  VarEntry* e = VarLookup(s, "abc");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(VarEntryName(e), "ABC");
  EXPECT_EQ(VarLookup(s, "AbC"), e);
  EXPECT_EQ(VarLookup(s, "z.1"), VarLookup(s, "Z.1"));

  const std::string longName(70, 'q');
  VarEntry* l = VarLookup(s, longName);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(VarEntryName(l), std::string(63, 'Q'));
  EXPECT_EQ(VarLookup(s, std::string(63, 'Q') + "different tail"), l);
  EXPECT_EQ(VarLongestName(s), 63);
}

// The lookup reports the bad name first, then each setter adds a line with its own name.
// VarGetValue adds nothing and just returns empty text.
TEST_F(VarStoreTest, RefusedNamesReadEmptyAndSettersAddTheirMessage) {
  EXPECT_EQ(VarGetValue(s, "x"), "");
  EXPECT_EQ(VarSetValue(s, "9lives", "v"), 0);
  EXPECT_EQ(VarSetPersist(s, "no", true), nullptr);
  EXPECT_EQ(g_boxes, (Strings{"Varname must start with a..z and have length >= 3, got 'x'",
                              "Varname must start with a..z and have length >= 3, got '9lives'",
                              "VarSetValue: unable to access variable 9lives",
                              "Varname must start with a..z and have length >= 3, got 'no'",
                              "VarSetPersist: unable to access variable no"}));
}

TEST_F(VarStoreTest, ReadingCreatesAnEmptyVariable) {
  EXPECT_EQ(VarIterFirst(s), nullptr);  // no store yet
  EXPECT_EQ(VarGetValue(s, "NEVER.SET"), "");
  EXPECT_EQ(Walk(), Strings{"NEVER.SET"});
  EXPECT_FALSE(VarLookup(s, "NEVER.SET")->persist);
  EXPECT_TRUE(g_boxes.empty());
}

// The result of a set counts the closing null, so 15 characters give 16 and still fit the first
// buffer, while 16 characters need 17 and move the capacity to 32. Setting empty text returns 0
// rather than 1 and keeps the larger buffer.
TEST_F(VarStoreTest, ValueBuffersGrowBySixteenAndNeverShrink) {
  EXPECT_EQ(VarSetValue(s, "BUF", "a"), 2);
  VarEntry* e = VarLookup(s, "BUF");
  EXPECT_EQ(e->capacity, 16);
  const char* first = e->value;
  EXPECT_EQ(VarSetValue(s, "BUF", std::string(15, 'b')), 16);
  EXPECT_EQ(e->capacity, 16);
  EXPECT_EQ(e->value, first);
  EXPECT_EQ(VarSetValue(s, "BUF", std::string(16, 'c')), 17);
  EXPECT_EQ(e->capacity, 32);
  EXPECT_EQ(Get("BUF"), std::string(16, 'c'));
  EXPECT_EQ(VarSetValue(s, "BUF", ""), 0);
  EXPECT_EQ(e->capacity, 32);
  EXPECT_EQ(Get("BUF"), "");
  // A part of the variable's own text can be set as its value.
  VarSetValue(s, "BUF", "path/name");
  // Source and target overlap here: name is read from offset 5 of the buffer it is written to.
  VarSetValue(s, "BUF", VarGetValue(s, "BUF").substr(5));
  EXPECT_EQ(Get("BUF"), "name");
}

// Deleting empties the value and drops the persist flag but keeps the entry and its 16 byte
// buffer, which is why e can still be read afterwards.
TEST_F(VarStoreTest, PersistAndDelete) {
  VarSetValue(s, "KEEP", "value");
  VarEntry* e = VarSetPersist(s, "keep", true);
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->persist);
  VarDelete(s, "KEEP");
  EXPECT_FALSE(e->persist);
  EXPECT_EQ(Get("KEEP"), "");
  EXPECT_EQ(e->capacity, 16);
  EXPECT_EQ(Walk(), Strings{"KEEP"});  // the entry stays
  EXPECT_EQ(VarSetPersist(s, "NEWONE", true)->persist, true);
}

// The first three characters form the prefix, whether or not a dot follows. ZPATH.A, ZPATH.B and
// ZPA therefore share the prefix ZPA and come out together, ahead of ABC, although ZPA was created
// last.
TEST_F(VarStoreTest, WalkVisitsPrefixesInOrderOfFirstUseThenCreation) {
  for (const char* name : {"ZPATH.A", "ABC", "ZPATH.B", "ZFLIST.X", "ABD", "ZPA"}) VarLookup(s, name);
  const Strings order{"ZPATH.A", "ZPATH.B", "ZPA", "ABC", "ZFLIST.X", "ABD"};
  EXPECT_EQ(Walk(), order);
  EXPECT_EQ(VarIterNext(s), nullptr);  // past the end it stays there
  EXPECT_EQ(Walk(), order);            // a new walk starts over
}

TEST_F(VarStoreTest, FourHundredPrefixesAtMost) {
  // Two letters from A to T after the P give 20 * 20 = 400 different prefixes, PAA to PTT.
  auto prefix = [](int i) { return std::string{'P', static_cast<char>('A' + i / 20), static_cast<char>('A' + i % 20)}; };
  for (int i = 0; i < 400; ++i) ASSERT_NE(VarLookup(s, prefix(i) + ".V"), nullptr);
  g_session = s;
  MessageSetObserver(RecordAndRead);  // a failing read inside the message is not reported again
  EXPECT_EQ(VarLookup(s, "NEW.PREFIX"), nullptr);
  EXPECT_EQ(g_boxes, Strings{"Out of var lists"});
  // A full table refuses only new prefixes; a further name under PTT still finds room.
  VarSetValue(s, prefix(399) + ".OTHER", "still works");
  EXPECT_EQ(Get(prefix(399) + ".other"), "still works");
  // The 400 first names and PTT.OTHER make 401; the two refused names left no entry behind.
  EXPECT_EQ(Walk().size(), 401u);
}

// A new text goes to the front and pushes out the last item of a full list, as e does with d. A
// text already in the list moves to the front instead, so the count stays at 4 and nothing is
// lost.
TEST_F(VarStoreTest, PushKeepsMostRecentFirstWithoutDuplicates) {
  const struct {
    const char* push;
    Strings after;  // the count, then items 1 to count
  } cases[] = {
      {"e", {"4", "e", "a", "b", "c"}},
      {"c", {"4", "c", "a", "b", "d"}},
      {"a", {"4", "a", "b", "c", "d"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.push);
    VarSetValue(s, "HIST.SIZE", "4");
    SetList("HIST", {"a", "b", "c", "d"});
    VarPushValue(s, "HIST", c.push);
    EXPECT_EQ(List("HIST"), c.after);
  }
  EXPECT_TRUE(g_boxes.empty());

  // Only the size has to be set beforehand: with no count yet, the list starts out empty.
  VarSetValue(s, "NEW.SIZE", "5");
  VarPushValue(s, "NEW", "one");
  VarPushValue(s, "NEW", "two");
  EXPECT_EQ(List("NEW"), (Strings{"2", "two", "one"}));
  // The pushed text may be one of the list's own items.
  VarPushValue(s, "NEW", VarGetValue(s, "NEW.2"));
  // Here one was read from item 2, the very place that two moves into, so the push has to keep the
  // text from before the shift.
  EXPECT_EQ(List("NEW"), (Strings{"2", "one", "two"}));
}

// Lowering the count to 1 hides b but leaves it in HIST.2. Pushing b moves a into that place, and
// the count of 2 must not bring the old b back beside the new one.
TEST_F(VarStoreTest, PushNeverDuplicatesAnItemKeptPastTheCount) {
  VarSetValue(s, "HIST.SIZE", "4");
  SetList("HIST", {"a", "b"});
  VarSetValue(s, "HIST.0", "1");  // b lies past the count
  VarPushValue(s, "HIST", "b");
  EXPECT_EQ(List("HIST"), (Strings{"2", "b", "a"}));
}

// A size that is missing, not a number or outside the range makes the push report and leave the
// list untouched. At the upper limit, 40 pushes into 32 places keep 40 down to 9, and List puts
// the count in front, which makes 33 strings.
TEST_F(VarStoreTest, PushNeedsASizeFrom4To32) {
  for (const char* size : {"", "3", "33", "ten"}) {
    SCOPED_TRACE(size);
    g_boxes.clear();
    VarSetValue(s, "HIST.SIZE", size);
    SetList("HIST", {"a", "b"});
    VarPushValue(s, "HIST", "z");
    EXPECT_EQ(g_boxes, Strings{"Var HIST.SIZE must be set within range 4..32, VarPushValue ignored"});
    EXPECT_EQ(List("HIST"), (Strings{"2", "a", "b"}));
  }
  VarSetValue(s, "BIG.SIZE", "32");
  for (int i = 1; i <= 40; ++i) VarPushValue(s, "BIG", std::to_string(i));
  Strings items = List("BIG");
  ASSERT_EQ(items.size(), 33u);
  EXPECT_EQ(items[1], "40");
  EXPECT_EQ(items[32], "9");
}

// The name is split at its last dot, so archive.tar.gz has the base archive.tar, and .profile has
// an empty base. With an empty extension the type is a plain star, and a file directly under the
// root keeps the slash as its directory.
TEST_F(VarStoreTest, SetDsnSplitsAtTheLastSlash) {
  const struct {
    const char* path;
    const char *dir, *name, *base, *ext, *type;
  } cases[] = {
      {"/work/PROG.CBL", "/work", "PROG.CBL", "PROG", "CBL", "*.CBL"},
      {"/README", "/", "README", "README", "", "*"},
      {"/a/b/archive.tar.gz", "/a/b", "archive.tar.gz", "archive.tar", "gz", "*.gz"},
      {"/a/name.", "/a", "name.", "name", "", "*"},
      {"/home/u/.profile", "/home/u", ".profile", "", "profile", "*.profile"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    VarSetDsn(s, c.path);
    EXPECT_EQ(Get("ZDSN"), c.path);
    EXPECT_EQ(Get("ZDSNPATH"), c.dir);
    EXPECT_EQ(Get("ZDSNNAME"), c.name);
    EXPECT_EQ(Get("ZDSNBASE"), c.base);
    EXPECT_EQ(Get("ZDSNEXT"), c.ext);
    EXPECT_EQ(Get("ZDSNTYPE"), c.type);
  }
  // Without a slash only ZDSN changes.
  VarSetDsn(s, "A.TXT");
  // The parts still describe the last path of the table, so ZDSNNAME and ZDSN no longer belong
  // together after such a call.
  EXPECT_EQ(Get("ZDSN"), "A.TXT");
  EXPECT_EQ(Get("ZDSNNAME"), ".profile");
  EXPECT_EQ(Get("ZDSNPATH"), "/home/u");
}

// A reference must be wholly in upper or wholly in lower case; &ZdsnExt stays as written. Longer
// names win over shorter ones, so &ZDSNNAME is not read as &ZDSN followed by NAME. Where no longer
// name matches, the rest is plain text: &ZDSNX gives the path and an X, and &zdsntype the path and
// the word type.
TEST_F(VarStoreTest, ExpandDsnReplacesUpperAndLowerCaseReferences) {
  VarSetDsn(s, "/work/PROG.CBL");
  const struct {
    const char *text, *expanded;
  } cases[] = {
      {"edit &zdsnpath/&ZDSNBASE.lst&ZSEMI&ZdsnExt", "edit /work/PROG.lst;&ZdsnExt"},
      {"&ZDSNNAME&ZDSNPATH", "PROG.CBL/work"},
      {"&zdsn &ZDSNEXT &zdsntype", "/work/PROG.CBL CBL /work/PROG.CBLtype"},
      {"&ZDSNX", "/work/PROG.CBLX"},
      {"a && b & &ZHOME.", "a && b & ."},  // ZHOME has no value
      {"tail&", "tail&"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(VarExpandDsn(s, c.text), c.expanded) << c.text;
  VarSetValue(s, "ZHOME", "/home/me");
  EXPECT_EQ(VarExpandDsn(s, "cd &zhome"), "cd /home/me");

  // The result is as long as it needs to be.
  const std::string longPath = "/" + std::string(4000, 'd') + "/f.c";
  VarSetDsn(s, longPath);
  // The path has 1 + 4000 + 4 = 4005 characters, so the result has 3 * 4005 + 2 = 12017.
  EXPECT_EQ(VarExpandDsn(s, "&ZDSN &ZDSN &ZDSN"), longPath + " " + longPath + " " + longPath);
}

// A value is put in single quotes, and a quote inside it closes them, adds an escaped quote and
// opens them again. The semicolon from &ZSEMI stays bare so that it still separates commands, and
// the empty ZHOME adds nothing, not even a pair of quotes.
TEST_F(VarStoreTest, ExpandDsnForShellQuotesEachValue) {
  VarSetDsn(s, "/a b/it's.c");
  EXPECT_EQ(VarExpandDsnForShell(s, "cc &ZDSN&ZSEMI&ZHOME"), "cc '/a b/it'\\''s.c';");
}

// What /bin/sh prints for the command, run in the directory.
std::string RunShell(const std::filesystem::path& dir, const std::string& command) {
  // Changing to the directory first makes relative file names in the command land there. Only
  // standard output is read back; error messages from the shell do not enter the result.
  const std::string line = "cd '" + dir.string() + "' && " + command;
  FILE* sh = popen(line.c_str(), "r");
  if (!sh) return "(no shell)";
  std::string out;
  char buf[256];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, sh)) out.append(buf, n);
  pclose(sh);
  return out;
}

// A name put into a command line stays that name wherever it lands: outside
// quotes, inside '...' or "...", in a command substitution, behind a '\' or
// a '$', in a comment. The real shell runs each command and prints what it got.
TEST_F(VarStoreTest, ExpandDsnForShellQuotesForEachPlaceInTheLine) {
  const std::filesystem::path dir = MakeTempDir("kov-shell-");
  ASSERT_FALSE(dir.empty());
  // The values hold characters that mean something to the shell. Many would create the file PWNED
  // in the directory if any part of them were run instead of being taken as text.
  const std::vector<std::string> names = {
      "$(touch PWNED)a.txt", "`touch PWNED`", "a;touch PWNED", "x|touch PWNED", "x&&touch PWNED",
      "it's", "say \"hi\"", "'", "\"", "'$(touch PWNED)'", "\"$(touch PWNED)\"", "\\\"$(touch PWNED)\\\"",
      "two\nlines;touch PWNED", "a b  c\t", "back\\slash\\", "\\", "$HOME", "${HOME}", "(touch PWNED)",
      "{HOME}", "#x\ntouch PWNED", "'`touch PWNED`'", "\\`touch PWNED\\`",
  };
  struct Place {
    const char* name;
    std::string command, before, after;  // prints before + the value + after
  };
  // The bar in the printf format closes each argument, so a value split into several words would
  // print extra bars and fail the comparison.
  const std::vector<Place> places = {
      {"bare", "printf '%s|' &ZDSN", "", "|"},
      {"glued to words", "printf '%s|' pre&ZDSN.post", "pre", ".post|"},
      {"in single quotes", "printf '%s|' 'pre &ZDSN post'", "pre ", " post|"},
      {"in double quotes", "printf '%s|' \"pre &ZDSN post\"", "pre ", " post|"},
      {"in $(...) in double quotes", "printf '%s|' \"<$(printf '%s' &ZDSN)>\"", "<", ">|"},
      {"in '...' in $(...) in double quotes", "printf '%s|' \"<$(printf '%s' 'x&ZDSN')>\"", "<x", ">|"},
      {"in `...` in double quotes", "printf '%s|' \"<`printf '%s' &ZDSN`>\"", "<", ">|"},
      {"in '...' in `...`", "printf '%s|' \"<`printf '%s' 'x&ZDSN'`>\"", "<x", ">|"},
      {"in \"...\" in `...`", "printf '%s|' \"<`printf '%s' \"x&ZDSN\"`>\"", "<x", ">|"},
      {"behind a backslash", "printf '%s|' \\&ZDSN", "", "|"},
      {"behind a backslash in double quotes", "printf '%s|' \"\\&ZDSN\"", "", "|"},
      {"behind a dollar in double quotes", "printf '%s|' \"$&ZDSN\"", "$", "|"},
      {"in a comment", "printf '%s|' x # &ZDSN", "x", "|"},
  };
  // One shell for each place runs the command for every name, each output
  // followed by a mark.
  const std::string mark = "<<end of run>>";
  for (const Place& place : places) {
    std::string script;
    std::vector<std::string> commands, wanted;
    for (const std::string& name : names) {
      VarSetValue(s, "ZDSN", name);
      commands.push_back(VarExpandDsnForShell(s, place.command));
      // The mark's printf starts on a line of its own, because in the comment case it would
      // otherwise be part of the comment.
      script += commands.back() + "\nprintf '%s' '" + mark + "'\n";
      std::string value = name;
      // A comment ends at its line's end, and $(...) and `...` drop the
      // newlines at the end of what they give.
      if (place.command.find('#') != std::string::npos) value = "";
      // For a value made only of newlines the search gives npos, and npos + 1 is 0, so the whole
      // value is erased.
      if (place.command.find("$(") != std::string::npos || place.command.find('`') != std::string::npos)
        value.erase(value.find_last_not_of('\n') + 1);
      wanted.push_back(place.before + value + place.after);
    }
    const std::string out = RunShell(dir, script);
    std::size_t from = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::size_t end = out.find(mark, from);
      EXPECT_EQ(out.substr(from, end - from), wanted[i]) << place.name << ": " << names[i] << "\n" << commands[i];
      // If a mark is missing, the rest of the output counts as this run's, and from moves to the
      // end, so later names compare against empty text instead of making substr throw.
      from = end == std::string::npos ? out.size() : end + mark.size();
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "PWNED")) << place.name << "\n" << script;
    // Removed even after a failure, so that a file made in one place is not blamed on the next;
    // removing a file that does not exist is no error.
    std::filesystem::remove(dir / "PWNED");
  }
  // A '$' just before a value gives no expansion: the shell sees "$" and the value.
  VarSetValue(s, "ZDSN", "(touch PWNED)");
  EXPECT_EQ(RunShell(dir, VarExpandDsnForShell(s, "printf '%s|' $&ZDSN")), "$(touch PWNED)|");
  EXPECT_FALSE(std::filesystem::exists(dir / "PWNED"));
  std::filesystem::remove_all(dir);
}

}  // namespace
