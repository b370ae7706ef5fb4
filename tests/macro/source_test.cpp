// Loading sources with their includes, and the error list.
#include <gtest/gtest.h>

#include "macro/errlist.h"
#include "macro/run.h"
#include "macro/source.h"
#include "tests/macro/macrotest.h"

namespace {

// "FILE:line:text" of each record, the line end shown as \n or \r.
std::string Records(const MacroContext& ctx) {
  // A record whose text has no line end shows none, so the expected strings tell a last line
  // without an end from one that has it, and "\r\n" from "\n".
  std::string out;
  for (const SRCREC& r : ctx.sources) {
    std::string text;
    for (char c : r.text) text += c == '\n' ? "\\n" : c == '\r' ? "\\r" : std::string(1, c);
    out += r.file + ":" + std::to_string(r.line) + ":" + text + "|";
  }
  return out;
}

using Files = std::map<std::string, std::string>;

// The load runs in the constructor, so a test finds the records, the messages and the return code
// ready. ctx.host points at the host member of the same object, so a copy would still use the
// first object's host.
struct Loaded {
  FakeMacroHost host;
  MacroContext ctx;
  int rc = 0;
  explicit Loaded(Files files, std::string_view name = "MYMAC.C") {
    // The files must be in the host before MacroSourceLoad runs, since the load reads them through
    // ctx.host.
    host.files = std::move(files);
    ctx.host = &host;
    ctx.directory = "/m";
    rc = MacroSourceLoad(ctx, name);
  }
};

TEST(MacroSource, LineEndsOfEveryKindEndALine) {
  // One string holds all the cases: "\r\n" counts as one end and not two, a lone "\r" ends a line
  // as well, and the last line gets its record though nothing ends it.
  Loaded l(Files{{"/m/MYMAC.C", "a\nb\r\nc\rd"}});
  EXPECT_EQ(l.rc, 0);
  EXPECT_EQ(Records(l.ctx), "MYMAC.C:1:a\\n|MYMAC.C:2:b\\r\\n|MYMAC.C:3:c\\r|MYMAC.C:4:d|");
}

TEST(MacroSource, ALongLineContinuesUnderItsOwnLineNumber) {
  const std::string longLine(300, 'x');
  Loaded l(Files{{"/m/MYMAC.C", longLine + "\nend\n"}});
  // The 300 characters are cut at kSourceReadMax into two records, and "end" is the third.
  ASSERT_EQ(l.ctx.sources.size(), 3u);
  EXPECT_EQ(l.ctx.sources[0].text, longLine.substr(0, kSourceReadMax));
  EXPECT_EQ(l.ctx.sources[1].text, longLine.substr(kSourceReadMax) + "\n");
  EXPECT_EQ(l.ctx.sources[1].line, 1);
  EXPECT_EQ(l.ctx.sources[2].line, 2);
}

TEST(MacroSource, IncludesLoadInPlaceAndCountAsLines) {
  // The include may be indented, and both forms of quoting work. OTHER.H is not in /m, so it comes
  // from /macros.
  Loaded l(Files{{"/m/MYMAC.C", "one\n  #include \"common.h\"\nthree\n#include <Other.H>\n"},
            {"/m/common.h", "c1\n"},
            {"/macros/OTHER.H", "o1\n"}});
  EXPECT_EQ(l.rc, 0);
  // An #include line leaves no record of its own but uses up its number: the line after the first
  // one is 3, not 2. The names in the records are in upper case, however the source spelled them.
  EXPECT_EQ(Records(l.ctx), "MYMAC.C:1:one\\n|COMMON.H:1:c1\\n|MYMAC.C:3:three\\n|OTHER.H:1:o1\\n|");
  EXPECT_EQ(l.ctx.sourceFiles["COMMON.H"], "/m/common.h");
  EXPECT_EQ(l.ctx.sourceFiles["OTHER.H"], "/macros/OTHER.H");
  EXPECT_TRUE(l.host.messages.empty());
}

TEST(MacroSource, AFileIsIncludedOnceAndCyclesAreCaughtOnAnyLine) {
  // B.H includes the main file on its first line, before any record of it exists.
  Loaded l(Files{{"/m/MYMAC.C", "#include \"b.h\"\n#include \"B.H\"\nmain\n"},
            {"/m/b.h", "#include \"mymac.c\"\nb\n#include \"b.h\"\n"}});
  EXPECT_EQ(l.rc, 0);
  EXPECT_EQ(Records(l.ctx), "B.H:2:b\\n|MYMAC.C:3:main\\n|");
  EXPECT_EQ(l.host.messages, (std::vector<std::string>{"Already processed #include for MYMAC.C",
                                                       "Already processed #include for B.H",
                                                       "Already processed #include for B.H"}));
}

TEST(MacroSource, AnEmptyIncludeMayComeAgain) {
  Loaded l(Files{{"/m/MYMAC.C", "#include \"e.h\"\n#include \"e.h\"\nx\n"}, {"/m/e.h", ""}});
  // An empty file leaves no record, and its second include brings no message, unlike that of a
  // file with lines.
  EXPECT_EQ(Records(l.ctx), "MYMAC.C:3:x\\n|");
  EXPECT_TRUE(l.host.messages.empty());
}

TEST(MacroSource, RefusalsAndWhatIsNotAnInclude) {
  struct Case {
    std::string source;
    int rc;
    const char* records;
    std::vector<std::string> messages;
  } cases[] = {
      {"a\n#include common.h\nb\n", -1, "MYMAC.C:1:a\\n|",
       {"#include name must be enclosed in double quotes or <>"}},
      {"#include \"common.h\nb\n", -1, "", {"#include name missing end quote or >"}},
      {"#include <x.h\"\n", -1, "", {"#include name missing end quote or >"}},
      {"#include \"gone.h\"\nb\n", 0, "MYMAC.C:2:b\\n|", {"Unable to read macro GONE.H"}},
      {"#include \"" + std::string(30, 'n') + ".h\"\nb\n", 0, "MYMAC.C:2:b\\n|",
       {"Macro source file name too long, " + std::string(30, 'N') + ".H"}},
      {"#include\"x.h\"\n#INCLUDE \"x.h\"\n", 0, "MYMAC.C:1:#include\"x.h\"\\n|MYMAC.C:2:#INCLUDE \"x.h\"\\n|", {}},
  };
  for (const Case& c : cases) {
    // All the cases share the checks below, so the source text is added to a failure to show which
    // one it was.
    SCOPED_TRACE(c.source);
    Loaded l(Files{{"/m/MYMAC.C", c.source}});
    EXPECT_EQ(l.rc, c.rc);
    EXPECT_EQ(Records(l.ctx), c.records);
    EXPECT_EQ(l.host.messages, c.messages);
  }
}

TEST(MacroSource, TheSourceIsFoundInItsDirectoryThenAlongTheMacroPath) {
  // Both places hold the macro and the one in /m wins, even though its name there is in lower
  // case.
  Loaded here(Files{{"/m/mymac.c", "here\n"}, {"/macros/MYMAC.C", "path\n"}});
  EXPECT_EQ(Records(here.ctx), "MYMAC.C:1:here\\n|");
  Loaded path(Files{{"/macros/MyMac.C", "path\n"}});
  // The key is the name in upper case, the value the path as it is spelled on disk.
  EXPECT_EQ(path.ctx.sourceFiles["MYMAC.C"], "/macros/MyMac.C");
  Loaded none(Files{});
  // A main source that is missing fails the load, while a missing include does not.
  EXPECT_EQ(none.rc, -1);
  EXPECT_EQ(none.host.messages, std::vector<std::string>{"Unable to read macro MYMAC.C"});
}

TEST(MacroErrorList, TheListNamesTheFileOfEachErrorAndGoesBesideTheSource) {
  Loaded l(Files{{"/m/MYMAC.C", "a\n#include \"inc.h\"\n"}, {"/macros/INC.H", "b\n"}});
  MacroErrorReport(l.ctx, {"INC.H", 1, 5}, "first");
  MacroErrorReport(l.ctx, {"MYMAC.C", 12, 3}, "second");
  // This name was never loaded, so no path is known for it and the list shows it as given.
  MacroErrorReport(l.ctx, {"NOWHERE.H", 2, 1}, "third");
  EXPECT_TRUE(l.ctx.error);
  EXPECT_EQ(l.ctx.lastMessage, "third");
  EXPECT_EQ(l.ctx.errorListPath, "/m/errmsg.txt");
  // The list opens with a line holding only the path of the first error's file, here the include
  // and not the main source. Each error then adds its path, line and column, and text.
  EXPECT_EQ(l.host.files["/m/errmsg.txt"],
            "/macros/INC.H\n/macros/INC.H(1,5) first\n/m/MYMAC.C(12,3) second\nNOWHERE.H(2,1) third\n");
  EXPECT_TRUE(l.host.messages.empty());
}

TEST(MacroErrorList, AnUnwritableDirectoryGivesWayToTheStateDirectoryThenToMessages) {
  Loaded l(Files{{"/m/MYMAC.C", "a\n"}});
  l.host.readOnlyDirectories = {"/m"};
  MacroErrorReport(l.ctx, {"MYMAC.C", 1, 1}, "oops");
  EXPECT_EQ(l.ctx.errorListPath, "/state/errmsg.txt");
  EXPECT_EQ(l.host.files["/state/errmsg.txt"], "/m/MYMAC.C\n/m/MYMAC.C(1,1) oops\n");
  EXPECT_FALSE(l.host.files.contains("/m/errmsg.txt"));

  Loaded nowhere(Files{{"/m/MYMAC.C", "a\n"}});
  nowhere.host.readOnlyDirectories = {"/m", "/state"};
  MacroErrorReport(nowhere.ctx, {"MYMAC.C", 1, 1}, "oops");
  // With no list to write, the error itself becomes the message, in the same form but without the
  // opening line.
  EXPECT_EQ(nowhere.host.messages, std::vector<std::string>{"/m/MYMAC.C(1,1) oops"});
  EXPECT_FALSE(nowhere.ctx.errorListOpen);
}

TEST(MacroErrorList, MergingOpensTheSourceAndPutsTheMessagesIntoIt) {
  Loaded l(Files{{"/m/MYMAC.C", "a\n"}});
  // This value is what allows the merge; the second half of the test sets another one.
  l.host.variables["ZNEWEDITS"] = "KeepInCurrentSession";
  MacroErrorReport(l.ctx, {"MYMAC.C", 1, 1}, "oops");
  MacroErrorListMerge(l.ctx);
  // The order counts: the source has to be open before the messages can be merged into it, and the
  // locate works on what the merge left.
  EXPECT_EQ(l.host.commands, (std::vector<std::string>{"global: edit \"/m/MYMAC.C\"",
                                                       "top: mergemsg \"/m/errmsg.txt\"",
                                                       "top: top;locate special"}));
  EXPECT_TRUE(l.host.messages.empty());

  Loaded browse(Files{{"/m/MYMAC.C", "a\n"}});
  browse.host.variables["ZNEWEDITS"] = "StartNewSession";
  MacroErrorReport(browse.ctx, {"MYMAC.C", 1, 1}, "oops");
  MacroErrorListMerge(browse.ctx);
  EXPECT_EQ(browse.host.messages,
            std::vector<std::string>{"Options, Editor, 'NewEdits' must be set to 'KeepInCurrentSession' to enable "
                                     "merging of error messages with macro source.\n\nOtherwise we browse raw "
                                     "message file."});
  // The source is not opened here, only the list itself, and the message above says why.
  EXPECT_EQ(browse.host.commands, std::vector<std::string>{"global: browse \"/m/errmsg.txt\""});
}

}  // namespace
