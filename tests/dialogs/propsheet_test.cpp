// Property sheets on their delivered definitions, through the scripted
// DlgShow: the properties PropertyAdd takes and refuses, the rows the sheet
// lists, each editor's value read back or refused, and what OK, Cancel, F3,
// F4 and help leave behind.
#include "dialogs/propsheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/frames.h"
#include "dialogs/dialogs.h"
#include "dialogs/help.h"
#include "tests/core/session_fixture.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The whole text of the one box a sheet shows when RETURN ends it. It is compared word for word,
// so a change of wording in the dialog code must be made here too.
constexpr const char* kReturnAgain = "Apply RETURN again after this dialog terminates.";

// The help viewers asked for, by their start commands.
std::vector<std::string>& HelpStarts() {
  // The recorder below is a plain function with no access to a test's own data, so the list is
  // static. It outlives every test, and whoever reads it must clear it first.
  static std::vector<std::string> starts;
  return starts;
}
// Keeps only the last argument, where the editor commands stand, and starts nothing. An empty argv
// would be undefined behaviour in back().
bool RecordHelpStart(const std::vector<std::string>& argv) {
  HelpStarts().push_back(argv.back());
  return true;
}

// Each test gets a fresh session, variable store and empty sheet. It fills the sheet, queues
// replies through Run, and then looks in three places: the sheet's properties, the variables the
// dialogs left in the store, and scriptShown, which holds what each dialog displayed.
class PropSheetTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    // The store has to exist before the path can be set in it, and the path before a dialog
    // definition can be looked up.
    s.varStore = VarStoreCreate();
    VarSetValue(&s, "ZPATH.DIALOGS", KOV_SOURCE_DIR "/share/dialogs");
    sheet = PropSheetNew(&s, "Test Options", "help_gpcmd.txt", "TESTOPT");
  }
  void TearDown() override {
    // The sheet and the dialog cache are released while the session they are passed with still
    // exists; the base class goes last.
    PropSheetFree(&s, sheet);
    DlgCacheDestroy(&s);
    SessionFixture::TearDown();
  }
  std::string Get(std::string_view name) { return std::string(VarGetValue(&s, name)); }
  void Add(const char* name, const char* type, const char* value) {
    // ASSERT leaves only this helper, not the test: after a refused property the test runs on, and
    // the numbers of all later properties are one too low.
    ASSERT_EQ(PropertyAdd(&s, sheet, name, type, value), 0) << name;
  }
  // The usual sheet: one property of each type.
  void AddEach() {
    // The order fixes the numbers used throughout: Margin 1, Title 2, Width 3, Wrap 4, Version 5.
    // The type words are in mixed case because PropertyAdd takes them in either.
    Add("Margin", "NUMBER,1,255", "72");
    Add("Title", "string", "");
    Add("Width", "choice,Narrow,Medium,Wide", "Medium");
    Add("Wrap", "bool", "TRUE");
    Add("Version", "OUTPUT", "4.5");
  }
  // Runs the sheet on these replies; `boxes` message boxes are answered, and
  // every reply and answer must have been used.
  void Run(std::vector<DlgReply> replies, int boxes = 0) {
    // Boxes of an earlier run must not count in this one. Replies and answers are both queued
    // before PropSheetRun, which works through all its dialogs before it returns.
    Shown().clear();
    DlgScriptInstall(&s, std::move(replies));
    for (int i = 0; i < boxes; ++i) AnswerNextBox();
    PropSheetRun(&s, sheet);
    EXPECT_FALSE(AnswerUnread()) << "fewer message boxes came than answers were queued";
    // A reply left over means that the sheet ended early or skipped a dialog, even if the values
    // happen to be right.
    EXPECT_EQ(DlgScriptPending(&s), 0) << "replies left unused";
  }
  // The sheet's row of a property as the list shows it (the usual sheet's names fit in 8).
  static std::string Row(const std::string& name, const std::string& value) {
    // The name column is as wide as the word "Property", 8 characters, and three blanks follow it:
    // "Margin" with "72" gives "Margin", five blanks, "72". A longer name would be cut by resize,
    // so such rows are written out in their test.
    std::string row = name;
    row.resize(8, ' ');
    return row + "   " + value;
  }
  static DlgReply Edit(const std::string& row) {
    // The row is picked by its full text, value included. After Margin has changed from 72 to 80,
    // the next Edit must name the row with 80.
    return {.dialog = "PROPSHEET", .values = {{"PropSheet.List", row}}, .button = "Edit"};
  }
  static DlgReply Editor(const char* dialog, Pairs values, const char* button = "OK") {
    return {.dialog = dialog, .values = std::move(values), .button = button};
  }
  static DlgReply Ok() { return {.dialog = "PROPSHEET", .button = "OK"}; }
  // Takes the same 1-based number as PropSheetGetProperty. With 0 the index turns into a huge
  // unsigned number and at() throws.
  std::string Value(int n) { return sheet->properties.at(n - 1).value; }
  // What the n-th dialog shown showed in the control at index `object`.
  const DlgObjValue& Shown(std::size_t n, std::size_t object) { return DlgCacheOf(&s)->scriptShown.at(n).at(object); }
  using SessionFixture::Shown;
  // Exactly the sheet's own frame is left for the caller.
  void ExpectSheetFrameOnly() {
    // A test that runs the sheet a second time pops this frame first; otherwise the older frame
    // would still lie below the new one and the last check here would fail.
    const DLGSTACKFRAME* top = SessionGetTopFrame(&s);
    ASSERT_NE(top, nullptr);
    EXPECT_STREQ(top->kind, "dialog");
    EXPECT_STREQ(top->argument, "PROPSHEET");
    EXPECT_EQ(SessionGetPrevFrame(&s), nullptr);
  }

  PropSheet* sheet = nullptr;
};

TEST_F(PropSheetTest, PropertyAddTakesEachTypeAndRefusesWithItsMessage) {
  // Each text has the shortest length that is refused or lies beyond it. For names, 31 characters
  // are still taken, as TheLongestNameWidensTheNameColumn shows.
  const std::string name32(32, 'N'), value96(96, '1'), choice48(48, 'c');
  struct Case {
    std::string name, type, value, message;  // message "" when taken
  } cases[] = {
      {"Count", "number,1,255", "10", ""},
      {"Spaced", "NUMBER,1, 300", "", ""},  // a comma and a blank separate two tokens; an empty value passes
      {"Later", "Number,1,5,9", "3", ""},   // later tokens replace the maximum
      {"NoMax", "NUMBER,1", "1", "PropertyAdd: for NUMBER, min and max values are required."},
      {"Negative", "NUMBER,-1,5", "1", "PropertyAdd: for NUMBER, min or max value is invalid."},
      {"Empty", "NUMBER,1,,5", "1", "PropertyAdd: for NUMBER, min or max value is invalid."},
      {"Huge", "NUMBER,0,99999999999", "1", "PropertyAdd: for NUMBER, min or max value is invalid."},
      {"NotInt", "NUMBER,0,9", "1.5", "PropertyAdd: invalid NUMBER value, must be integer,\n\n'1.5'"},
      {"Flag", "bool", "FALSE", ""},
      {"Small", "BOOL", "true", "PropertyAdd: invalid BOOL value, must be TRUE or FALSE,\n\n'true'"},
      {"Long", "CHOICE,a," + choice48, "a", "PropertyAdd: choice too long: " + choice48},
      {"NoWords", "CHOICE,", "", "PropertyAdd: unknown property type or missing required parameters,\n\n'CHOICE,'"},
      {"Bare", "number", "1", "PropertyAdd: unknown property type or missing required parameters,\n\n'number'"},
      {"Odd", "STRINGS", "", "PropertyAdd: unknown property type or missing required parameters,\n\n'STRINGS'"},
      {name32, "STRING", "", "PropertyAdd: name too long: " + name32},
      {"Big", "STRING", value96, "PropertyAdd: value too long: " + value96},
      {"Count", "STRING", "", "PropertyAdd: duplicate property: Count"},
      {"count", "output", "x", ""},  // names compare exactly
  };
  // All cases go to the same sheet in table order. The duplicate case relies on "Count" having
  // been taken by the first one, and the indices checked after the loop rely on which cases were
  // taken.
  for (const Case& c : cases) {
    Shown().clear();
    // An answer is queued only where a refusal is expected, so one that stays unread shows that
    // the box did not come.
    if (!c.message.empty()) AnswerNextBox();
    const int result = PropertyAdd(&s, sheet, c.name, c.type, c.value);
    EXPECT_EQ(result, c.message.empty() ? 0 : -1) << c.type;
    EXPECT_EQ(Shown(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message}) << c.type;
    EXPECT_FALSE(AnswerUnread()) << c.type;
  }
  // Taken were Count, Spaced, Later, Flag and count, in that order; a refused property leaves no
  // entry behind.
  ASSERT_EQ(sheet->properties.size(), 5u);
  const Property& count = sheet->properties[0];
  EXPECT_EQ(count.type, PropertyType::Number);
  EXPECT_EQ(count.minimum, 1);
  EXPECT_EQ(count.maximum, 255);
  EXPECT_EQ(sheet->properties[1].maximum, 300);
  EXPECT_EQ(sheet->properties[2].minimum, 1);
  // From "Number,1,5,9" the 5 is read first and then replaced by the 9.
  EXPECT_EQ(sheet->properties[2].maximum, 9);
  EXPECT_EQ(sheet->properties[3].type, PropertyType::Bool);
  EXPECT_EQ(sheet->properties[4].type, PropertyType::Output);
}

TEST_F(PropSheetTest, ChoicesKeepTheirCaseAndAValueThatIsNoneOfThemIsEmpty) {
  Add("Width", "choice,Narrow,Medium,Wide", "Medium");
  // "medium" differs from the word Medium in case only. PropertyAdd still returns 0, which Add
  // checks, but the value is dropped.
  Add("Height", "CHOICE,Narrow,Medium,Wide", "medium");
  // Ten words are given and "i" is the ninth, the first one past the limit.
  Add("Many", "CHOICE,a,b,c,d,e,f,g,h,i,j", "i");
  EXPECT_EQ(sheet->properties[0].choices, (std::vector<std::string>{"Narrow", "Medium", "Wide"}));
  EXPECT_EQ(Value(1), "Medium");
  EXPECT_EQ(Value(2), "");
  // Words after the eighth are ignored, so "i" is none of them.
  EXPECT_EQ(sheet->properties[2].choices.size(), 8u);
  EXPECT_EQ(Value(3), "");
}

TEST_F(PropSheetTest, TheSheetListsNamesAndValuesUnderItsHeader) {
  AddEach();
  // Closing at the first showing is enough here: the variables that filled the dialog stay in the
  // store and can be read after the run.
  Run({{.dialog = "PROPSHEET", .outcome = kDlgClosed}});
  EXPECT_EQ(Get("ZPROPSHEETTITLE"), "Test Options (dbl-click on item to edit it)");
  // The header has one blank more in front than the rows; after it the columns match, 8 characters
  // for the name and 3 blanks.
  EXPECT_EQ(Get("PropSheet.Header"), " Property   Value");
  // The element with index 0 holds the number of rows, and the rows themselves count from 1.
  EXPECT_EQ(Get("PropSheet.List.0"), "5");
  EXPECT_EQ(Shown(0, 1).items,
            (std::vector<std::string>{Row("Margin", "72"), Row("Title", "NONE"), Row("Width", "Medium"),
                                      Row("Wrap", "TRUE"), Row("Version", "4.5")}));
  EXPECT_EQ(Get("PropSheet.Popup.0"), "1");
  EXPECT_EQ(Get("PropSheet.Popup.1"), "Edit");
  ExpectSheetFrameOnly();
}

TEST_F(PropSheetTest, TheLongestNameWidensTheNameColumn) {
  // 31 characters is the longest name PropertyAdd takes, so this is also the widest column there
  // can be.
  const std::string name(31, 'L');
  Add(name.c_str(), "OUTPUT", "");
  Add("Short", "NUMBER,0,9", "");
  Run({{.dialog = "PROPSHEET", .outcome = kDlgClosed}});
  // "Property" has 8 characters and is filled up with 23 blanks to 31, the length of the longest
  // name; the three blanks between the columns follow.
  EXPECT_EQ(Get("PropSheet.Header"), " Property" + std::string(23, ' ') + "   Value");
  EXPECT_EQ(Get("PropSheet.List.1"), name + "   ");
  // Only an empty STRING is listed as NONE.
  EXPECT_EQ(Get("PropSheet.List.2"), "Short" + std::string(26, ' ') + "   ");
}

TEST_F(PropSheetTest, EachTypeIsEditedAndReadBack) {
  AddEach();
  // Nine dialogs are shown: the sheet at the even indices 0 to 8 and an editor at each odd one.
  // The text for Title has a quote and a semicolon in it, and both must come back unchanged.
  Run({Edit(Row("Margin", "72")), Editor("PSNUMBER", {{"PsNumber.Value", "80"}}),
       Edit(Row("Title", "NONE")), Editor("PSSTRING", {{"PsString.Value", "it's; done"}}),
       Edit(Row("Width", "Medium")), Editor("PSCHOICE", {{"PsChoice.Value", "Wide"}}),
       Edit(Row("Wrap", "TRUE")), Editor("PSBOOL", {{"PsBool.Value", "FALSE"}}),
       Ok()});
  // front() is evaluated only when the check fails, and then there is a message to print.
  EXPECT_TRUE(Shown().empty()) << Shown().front();
  // What each editor showed: the name, the bounds, the value or the chosen word.
  EXPECT_EQ(Get("PsNumber.Name"), "Margin");
  EXPECT_EQ(Get("PsNumber.MinMax"), "Min=1   Max=255");
  // What is recorded is the state before the reply was put in, hence the old 72 and not 80.
  EXPECT_EQ(Shown(1, 5).text, "72");
  EXPECT_EQ(Shown(3, 3).text, "");
  EXPECT_EQ(Shown(5, 3).items, (std::vector<std::string>{"Narrow", "Medium", "Wide"}));
  // Sel counts from 0, so Medium, the second of three words, is 1.
  EXPECT_EQ(Shown(5, 3).sel, 1);
  EXPECT_EQ(Shown(7, 3).items, (std::vector<std::string>{"TRUE", "FALSE"}));
  EXPECT_EQ(Shown(7, 3).sel, 0);
  // The sheet came back after each edit with the new value in its row, and
  // at that row.
  EXPECT_EQ(Shown(2, 1).items.at(0), Row("Margin", "80"));
  EXPECT_EQ(Shown(8, 1).items.at(3), Row("Wrap", "FALSE"));
  // The top row is that of the property just edited: index 2 follows the edit of row 0 and index 8
  // that of row 3. The first showing starts at 0.
  for (std::size_t n = 0; n <= 8; n += 2) EXPECT_EQ(Shown(n, 1).top, n == 0 ? 0 : static_cast<int>(n / 2 - 1)) << n;
  // A blank follows every number, the last one too. Version is read-only and is not listed.
  EXPECT_EQ(PropSheetChangedList(&s, sheet), "1 2 3 4 ");
  EXPECT_EQ(PropSheetGetProperty(&s, sheet, 1), "Margin=80");
  EXPECT_EQ(PropSheetGetProperty(&s, sheet, 2), "Title=it's; done");
  EXPECT_EQ(PropSheetGetProperty(&s, sheet, 3), "Width=Wide");
  EXPECT_EQ(PropSheetGetProperty(&s, sheet, 4), "Wrap=FALSE");
  EXPECT_EQ(PropSheetGetProperty(&s, sheet, 5), "Version=4.5");
  // 6 and 0 lie just outside the numbers 1 to 5; both give an empty text and not a "name=" pair.
  EXPECT_EQ(PropSheetGetProperty(&s, sheet, 6), "");
  EXPECT_EQ(PropSheetGetProperty(&s, sheet, 0), "");
  ExpectSheetFrameOnly();
}

TEST_F(PropSheetTest, ANumberOutsideItsBoundsOrNoNumberIsRefusedAndTheOldValueStays) {
  Add("Margin", "NUMBER,10,255", "72");
  const std::string row = Row("Margin", "72");
  // The length is checked before the digits and the digits before the bounds. A minus sign is not
  // a digit, so -5 counts as no integer and not as too small. 4294967368 is 2^32 + 72 and would
  // become a valid 72 if it were cut to 32 bits.
  struct Case {
    std::string typed, message;
  } cases[] = {
      {std::string(96, '1'), "Property 'Margin' value too long."},
      {"", "Property 'Margin' may not be null."},
      {"7a", "Property 'Margin' must be an integer number."},
      {"-5", "Property 'Margin' must be an integer number."},
      {"9", "Property 'Margin' less than minimum allowed."},
      {"256", "Property 'Margin' greater than maximum allowed."},
      // Far past any 32-bit number: still above the maximum, not wrapped into range.
      {"4294967368", "Property 'Margin' greater than maximum allowed."},
      {std::string(95, '9'), "Property 'Margin' greater than maximum allowed."},
  };
  for (const Case& c : cases) {
    // After the refusal the sheet, not the editor, is shown again, so Ok is the next reply. The
    // same row text serves every case because the old value stays.
    Run({Edit(row), Editor("PSNUMBER", {{"PsNumber.Value", c.typed}}), Ok()}, 1);
    EXPECT_EQ(Shown(), std::vector<std::string>{c.message}) << c.typed;
    EXPECT_EQ(Value(1), "72") << c.typed;
    EXPECT_EQ(PropSheetChangedList(&s, sheet), "") << c.typed;
    FramePop(&s);
  }
  // The bounds themselves are taken.
  Run({Edit(row), Editor("PSNUMBER", {{"PsNumber.Value", "10"}}), Edit(Row("Margin", "10")),
       Editor("PSNUMBER", {{"PsNumber.Value", "255"}}), Ok()});
  EXPECT_EQ(Value(1), "255");
  // Two edits of one property list its number once.
  EXPECT_EQ(PropSheetChangedList(&s, sheet), "1 ");
}

TEST_F(PropSheetTest, TextsAreTakenEmptyButNotTooLong) {
  Add("Title", "STRING", "old");
  Run({Edit(Row("Title", "old")), Editor("PSSTRING", {{"PsString.Value", std::string(96, 'x')}}), Ok()}, 1);
  EXPECT_EQ(Shown(), std::vector<std::string>{"Property 'Title' value too long."});
  EXPECT_EQ(Value(1), "old");
  FramePop(&s);
  // Unlike a NUMBER, a STRING may be emptied, and that counts as a change.
  Run({Edit(Row("Title", "old")), Editor("PSSTRING", {{"PsString.Value", ""}}), Ok()});
  EXPECT_EQ(Value(1), "");
  EXPECT_EQ(PropSheetChangedList(&s, sheet), "1 ");
}

TEST_F(PropSheetTest, AChoiceWithoutAValueShowsNoWordAndConfirmingNoneChangesNothing) {
  Add("Width", "choice,Narrow,Medium,Wide", "medium");
  const std::string row = Row("Width", "");
  // The reply sets no value, so the editor is confirmed just as it opened, without a selected
  // word.
  Run({Edit(row), Editor("PSCHOICE", {}), Ok()});
  // "No word" is written in two ways: 0 in the variable, which counts from 1, and -1 in the
  // control, which counts from 0.
  EXPECT_EQ(Get("PsChoice.Value.Select"), "0");
  EXPECT_EQ(Shown(1, 3).sel, -1);
  EXPECT_EQ(Value(1), "");
  EXPECT_EQ(PropSheetChangedList(&s, sheet), "");
  FramePop(&s);
  Run({Edit(row), Editor("PSCHOICE", {{"PsChoice.Value", "Narrow"}}), Ok()});
  EXPECT_EQ(Value(1), "Narrow");
  EXPECT_EQ(PropSheetChangedList(&s, sheet), "1 ");
}

TEST_F(PropSheetTest, CancelledEditorsAndAClosedSheetKeepTheOldValues) {
  AddEach();
  // Cancel in an editor changes nothing; the sheet comes back.
  Run({Edit(Row("Margin", "72")), Editor("PSNUMBER", {{"PsNumber.Value", "80"}}, "Cancel"),
       Edit(Row("Wrap", "TRUE")), {.dialog = "PSBOOL", .values = {{"PsBool.Value", "FALSE"}}, .outcome = kDlgClosed},
       Ok()});
  EXPECT_EQ(Value(1), "72");
  EXPECT_EQ(Value(4), "TRUE");
  EXPECT_EQ(PropSheetChangedList(&s, sheet), "");
  FramePop(&s);
  // Two confirmed edits, then the sheet closed with F3 or its Cancel button: nothing is changed.
  for (DlgReply leave : {DlgReply{.dialog = "PROPSHEET", .outcome = kDlgClosed},
                         DlgReply{.dialog = "PROPSHEET", .button = "Cancel"}}) {
    // The rows are built from the current values because a cancelled sheet keeps its confirmed
    // edits in its properties. In the second pass Margin is therefore already 80 and Title "new".
    Run({Edit(Row("Margin", Value(1))), Editor("PSNUMBER", {{"PsNumber.Value", "80"}}),
         Edit(Row("Title", Value(2).empty() ? "NONE" : Value(2))), Editor("PSSTRING", {{"PsString.Value", "new"}}),
         leave});
    // The caller applies nothing: every setting keeps the value it had.
    EXPECT_EQ(PropSheetChangedList(&s, sheet), "");
    ExpectSheetFrameOnly();
    FramePop(&s);
  }
}

TEST_F(PropSheetTest, TheSheetRefusesWhatItCannotDoAndComesBack) {
  AddEach();
  Run({{.dialog = "PROPSHEET", .button = "Edit"},  // no row selected
       Edit(Row("Version", "4.5")),
       {.dialog = "PROPSHEET", .letter = 'x'},
       Ok()},
      3);
  // Each refusal brings one box and then the sheet again, with no editor in between. The letter
  // typed as x is reported in upper case.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Select a property before clicking on 'Edit'",
                                               "Property 'Version' is read-only, it can not be edited.",
                                               "PropertSheet: unknown operation requested: X"}));
  // The letter's reply does not stay behind for the next showing.
  EXPECT_EQ(Get("PropSheet.Popup.Reply"), "");
  ExpectSheetFrameOnly();
}

TEST_F(PropSheetTest, ThePopupEditsTheSelectedRow) {
  AddEach();
  // Item 1 is "Edit", the only one in the popup. It acts on the row selected in the list, just as
  // the button does.
  Run({{.dialog = "PROPSHEET", .values = {{"PropSheet.List", Row("Width", "Medium")}}, .popupItem = 1},
       Editor("PSCHOICE", {{"PsChoice.Value", "Narrow"}}), Ok()});
  EXPECT_EQ(Value(3), "Narrow");
  EXPECT_EQ(PropSheetChangedList(&s, sheet), "3 ");
}

TEST_F(PropSheetTest, ReturnInTheSheetOrAnEditorEndsItAsACancel) {
  AddEach();
  Run({Edit(Row("Margin", "72")), Editor("PSNUMBER", {{"PsNumber.Value", "80"}}),
       {.dialog = "PROPSHEET", .outcome = kDlgReturn}},
      1);
  EXPECT_EQ(Shown(), std::vector<std::string>{kReturnAgain});
  EXPECT_EQ(PropSheetChangedList(&s, sheet), "");
  ExpectSheetFrameOnly();
  FramePop(&s);
  // The first run was cancelled, yet the row now reads 80. This time RETURN comes in an editor,
  // and the sheet is not shown again: no reply is queued for it.
  Run({Edit(Row("Margin", "80")), Editor("PSNUMBER", {{"PsNumber.Value", "90"}}),
       Edit(Row("Wrap", "TRUE")), {.dialog = "PSBOOL", .outcome = kDlgReturn}},
      1);
  EXPECT_EQ(Shown(), std::vector<std::string>{kReturnAgain});
  EXPECT_EQ(PropSheetChangedList(&s, sheet), "");
  ExpectSheetFrameOnly();
  // RETURN is never passed on while the sheet runs.
  EXPECT_TRUE(TakePosted(MsgKind::Command).empty());
}

TEST_F(PropSheetTest, HelpIsAskedForAndTheSheetComesBack) {
  AddEach();
  HelpStarts().clear();
  HelpSetProcessStarter(RecordHelpStart);
  Run({{.dialog = "PROPSHEET", .outcome = kDlgHelp}, Edit(Row("Margin", "72")),
       Editor("PSNUMBER", {{"PsNumber.Value", "80"}}, "Help"), Ok()});
  // The starter is set for the whole process, so it is taken out before the checks and no later
  // test runs into the recorder.
  HelpSetProcessStarter(nullptr);
  // The sheet's topic; from an editor, the property's line after it.
  EXPECT_EQ(HelpStarts(), (std::vector<std::string>{
                              "FIND \"TOPIC: TESTOPT\" FIRST EOL;.help;locate .help;up 1;reset;cursor",
                              "FIND \"TOPIC: TESTOPT\" FIRST EOL;FIND C\" Margin\";reset;cursor"}));
  EXPECT_TRUE(Shown().empty());
  // Help from an editor takes nothing of it.
  EXPECT_EQ(Value(1), "72");
  EXPECT_EQ(PropSheetChangedList(&s, sheet), "");
  ExpectSheetFrameOnly();
}

TEST_F(PropSheetTest, ASheetThatCannotBeShownEndsAsACancel) {
  AddEach();
  // The edit is confirmed before the failure, so the empty changed list shows that it was dropped
  // and not that nothing had happened.
  Run({Edit(Row("Margin", "72")), Editor("PSNUMBER", {{"PsNumber.Value", "80"}}),
       {.dialog = "PROPSHEET", .outcome = kDlgFailed}},
      1);
  EXPECT_EQ(Shown(), std::vector<std::string>{"DialogBoxIndirect failed for dialog PROPSHEET"});
  EXPECT_EQ(PropSheetChangedList(&s, sheet), "");
  ExpectSheetFrameOnly();
}

TEST_F(PropSheetTest, ALongTitleIsCutSoThatTheHintShows) {
  // All three texts are longer than their limits. The title is cut before the hint is added, so
  // the hint stays whole within the limit.
  PropSheet* longer = PropSheetNew(&s, std::string(200, 'T'), std::string(40, 'f'), std::string(80, 't'));
  EXPECT_EQ(longer->title.size(), kPropSheetTitleMax);
  EXPECT_TRUE(longer->title.ends_with(" (dbl-click on item to edit it)"));
  EXPECT_EQ(longer->helpFile.size(), kPropSheetHelpFileMax);
  EXPECT_EQ(longer->helpTopic.size(), kPropSheetHelpTopicMax);
  PropSheetFree(&s, longer);
  // Freeing no sheet at all is allowed. The fixture's own sheet is left to TearDown.
  PropSheetFree(&s, nullptr);
}

}  // namespace
