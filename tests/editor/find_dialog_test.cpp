// FIND and CHANGE without operands on a task: their dialogs come up with the
// last search and run what the user leaves in them (scripted replies on the
// delivered definitions).
#include <string>
#include <vector>

#include "core/varstore.h"
#include "dialogs/dialogs.h"
#include "editor/change.h"
#include "editor/find.h"
#include "editor/findoperands.h"
#include "editor/findparse.h"
#include "editor/task.h"
#include "task_fixture.h"

namespace {

using Strings = std::vector<std::string>;

class FindDialogTaskTest : public TaskFixture {
 protected:
  void SetUp() override {
    TaskFixture::SetUp();
    s->visibleRows = 20;
    s->visibleCols = 80;
    VarSetValue(s, "ZPATH.DIALOGS", KOV_SOURCE_DIR "/share/dialogs");
  }
  void TearDown() override {
    TaskFixture::TearDown();
  }
  std::string Get(std::string_view name) { return std::string(VarGetValue(s, name)); }
};

TEST_F(FindDialogTaskTest, FindRunsTheStringAsTyped) {
  Task* task = OpenLines({"say it's;done", "it's", "x it's;done it's;done"});
  ASSERT_NE(task, nullptr);
  // A quote and a semicolon: found as they stand, every one of them.
  DlgScriptInstall(s, {{.dialog = "FIND", .values = {{"FIND.FINDSTR", "it's;done"}, {"FIND.SCOPE", "ALL"}}, .button = "Find"}});
  FindCommand(task, "");
  EXPECT_EQ(DlgScriptPending(s), 0);
  EXPECT_EQ(task->findStringCount, 3);
  EXPECT_EQ(task->findLineCount, 2);
  EXPECT_EQ(Messages(), (Strings{"Found 3 occurrences in 2 lines."}));
  EXPECT_EQ(SessionGetTopFrame(s), nullptr);
  EXPECT_EQ(task->search.CurrentSearchKind, kSearchIdle);
  // The next FIND without operands shows that search again; closing it runs nothing.
  DlgScriptInstall(s, {{.outcome = kDlgClosed}});
  ShownMessages().clear();
  FindCommand(task, "");
  EXPECT_EQ(Get("FIND.FINDSTR"), "it's;done");
  EXPECT_EQ(Get("FIND.SCOPE.SELECT"), "5");
  EXPECT_EQ(Get("FIND.CONSTRAIN.SELECT"), "1");
  EXPECT_EQ(Get("FIND.EXACT"), "FALSE");
  EXPECT_TRUE(Messages().empty());
}

TEST_F(FindDialogTaskTest, ChangeRunsBothStrings) {
  Task* task = OpenLines({"a'b\";c", "it's;x"});
  ASSERT_NE(task, nullptr);
  DlgScriptInstall(s, {{.dialog = "CHANGE",
                        .values = {{"CHANGE.FINDSTR", "it's;x"}, {"CHANGE.CHANGESTR", "q\"'"}, {"CHANGE.SCOPE", "ALL"}},
                        .button = "Change"}});
  ChangeCommand(task, "");
  EXPECT_EQ(Texts(task), (Strings{"a'b\";c", "q\"'"}));
  DlgScriptInstall(s, {{.values = {{"CHANGE.FINDSTR", "a'b\";c"}, {"CHANGE.CHANGESTR", "z"}}, .button = "Change"}});
  ChangeCommand(task, "");
  EXPECT_EQ(Texts(task), (Strings{"z", "q\"'"}));
  // A replacement left empty, the columns filled in: the parser finds one
  // string, and no column is taken for the replacement.
  ShownMessages().clear();
  DlgScriptInstall(s, {{.values = {{"CHANGE.FINDSTR", "z"}, {"CHANGE.CHANGESTR", ""}, {"CHANGE.COLSTART", "1"},
                                   {"CHANGE.COLEND", "72"}, {"CHANGE.SCOPE", "ALL"}},
                        .button = "Change"}});
  ChangeCommand(task, "");
  EXPECT_EQ(Messages(), (Strings{"Expected 2 string parameters, got 1 string parameters.\n\nIf you specified a "
                                 "string starting with a period, put it in quotes."}));
  EXPECT_EQ(Texts(task), (Strings{"z", "q\"'"}));
}

TEST_F(FindDialogTaskTest, DuplinesLeavesTheLastMatchChoice) {
  Task* task = OpenLines({"a", "a"});
  ASSERT_NE(task, nullptr);
  DlgScriptInstall(s, {{.values = {{"FIND.FINDSTR", "a"}, {"FIND.CONSTRAIN", "WORD"}}, .button = "Find"}});
  FindCommand(task, "");
  EXPECT_EQ(Get("FIND.CONSTRAIN.SELECT"), "4");
  ExcludeCommand(task, "ALL");
  FindCommand(task, "'x' DUPLINES 1 1");
  EXPECT_EQ(TaskGetFindOperands(task)->MatchKind, kMatchDupLines);
  DlgScriptInstall(s, {{.outcome = kDlgClosed}});
  FindCommand(task, "");
  EXPECT_EQ(Get("FIND.CONSTRAIN.SELECT"), "4");
}

}  // namespace
