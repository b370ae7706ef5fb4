// The -R start-up option: the compiler's messages of the first file opened
// stand above the lines they name when the window first shows it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/driver.h"
#include "tests/support/text.h"

namespace {

namespace fs = std::filesystem;

TEST(MergeMessages, TheRStartUpOptionMergesIntoTheFirstFile) {
  KovDriver kov;
  const fs::path source = kov.HomeDir() / "prog.c";
  std::ofstream(source, std::ios::binary) << "int main(void) {\n  return x;\n}\n";
  // As GCC wrote it; the name holds a ';', which must stay part of the name.
  const fs::path errors = kov.HomeDir() / "prog;1.err";
  std::ofstream(errors, std::ios::binary) << "prog.c: In function 'main':\nprog.c:2:10: error: 'x' undeclared\n";
  kov.Start({"-R", errors.string(), source.string()});
  const std::string screen = kov.ScreenText();
  // LOCATE SPECIAL brought the note to the top, the line it names below it.
  const std::size_t note = screen.find("(Col 10) error: 'x' undeclared");
  ASSERT_NE(note, std::string::npos) << screen;
  EXPECT_NE(screen.find("return x;", note), std::string::npos) << screen;
  // The file was not modified by the merge: it ends without a question.
  kov.Keys("<F3>");
  EXPECT_EQ(kov.WaitExit(), 0);
}

}  // namespace
