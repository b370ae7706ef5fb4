// A macro reads and changes the current task's line through the service call;
// UNDO takes the change back.
#include <gtest/gtest.h>

#include "core/varstore.h"
#include "editor/editcmd.h"
#include "editor/task.h"
#include "macro/macro.h"
#include "task_fixture.h"

namespace {

class MacroServiceTest : public ScreenTaskFixture {
 protected:
  void SetUp() override {
    ScreenTaskFixture::SetUp();
    VarSetValue(s, "ZLCMDCOLS.EDIT", "6");
    s->visibleRows = 10;
    std::filesystem::create_directories(dir / "macros");
    VarSetValue(s, "ZPATH.MACROS", (dir / "macros").string());
  }
  void TearDown() override {
    MacroListDestroy(s);
    ScreenTaskFixture::TearDown();
  }
};

TEST_F(MacroServiceTest, AMacroChangesTheCursorLineAndUndoTakesItBack) {
  Task* task = OpenLines({"alpha", "beta"});
  ASSERT_TRUE(task);
  ExecuteEditCommand(s, "UNDO ON");
  TaskSetCursorRow(task, 3);  // on beta
  File("macros/UPLINE.C",
       "void main(void) { char *s; s = KOVSERVICE('QUERY', 'LINE_DATA'); MSG(KOVSERVICE('query', 'line_number'));\n"
       "STRUPR(s); KOVSERVICE('SET', 'LINE_DATA', s); MSG(KOVSERVICE('QUERY', 'FILEMODIFIED')); }\n");
  ShownMessages().clear();
  EXPECT_EQ(MacroRun(s, "upline"), 0);
  std::vector<std::string> shown;
  for (const auto& m : ShownMessages()) shown.push_back(m.text);
  EXPECT_EQ(shown, (std::vector<std::string>{"2", "TRUE"}));
  EXPECT_EQ(Texts(task), (std::vector<std::string>{"alpha", "BETA"}));
  ShownMessages().clear();
  ExecuteEditCommand(s, "UNDO");
  for (const auto& m : ShownMessages()) ADD_FAILURE() << m.text;
  EXPECT_EQ(Texts(task), (std::vector<std::string>{"alpha", "beta"}));

  // Not in browse, and not on a line that is no record.
  TaskSetBrowse(task, 1);
  ShownMessages().clear();
  EXPECT_EQ(MacroRun(s, "upline"), 0);
  EXPECT_EQ(Texts(task), (std::vector<std::string>{"alpha", "beta"}));
  ASSERT_EQ(ShownMessages().size(), 3u);
  EXPECT_EQ(ShownMessages()[1].text, "KOVSERVICE, SET, LINE_DATA, can not change a file that is browsed.");
}

}  // namespace
