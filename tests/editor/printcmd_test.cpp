// PRINT of a task: the whole file, the selected lines, and PART's instruction.
#include "editor/printcmd.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "editor/editcmd.h"
#include "editor/selection.h"
#include "filelist/print.h"
#include "task_fixture.h"

namespace {

using Strings = std::vector<std::string>;

class PrintCommandTest : public ScreenTaskFixture {
 protected:
  void SetUp() override {
    ScreenTaskFixture::SetUp();
    std::ofstream(dir / "profiles" / "PLAIN.pstl") << "Name=PLAIN\nDescribe=test\nTopMarg=0\nLeftMarg=0\n";
    VarSetValue(s, "ZPATH.PRINTSTYLES", (dir / "profiles").string());
    VarSetValue(s, "ZPRNSTYLE", "PLAIN");
    s->printSetup = PrintSetup{"", (dir / "out.pdf").string(), 1};
  }
  Strings Exec(std::string_view text) {
    ShownMessages().clear();
    ExecuteEditCommand(s, text);
    return Messages();
  }
  // The texts the document shows, in order.
  Strings Printed() {
    std::ifstream in(dir / "out.pdf", std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    const std::string pdf = all.str();
    Strings out;
    for (std::size_t at = 0; (at = pdf.find(" Td (", at)) != std::string::npos;) {
      at += 5;
      out.push_back(pdf.substr(at, pdf.find(") Tj", at) - at));
    }
    return out;
  }
};

TEST_F(PrintCommandTest, PrintsTheWholeFileOrTheSelectedLines) {
  Task* task = OpenLines({"one", "two", "three"});
  ASSERT_TRUE(task);
  EXPECT_EQ(Exec("PRINT PART"), Strings{"To print part of file, use mouse or ZZ line command to select lines to be "
                                        "printed, then invoke PRINT command."});
  EXPECT_FALSE(std::filesystem::exists(dir / "out.pdf"));
  EXPECT_EQ(Exec("PRINT"), Strings{});
  EXPECT_EQ(Printed(), (Strings{"one", "two", "three"}));
  Exec("SELECT WHOLELINE 2 1 3 1");
  ASSERT_TRUE(TaskHasSelection(task));
  EXPECT_EQ(Exec("PRINT"), Strings{});
  EXPECT_EQ(Printed(), (Strings{"two", "three"}));
  EXPECT_FALSE(TaskHasSelection(task));
}

}  // namespace
