// The Find and Change dialogs on their delivered definitions, through the
// scripted DlgShow: what they are filled with, the operand text their replies
// make, what runs it, and the frames and posts each outcome leaves.
#include "dialogs/finddlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/dlglayout.h"
#include "dialogs/dlgrun.h"
#include "tests/support/dialog_fixture.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

std::vector<std::string>& Ran() {
  static std::vector<std::string> ran;
  return ran;
}
void RunRecorded(Session*, std::string_view operands) { Ran().emplace_back(operands); }

class FindDialogTest : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    Ran().clear();
  }
  void Set(const Pairs& values) {
    for (const auto& [name, value] : values) VarSetValue(&s, name, value);
  }
  // The variables of a dialog as its show fills them, then these values.
  std::string Operands(const char* prefix, const FindDialogFields& fields, const Pairs& values) {
    DlgScriptInstall(&s, {{.outcome = kDlgClosed}});
    if (std::string_view(prefix) == "Find")
      DlgFindShow(&s, fields, RunRecorded);
    else
      DlgChangeShow(&s, fields, RunRecorded);
    Set(values);
    return FindDialogOperands(&s, prefix);
  }
  const std::vector<DlgObjValue>& Filled() { return DlgCacheOf(&s)->scriptShown.at(0); }
};

TEST_F(FindDialogTest, SearchStringsAreWrittenSoThatTheyReadBackAsTyped) {
  struct Case {
    const char* typed;
    const char* exact;
    const char* operands;
  };
  const Case cases[] = {
      {"abc", "TRUE", "C'abc'"},
      {"abc", "FALSE", "'abc'"},
      {"it's", "FALSE", "\"it's\""},
      {"it's", "TRUE", "C\"it's\""},
      {"a;b", "FALSE", "'a;b'"},
      {"a b", "FALSE", "'a b'"},
      // One quoted string, or a picture, is taken as typed.
      {"'x y'", "TRUE", "C'x y'"},
      {"\"q\"", "FALSE", "\"q\""},
      {"p'@#'", "TRUE", "p'@#'"},
      {"P\"=.\"", "FALSE", "P\"=.\""},
      // Anything more is the text itself: no operand or command slips in.
      {"'a' ALL", "FALSE", "\"'a' ALL\""},
      {"'a';DELETE ALL", "FALSE", "\"'a';DELETE ALL\""},
      {"'open", "FALSE", "\"'open\""},
      {"p'x", "FALSE", "\"p'x\""},
      // Both kinds of quote: only the hexadecimal form holds them.
      {"a'b\";c", "FALSE", "X'612762223B63'"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Operands("Find", {}, {{"Find.FindStr", c.typed}, {"Find.Exact", c.exact}, {"Find.Scope.Select", ""}}), c.operands) << c.typed;
  }
}

TEST_F(FindDialogTest, FieldsAndChoicesFollowTheString) {
  struct Case {
    Pairs values;
    const char* operands;
  };
  const Case cases[] = {
      {{{"Find.FindStr", "abc"},
        {"Find.ColStart", "1"},
        {"Find.ColEnd", "10"},
        {"Find.Scope.Select", "5"},
        {"Find.Constrain.Select", "1"},
        {"Find.Mask.Select", "2"}},
       "'abc' 1 10 ALL X"},
      {{{"Find.FindStr", "abc"}, {"Find.Constrain.Select", "4"}, {"Find.Mask.Select", "3"}}, "'abc' FIRST WORD NX"},
      {{{"Find.FindStr", "x"}, {"Find.LblStart", ".A"}, {"Find.LblEnd", ".B"}, {"Find.Scope.Select", "3"}},
       "'x' .A .B PREV"},
      // A field that is not one plain word stays one operand, which the parser refuses.
      {{{"Find.FindStr", "x"}, {"Find.ColStart", "1 ALL"}, {"Find.LblEnd", ".a;X"}}, "'x' '1 ALL' '.a;X' FIRST"},
      // Nothing typed, nothing chosen: nothing runs.
      {{{"Find.Scope.Select", ""}, {"Find.Mask.Select", "9"}}, ""},
      {{{"Find.Scope.Select", "0"}}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Operands("Find", {}, c.values), c.operands) << c.operands;
}

TEST_F(FindDialogTest, TheReplacementFollowsTheSearchString) {
  struct Case {
    const char* find;
    const char* change;
    const char* exact;
    const char* operands;
  };
  const Case cases[] = {
      {"a", "b", "TRUE", "C'a' 'b' FIRST"},  // Exact is for the search string only
      {"a", "it's", "FALSE", "'a' \"it's\" FIRST"},
      {"a", "''", "FALSE", "'a' '' FIRST"},  // a null replacement, typed as two apostrophes
      {"a", "x'\";y", "FALSE", "'a' X'7827223B79' FIRST"},
      // Left empty, nothing is added: the parser then finds one string.
      {"a", "", "FALSE", "'a' FIRST"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Operands("Change", {},
                       {{"Change.FindStr", c.find}, {"Change.ChangeStr", c.change}, {"Change.Exact", c.exact}}),
              c.operands)
        << c.change;
  }
  // Columns and a label follow both strings; with a string left empty they
  // stay out, so that none of them is read as the missing string.
  const struct {
    const char* find;
    const char* change;
    const char* operands;
  } withFields[] = {
      {"a", "b", "'a' 'b' 7 72 here FIRST"},
      {"a", "", "'a' FIRST"},
      {"", "b", "'b' FIRST"},
  };
  for (const auto& c : withFields) {
    EXPECT_EQ(Operands("Change", {},
                       {{"Change.FindStr", c.find}, {"Change.ChangeStr", c.change}, {"Change.ColStart", "7"},
                        {"Change.ColEnd", "72"}, {"Change.LblStart", "here"}}),
              c.operands)
        << c.find << "/" << c.change;
  }
}

TEST_F(FindDialogTest, TheDialogShowsTheLastSearch) {
  FindDialogFields f;
  f.findStr = "abc";
  f.colStart = 3;
  f.colEnd = 0;
  f.lblStart = ".LAB";
  f.mask = 3;
  f.scope = 5;
  f.constrain = 4;
  f.exact = true;
  DlgScriptInstall(&s, {{.outcome = kDlgClosed}});
  DlgFindShow(&s, f, RunRecorded);
  EXPECT_EQ(Get("FIND.FINDSTR"), "abc");
  EXPECT_EQ(Get("FIND.COLSTART"), "3");
  EXPECT_EQ(Get("FIND.COLEND"), "");  // 0: no column
  EXPECT_EQ(Get("FIND.LBLSTART"), ".LAB");
  EXPECT_EQ(Get("FIND.EXACT"), "TRUE");
  EXPECT_EQ(Get("FIND.SCOPE.0"), "5");
  EXPECT_EQ(Get("FIND.CONSTRAIN.5"), "EOL");
  EXPECT_EQ(Get("FIND.MASK.1"), "any line");
  // The controls show it: the string, the box ticked, each list's choice.
  std::vector<std::string> texts;
  std::vector<std::string> chosen;
  bool ticked = false;
  for (const DlgObjValue& v : Filled()) {
    if (!v.text.empty() && v.items.empty()) texts.push_back(v.text);
    if (v.sel >= 0) chosen.push_back(v.items.at(static_cast<std::size_t>(v.sel)));
    ticked = ticked || v.checked;
  }
  EXPECT_NE(std::find(texts.begin(), texts.end(), "abc"), texts.end());
  EXPECT_EQ(chosen, (std::vector<std::string>{"ALL", "WORD", "non-excluded lines"}));
  EXPECT_TRUE(ticked);
  // DUPLINES has no choice of its own: the last one stays.
  f.constrain = 0;
  DlgScriptInstall(&s, {{.outcome = kDlgClosed}});
  DlgFindShow(&s, f, RunRecorded);
  EXPECT_EQ(Get("FIND.CONSTRAIN.SELECT"), "4");
  EXPECT_TRUE(Ran().empty());
}

TEST_F(FindDialogTest, EachOutcome) {
  FindDialogFields f;
  f.findStr = "old";
  // The button runs what the fields make, then the dialog's frame goes.
  DlgScriptInstall(&s, {{.dialog = "FIND", .values = {{"FIND.FINDSTR", "it's;"}, {"FIND.SCOPE", "ALL"}}, .button = "Find"}});
  DlgFindShow(&s, f, RunRecorded);
  EXPECT_EQ(Ran(), (std::vector<std::string>{"\"it's;\" ALL"}));
  EXPECT_EQ(SessionGetTopFrame(&s), nullptr);
  // Cancel and a failure run nothing and pop the frame; help posts HELP.
  for (int outcome : {kDlgClosed, kDlgFailed, kDlgHelp}) {
    Ran().clear();
    DlgScriptInstall(&s, {{.outcome = outcome}});
    if (outcome == kDlgFailed) AnswerNextBox();
    DlgChangeShow(&s, f, RunRecorded);
    EXPECT_TRUE(Ran().empty()) << outcome;
    EXPECT_EQ(Posted(), outcome == kDlgHelp ? std::vector<std::string>{"HELP"} : std::vector<std::string>{});
    if (outcome != kDlgHelp) {
      EXPECT_EQ(SessionGetTopFrame(&s), nullptr) << outcome;
    }
    FrameClearAll(&s);
  }
}

TEST_F(FindDialogTest, TheDeliveredDefinitionsFitAnEightyByTwentyFourTerminal) {
  for (const char* name : {"Find", "Change", "AliasCmd", "AEditCmd", "AliasPrf", "AEditPrf"}) {
    std::unique_ptr<DLGDEF> def = DlgDefLoad(&s, name);
    ASSERT_NE(def, nullptr) << name;
    DlgLayout(*def, 1, 1);
    int rows = 0, cols = 0;
    DlgSizeToCells(def->width, def->height, rows, cols);
    // The frame and the title take a row or a column on each side.
    EXPECT_LE(rows + 2, 24) << name;
    EXPECT_LE(cols + 2, 80) << name;
  }
}

}  // namespace
