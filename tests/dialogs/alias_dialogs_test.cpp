// The alias dialogs on their delivered definitions, through the scripted
// DlgShow: the rows they list, the replies of the lists, and what the edit
// dialogs add, replace, delete and refuse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/alias.h"
#include "core/cmdtable.h"
#include "core/text.h"
#include "tests/support/dialog_fixture.h"

namespace {

constexpr const char* kAlready =
    "' is already an KOV primary command or alias.\n\nIf alias, delete current entry then re-assign.\n\nIf KOV "
    "primary command, pick a different name.";

class AliasDialogTest : public DialogFixture {
 protected:
  // The aliases of a list as "VERB ACTUAL", in order.
  static std::vector<std::string> Rows(const SListHeader& list) {
    std::vector<std::string> out;
    for (auto* n = static_cast<AliasNode*>(ListFirst(&list)); n; n = static_cast<AliasNode*>(n->link.next))
      out.push_back(std::string(n->alias) + " " + n->actual);
    return out;
  }
};

TEST_F(AliasDialogTest, TheListShowsOneRowPerAlias) {
  AliasNew(&s, &s.cmdAliasList, "B BROWSE");
  AliasNew(&s, &s.cmdAliasList, "LONGESTALIAS14 EDIT");
  Run(DlgAliasCmdShow, {.outcome = kDlgClosed});
  EXPECT_EQ(Get("ALIASCMD.LIST.0"), "2");
  EXPECT_EQ(Get("ALIASCMD.LIST.1"), "B               BROWSE");
  EXPECT_EQ(Get("ALIASCMD.LIST.2"), "LONGESTALIAS14  EDIT");
  EXPECT_EQ(Get("ALIASCMD.POPUP.0"), "1");
  EXPECT_EQ(Get("ALIASCMD.POPUP.1"), "Delete");
  // Closed: its frame goes, and it does not come back.
  EXPECT_EQ(SessionGetTopFrame(&s), nullptr);
  EXPECT_TRUE(Posted().empty());
  // The profile aliases likewise, in their own dialog.
  AliasNew(&s, &s.profileAliasList, "CBL COBOL");
  Run(DlgAliasPrfShow, {.outcome = kDlgClosed});
  EXPECT_EQ(Get("ALIASPRF.LIST.0"), "1");
  EXPECT_EQ(Get("ALIASPRF.LIST.1"), "CBL             COBOL");
}

TEST_F(AliasDialogTest, DeleteFromThePopupOrTheButton) {
  AliasNew(&s, &s.cmdAliasList, "B BROWSE");
  AliasNew(&s, &s.cmdAliasList, "E EDIT");
  // The popup's Delete on the selected row.
  Run(DlgAliasCmdShow, {.values = {{"ALIASCMD.LIST", "E               EDIT"}}, .popupItem = 1});
  EXPECT_EQ(Rows(s.cmdAliasList), (std::vector<std::string>{"B BROWSE"}));
  // Every reply brings the list back, in place of this run's frame.
  EXPECT_EQ(Posted(), (std::vector<std::string>{"DIALOG ALIASCMD"}));
  EXPECT_EQ(SessionGetTopFrame(&s), nullptr);
  // The button, with nothing selected: refused, and the list comes back.
  Run(DlgAliasCmdShow, {.button = "Delete"}, true);
  EXPECT_EQ(Message(), "Must select entry to delete.");
  EXPECT_EQ(Rows(s.cmdAliasList), (std::vector<std::string>{"B BROWSE"}));
  EXPECT_EQ(Posted(), (std::vector<std::string>{"DIALOG ALIASCMD"}));
  // A letter typed in the list is a reply too.
  AliasNew(&s, &s.profileAliasList, "CBL COBOL");
  Run(DlgAliasPrfShow, {.values = {{"ALIASPRF.LIST", "CBL             COBOL"}}, .letter = 'd'});
  EXPECT_TRUE(Rows(s.profileAliasList).empty());
  EXPECT_EQ(Posted(), (std::vector<std::string>{"DIALOG ALIASPRF"}));
  // Help asks for help and changes nothing.
  AliasNew(&s, &s.profileAliasList, "CBL COBOL");
  Run(DlgAliasPrfShow, {.values = {{"ALIASPRF.LIST", "CBL             COBOL"}}, .button = "Help"});
  EXPECT_EQ(Rows(s.profileAliasList), (std::vector<std::string>{"CBL COBOL"}));
  EXPECT_EQ(Posted(), (std::vector<std::string>{"HELP"}));
}

TEST_F(AliasDialogTest, NewOpensTheEditDialogWhichPopsBackToTheList) {
  DlgScriptInstall(&s, {{.dialog = "ALIASCMD", .button = "New"},
                        {.dialog = "AEDITCMD",
                         .values = {{"AEDITCMD.ALIAS", "ed"}, {"AEDITCMD.ACTUAL", "edit"}},
                         .button = "OK"}});
  DlgAliasCmdShow(&s);
  EXPECT_EQ(DlgScriptPending(&s), 0);
  EXPECT_EQ(Rows(s.cmdAliasList), (std::vector<std::string>{"ED EDIT"}));
  EXPECT_EQ(Get("AEDITCMD.ALIAS"), "ED");  // upper-cased in the variable too
  // The edit dialog's frame is popped, which shows the list again.
  EXPECT_EQ(Posted(), (std::vector<std::string>{"DIALOG ALIASCMD"}));
  // Either edit dialog starts empty.
  Run(DlgAEditPrfShow, {.outcome = kDlgClosed});
  EXPECT_EQ(Get("AEDITPRF.ALIAS"), "");
  EXPECT_EQ(Get("AEDITPRF.ACTUAL"), "");
}

TEST_F(AliasDialogTest, CommandAliasesAreCheckedBeforeTheyAreAdded) {
  AliasNew(&s, &s.cmdAliasList, "B BROWSE");
  AliasNew(&s, &s.cmdAliasList, "Q NOSUCH");  // from a profile: it stands for no command
  struct Case {
    const char* alias;
    const char* actual;
    std::string message;  // "" when it is added
  };
  const Case cases[] = {
      {"", "EDIT", "Alias field not specified, CHANGE ignored."},
      {"b-2", "EDIT", "Alias must be verb using A..Z, 0..9 characters only."},
      {"e\xe9", "EDIT", "Alias must be verb using A..Z, 0..9 characters only."},
      {"abcdefghijklmno", "EDIT", "Alias longer than 14 characters, CHANGE ignored."},
      {"edit", "BROWSE", std::string("'EDIT") + kAlready},
      {"b", "EDIT", std::string("'B") + kAlready},
      {"q", "EDIT", std::string("'Q") + kAlready},
      {"zz", "", "Actual field not specified, CHANGE ignored."},
      {"zz", "find abc", "'Actual' field may contain only primary command name, no parms allowed"},
      {"zz", "abcdefghijklmnopq", "Actual longer than 16 characters, CHANGE ignored."},
      {"zz", "nosuch", "'NOSUCH' is not an KOV primary command."},
      {"abcdefghijklmn", "edit", ""},
      {"br2", "b", ""},  // an alias may stand for another alias
  };
  std::vector<std::string> expected = Rows(s.cmdAliasList);
  for (const Case& c : cases) {
    Run(DlgAEditCmdShow,
        {.values = {{"AEDITCMD.ALIAS", c.alias}, {"AEDITCMD.ACTUAL", c.actual}}, .button = "OK"},
        !c.message.empty());
    EXPECT_EQ(Shown().empty() ? "" : Shown().back(), c.message) << c.alias << " " << c.actual;
    if (c.message.empty()) expected.push_back(TextUpper(c.alias) + " " + TextUpper(c.actual));
    EXPECT_EQ(Rows(s.cmdAliasList), expected) << c.alias;
    FrameClearAll(&s);
  }
  // Both new aliases work as commands.
  EXPECT_TRUE(IsPrimaryCommand(&s, "ABCDEFGHIJKLMN"));
  EXPECT_TRUE(IsPrimaryCommand(&s, "BR2"));
}

TEST_F(AliasDialogTest, ProfileAliasesAreAddedReplacedAndDeleted) {
  struct Case {
    const char* alias;
    const char* actual;
    const char* message;  // "" when none
    std::vector<std::string> after;
  };
  const Case cases[] = {
      {"cbl", "cobol", "", {"CBL COBOL"}},
      {"CBL", "cob", "", {"CBL COB"}},
      {"txt", "", "Actual field not specified, CHANGE ignored.", {"CBL COB"}},
      {"", "cob", "Alias field not specified, CHANGE ignored.", {"CBL COB"}},
      {"c b", "cob", "Alias must not contain blanks, CHANGE ignored.", {"CBL COB"}},
      {"cbl", "abcdefghijklmnopq", "Actual longer than 16 characters, CHANGE ignored.", {"CBL COB"}},
      {"abcdefghijklmno", "cob", "Alias longer than 14 characters, CHANGE ignored.", {"CBL COB"}},
      // Not checked against profiles or characters.
      {"c++", "nosuch", "", {"CBL COB", "C++ NOSUCH"}},
      // Given again with no profile, it goes.
      {"cbl", "", "", {"C++ NOSUCH"}},
  };
  for (const Case& c : cases) {
    Run(DlgAEditPrfShow, {.values = {{"AEDITPRF.ALIAS", c.alias}, {"AEDITPRF.ACTUAL", c.actual}}, .button = "OK"},
        *c.message != 0);
    EXPECT_EQ(Shown().empty() ? "" : Shown().back(), c.message) << c.alias << " " << c.actual;
    EXPECT_EQ(Rows(s.profileAliasList), c.after) << c.alias << " " << c.actual;
    EXPECT_EQ(SessionGetTopFrame(&s), nullptr);
  }
}

}  // namespace
