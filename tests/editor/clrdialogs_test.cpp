// The colorization type dialogs on their delivered definitions, through the
// scripted DlgShow: the type list and where its choices lead, the word and
// field dialogs with their checks, the word list, and new types; each check
// against what is written to the type's file.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/frames.h"
#include "core/text.h"
#include "core/varstore.h"
#include "dialogs/dlglayout.h"
#include "dialogs/dlgrun.h"
#include "document/clr.h"
#include "editor/clrdialogs.h"
#include "dialog_task_fixture.h"

namespace {

using Strings = std::vector<std::string>;
namespace fs = std::filesystem;

class ClrDialogTest : public DialogTaskFixture {
 protected:
  void SetUp() override {
    DialogTaskFixture::SetUp();
    VarSetValue(s, "ZPATH.COLORIZATION", (dir / "profiles").string());
  }
  void TearDown() override {
    s->clrEditing.reset();
    DialogTaskFixture::TearDown();
  }
  void Type(const std::string& name, const std::string& text, const fs::path& in = {}) {
    std::ofstream((in.empty() ? dir / "profiles" : in) / (name + ".clr"), std::ios::binary) << text;
  }
  std::string TypeFile(const std::string& name) { return ReadAll(dir / "profiles" / (name + ".clr")); }
  // Edits the type as the list's Edit choice does; the dialog it leads to comes back.
  std::string Edit(const std::string& type) {
    Run(DlgClrTypeShow, {{.dialog = "CLRTYPE", .values = {{"CLRTYPE.TYPE", type}}, .popupItem = 1}});
    Strings posted = Posted();
    FrameClearAll(s);
    return posted.empty() ? "" : posted.back();
  }
  // A frame for the dialog below the one run, as the list leaves it.
  void Below(std::string_view dialog) { FramePush(s, "dialog", dialog); }
};

constexpr const char* kWordType =
    "COLOR_LITERALS 3,0\nCOLOR_WORD_SET 1,0\nCOLOR_WORD IF THEN\nCOLOR_WORD_SET 2,0\nCOLOR_WORD +\n";

TEST_F(ClrDialogTest, TheListShowsEachTypeFromTheFirstDirectoryThatHoldsIt) {
  const fs::path second = dir / "More";  // its real case is shown
  fs::create_directories(second);
  Type("JCL", "COLOR_LITERALS 1,0\n");
  Type("cobol", "");
  Type("Jcl", "", second);
  Type("REXX", "", second);
  std::ofstream(second / "notes.txt") << "not a type";
  VarSetValue(s, "ZPATH.FILEPROFILES", (dir / "profiles").string() + ";" + second.string());
  Run(DlgClrTypeShow, {{.outcome = kDlgClosed}});
  const std::string first = (dir / "profiles").string() + "/";
  EXPECT_EQ(Get("CLRTYPE.TYPE.0"), "5");
  const Strings rows = {Get("CLRTYPE.TYPE.1"), Get("CLRTYPE.TYPE.2"), Get("CLRTYPE.TYPE.3"), Get("CLRTYPE.TYPE.4"),
                        Get("CLRTYPE.TYPE.5")};
  EXPECT_EQ(rows, (Strings{"<In: " + first + ">", "COBOL", "JCL", "<In: " + second.string() + "/>", "REXX"}));
  EXPECT_EQ(Get("CLRTYPE.POPUP.0"), "4");
  EXPECT_EQ((Strings{Get("CLRTYPE.POPUP.1"), Get("CLRTYPE.POPUP.2"), Get("CLRTYPE.POPUP.3"), Get("CLRTYPE.POPUP.4")}),
            (Strings{"Edit", "Copy", "Delete", "Rename"}));
  EXPECT_EQ(Get("CLRTYPE.TYPE.REPLY.0"), "0");
  // Closed: its frame goes and nothing comes next.
  EXPECT_EQ(SessionGetTopFrame(s), nullptr);
  EXPECT_TRUE(Posted().empty());
  // A path of one directory has no marker.
  VarSetValue(s, "ZPATH.FILEPROFILES", (dir / "profiles").string());
  Run(DlgClrTypeShow, {{.outcome = kDlgClosed}});
  EXPECT_EQ(Get("CLRTYPE.TYPE.0"), "2");
  EXPECT_EQ(Get("CLRTYPE.TYPE.1"), "COBOL");
}

TEST_F(ClrDialogTest, TheListsChoices) {
  Type("WORDS", kWordType);
  Type("FIELDS", "COLOR_FIELD 1,0,1,6,Sequence\n");
  Type("EMPTY", "COLOR_BLANK_IS_DELIMITER YES\n");
  Type("WORDLESS", "COLOR_WORD_SET 1,0\n");
  // Edit opens the dialog that fits what the type holds.
  EXPECT_EQ(Edit("WORDS"), "DIALOG CLRWORD");
  ASSERT_NE(ClrEditedType(s), nullptr);
  EXPECT_EQ(ClrEditedType(s)->typeName, "WORDS");
  EXPECT_EQ(Edit("FIELDS"), "DIALOG CLRFIELD");
  EXPECT_EQ(Edit("EMPTY"), "DIALOG CLRMODE");
  EXPECT_EQ(Edit("WORDLESS"), "DIALOG CLRMODE");
  // Choices that need a row, without one or on a marker.
  const fs::path second = dir / "more";
  fs::create_directories(second);
  VarSetValue(s, "ZPATH.FILEPROFILES", (dir / "profiles").string() + ";" + second.string());
  EXPECT_EQ(Run(DlgClrTypeShow, {{.button = "Edit"}}), (Strings{"Must select color type before requesting operation."}));
  EXPECT_EQ(Posted(), (Strings{"DIALOG CLRTYPE"}));
  const std::string marker = "<In: " + (dir / "profiles").string() + "/>";
  EXPECT_EQ(Run(DlgClrTypeShow, {{.values = {{"CLRTYPE.TYPE", marker}}, .button = "Delete"}}),
            (Strings{"Not allowed to select PATH marker."}));
  EXPECT_EQ(Posted(), (Strings{"DIALOG CLRTYPE"}));
  EXPECT_EQ(SessionGetTopFrame(s), nullptr);
  // Copy and Rename name the type for their dialogs, over the list.
  Run(DlgClrTypeShow, {{.values = {{"CLRTYPE.TYPE", "WORDS"}}, .popupItem = 2}});
  EXPECT_EQ(Posted(), (Strings{"DIALOG COPYOBJ"}));
  EXPECT_EQ(Get("ZCOPYOBJ.TITLE"), "Copy Program Source Colorization");
  EXPECT_EQ(Get("COPYOBJ.FROM"), "WORDS");
  EXPECT_EQ(Get("COPYOBJ.TO"), "");
  ASSERT_NE(SessionGetTopFrame(s), nullptr);
  EXPECT_STREQ(SessionGetTopFrame(s)->argument, "CLRTYPE");
  FrameClearAll(s);
  Run(DlgClrTypeShow, {{.values = {{"CLRTYPE.TYPE", "FIELDS"}}, .letter = 'r'}});
  EXPECT_EQ(Posted(), (Strings{"DIALOG RENAMEOBJ"}));
  EXPECT_EQ(Get("ZRENAMEOBJ.TITLE"), "Rename Program Source Colorization");
  EXPECT_EQ(Get("RENAMEOBJ.FROM"), "FIELDS");
  FrameClearAll(s);
  // Delete takes the file at once; the list comes back.
  Run(DlgClrTypeShow, {{.values = {{"CLRTYPE.TYPE", "EMPTY"}}, .button = "Delete"}});
  EXPECT_FALSE(fs::exists(dir / "profiles" / "EMPTY.clr"));
  EXPECT_EQ(Posted(), (Strings{"DIALOG CLRTYPE"}));
  // New needs no row.
  Run(DlgClrTypeShow, {{.button = "New"}});
  EXPECT_EQ(Posted(), (Strings{"DIALOG CLRNEW"}));
}

TEST_F(ClrDialogTest, TheWordDialogShowsTheTypeAndChecksWhatComesBack) {
  Type("T1", "COLOR_DELIMITERS ( ) ,\nCOLOR_CASE_SENSE YES\n" + std::string(kWordType) + "COLOR_TO_END 4,0,--\n");
  ASSERT_EQ(Edit("T1"), "DIALOG CLRWORD");
  Run(DlgClrWordShow, {{.outcome = kDlgClosed}});
  EXPECT_EQ(Get("CLRWORD.TITLE"), "Word Colorization for type: T1");
  EXPECT_EQ(Get("CLRWORD.DELIMITERS"), "(),");
  EXPECT_EQ(Get("CLRWORD.BLANKISDELIMITER"), "TRUE");
  EXPECT_EQ(Get("CLRWORD.CASESENSE"), "TRUE");
  EXPECT_EQ(Get("COLORLITERAL"), "3,0");
  EXPECT_EQ(Get("CLRWORD.LITERALFG"), "3");
  EXPECT_EQ(Get("COLORCOMMENTBEGEND"), "0,2");
  EXPECT_EQ(Get("CLRWORD.BEGENDFG"), "");
  EXPECT_EQ(Get("CLRWORD.COMMENTTOEND"), "--");
  EXPECT_EQ(Get("COLOR2"), "2,0");
  EXPECT_EQ(Get("COLOR3"), "0,2");
  EXPECT_EQ(Get("CLRWORD.FG3"), "");

  // Each refusal shows the dialog again and writes nothing.
  const std::string before = TypeFile("T1");
  struct Case {
    std::vector<std::pair<std::string, std::string>> values;
    Strings messages;
  };
  const Case cases[] = {
      {{{"CLRWORD.FG1", "16"}}, {"'Wordset 1' foreground color must be between 0 and 15."}},
      {{{"CLRWORD.BG8", "-1"}, {"CLRWORD.FG8", "2"}}, {"'Wordset 8' background color must be between 0 and 15."}},
      {{{"CLRWORD.LITERALBG", "3"}}, {"'Literal' foreground color must be different than background color."}},
      {{{"CLRWORD.COMMENTBEGIN", "/*"}, {"CLRWORD.BEGENDFG", "5"}, {"CLRWORD.BEGENDBG", "0"}},
       {"Comment 'to chars' missing."}},
      {{{"CLRWORD.COMMENTBEGIN", "/*"}, {"CLRWORD.COMMENTEND", "*/"}},
       {"Comment 'begin/end' colors missing."}},
      {{{"CLRWORD.COMMENTTOEND", "--"}, {"CLRWORD.TOENDFG", ""}}, {"Comment 'to end' colors missing."}},
      {{{"CLRWORD.COMMENTCOLTOEND", "*"}, {"CLRWORD.COMMENTCOLTOENDCOL", "7"}},
       {"Comment col-to-end specified, but no colors specified."}},
      {{{"CLRWORD.COMMENTCOLTOEND", "*"}, {"CLRWORD.COLTOENDFG", "6"}, {"CLRWORD.COLTOENDBG", "0"},
        {"CLRWORD.COMMENTCOLTOENDCOL", "0"}},
       {"Comment column must be greater than 0."}},
      {{{"CLRWORD.COMMENTTOEND", "----"}}, {"Comment markers may have at most 3 characters."}},
  };
  for (const Case& c : cases) {
    Below("CLRTYPE");
    DlgReply reply{.dialog = "CLRWORD", .values = c.values, .button = "OK"};
    EXPECT_EQ(Run(DlgClrWordShow, {reply}), c.messages);
    EXPECT_EQ(Posted(), (Strings{"DIALOG CLRWORD"})) << c.messages[0];
    EXPECT_EQ(TypeFile("T1"), before) << c.messages[0];
    FrameClearAll(s);
    s->clrEditing.reset();
    Edit("T1");
  }

  // OK with everything in order writes the type and returns to the list.
  Below("CLRTYPE");
  Run(DlgClrWordShow, {{.values = {{"CLRWORD.DELIMITERS", "()"},
                                   {"CLRWORD.CASESENSE", "FALSE"},
                                   {"CLRWORD.COMMENTBEGIN", "/*"},
                                   {"CLRWORD.COMMENTEND", "*/"},
                                   {"CLRWORD.BEGENDFG", "5"},
                                   {"CLRWORD.BEGENDBG", "0"},
                                   {"CLRWORD.COMMENTTOEND", ""},
                                   {"CLRWORD.COMMENTCOLTOEND", "*"},
                                   {"CLRWORD.COLTOENDFG", "6"},
                                   {"CLRWORD.COLTOENDBG", "1"},
                                   {"CLRWORD.COMMENTCOLTOENDCOL", "7"},
                                   {"CLRWORD.FG2", "9"}},
                        .button = "OK"}});
  EXPECT_EQ(TypeFile("T1"),
            "COLOR_DELIMITERS ()\nCOLOR_BLANK_IS_DELIMITER YES\nCOLOR_CASE_SENSE NO\nCOLOR_LITERALS 3,0\n"
            "COLOR_BEGEND 5,0,/*,*/\nCOLOR_COL_TO_END 6,1,*,7\n"
            "\n//**** WORD SET ****\nCOLOR_WORD_SET 1,0\nCOLOR_WORD IF\nCOLOR_WORD THEN\n"
            "\n//**** WORD SET ****\nCOLOR_WORD_SET 9,0\nCOLOR_WORD +\n");
  // Returned: the list below is shown again.
  EXPECT_EQ(Posted(), (Strings{"DIALOG CLRTYPE"}));
}

// A refused OK keeps nothing of what it checked: the word list, opened next,
// writes the type without half a comment.
TEST_F(ClrDialogTest, ARefusedOkLeavesTheTypeAsItWas) {
  Type("T1", "COLOR_WORD_SET 1,0\nCOLOR_WORD THEN\n");
  ASSERT_EQ(Edit("T1"), "DIALOG CLRWORD");
  Below("CLRTYPE");
  EXPECT_EQ(Run(DlgClrWordShow, {{.values = {{"CLRWORD.COMMENTBEGIN", "/*"}, {"CLRWORD.BEGENDFG", "1"},
                                             {"CLRWORD.BEGENDBG", "7"}, {"CLRWORD.DELIMITERS", "+"}},
                                  .button = "OK"}}),
            (Strings{"Comment 'to chars' missing."}));
  EXPECT_EQ(Posted(), (Strings{"DIALOG CLRWORD"}));
  // A colour refused on the way to a word set keeps nothing either.
  Run(DlgClrWordShow, {{.values = {{"CLRWORD.FG2", "3"}, {"CLRWORD.BG2", "0"}, {"CLRWORD.FG3", "99"},
                                   {"CLRWORD.BG3", "0"}},
                        .button = "1..."}});
  EXPECT_EQ(Posted(), (Strings{"DIALOG CLRWORD"}));
  FrameClearAll(s);
  Below("CLRTYPE");
  Run(DlgClrWordShow, {{.values = {{"CLRWORD.FG2", ""}, {"CLRWORD.FG3", ""}}, .button = "1..."}});
  EXPECT_EQ(Posted(), (Strings{"DIALOG WORDS"}));
  Below("WORDS");
  Run(DlgWordNewShow, {{.values = {{"WORDNEW.WORD", "ELSE"}}, .button = "OK"}});
  EXPECT_EQ(TypeFile("T1"), "COLOR_BLANK_IS_DELIMITER YES\nCOLOR_CASE_SENSE NO\nCOLOR_LITERALS 0,0\n"
                            "\n//**** WORD SET ****\nCOLOR_WORD_SET 1,0\nCOLOR_WORD ELSE\nCOLOR_WORD THEN\n");
}

TEST_F(ClrDialogTest, WordSetsAreEditedInTheWordList) {
  Type("T1", kWordType);
  ASSERT_EQ(Edit("T1"), "DIALOG CLRWORD");
  // A set without colours has no words to edit.
  Below("CLRTYPE");
  EXPECT_EQ(Run(DlgClrWordShow, {{.button = "3..."}}), (Strings{"Specify colors before invoking word edit."}));
  EXPECT_EQ(Posted(), (Strings{"DIALOG CLRWORD"}));
  FrameClearAll(s);
  // With colours typed in, its (empty) list opens over the word dialog.
  Below("CLRTYPE");
  EXPECT_EQ(Run(DlgClrWordShow, {{.values = {{"CLRWORD.FG3", "4"}, {"CLRWORD.BG3", "0"}}, .button = "3..."}}),
            Strings{});
  EXPECT_EQ(Posted(), (Strings{"DIALOG WORDS"}));
  EXPECT_EQ(ClrEditedWordSet(s), 3);
  EXPECT_EQ(Get("WORDS.LIST.0"), "0");
  FrameClearAll(s);
  // Set 1 lists its words by first character and length.
  Type("T1", "COLOR_WORD_SET 1,0\nCOLOR_WORD THEN IF ELSE END\n");
  Edit("T1");
  Below("CLRTYPE");
  Run(DlgClrWordShow, {{.button = "1..."}});
  EXPECT_EQ(Posted(), (Strings{"DIALOG WORDS"}));
  EXPECT_EQ((Strings{Get("WORDS.LIST.0"), Get("WORDS.LIST.1"), Get("WORDS.LIST.2"), Get("WORDS.LIST.3"),
                     Get("WORDS.LIST.4")}),
            (Strings{"4", "END", "ELSE", "IF", "THEN"}));

  // New words: checked as the file's words are, added and written.
  Below("WORDS");
  EXPECT_EQ(Run(DlgWordNewShow, {{.values = {{"WORDNEW.WORD", "do 123 Else"}}, .button = "OK"}}),
            (Strings{"Colorization word consisting of all digits is not allowed.",
                     "Word 'ELSE' is a duplicate, please delete from colorization file T1.CLR."}));
  EXPECT_EQ(Get("WORDS.LIST.0"), "5");
  EXPECT_EQ(Get("WORDS.LIST.1"), "DO");
  EXPECT_NE(TypeFile("T1").find("COLOR_WORD DO\n"), std::string::npos);
  // The word list's frame stays, the new word dialog's goes; the list is shown anew.
  EXPECT_EQ(Posted(), (Strings{"DIALOG WORDS"}));
  ASSERT_NE(SessionGetTopFrame(s), nullptr);
  EXPECT_STREQ(SessionGetTopFrame(s)->argument, "WORDS");
  FrameClearAll(s);

  // Delete: refused without a row; a deleted word added again gives the same set.
  const std::string full = TypeFile("T1");
  Below("WORDS");
  EXPECT_EQ(Run(DlgWordsShow, {{.button = "Delete"}}), (Strings{"Must select entry to delete."}));
  EXPECT_EQ(Posted(), (Strings{"DIALOG WORDS"}));
  Run(DlgWordsShow, {{.values = {{"WORDS.LIST", "IF"}}, .popupItem = 1}});
  EXPECT_EQ(TypeFile("T1").find("COLOR_WORD IF\n"), std::string::npos);
  EXPECT_EQ(Get("WORDS.LIST.0"), "4");
  Posted();
  Run(DlgWordsShow, {{.button = "New"}});
  EXPECT_EQ(Posted(), (Strings{"DIALOG WORDNEW"}));
  Run(DlgWordNewShow, {{.values = {{"WORDNEW.WORD", "if"}}, .button = "OK"}});
  EXPECT_EQ(TypeFile("T1"), full);
  EXPECT_EQ(Posted(), (Strings{"DIALOG WORDS"}));
  // Close returns to the word dialog.
  FrameClearAll(s);
  Below("CLRWORD");
  Run(DlgWordsShow, {{.button = "Close"}});
  EXPECT_EQ(Posted(), (Strings{"DIALOG CLRWORD"}));
}

TEST_F(ClrDialogTest, TheFieldDialogTakesTheRowsThatHoldFields) {
  Type("F", "COLOR_FIELD 1,0,1,6,Sequence area\nCOLOR_FIELD 2,0,7,7,Indicator\n");
  ASSERT_EQ(Edit("F"), "DIALOG CLRFIELD");
  Run(DlgClrFieldShow, {{.outcome = kDlgClosed}});
  EXPECT_EQ(Get("CLRFIELD.TITLE"), "Field Colorization for type: F");
  EXPECT_EQ((Strings{Get("COLOR1"), Get("CLRFIELD.FROM1"), Get("CLRFIELD.TO1"), Get("CLRFIELD.NAME1")}),
            (Strings{"1,0", "1", "6", "Sequence area"}));
  EXPECT_EQ((Strings{Get("COLOR3"), Get("CLRFIELD.FG3"), Get("CLRFIELD.NAME3")}), (Strings{"0,2", "", ""}));

  struct Case {
    std::vector<std::pair<std::string, std::string>> values;
    std::string message;
  };
  const Case cases[] = {
      {{{"CLRFIELD.FROM2", "0"}}, "Field 2, 'From' and 'To' columns must be greater than 0."},
      {{{"CLRFIELD.TO1", "-3"}}, "Field 1, 'From' and 'To' columns must be greater than 0."},
      {{{"CLRFIELD.FROM1", "9"}}, "Field 1, 'To' column must be greater or equal to 'From' column."},
      {{{"CLRFIELD.BG2", "2"}}, "'Field 2' foreground color must be different than background color."},
      {{{"CLRFIELD.FG3", "16"}, {"CLRFIELD.BG3", "0"}}, "'Field 3' foreground color must be between 0 and 15."},
  };
  const std::string before = TypeFile("F");
  for (const Case& c : cases) {
    Below("CLRTYPE");
    EXPECT_EQ(Run(DlgClrFieldShow, {{.values = c.values, .button = "OK"}}), Strings{c.message});
    EXPECT_EQ(Posted(), (Strings{"DIALOG CLRFIELD"}));
    EXPECT_EQ(TypeFile("F"), before);
    FrameClearAll(s);
  }
  // Rows 1 and 3 filled, row 2 emptied: a type of two fields.
  Below("CLRTYPE");
  Run(DlgClrFieldShow, {{.values = {{"CLRFIELD.FG2", ""},
                                    {"CLRFIELD.FG3", "4"},
                                    {"CLRFIELD.BG3", "0"},
                                    {"CLRFIELD.FROM3", "73"},
                                    {"CLRFIELD.TO3", "80"},
                                    {"CLRFIELD.NAME3", "Id"}},
                         .button = "OK"}});
  EXPECT_EQ(TypeFile("F"), "COLOR_FIELD 1,0,1,6,Sequence area\nCOLOR_FIELD 4,0,73,80,Id\n");
  EXPECT_EQ(Posted(), (Strings{"DIALOG CLRTYPE"}));
}

TEST_F(ClrDialogTest, NewTypesAndTheModeChoice) {
  Type("OLD", "");
  struct Case {
    const char* name;
    std::string message;  // "" when it is made
  };
  const Case cases[] = {
      {"", "Colorization type must be specified."},
      {"ABCDEFGH", "Colorization type name may have at most 7 characters."},
      {"../X", "Colorization type characters must be from set A..Z, 0..9, and - (hyphen)"},
      {"old", "'OLD' already exists, request ignored."},
      {"my-c", ""},
  };
  for (const Case& c : cases) {
    Below("CLRTYPE");
    EXPECT_EQ(Run(DlgClrNewShow, {{.values = {{"CLRNEW.TYPE", c.name}}, .button = "OK"}}),
              c.message.empty() ? Strings{} : Strings{c.message});
    EXPECT_EQ(Posted(), (Strings{c.message.empty() ? "DIALOG CLRTYPE" : "DIALOG CLRNEW"})) << c.name;
    FrameClearAll(s);
  }
  EXPECT_EQ(TypeFile("MY-C"), "COLOR_BLANK_IS_DELIMITER YES\nCOLOR_CASE_SENSE NO\nCOLOR_LITERALS 0,0\n");
  EXPECT_EQ(TypeFile("OLD"), "");
  // The new type opens in the mode choice, whose buttons lead on.
  ASSERT_EQ(Edit("MY-C"), "DIALOG CLRMODE");
  Run(DlgClrModeShow, {{.button = "Edit Word Colors..."}});
  EXPECT_EQ(Posted(), (Strings{"DIALOG CLRWORD"}));
  Run(DlgClrModeShow, {{.button = "Edit Field Colors..."}});
  EXPECT_EQ(Posted(), (Strings{"DIALOG CLRFIELD"}));
}

TEST_F(ClrDialogTest, DeliveredDefinitionsFitTheScreen) {
  for (const char* name : {"clrtype", "clrmode", "clrword", "words", "wordnew", "clrfield", "clrnew", "clrpalette",
                           "copyobj", "renameobj"}) {
    ShownMessages().clear();
    std::unique_ptr<DLGDEF> def = DlgDefLoad(s, name);
    ASSERT_NE(def, nullptr) << name << ": " << (Messages().empty() ? "" : Messages()[0]);
    DlgLayout(*def, 1, 1);
    int rows = 0, cols = 0;
    DlgSizeToCells(def->width, def->height, rows, cols);
    // A frame and a title round it on an 80 by 24 terminal.
    EXPECT_LE(cols + 2, 80) << name;
    EXPECT_LE(rows + 2, 24) << name;
  }
}

}  // namespace
