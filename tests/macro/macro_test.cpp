// Running macros and finding their sources.
#include "macro/macro.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/message.h"
#include "core/session.h"
#include "core/varstore.h"
#include "platform/os.h"
#include "tests/support/tempdir.h"

namespace {

std::vector<std::string> g_shown;
void Record(std::string_view text, int) { g_shown.emplace_back(text); }

class MacroTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_shown.clear();
    MessageSetObserver(Record);
    s->varStore = VarStoreCreate();
    root = MakeTempDir("kov-macro-");
    for (const char* d : {"user", "macros", "docs", "named"}) std::filesystem::create_directories(root / d);
    VarSetValue(s, "ZPATH.MACROS", (root / "user").string() + ";" + (root / "macros").string());
    // With no task or file list, a bare name's own directory is the open dialog's.
    VarSetValue(s, "ZCOD", "TRUE");
    VarSetValue(s, "ZLAST.COD.PATH", (root / "docs").string());
  }
  void TearDown() override {
    MessageSetObserver(nullptr);
    delete s;
    std::filesystem::remove_all(root);
  }
  std::string Make(const char* dir, const char* file) {
    std::filesystem::path p = root / dir / file;
    std::ofstream(p) << "main() {}\n";
    return p.string();
  }
  Session* s = new Session{};
  std::filesystem::path root;
};

TEST_F(MacroTest, ASessionCompilesItsMacroAndKeepsIt) {
  const std::string source = Make("macros", "MENU.C");
  std::ofstream(source) << "void main(void) { MSG(argv[1]); }\n";
  EXPECT_EQ(MacroRun(s, "  menu PAN3 x"), 0);
  EXPECT_EQ(g_shown, std::vector<std::string>{"PAN3"});
  // Compiled once: kept while its file is the same (and argv keeps the
  // elements this run gives no argument for).
  EXPECT_EQ(MacroRun(s, "menu"), 0);
  EXPECT_EQ(g_shown, (std::vector<std::string>{"PAN3", "PAN3"}));
  EXPECT_FALSE(std::filesystem::exists(root / "macros" / "errmsg.txt"));
  MacroListDestroy(s);
  EXPECT_EQ(s->macroContext, nullptr);

  // Compiled afresh: the error list lies beside the source.
  std::ofstream(source) << "void main(void) { x }\n";
  g_shown.clear();
  EXPECT_EQ(MacroRun(s, "menu"), -1);
  // ZNEWEDITS is not KeepInCurrentSession: the list is not merged, and the user is told so.
  ASSERT_EQ(g_shown.size(), 1u);
  EXPECT_TRUE(g_shown[0].starts_with("Options, Editor, 'NewEdits' must be set")) << g_shown[0];
  std::ifstream list(root / "macros" / "errmsg.txt");
  std::string first, error;
  std::getline(list, first);
  std::getline(list, error);
  EXPECT_EQ(first, source);
  EXPECT_EQ(error, source + "(1,21) expected assign or arithmetic operator after variable name");
  EXPECT_EQ(s->macroContext, nullptr);  // nothing kept
}

TEST_F(MacroTest, ABareNameComesOnlyFromTheMacroPath) {
  std::string inDocs = Make("docs", "menu.c");
  // A typed verb never runs a file that lies among the documents...
  EXPECT_EQ(MacroSourcePath(s, "MENU", MacroStart::User), "");
  EXPECT_EQ(MacroSourcePath(s, "MENU", MacroStart::Automatic), "");
  // ...unless the user names its directory.
  EXPECT_EQ(MacroSourcePath(s, "./MENU", MacroStart::User), inDocs);
  EXPECT_EQ(MacroSourcePath(s, "./MENU", MacroStart::Automatic), "");

  std::string onPath = Make("macros", "MENU.C");
  EXPECT_EQ(MacroSourcePath(s, "menu", MacroStart::User), onPath);
  EXPECT_EQ(MacroSourcePath(s, "menu", MacroStart::Automatic), onPath);
  EXPECT_EQ(MacroSourcePath(s, "./menu", MacroStart::Automatic), onPath);
  std::string first = Make("user", "Menu.c");
  EXPECT_EQ(MacroSourcePath(s, "MENU", MacroStart::User), first);

  EXPECT_EQ(MacroSourcePath(s, "NONE", MacroStart::User), "");
}

TEST_F(MacroTest, ANameWithADirectoryIsTakenFromThere) {
  Make("macros", "TOOL.C");
  std::string named = Make("named", "TOOL.C");
  const std::string dir = (root / "named").string();
  EXPECT_EQ(MacroSourcePath(s, dir + "/tool", MacroStart::Automatic), named);
  std::filesystem::remove(named);
  EXPECT_EQ(MacroSourcePath(s, dir + "/tool", MacroStart::User), (root / "macros" / "TOOL.C").string());
  EXPECT_EQ(MacroSourcePath(s, dir + "/", MacroStart::User), "");
}

// A kept macro is taken again only for the file it came from: NAME in
// another directory is another macro.
TEST_F(MacroTest, AKeptMacroIsTheOneOfItsOwnFile) {
  const std::string named = Make("named", "TOOL.C"), onPath = Make("macros", "TOOL.C");
  std::ofstream(named) << "void main(void) { MSG('named'); }\n";
  std::ofstream(onPath) << "void main(void) { MSG('on path'); }\n";
  EXPECT_EQ(MacroRun(s, (root / "named").string() + "/tool"), 0);
  EXPECT_EQ(MacroRun(s, "tool"), 0);
  EXPECT_EQ(MacroRun(s, (root / "named").string() + "/TOOL"), 0);
  EXPECT_EQ(g_shown, (std::vector<std::string>{"named", "on path", "named"}));
}

}  // namespace
