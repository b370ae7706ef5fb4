// The filter dialogs on their delivered definitions, through the scripted
// DlgShow: the padded list, deleting, editing and adding filters, and every
// refusal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/frames.h"
#include "tests/support/dialog_fixture.h"

namespace {

using Strings = std::vector<std::string>;

// Every test starts from five filters in slots 1 to 5. The slots count from 1, but the indexes the
// dialogs keep count from 0, so slot 3 is index 2.
class FiltersDialogTest : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    Fill({"COBOL Program Source *.cbl", "C Source *.c;*.h", "Java *.java", "HTML *.htm;*.html", "All Files *.*"});
  }
  void Fill(const Strings& filters) {
    // Writes all 16 slots, blanking those past the given list, so that no filter from an earlier
    // fill stays behind.
    for (int n = 1; n <= 16; ++n) {
      VarSetValue(&s, "ZFILTERS." + std::to_string(n), n <= static_cast<int>(filters.size()) ? filters[n - 1] : "");
    }
  }
  Strings Slots() {
    Strings out;
    for (int n = 1; n <= 16; ++n) out.emplace_back(VarGetValue(&s, "ZFILTERS." + std::to_string(n)));
    while (!out.empty() && out.back().empty()) out.pop_back();
    return out;
  }
};

TEST_F(FiltersDialogTest, TheListPadsTheDescriptions) {
  Fill({"C Source *.c;*.h", "", "All Files *.*"});  // an empty slot is left out of the list
  Run(DlgFiltersShow, {.outcome = kDlgClosed});
  EXPECT_EQ(Get("FILTERS.HEADER"), "File Content   File Type(s)");
  // The types start three blanks after the longest description: "All Files" has 9 characters, so
  // they begin after 12. The header keeps its own 12 characters plus three.
  EXPECT_EQ(Get("FILTERS.LIST.1"), "C Source    *.c;*.h");
  EXPECT_EQ(Get("FILTERS.LIST.2"), "");
  EXPECT_EQ(Get("FILTERS.LIST.3"), "All Files   *.*");
  EXPECT_EQ(Get("FILTERS.LIST.0"), "16");
  // The index of the last filled slot, here slot 3, not the number of filters.
  EXPECT_EQ(Get("ZFILTERS.HIGH.INDEX"), "2");
  EXPECT_EQ(SessionGetTopFrame(&s), nullptr);
  Fill({"COBOL Program Source *.cbl"});
  Run(DlgFiltersShow, {.outcome = kDlgClosed});
  EXPECT_EQ(Get("FILTERS.HEADER"), "File Content           File Type(s)");
  EXPECT_EQ(Get("FILTERS.LIST.1"), "COBOL Program Source   *.cbl");
}

TEST_F(FiltersDialogTest, DeleteMovesTheLaterFiltersUp) {
  // The reply is the row as listed, padded to 23 characters (20 for "COBOL Program Source" plus
  // 3), and has to be traced back to the slot holding "Java *.java".
  Run(DlgFiltersShow, {.values = {{"FILTERS.LIST", "Java                   *.java"}}, .button = "Delete"});
  EXPECT_EQ(Slots(), (Strings{"COBOL Program Source *.cbl", "C Source *.c;*.h", "HTML *.htm;*.html", "All Files *.*"}));
  EXPECT_EQ(Posted(), Strings{"DIALOG FILTERS"});
  EXPECT_EQ(Message(), "");
}

TEST_F(FiltersDialogTest, EditAndNewOpenTheFilterDialog) {
  Run(DlgFiltersShow, {.values = {{"FILTERS.LIST", "C Source               *.c;*.h"}}, .popupItem = 1});
  EXPECT_EQ(Posted(), Strings{"DIALOG FILTERS2"});
  EXPECT_EQ(Get("FILTERS.ZINDEX"), "1");
  EXPECT_EQ(Get("FILTERS2.FILTER"), "C Source *.c;*.h");
  Run(DlgFilters2Show, {.values = {{"FILTERS2.FILTER", "C and C++ *.c;*.h;*.cpp"}}, .button = "OK"});
  EXPECT_EQ(Slots().at(1), "C and C++ *.c;*.h;*.cpp");
  // Takes the posts made so far, so that the next check sees only what New posts.
  Posted();

  Run(DlgFiltersShow, {.button = "New"});
  EXPECT_EQ(Posted(), Strings{"DIALOG FILTERS2"});
  // Slots 1 to 5 are filled, so New points at index 5, the sixth slot.
  EXPECT_EQ(Get("FILTERS.ZINDEX"), "5");
  EXPECT_EQ(Get("FILTERS2.FILTER"), "");
  // With every slot empty, New fills the first.
  Fill({});
  Run(DlgFiltersShow, {.button = "New"});
  EXPECT_EQ(Get("FILTERS.ZINDEX"), "0");
  Run(DlgFilters2Show, {.values = {{"FILTERS2.FILTER", "Text files *.txt"}}, .button = "OK"});
  EXPECT_EQ(Slots(), Strings{"Text files *.txt"});
}

TEST_F(FiltersDialogTest, Refusals) {
  Run(DlgFiltersShow, {.values = {{"FILTERS.POPUP.REPLY", "Edit"}}}, true);
  EXPECT_EQ(Message(), "Must select at least one entry.");
  EXPECT_EQ(Posted(), Strings{"DIALOG FILTERS"});
  // A row that matches no filter (its trailing blank).
  VarSetValue(&s, "ZFILTERS.3", "Java *.java ");
  // The slot's last blank leaves its type empty, so the whole text stands as the description: 11
  // characters and 12 blanks make the 23 of the column.
  Run(DlgFiltersShow, {.values = {{"FILTERS.LIST", "Java *.java" + std::string(12, ' ')}}, .button = "Delete"}, true);
  EXPECT_EQ(Message(), "Selected entry is not a ZFILTERS* var");
  EXPECT_EQ(Posted(), Strings{"DIALOG FILTERS"});

  Fill(Strings(16, "All Files *.*"));
  Run(DlgFiltersShow, {.button = "New"}, true);
  EXPECT_EQ(Message(), "Maximum number of filters allowed is 16.");
  EXPECT_EQ(Posted(), Strings{"DIALOG FILTERS"});

  // A single word, or no '*' after the first blank: FILTERS2 comes back.
  for (const char* text : {"*.txt", "Text files txt"}) {
    VarSetValue(&s, "Filters.Zindex", "2");
    Shown().clear();
    // The refused OK shows the dialog again, so a second reply is needed to close it.
    DlgScriptInstall(&s, {{.values = {{"FILTERS2.FILTER", text}}, .button = "OK"}, {.outcome = kDlgClosed}});
    AnswerNextBox();
    DlgFilters2Show(&s);
    EXPECT_EQ(Message(), "Filter requires file type (e.g. 'All files *.*')") << text;
    // Index 2 is slot 3, which must keep its filter after the refusal.
    EXPECT_EQ(Get("ZFILTERS.3"), "All Files *.*");
  }
  // Blanks only store nothing.
  Run(DlgFilters2Show, {.values = {{"FILTERS2.FILTER", "   "}}, .button = "OK"});
  EXPECT_EQ(Get("ZFILTERS.3"), "All Files *.*");
  EXPECT_EQ(SessionGetTopFrame(&s), nullptr);
}

}  // namespace
