/*
 * Follows a function key from key code and modifiers to a number from 1 to 48, from there to the
 * mapping in a session variable, and on to the command that is run. A key runs in the top frame if
 * that frame can take it, otherwise through the global interpreter. To see both ends, the tests
 * register a frame kind that records its commands in g_runs, and an observer sorts messages into
 * boxes and lines. The fixture must make its session the process's session before keys are run.
 */
#include "core/pfkeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/frames.h"
#include "core/mempool.h"
#include "core/message.h"
#include "core/session.h"
#include "core/varstore.h"

namespace {

// Counts on from F1, so F(13) is the key twelve after it; this needs the function keys to have
// consecutive codes.
constexpr Key F(int n) { return static_cast<Key>(static_cast<int>(Key::F1) + n - 1); }

TEST(FunctionKeyNumber, FourGroupsOfTwelveShiftFirstThenCtrlThenAlt) {
  constexpr unsigned S = ModShift, C = ModCtrl, A = ModAlt;
  struct Case {
    Key key;
    unsigned mods;
    // The number is the key's own plus 12 for Shift, 24 for Ctrl or 36 for Alt. With several
    // modifiers the first in that order decides: F5 with Shift and Ctrl is 12 + 5 = 17, with Ctrl
    // and Alt 24 + 5 = 29. Keys past F12 and keys that are not function keys give 0.
    int number;
  } cases[] = {
      {F(1), 0, 1},
      {F(12), 0, 12},
      {F(1), S, 13},
      {F(12), S, 24},
      {F(1), C, 25},
      {F(12), C | ModRightCtrl, 36},
      {F(1), A, 37},
      {F(12), A, 48},
      {F(5), S | C, 17},
      {F(5), C | A, 29},
      {F(5), S | A, 17},
      {F(10), S | C | A, 22},
      {F(13), 0, 0},
      {F(24), S, 0},
      {KeyLetter('A'), C, 0},
      {Key::Enter, 0, 0},
      {Key::None, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FunctionKeyNumber(c.key, c.mods), c.number) << KeyName(c.key, c.mods);
  }
}

// Messages with popup 1 go to g_boxes and those with another value to g_lines, so a test can tell
// where a message was meant to appear.
std::vector<std::string> g_boxes, g_lines;
void Record(std::string_view text, int popup) {
  (popup == 1 ? g_boxes : g_lines).emplace_back(text);
}

class PfKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s->varStore = VarStoreCreate();
    g_boxes.clear();
    g_lines.clear();
    MessageSetObserver(Record);
    ProcessSetSession(s);  // the session of the main window: the global interpreter's
  }
  void TearDown() override {
    MessageSetObserver(nullptr);
    ProcessSetSession(nullptr);
    // The frames are cleared while the session they were pushed on still exists.
    FrameClearAll(s);
    delete s;
  }
  Session* s = new Session{};
};

TEST_F(PfKeysTest, ButtonLabelsByStyle) {
  VarSetValue(s, "ZF01.BASE", "HELP");
  VarSetValue(s, "ZF01.BASE.Label", "Help");
  VarSetValue(s, "ZF05.SHIFT", "RFIND");
  VarSetValue(s, "ZF12.CTRL", "RETRIEVE");
  VarSetValue(s, "ZF12.CTRL.Label", "Retr");
  VarSetValue(s, "ZF04.ALT", "Exit");
  VarSetValue(s, "ZF04.ALT.Label", "Quit");
  struct Case {
    const char* style;
    // The number leads back to a variable: 17 is ZF05.SHIFT (17 - 12), 36 is ZF12.CTRL (36 - 24)
    // and 40 is ZF04.ALT (40 - 36).
    int key;
    const char* label;
  } cases[] = {
      {"Numbers", 1, "F1"},        {"Numbers", 17, "F17"},         {"Numbers", 48, "F48"},
      {"Labels", 1, "Help"},       {"Labels", 17, "NoLabel"},      {"Labels", 36, "Retr"},
      {"Labels", 40, "Quit"},      {"Labels", 2, "NoLabel"},       {"MapVal", 1, "HELP"},
      {"MapVal", 17, "RFIND"},     {"MapVal", 36, "RETRIEVE"},     {"MapVal", 40, "Exit"},
      {"MapVal", 2, ""},           {"NoLabel", 1, ""},             {"numbers", 1, ""},
      {"", 17, ""},                {"Numbers", 0, ""},             {"Numbers", 49, ""},
  };
  for (const Case& c : cases) {
    // The style is matched with its exact capitals, so "numbers" gives no label. Under "Labels" a
    // key without a .Label variable shows the word "NoLabel", even if it is mapped as key 17 is,
    // whereas the style "NoLabel" shows nothing.
    VarSetValue(s, "ZPFSHOW.STYLE", c.style);
    EXPECT_EQ(PfShowLabel(s, c.key), c.label) << c.style << " " << c.key;
  }
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(PfKeysTest, MappingsOfEachGroupAndKeysThatAreNone) {
  VarSetValue(s, "ZF03.BASE", "END");
  VarSetValue(s, "ZF03.SHIFT", "SWAP");
  VarSetValue(s, "ZF03.CTRL", "CLOSEALL");
  VarSetValue(s, "ZF03.ALT", "FIND abc");
  EXPECT_EQ(FunctionKeyMapping(s, 3), "END");
  EXPECT_EQ(FunctionKeyMapping(s, 15), "SWAP");
  EXPECT_EQ(FunctionKeyMapping(s, 27), "CLOSEALL");
  EXPECT_EQ(FunctionKeyMapping(s, 39), "FIND abc");
  // An unmapped key within the range gives an empty text silently; only numbers outside 1 to 48
  // raise a box.
  EXPECT_EQ(FunctionKeyMapping(s, 4), "");
  EXPECT_TRUE(g_boxes.empty());
  EXPECT_EQ(FunctionKeyMapping(s, 0), "");
  EXPECT_EQ(FunctionKeyMapping(s, 49), "");
  EXPECT_EQ(g_boxes, std::vector<std::string>({"Invalid function key number: 0", "Invalid function key number: 49"}));
}

TEST(FunctionKeyCommand, FieldTextFollowsUnlessTheMappingStandsAlone) {
  const std::string longField(300, 'x');
  struct Case {
    // The field is added after one blank, and an empty field adds no blank. Nothing is added when
    // the first word, in capitals or not, is one that stands alone: "retrieve back" stays as it is
    // because of "retrieve". A leading blank prevents that match, so " END" does get the field.
    std::string mapping, field, command;
  } cases[] = {
      {"UP", "5", "UP 5"},
      {"Up", "", "Up"},
      {"FIND", "abc def", "FIND abc def"},
      {"END", "5", "END"},
      {"End", "5", "End"},
      {"end now", "5", "end now"},
      {"Return", "x", "Return"},
      {"retrieve back", "x", "retrieve back"},
      {"CLOSEALL", "x", "CLOSEALL"},
      {"HELP", "x", "HELP"},
      {"KEYS", "x", "KEYS"},
      {"SPLITF", "x", "SPLITF"},
      {"SplitH", "x", "SplitH"},
      {"SPLITV", "x", "SPLITV"},
      {"Swap", "x", "Swap"},
      // Only the whole first word counts: these are other commands.
      {"SWAPBACK", "x", "SWAPBACK x"},
      {"ENDX", "x", "ENDX x"},
      {" END", "x", " END x"},
      {"RETRIEVEXXXXXXXXXX", "x", "RETRIEVEXXXXXXXXXX x"},
      // At most 255 characters of the field are taken.
      {"FIND", longField, "FIND " + longField.substr(0, 255)},
  };
  for (const Case& c : cases) EXPECT_EQ(FunctionKeyCommand(c.mapping, c.field), c.command) << c.mapping;
}

// A frame kind that records what a function key gives it to run.
struct KeyRun {
  std::string command;
  bool appendField;
};
std::vector<KeyRun> g_runs;
// The kind is registered while the program's globals are initialised, so it is known before any
// test pushes such a frame. The constant only gives that call a place to run.
[[maybe_unused]] const bool kTestFrameRegistered = FrameKindRegister(
    {"pfkeytest", nullptr, nullptr, nullptr, nullptr,
     [](Session*, std::string_view command, bool appendField) { g_runs.push_back({std::string(command), appendField}); }});

TEST_F(PfKeysTest, KeysRunInTheTopFrameWithTheirFieldRule) {
  // SetUp does not empty g_runs, so each test that reads it has to do so first.
  g_runs.clear();
  VarSetValue(s, "ZF07.BASE", "Up");
  VarSetValue(s, "ZF03.BASE", "End");
  VarSetValue(s, "ZF05.SHIFT", "FIND abc");
  ASSERT_EQ(FramePush(s, "pfkeytest", "x"), 0);
  ExecuteFunctionKey(s, 7);
  ExecuteFunctionKey(s, 3);
  ExecuteFunctionKey(s, 17);
  FunctionKeyPress(s, Key::F7, 0);
  // The result 0 says the key was taken, although it had nothing to run. It adds a line message
  // but no run, which leaves the count below at four.
  EXPECT_EQ(FunctionKeySysKey(s, Key::F3, ModAlt), 0);  // Alt+F3: key 39, unmapped
  ASSERT_EQ(g_runs.size(), 4u);
  EXPECT_EQ(g_runs[0].command, "Up");
  EXPECT_TRUE(g_runs[0].appendField);
  EXPECT_EQ(g_runs[1].command, "End");
  EXPECT_FALSE(g_runs[1].appendField);
  EXPECT_EQ(g_runs[2].command, "FIND abc");
  EXPECT_TRUE(g_runs[2].appendField);
  EXPECT_EQ(g_runs[3].command, "Up");
  EXPECT_EQ(g_lines, std::vector<std::string>({"Alt+F3 has no mapping value"}));
  EXPECT_TRUE(g_boxes.empty());
}

// Without a frame, and under a dialog, the global interpreter runs the key:
// PFSHOW, which tells of the bar it toggled where no task is shown.
TEST_F(PfKeysTest, KeysRunThroughTheGlobalInterpreterWithoutAFrameOrUnderADialog) {
  g_runs.clear();
  VarSetValue(s, "ZF01.BASE", "PfShow");
  VarSetValue(s, "ZPFSHOW", "FALSE");
  VarSetValue(s, "ZPFSHOW.BASE", "TRUE");
  VarSetValue(s, "ZPFSHOW.CTRL", "TRUE");
  // The variable goes from FALSE to TRUE, and the two groups set to TRUE, BASE and CTRL, give two
  // rows. Switching off brings the rows back to 0 without changing the groups.
  ExecuteFunctionKey(s, 1);
  EXPECT_EQ(VarGetValue(s, "ZPFSHOW"), "TRUE");
  EXPECT_EQ(s->pfRows, 2);
  EXPECT_TRUE(g_boxes.empty());  // nothing shown, nothing to tell
  ASSERT_EQ(FramePush(s, "dialog", "FIND"), 0);
  ExecuteFunctionKey(s, 1);
  EXPECT_EQ(VarGetValue(s, "ZPFSHOW"), "FALSE");
  EXPECT_EQ(s->pfRows, 0);
  ExecuteFunctionKey(s, 1);
  // Only the second and third presses are reported, off and then on, because the first came before
  // there was any frame.
  EXPECT_EQ(g_boxes, std::vector<std::string>({"Graphical PF keys are now OFF.",
                                               "Graphical PF keys are now ON, they are only visible in Edit/Browse."}));
  EXPECT_TRUE(g_runs.empty());
  EXPECT_EQ(std::string(SessionGetTopFrame(s)->kind), "dialog");
  // Any value but TRUE counts as off.
  VarSetValue(s, "ZPFSHOW", "yes");
  ExecuteFunctionKey(s, 1);
  EXPECT_EQ(VarGetValue(s, "ZPFSHOW"), "TRUE");
}

TEST_F(PfKeysTest, UnmappedKeysAreReportedOnTheMessageLineAndRunNothing) {
  g_runs.clear();
  ASSERT_EQ(FramePush(s, "pfkeytest", "x"), 0);
  // The keys are the first and last of each group, then three outside the range.
  // FunctionKeyMapping would report 0 and 49 in a box, so no box below means they never get as far
  // as that report.
  for (int k : {1, 12, 13, 24, 25, 36, 37, 48, 0, 49, -1}) ExecuteFunctionKey(s, k);
  EXPECT_TRUE(g_runs.empty());
  EXPECT_EQ(g_lines, std::vector<std::string>({"F1 has no mapping value", "F12 has no mapping value",
                                                "Shift+F1 has no mapping value", "Shift+F12 has no mapping value",
                                                "Ctrl+F1 has no mapping value", "Ctrl+F12 has no mapping value",
                                                "Alt+F1 has no mapping value", "Alt+F12 has no mapping value"}));
  EXPECT_TRUE(g_boxes.empty());  // keys outside 1 to 48 do nothing at all
}

TEST_F(PfKeysTest, SystemKeysOtherThanFunctionKeysGoOnToTheMenuBar) {
  g_runs.clear();
  VarSetValue(s, "ZF10.BASE", "Left");
  VarSetValue(s, "ZF10.ALT", "Alt ten");
  ASSERT_EQ(FramePush(s, "pfkeytest", "x"), 0);
  // The result 1 passes the key on and 0 says it was used up, so Alt+F stays free for the menu.
  EXPECT_EQ(FunctionKeySysKey(s, static_cast<Key>('F'), ModAlt), 1);
  EXPECT_EQ(FunctionKeySysKey(s, Key::Enter, ModAlt), 1);
  EXPECT_TRUE(g_runs.empty());
  EXPECT_EQ(FunctionKeySysKey(s, Key::F10, 0), 0);
  // The same key with Alt is number 36 + 10 = 46, which reads ZF10.ALT instead of ZF10.BASE.
  EXPECT_EQ(FunctionKeySysKey(s, Key::F10, ModAlt), 0);
  ASSERT_EQ(g_runs.size(), 2u);
  EXPECT_EQ(g_runs[0].command, "Left");
  EXPECT_EQ(g_runs[1].command, "Alt ten");
}

}  // namespace
