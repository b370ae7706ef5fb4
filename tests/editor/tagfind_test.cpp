// TAGFIND: the word under the cursor, the lines of a tag index as
// universal-ctags writes them and as hand-written ones, every message, and
// lookups on an index universal-ctags makes of the C and COBOL fixtures in
// the test: a definition in the edited file is brought into view, one in
// another file is handed to the session starter as an argument vector.
#include "editor/tagfind.h"

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "document/clr.h"
#include "editor/editcmd.h"
#include "document/fileprofile.h"
#include "task_fixture.h"

namespace {

using Strings = std::vector<std::string>;

// Each row gives a zero-based cursor index into the text and the key expected from it. An empty
// key means that no word was found.
TEST(TagFindKeyTest, TheWordAroundTheCursor) {
  // Seventy characters, so the row that uses it shows the key cut to 64. The word starts at index
  // 2 and the cursor at 40 stands inside it, yet the key is taken from the word's start.
  const std::string long_word(70, 'w');
  struct Case {
    std::string text;
    std::size_t index;
    std::string key;
  } cases[] = {
      {"x = an_item.mode;", 12, "mode"},      // on the m
      {"x = an_item.mode;", 15, "mode"},      // on the e
      {"x = an_item.mode;", 4, "an_item"},    // on the a
      {"x = an_item.mode;", 11, "mode"},      // on the '.': the word after it
      {"main", 0, "main"},                    // the line's first word
      {"\tadd(1)", 2, "add"},                 // control characters delimit too
      {"  " + long_word + " x", 40, std::string(64, 'w')},
      {"abc", 3, ""},                         // beyond the end
      {"PERFORM WRITE-RECORD", 9, "WRITE"},  // '-' delimits unless names hold it
  };
  // Without a third argument a hyphen delimits, so index 9 in PERFORM WRITE-RECORD gives WRITE.
  // The loop further down passes true and gets WRITE-RECORD from the same index.
  for (const Case& c : cases) EXPECT_EQ(TagFindKey(c.text, c.index), c.key) << c.text << " @" << c.index;
  // Where names hold hyphens, the cursor anywhere on one takes all of it.
  const Case hyphenated[] = {
      {"PERFORM WRITE-RECORD", 9, "WRITE-RECORD"},
      {"PERFORM WRITE-RECORD", 14, "WRITE-RECORD"},  // on the '-'
      {"PERFORM WRITE-RECORD.", 18, "WRITE-RECORD"},
      {"MOVE A-B TO C(1)", 12, "C"},
  };
  for (const Case& c : hyphenated)
    EXPECT_EQ(TagFindKey(c.text, c.index, true), c.key) << c.text << " @" << c.index;
}

// A line belongs to the key only when the key, in the same case, is followed by a separator: "xy",
// "X" and a bare "x" all give no tag for the key "x".
TEST(TagLineParseTest, LinesOfTheIndex) {
  struct Case {
    const char* what;
    std::string key, line;
    // Whether the parse returns a tag at all. Where this is false, the expected tag in the row is
    // never compared.
    bool starts;
    // In these rows the tag is complete only when the pattern is closed by a slash, semicolon and
    // double quote. An incomplete one has kind 0 even if a kind letter follows, as in the
    // line-number row. The closing '$' is dropped from complete patterns but stays in the row
    // without a terminator.
    TagLine tag;
  } cases[] = {
      {"universal-ctags: tabs, extension fields", "main",
       "main\tprog.c\t/^int main(void) {$/;\"\tf\ttyperef:typename:int", true, {"prog.c", "int main(void) {", true, 'f'}},
      {"separated by blanks", "main", "main prog.c /^int main(void)$/;\" f", true,
       {"prog.c", "int main(void)", true, 'f'}},
      {"escaped '/' and '\\'", "add", "add\tu.c\t/^int add() {} \\/* a\\/b \\\\ x *\\/$/;\"\tf", true,
       {"u.c", "int add() {} /* a/b \\ x */", true, 'f'}},
      {"a long pattern cut without its '$'", "f", "f\tu.c\t/^void f(int a, int b,/;\"\tf", true,
       {"u.c", "void f(int a, int b,", true, 'f'}},
      {"the kind as kind:letter", "x", "x\tu.c\t/^int x;$/;\"\tkind:v\tfile:", true, {"u.c", "int x;", true, 'v'}},
      {"no kind", "x", "x\tu.c\t/^int x;$/;\"", true, {"u.c", "int x;", true, 0}},
      {"a file name with a blank in tab form", "x", "x\tmy file.c\t/^int x;$/;\"\tv", true,
       {"my file.c", "int x;", true, 'v'}},
      {"a line number instead of a pattern", "x", "x\tu.c\t12;\"\tv", true, {"u.c", "", false, 0}},
      {"no terminator", "x", "x\tu.c\t/^int x;$/", true, {"u.c", "int x;$", false, 0}},
      {"a pattern never closed", "x", "x\tu.c\t/^int x;", true, {"u.c", "int x;", false, 0}},
      {"only the key", "x", "x\t", true, {"", "", false, 0}},
      {"a longer key", "x", "xy\tu.c\t/^int xy;$/;\"\tv", false, {}},
      {"the key alone", "x", "x", false, {}},
      {"another case", "x", "X\tu.c\t/^int X;$/;\"\tv", false, {}},
  };
  for (const Case& c : cases) {
    std::optional<TagLine> tag = TagLineParse(c.line, c.key);
    ASSERT_EQ(tag.has_value(), c.starts) << c.what;
    // Rows expected to give no tag end here, because reading through an empty optional is
    // undefined.
    if (!tag) continue;
    EXPECT_EQ(tag->file, c.tag.file) << c.what;
    EXPECT_EQ(tag->pattern, c.tag.pattern) << c.what;
    EXPECT_EQ(tag->complete, c.tag.complete) << c.what;
    EXPECT_EQ(tag->kind, c.tag.kind) << c.what;
  }
}

TEST(TagLookupTest, TheFirstCompleteLineOfTheSelectedKind) {
  // Traced for 'f': the header has another key, the u.c lines offer a line number and then kind v,
  // so w.c is the first fit. x.c would fit as well but comes later. The carriage return ending the
  // w.c line must not upset the parse.
  std::istringstream index(
      "!_TAG_FILE_FORMAT\t2\t/extended format/\n"
      "item\tu.c\t12;\"\ts\n"
      "item\tu.c\t/^int item;$/;\"\tv\n"
      "item\tw.c\t/^void item(void) {$/;\"\tf\r\n"
      "item\tx.c\t/^void item(int) {$/;\"\tf\n");
  TagMatch m = TagFindLookup(index, "item", 'f');
  EXPECT_EQ(m.result, TagLookup::Found);
  EXPECT_EQ(m.file, "w.c");
  EXPECT_EQ(m.pattern, "void item(void) {");

  // The results tell how far a lookup got: no line with the key, the key without a usable pattern,
  // or a pattern of another kind. The selector 'V' matches the kind 'v', so case does not count
  // there, while the key needs its exact case.
  struct Case {
    std::string index;
    char selector;
    TagLookup result;
  } cases[] = {
      {"item\tu.c\t/^int item;$/;\"\tv\n", 'V', TagLookup::Found},
      {"items\tu.c\t/^int items;$/;\"\tv\n", 'V', TagLookup::KeyNotFound},
      {"", 'V', TagLookup::KeyNotFound},
      {"item\tu.c\t12;\"\tv\n", 'V', TagLookup::NoPattern},
      {"item\tu.c\t/^int item;$/;\"\tv\n", 'F', TagLookup::NoSelector},
  };
  for (const Case& c : cases) {
    // Reading uses up a stream, so each row gets a fresh one.
    std::istringstream in(c.index);
    EXPECT_EQ(TagFindLookup(in, "item", c.selector).result, c.result) << c.index;
  }
}

// The quoting depends on the text: apostrophes by default, double quotes if it holds an
// apostrophe, and hexadecimal if it holds both. In the third line s becomes 73, the blank 20 and
// the semicolon 3B, which leaves no quote to end the string early.
TEST(TagFindArgumentsTest, ThePatternIsOneFindStringWhateverItHolds) {
  EXPECT_EQ(TagFindSearchString("int main(void)"), "C'int main(void)'");
  EXPECT_EQ(TagFindSearchString("char c = 'a';"), "C\"char c = 'a';\"");
  EXPECT_EQ(TagFindSearchString("s = \"'\";"), "X'73203D202227223B'");

  EXPECT_EQ(TagFindArguments("/opt/kov/bin/kov45l", "/src/u.c", "int x;", false),
            (Strings{"/opt/kov/bin/kov45l", "/src/u.c", "-S", "FIND C'int x;';.ctags;locate .ctags;reset;reset label;cursor"}));
  // For browsing, -B is joined to the path in the same argument. The blank in the file name needs
  // no quoting, since every vector element is one argument.
  EXPECT_EQ(TagFindArguments("/k", "/src/my file.c", "x", true),
            (Strings{"/k", "-B/src/my file.c", "-S", "FIND C'x';.ctags;locate .ctags;reset;reset label;cursor"}));
  // Source text that would end the string and stack a command of its own
  // stays inside the FIND string: the start-up command still splits in six.
  for (const char* hostile : {"x';SYSTEM rm -rf ~;'", "x\";SYSTEM rm;\"", "x';\";SYSTEM rm"}) {
    const Strings args = TagFindArguments("/k", "/src/u.c", hostile, false);
    const std::vector<std::string> commands = EditSplitCommands(args.back());
    // Six are the FIND, the .ctags label, locate, reset, reset label and cursor. A semicolon that
    // escaped its quotes would raise the count. The assertion also guards the index into commands
    // below.
    ASSERT_EQ(commands.size(), 6u) << hostile;
    EXPECT_EQ(commands[0], "FIND " + TagFindSearchString(hostile)) << hostile;
  }
}

// Tests call Index() before OpenSource(), because it is Index() that copies the sources into the
// test's directory. The recorded starter calls take the place of real sessions.
class TagFindTest : public EditWindowFixture {
 protected:
  void SetUp() override {
    EditWindowFixture::SetUp();
    VarSetValue(s, "ZCTAGSACTION", "edit");
  }
  // The fixtures in the test's directory with the index universal-ctags makes of them.
  void Index() {
    // copy_file fails when the target exists, so Index() can run only once in a test's directory.
    for (const char* name : {"util.c", "main.c", "prog.cbl"})
      std::filesystem::copy_file(std::filesystem::path(KOV_SOURCE_DIR) / "tests/editor/fixtures/tagfind" / name,
                                 dir / name);
    // Running ctags inside the directory makes the index hold bare file names, so TAGFIND has to
    // work out the full path itself.
    const std::string command = "cd '" + dir.string() + "' && ctags -f tags util.c main.c prog.cbl";
    ASSERT_EQ(std::system(command.c_str()), 0) << "universal-ctags is needed (scripts/packages.sh universal-ctags)";
    VarSetValue(s, "ZCTAGSFILE", (dir / "tags").string());
  }
  Task* OpenSource(const std::string& name) {
    Profile("");
    Task* task = Open((dir / name).string());
    // Drops whatever opening the file reported, so that later checks see TAGFIND's messages alone.
    ShownMessages().clear();
    return task;
  }
  // Puts the cursor on data line n, on the first character of the word.
  static void CursorOnWord(Task* task, int n, std::string_view word, int top = 0) {
    // With top at 0 the cursor line itself becomes the top line. A test passes another top to
    // control which lines are out of view. The frame must be rebuilt before the row is asked for,
    // since the row depends on what is displayed.
    Line* line = TaskGetDataLine(task, n);
    TaskSetTopLine(task, TaskGetDataLine(task, top > 0 ? top : n));
    TaskFrameRebuild(task);
    task->cursorRow = TaskRowOfLine(task, line);
    const std::size_t at = LineView(line).find(word);
    ASSERT_NE(at, std::string_view::npos);
    // Screen columns count from 1 and begin with the prefix, so a word at offset 0 lands on
    // prefixWidth + 1.
    task->cursorCol = task->prefixWidth + static_cast<int>(at) + 1;
  }
  // A starter that keeps what it was given.
  TagFindStarter Recorder(bool result = true) {
    // The result is what TAGFIND is told about the launch; false plays a starter that failed. The
    // arguments are kept in either case.
    return [this, result](const Strings& argv) {
      started.push_back(argv);
      return result;
    };
  }
  // One argument vector per starter call, in order, kept for the whole test.
  std::vector<Strings> started;
};

TEST_F(TagFindTest, ADefinitionInTheEditedFileIsBroughtIntoView) {
  Index();
  // C: the definition's line holds escaped '/' and '\' in the index.
  Task* task = OpenSource("util.c");
  s->visibleRows = 3;
  CursorOnWord(task, 10, "add", 9);
  ASSERT_EQ(TaskLineInFrame(task, TaskGetDataLine(task, 4)), 0);
  TagFindCommand(task, "f", Recorder());
  EXPECT_TRUE(started.empty());
  EXPECT_EQ(ShownMessages(), (std::vector<ShownMessage>{{"Target key in current file.", 0}}));
  EXPECT_NE(TaskLineInFrame(task, TaskGetDataLine(task, 4)), 0);
  ExpectSound(task);
  DestroyTask(task);

  // COBOL: a paragraph.
  task = OpenSource("prog.cbl");
  s->visibleRows = 3;
  CursorOnWord(task, 8, "BUMPCOUNT", 7);
  ASSERT_EQ(TaskLineInFrame(task, TaskGetDataLine(task, 11)), 0);
  // Blanks around the selector are ignored, and so is its case.
  TagFindCommand(task, " p ", Recorder());
  EXPECT_EQ(Messages(), Strings{"Target key in current file."});
  EXPECT_NE(TaskLineInFrame(task, TaskGetDataLine(task, 11)), 0);
  EXPECT_TRUE(started.empty());

  // A COBOL name holds hyphens: with the delivered COBOL colorization (which
  // does not break words at '-'), the cursor on RECORD of WRITE-RECORD looks up the whole name.
  std::ifstream clr(std::filesystem::path(KOV_SOURCE_DIR) / "share/profiles/COBOL.clr", std::ios::binary);
  const std::string clrText((std::istreambuf_iterator<char>(clr)), std::istreambuf_iterator<char>());
  bool shown = false;
  ClrParseResult cobol = ClrParse("COBOL", "COBOL.clr", clrText, &shown);
  ASSERT_TRUE(cobol.def);
  // release() gives up ownership, so the definition outlives the parse result and the profile can
  // go on pointing to it.
  TaskGetFileProfile(task)->colorization = cobol.def.release();
  ShownMessages().clear();
  CursorOnWord(task, 9, "RECORD", 8);
  ASSERT_EQ(TaskLineInFrame(task, TaskGetDataLine(task, 13)), 0);
  TagFindCommand(task, "P", Recorder());
  EXPECT_EQ(Messages(), Strings{"Target key in current file."});
  EXPECT_NE(TaskLineInFrame(task, TaskGetDataLine(task, 13)), 0);
}

TEST_F(TagFindTest, ADefinitionInAnotherFileStartsASessionOnIt) {
  Index();
  Task* task = OpenSource("main.c");
  CursorOnWord(task, 4, "add");
  TagFindCommand(task, "F", Recorder());
  EXPECT_EQ(Messages(), Strings{});
  ASSERT_EQ(started.size(), 1u);
  // A copy, because the second lookup appends to started and may move its elements, which would
  // leave a reference dangling.
  const Strings argv = started[0];
  ASSERT_EQ(argv.size(), 4u);
  EXPECT_EQ(argv[0], OsProgramPath());
  EXPECT_EQ(argv[1], std::filesystem::weakly_canonical(dir / "util.c").string());
  EXPECT_EQ(argv[2], "-S");
  EXPECT_EQ(argv[3],
            "FIND C'int add(int a, int b) { return a + b; } /* a/b \\ done */';.ctags;locate .ctags;reset;reset "
            "label;cursor");

  // Browse, and a starter that fails.
  VarSetValue(s, "ZCTAGSACTION", "Browse");
  // The cursor has not moved, so this looks up the same definition again. The starter is still
  // called before the failure is reported.
  TagFindCommand(task, "f", Recorder(false));
  ASSERT_EQ(started.size(), 2u);
  EXPECT_EQ(started[1][1], "-B" + argv[1]);
  EXPECT_EQ(Messages(), Strings{"TAGFIND: unable launch process for browse/edit of source file."});
}

// Each row starts from a state in which TAGFIND would work and spoils one thing, so the message
// can be tied to that condition.
TEST_F(TagFindTest, EveryRefusal) {
  Index();
  // This entry has a line number where a pattern belongs, which gives the refusal for a key
  // without an exact match string.
  std::ofstream(dir / "hand.tags") << "counter\tutil.c\t3;\"\tv\n";
  Task* task = OpenSource("util.c");
  struct Case {
    const char* what;
    std::function<void()> setUp;
    std::string operand;
    std::string message;
  } cases[] = {
      {"no action", [&] { VarSetValue(s, "ZCTAGSACTION", ""); }, "f",
       "TAGFIND: variable ZCTAGSACTION must be set to 'browse' or 'edit' before using TAGFIND."},
      {"no index", [&] { VarSetValue(s, "ZCTAGSFILE", ""); }, "f",
       "TAGFIND: variable ZCTAGSFILE must be set to fully qualified name of CTAGS index file before using TAGFIND."},
      {"two characters", [] {}, "FN", "TAGFIND: too many parameters, correct form:  TAGFIND  selector"},
      {"two words", [] {}, "f n", "TAGFIND: too many parameters, correct form:  TAGFIND  selector"},
      {"no selector", [] {}, "  ", "TAGFIND: missing required parameter, correct form:  TAGFIND  selector"},
      {"in the prefix", [&] { task->cursorCol = 2; }, "f", "TAGFIND: cursor must be in data area."},
      {"in the command field", [&] { task->cursorRow = 0; }, "f", "TAGFIND: cursor must be in data area."},
      {"on the top line", [&] {
         // The first line in the chain is the top-of-file line, not a data line, and as top line
         // it is shown in row 1.
         TaskSetTopLine(task, TaskGetFirstLine(task));
         TaskFrameRebuild(task);
         task->cursorRow = 1;
       }, "f",
       "TAGFIND: cursor must be on text line."},
      {"beyond the end", [&] { task->cursorCol = task->prefixWidth + 70; }, "f",
       "TAGFIND: cursor beyond end of line."},
      {"index missing", [&] { VarSetValue(s, "ZCTAGSFILE", (dir / "none").string()); }, "f",
       "TAGFIND: unable to open CTAGS database '" + (dir / "none").string() + "'"},
      {"unknown key", [&] { CursorOnWord(task, 9, "an_item"); }, "v", "TAGFIND: key 'an_item' not found."},
      {"no pattern", [&] {
         VarSetValue(s, "ZCTAGSFILE", (dir / "hand.tags").string());
         CursorOnWord(task, 11, "counter");
       }, "v", "TAGFIND: found key but did not find 'exact match' string."},
      {"no such kind", [&] { CursorOnWord(task, 11, "counter"); }, "f", "TAGFIND: found key, but did not find selector."},
  };
  for (const Case& c : cases) {
    VarSetValue(s, "ZCTAGSACTION", "edit");
    VarSetValue(s, "ZCTAGSFILE", (dir / "tags").string());
    CursorOnWord(task, 4, "add");
    // Runs after the defaults so that its change wins, and before the messages are cleared so that
    // only the command's own are compared.
    c.setUp();
    ShownMessages().clear();
    TagFindCommand(task, c.operand, Recorder());
    // Exactly one message, with 1 as its second value, where the successful lookup in the edited
    // file shows 0.
    EXPECT_EQ(ShownMessages(), (std::vector<ShownMessage>{{c.message, 1}})) << c.what;
  }
  // Checked once after all rows: no refusal may reach the starter.
  EXPECT_TRUE(started.empty());
}

}  // namespace
