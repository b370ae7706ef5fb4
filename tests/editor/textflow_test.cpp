// Text flow (TF): paragraphs filled again within a width, with full-stop
// spacing, list items, the ends of a paragraph, the refusals and UNDO.
#include "editor/textflow.h"

#include <string>
#include <vector>

#include "document/undo.h"
#include "editor/undocmd.h"
#include "task_fixture.h"

namespace {

using Strings = std::vector<std::string>;

class TextFlowTest : public EditWindowFixture {};

// Each paragraph is flowed from its first line and compared as a whole file, so lines after the
// end of the paragraph are seen to stay as they were.
TEST_F(TextFlowTest, FillsParagraphs) {
  // Width 12 just holds "Hi.  You are" with its two blanks. The value "true" in small letters does
  // not switch the full-stop spacing on. At width 14, "    three four" fills the line exactly,
  // hanging indentation included. A word longer than the width gets a line of its own and is not
  // broken.
  struct Case {
    Strings lines;
    int width;
    std::string fullStop;
    Strings flowed;
  } cases[] = {
      // "Hi." is a list marker too: the rest hangs under its second word.
      {{"Hi. You are here"}, 12, "TRUE", {"Hi.  You are", "    here"}},
      {{"Hi. You are here"}, 12, "true", {"Hi. You are", "    here"}},
      {{"1.  one two three four", "    five six"}, 14, "", {"1.  one two", "    three four", "    five six"}},
      {{"- a b c d e f"}, 7, "", {"- a b c", "  d e f"}},
      {{"  a b", "  c d", "", "  e"}, 40, "", {"  a b c d", "", "  e"}},  // an empty line ends it
      {{"a b", " c d"}, 40, "", {"a b", " c d"}},                          // so does another indentation
      {{"a b", ".c d", "<x", ":y"}, 40, "", {"a b", ".c d", "<x", ":y"}},
      {{"a", "<x"}, 40, "", {"a", "<x"}},
      {{"short averyveryverylongword end"}, 8, "", {"short", "averyveryverylongword", "end"}},
  };
  for (const Case& c : cases) {
    // Set for every case, the empty value included, so that the setting of one case does not reach
    // the next.
    VarSetValue(s, "ZCHECKFULLSTOP", c.fullStop);
    Task* task = OpenLines(c.lines);
    LineExecTextFlow(task, TaskGetDataLine(task, 1), c.width);
    EXPECT_EQ(Texts(task), c.flowed) << c.lines[0];
    EXPECT_TRUE(Messages().empty()) << c.lines[0];
    ExpectSound(task);
    DestroyTask(task);
  }
}

// The right bound 8 wins over the width of 40: from column 3, "a b c" ends in column 7 and " d"
// would reach 9. The text began in column 1, before the left bound, and is moved to it.
TEST_F(TextFlowTest, KeepsTheIndentationWithinTheBounds) {
  Task* task = OpenLines({"a b c d", "e f"}, "Bounds=3,8\n");
  LineExecTextFlow(task, TaskGetDataLine(task, 1), 40);
  EXPECT_EQ(Texts(task), (Strings{"  a b c", "  d e f"}));
}

// The flow column is 5. In the third line the x stands in column 11, so the line is not blank as a
// whole, but its first 5 columns are, and there is nothing to start from.
TEST_F(TextFlowTest, Refusals) {
  struct Case {
    std::string line, message;
  } cases[] = {
      {"", "Can not start text flow on empty line."},
      {"    ", "Can not start text flow on blank line."},
      {"          x", "Line is blank up to text flow column, can not flow."},
  };
  for (const Case& c : cases) {
    Task* task = OpenLines({c.line, "next"});
    LineExecTextFlow(task, TaskGetDataLine(task, 1), 5);
    EXPECT_EQ(Texts(task), (Strings{c.line, "next"})) << c.message;
    EXPECT_EQ(ShownMessages(), (std::vector<ShownMessage>{{c.message, 1}}));
    ShownMessages().clear();
    DestroyTask(task);
  }
}

TEST_F(TextFlowTest, StopsAtAPendingLineCommandAndIsOneUndoStep) {
  Task* task = OpenLines({"a b", "c d", "e f"});
  UndoPoolCreate(task);
  LineSetCommand(TaskGetDataLine(task, 3), "D");
  LineExecTextFlow(task, TaskGetDataLine(task, 1), 40);
  EXPECT_EQ(Texts(task), (Strings{"a b c d", "e f"}));
  EXPECT_EQ(Messages(), Strings{"TF ended by line with pending line command."});
  // One call has to restore both the joined lines and the line that was removed; a second step
  // left over would show in the texts below.
  EXPECT_EQ(UndoLevel(task), 0);
  EXPECT_EQ(Texts(task), (Strings{"a b", "c d", "e f"}));
  ExpectSound(task);
}

}  // namespace
