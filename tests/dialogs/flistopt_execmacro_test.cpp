// The file-list options and run-macro dialogs on their delivered definitions,
// through the scripted DlgShow: the limits of each option, that nothing is
// stored until all pass, and when a macro is run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/defaults.h"
#include "tests/support/dialog_fixture.h"

namespace {

using Strings = std::vector<std::string>;

class ListOptionsTest : public DialogFixture {
 protected:
  void LoadSettings() override { DefaultsApply(&s); }
};

TEST_F(ListOptionsTest, FileListOptionsAreCheckedAgainstTheirLimitsAndTheWindow) {
  s.clientWidth = 50;  // 44 columns for names
  VarSetValue(&s, "ZFLIST.MAXWIDTHNAME", "30");
  VarSetValue(&s, "ZFLIST.MAXENTRIES", "5000");
  VarSetValue(&s, "ZFLIST.FORMAT.DATE", "ISO");
  const struct {
    const char* name;
    const char* ext;
    const char* entries;
    const char* separate;
    const char* message;  // null: taken
  } cases[] = {
      {"0", "8", "5000", "FALSE", "Max NAME width must be greater than 0."},
      {"20", "0", "5000", "FALSE", "Max EXT width must be between 1 and 15."},
      {"20", "16", "5000", "FALSE", "Max EXT width must be between 1 and 15."},
      {"20", "8", "999", "FALSE", "Max list entries must be between 1000 and 200000."},
      {"20", "8", "200001", "FALSE", "Max list entries must be between 1000 and 200000."},
      {"40", "15", "1000", "TRUE", "Max NAME width plus max EXT width may not exceed File List width."},
      {"45", "15", "1000", "FALSE", "Max NAME width may not exceed File List width."},
      {"29", "15", "1000", "TRUE", nullptr},
      {"44", "15", "200000", "FALSE", nullptr},
  };
  for (const auto& c : cases) {
    const std::string before = Get("ZFLIST.MAXWIDTHNAME");
    const Strings shown = Run(DlgFlistOptShow,
                              {.dialog = "FLISTOPT",
                               .values = {{"FlistOpt.MaxWidthName", c.name},
                                          {"FlistOpt.MaxWidthExt", c.ext},
                                          {"FlistOpt.MaxEntries", c.entries},
                                          {"FlistOpt.ExtSeparate", c.separate},
                                          {"FlistOpt.DateFormat", "JIS"}},
                               .button = "OK"},
                              c.message ? 1 : 0);
    if (c.message) {
      EXPECT_EQ(shown, Strings{c.message}) << c.name << " " << c.ext << " " << c.entries;
      EXPECT_EQ(Posted(), Strings{"DIALOG FLISTOPT"});
      EXPECT_EQ(Get("ZFLIST.MAXWIDTHNAME"), before);
      EXPECT_EQ(Get("ZFLIST.FORMAT.DATE"), "ISO");
    } else {
      EXPECT_EQ(shown, Strings{}) << c.name;
      EXPECT_EQ(Get("ZFLIST.MAXWIDTHNAME"), c.name);
      EXPECT_EQ(Get("ZFLIST.MAXWIDTHEXT"), c.ext);
      EXPECT_EQ(Get("ZFLIST.MAXENTRIES"), c.entries);
      EXPECT_EQ(Get("ZFLIST.EXTSEPARATE"), c.separate);
      EXPECT_EQ(Get("ZFLIST.FORMAT.DATE"), "JIS");
      EXPECT_EQ(SessionGetTopFrame(&s), nullptr);
      VarSetValue(&s, "ZFLIST.FORMAT.DATE", "ISO");
    }
  }
  // The date form shown is the stored one; one not in the list keeps the last choice.
  Run(DlgFlistOptShow, {.outcome = kDlgClosed});
  EXPECT_EQ(Get("FlistOpt.DateFormat.Select"), "3");
  VarSetValue(&s, "ZFLIST.FORMAT.DATE", "XYZ");
  Run(DlgFlistOptShow, {.outcome = kDlgClosed});
  EXPECT_EQ(Get("FlistOpt.DateFormat.Select"), "3");
  EXPECT_EQ(Get("ZFLIST.FORMAT.DATE"), "XYZ");
}

TEST_F(ListOptionsTest, RunMacroKeepsTheCacheChoiceAndRunsOnlyWithoutATask) {
  VarSetValue(&s, "ZCACHE.MACROS", "FALSE");
  VarSetValue(&s, "ZBACKUP", "FILEPROF");
  // Cancelled: nothing changes.
  Run(DlgExecMacroShow, {.dialog = "EXECMACRO", .values = {{"ExecMacro.Cache", "TRUE"}}, .outcome = kDlgClosed});
  EXPECT_EQ(Get("ZCACHE.MACROS"), "FALSE");
  // No name: the choice is kept and the dialog closes.
  Run(DlgExecMacroShow, {.values = {{"ExecMacro.Name", ""}, {"ExecMacro.Cache", "TRUE"}}, .button = "Run"});
  EXPECT_EQ(Get("ZCACHE.MACROS"), "TRUE");
  EXPECT_EQ(SessionGetTopFrame(&s), nullptr);
  // With a task open the command is refused, the choice kept all the same.
  FakeTask task;
  AddTask(task);
  EXPECT_EQ(Run(DlgExecMacroShow, {.values = {{"ExecMacro.Name", "BACKUP NEVER"}, {"ExecMacro.Cache", "FALSE"}},
                                   .button = "Run"},
                1),
            Strings{"Use Edit/Browse primary command field to execute edit macros."});
  EXPECT_EQ(Get("ZCACHE.MACROS"), "FALSE");
  EXPECT_EQ(Get("ZBACKUP"), "FILEPROF");
  SessionPopTask(&s);
  // Without one it runs as a global command, and the dialog stays below.
  Run(DlgExecMacroShow, {.values = {{"ExecMacro.Name", "BACKUP NEVER"}}, .button = "Run"});
  EXPECT_EQ(Get("ZBACKUP"), "NEVER");
  EXPECT_NE(SessionGetTopFrame(&s), nullptr);
}

}  // namespace
