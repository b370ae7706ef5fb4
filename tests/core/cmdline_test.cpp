// The command line: options, names and their limits.
#include <gtest/gtest.h>

#include "app/cmdline.h"
#include "core/paths.h"

namespace {

TEST(CommandLine, OptionsAndNames) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> names;
    std::string check;  // what to look at besides the names
  };
  // Option letters are taken in either case, as -b and -i show. A value may be joined to its
  // letter or stand in the next argument, and the parentheses around 120,5 are not part of it.
  CommandLine cl = CommandLineParse({"-b", "a.txt", "my file.txt", "-L(120,5)", "-i", "mac1", "-P", "cob"});
  EXPECT_TRUE(cl.browse);
  // Here a.txt is an argument of its own, not text joined to -b, so browseAlone stays set.
  EXPECT_TRUE(cl.browseAlone);
  EXPECT_EQ(cl.names, (std::vector<std::string>{"a.txt", "my file.txt"}));  // one argument, one name
  EXPECT_EQ(cl.line, 120);
  EXPECT_EQ(cl.column, 5);
  EXPECT_EQ(cl.initMacro, "MAC1");  // upper-cased
  EXPECT_EQ(cl.profile, "COB");
  EXPECT_TRUE(cl.error.empty());
}

TEST(CommandLine, TextAfterALetterIsTheNextToken) {
  // B, H and Z take no value, so whatever follows the letter in the same argument is read on as a
  // file name. It joins the names in the order given.
  CommandLine cl = CommandLineParse({"-Bname.txt", "-Hother.txt", "-Zlast"});
  EXPECT_TRUE(cl.browse);
  EXPECT_FALSE(cl.browseAlone);  // ZBROWSE is left alone when a name follows the letter
  EXPECT_TRUE(cl.keepWindow);
  EXPECT_EQ(cl.names, (std::vector<std::string>{"name.txt", "other.txt", "last"}));
}

TEST(CommandLine, ValuesTakeTheRestOrTheNextArgument) {
  struct Case {
    std::vector<std::string> args;
    int line, column;
    std::string start, merge;
  } cases[] = {
      {{"-L", "10,5"}, 10, 5, "", ""},
      {{"-L(7)"}, 7, 0, "", ""},
      {{"-l", "(3,"}, 3, 0, "", ""},
      {{"-S", "FIND X;TOP"}, 0, 0, "FIND X;TOP", ""},
      {{"-S'change a b' x"}, 0, 0, "change a b", ""},
      {{"-R", "Errs.Lst"}, 0, 0, "", "Errs.Lst"},  // case kept
  };
  for (const Case& c : cases) {
    CommandLine cl = CommandLineParse(c.args);
    EXPECT_EQ(cl.line, c.line) << c.args[0];
    EXPECT_EQ(cl.column, c.column) << c.args[0];
    EXPECT_EQ(cl.startCommand, c.start) << c.args[0];
    EXPECT_EQ(cl.mergeFile, c.merge) << c.args[0];
    EXPECT_TRUE(cl.error.empty()) << c.args[0];
  }
}

TEST(CommandLine, DoubleDashEndsTheOptions) {
  // Only the first "--" ends the options. After it "-B" and even a second "--" are plain names,
  // which is how a file whose name begins with a dash can be given.
  CommandLine cl = CommandLineParse({"--", "-B", "--"});
  EXPECT_FALSE(cl.browse);
  EXPECT_EQ(cl.names, (std::vector<std::string>{"-B", "--"}));
}

TEST(CommandLine, Refusals) {
  EXPECT_EQ(CommandLineParse({"a", "-q"}).error, "Invalid command option 'Q'.");
  // 33 names, one more than the limit of 32.
  std::vector<std::string> many(33, "f");
  CommandLine cl = CommandLineParse(many);
  EXPECT_EQ(cl.error, "Max number of file names is limited to 32'");
  // The limit is inclusive: kMaxPath characters are accepted and one more is refused, with the
  // whole name quoted in the message.
  std::string longName(kMaxPath + 1, 'x');
  EXPECT_EQ(CommandLineParse({longName}).error, "Drive+Path+Filename too long '" + longName + "'");
  EXPECT_TRUE(CommandLineParse({std::string(kMaxPath, 'x')}).error.empty());
  EXPECT_EQ(CommandLineParse({"-S", std::string(256, 'c')}).error, "Command option 'S' value too long.");
}

TEST(CommandLine, RecordLengthOnlyFromEightTo64000) {
  // One text serves for each way the value can fail: missing, out of range, signed, followed by a
  // letter, or with too many digits, as in 99999999999. The bounds 8 and 64000 themselves are
  // taken.
  const std::string refusal = "Command option 'M' value must be a record length from 8 to 64000.";
  struct Case {
    std::vector<std::string> args;
    bool taken;
  } cases[] = {
      {{"-M", "8"}, true},     {{"-m64000"}, true},     {{"-M", "132"}, true},   {{"-M", "7"}, false},
      {{"-M", "0"}, false},    {{"-M", "64001"}, false}, {{"-M", "99999999999"}, false},
      {{"-M", "20x"}, false},  {{"-M", "-20"}, false},  {{"-M"}, false},
  };
  for (const Case& c : cases) {
    CommandLine cl = CommandLineParse(c.args);
    EXPECT_EQ(cl.error, c.taken ? "" : refusal) << c.args.back();
  }
  // The length is kept as text. The argument after it, p.cob, is not part of the value.
  EXPECT_EQ(CommandLineParse({"-M", "20", "p.cob"}).maxRecLen, "20");
}

TEST(PathResolve, RelativeToABase) {
  struct Case {
    const char* base;
    const char* path;
    const char* full;
  } cases[] = {
      {"/a/b", "x", "/a/b/x"},
      {"/a/b/", "x", "/a/b/x"},
      {"/a/b", "..", "/a"},
      {"/a/b", "../y", "/a/y"},
      {"/a/b", "../../y", "/a/../y"},  // one level only
      {"/a/b", "/x", "/x"},
      {"/", "..", "/"},
      {"/a/b", ".", "/a/b"},
      {"/a/b", "./c", "/a/b/c"},
      {"/a/b", "\"q.txt\"", "/a/b/q.txt"},
      {"/a/b", "'q.txt'", "/a/b/q.txt"},
      {"/a/b", "d/", "/a/b/d"},
      {"/a/b", "/", "/"},
  };
  // Only a leading ".." is worked out: "../../y" takes b off /a/b and appends the remaining "../y"
  // as it stands. At the root ".." stays at "/". Surrounding quotes and a closing slash are
  // dropped, except where the slash is the whole path.
  for (const Case& c : cases) EXPECT_EQ(PathResolve(nullptr, c.base, c.path), c.full) << c.base << " + " << c.path;
  EXPECT_EQ(PathIsFullyQualified("/x"), 1);
  EXPECT_EQ(PathIsFullyQualified("x/y"), 0);
}

}  // namespace
