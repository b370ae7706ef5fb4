// Running a macro by name: the command text, the cache of compiled macros,
// and the runs that must never reuse or loop on a context.
#include <gtest/gtest.h>

#include "macro/run.h"
#include "tests/macro/macrotest.h"

namespace {

TEST(MacroRun, TheCommandTextGivesDirectoryNameAndArguments) {
  struct Case {
    const char* text;
    const char* directory;
    const char* name;
    const char* arguments;
  } cases[] = {
      {"MYMAC a b", "", "MYMAC", "a b"},
      {"  mymac.c a", "", "mymac", "a"},
      {"mymac.C a", "", "mymac", "a"},
      {"mymac.x a", "", "mymac", "x a"},
      {"mymac", "", "mymac", ""},
      {"/usr/macros/MYMAC x", "/usr/macros/", "MYMAC", "x"},
      {"/MYMAC x", "/", "MYMAC", "x"},
      {"\"/my macros/MYMAC\" x", "/my macros/", "MYMAC", "x"},
      {"\"/my macros/MYMAC.C\" x", "/my macros/", "MYMAC", "x"},
      {"\"MYMAC\" x", "", "MYMAC", "x"},
      {"sub/mymac.c 'a b' c", "sub/", "mymac", "'a b' c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    MacroCommand m = MacroCommandSplit(c.text);
    EXPECT_EQ(m.directory, c.directory);
    EXPECT_EQ(m.name, c.name);
    EXPECT_EQ(m.arguments, c.arguments);
  }
}

class MacroRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto fake = std::make_unique<FakeMacroHost>();
    host = fake.get();
    list = MacroListCreate(std::move(fake));
  }
  FakeMacroHost* host = nullptr;
  std::unique_ptr<MacroList> list;
};

TEST_F(MacroRunTest, AMacroIsCompiledOnceAndKeptUnderItsExactName) {
  host->files["/macros/MYMAC.C"] = "void main(void) { MSG(argv[1]); }\n";
  EXPECT_EQ(MacroRunIn(*list, "mymac a"), 0);
  ASSERT_EQ(list->contexts.size(), 1u);
  const MacroContext* kept = list->contexts[0].get();
  host->files["/macros/OTHER.C"] = "void main(void) { x }\n";  // a file it does not read
  EXPECT_EQ(MacroRunIn(*list, "mymac b"), 0);
  ASSERT_EQ(list->contexts.size(), 1u);
  EXPECT_EQ(list->contexts[0].get(), kept);
  EXPECT_EQ(list->contexts[0]->arguments, "b");
  EXPECT_EQ(host->messages, (std::vector<std::string>{"a", "b"}));
  host->files.erase("/macros/OTHER.C");

  // Another spelling is another macro: compiled again, now with its error.
  host->files["/macros/MYMAC.C"] = "void main(void) { x }\n";
  host->messages.clear();
  MacroRunIn(*list, "MYMAC");
  EXPECT_EQ(list->contexts.size(), 1u);
  EXPECT_EQ(host->files["/macros/errmsg.txt"],
            "/macros/MYMAC.C\n/macros/MYMAC.C(1,21) expected assign or arithmetic operator after variable name\n");
}

TEST_F(MacroRunTest, AKeptMacroIsCompiledAgainWhenItsSourceChanges) {
  auto source = [](const char* text) {
    // The first function defined runs: the include comes after it.
    return "void main(void) { MSG(\"" + std::string(text) + "\"); who(); }\n#include \"lib.h\"\n";
  };
  auto library = [](const char* text) { return "void who(void) { MSG(\"" + std::string(text) + "\"); }\n"; };
  host->files["/macros/MYMAC.C"] = source("one");
  host->files["/macros/LIB.H"] = library("a");
  auto run = [this] {
    host->messages.clear();
    MacroRunIn(*list, "mymac");
    return host->messages;
  };
  using Texts = std::vector<std::string>;
  EXPECT_EQ(run(), (Texts{"one", "a"}));
  // Another size.
  host->files["/macros/MYMAC.C"] = source("three");
  EXPECT_EQ(run(), (Texts{"three", "a"}));
  // The same size: only another modification time tells it apart.
  host->files["/macros/MYMAC.C"] = source("seven");
  EXPECT_EQ(run(), (Texts{"three", "a"}));
  host->mtimes["/macros/MYMAC.C"] = 1;
  EXPECT_EQ(run(), (Texts{"seven", "a"}));
  // An include edited.
  host->files["/macros/LIB.H"] = library("bb");
  EXPECT_EQ(run(), (Texts{"seven", "bb"}));
  EXPECT_EQ(list->contexts.size(), 1u);
  // Found elsewhere now: in a directory earlier on the path.
  host->macroPath.insert(host->macroPath.begin(), "/early");
  host->files["/early/MYMAC.C"] = "void main(void) { MSG(\"early\"); }\n";
  EXPECT_EQ(run(), Texts{"early"});
  // Gone: nothing runs and nothing is kept.
  host->files.erase("/early/MYMAC.C");
  host->files.erase("/macros/MYMAC.C");
  EXPECT_EQ(run(), Texts{"Unable to read macro MYMAC.C"});
  EXPECT_TRUE(list->contexts.empty());
}

TEST_F(MacroRunTest, WithCachingOffEveryRunCompilesAgain) {
  host->variables["ZCACHE.MACROS"] = "FALSE";
  host->files["/macros/MYMAC.C"] = "void main(void) { }\n";
  MacroRunIn(*list, "mymac");
  EXPECT_TRUE(list->contexts.empty());
  host->variables["ZCACHE.MACROS"] = "false";  // only FALSE turns caching off
  MacroRunIn(*list, "mymac");
  EXPECT_EQ(list->contexts.size(), 1u);
}

TEST_F(MacroRunTest, AContextThatIsRunningIsNeverReused) {
  host->files["/macros/MYMAC.C"] = "int n;\nvoid main(void) { MSG(argv[1]); }\n";
  MacroRunIn(*list, "mymac outer");
  ASSERT_EQ(list->contexts.size(), 1u);
  MacroContext* outer = list->contexts[0].get();
  outer->busy = true;  // as while its statements run
  host->messages.clear();
  MacroRunIn(*list, "mymac inner");
  // The nested run compiled a context of its own and did not keep it.
  EXPECT_EQ(host->messages, std::vector<std::string>{"inner"});
  ASSERT_EQ(list->contexts.size(), 1u);
  EXPECT_EQ(list->contexts[0].get(), outer);
  EXPECT_EQ(outer->arguments, "outer");
}

TEST_F(MacroRunTest, AMacroWhoseErrorsAreBeingShownDoesNotRunAgain) {
  // Showing the list opens a file; a task's initial macro could be the one
  // that failed, which would fail and show its list again, without end.
  host->files["/macros/MYMAC.C"] = "void main() { }\n";
  host->variables["ZNEWEDITS"] = "KeepInCurrentSession";
  int nested = 0;
  host->onGlobalCommand = [this, &nested](std::string_view) {
    if (++nested < 5) MacroRunIn(*list, "mymac");
  };
  EXPECT_EQ(MacroRunIn(*list, "mymac"), -1);
  EXPECT_EQ(nested, 1);
  EXPECT_EQ(host->messages, std::vector<std::string>{"Macro 'mymac' not run: its error list is being shown."});
  EXPECT_EQ(host->commands.front(), "global: edit \"/macros/MYMAC.C\"");
}

TEST_F(MacroRunTest, TooLongAndMissingNamesAreRefusedBeforeAnythingIsKept) {
  MacroRunIn(*list, std::string(30, 'm') + " x");
  MacroRunIn(*list, "nothing");
  EXPECT_EQ(host->messages, (std::vector<std::string>{"Macro source file name too long, " + std::string(30, 'M') + ".C",
                                                      "Unable to read macro NOTHING.C"}));
  EXPECT_TRUE(list->contexts.empty());
}

TEST_F(MacroRunTest, ACompiledMacroHasArgcArgvAndItsFunctions) {
  host->files["/macros/MYMAC.C"] = "#include \"lib.h\"\nvoid main(void) { helper(); }\n";
  host->files["/macros/lib.h"] = "void helper(void) { }\n";
  MacroRunIn(*list, "MYMAC");
  ASSERT_EQ(list->contexts.size(), 1u);
  const MacroContext& ctx = *list->contexts[0];
  ASSERT_GE(ctx.globals.size(), 2u);
  EXPECT_EQ(ctx.globals[0]->name, "argc");
  EXPECT_EQ(ctx.globals[0]->type, VarType::Int);
  EXPECT_EQ(ctx.globals[1]->name, "argv");
  EXPECT_TRUE(ctx.globals[1]->array && ctx.globals[1]->pointer && ctx.globals[1]->global);
  ASSERT_EQ(ctx.functions.size(), 2u);
  EXPECT_EQ(ctx.functions[0]->name, "HELPER");  // the first defined runs: the include's
  EXPECT_TRUE(ctx.tokens.empty());
  EXPECT_EQ(ctx.directory, "/macros");
}

}  // namespace
