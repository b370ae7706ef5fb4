#include "core/pfkeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/message.h"
#include "core/session.h"
#include "core/varstore.h"

namespace {

constexpr Key F(int n) { return static_cast<Key>(static_cast<int>(Key::F1) + n - 1); }

TEST(FunctionKeyNumber, FourGroupsOfTwelveShiftFirstThenCtrlThenAlt) {
  constexpr unsigned S = ModShift, C = ModCtrl, A = ModAlt;
  struct Case {
    Key key;
    unsigned mods;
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

std::vector<std::string> g_boxes;
void Record(std::string_view text, int popup) {
  if (popup == 1) g_boxes.emplace_back(text);
}

class PfKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s->varStore = VarStoreCreate();
    g_boxes.clear();
    MessageSetObserver(Record);
  }
  void TearDown() override {
    MessageSetObserver(nullptr);
    VarStoreDestroy(s->varStore);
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
  EXPECT_EQ(FunctionKeyMapping(s, 4), "");
  EXPECT_TRUE(g_boxes.empty());
  EXPECT_EQ(FunctionKeyMapping(s, 0), "");
  EXPECT_EQ(FunctionKeyMapping(s, 49), "");
  EXPECT_EQ(g_boxes, std::vector<std::string>({"Invalid function key number: 0", "Invalid function key number: 49"}));
}

}  // namespace
