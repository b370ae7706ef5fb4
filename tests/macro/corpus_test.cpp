// The corpus of small macros in tests/macro/corpus: each NAME.c is lexed and
// parsed as a macro's source, and what comes out (the tokens, the program
// with its node trees, the error list) must be NAME.expected. With
// KOV_UPDATE_CORPUS=1 the expected files are written instead (to be read
// and checked before they are committed).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/macro/macrotest.h"

namespace {

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Outcome(const std::string& source) {
  TestMacro m(source);
  m.Lex();
  std::string out = "# tokens\n" + TokensText(m.ctx.tokens) + "\n";
  if (!m.ctx.error) {
    m.ctx.tokens.clear();
    TestMacro parsed(source);
    parsed.Parse();
    if (!parsed.ctx.error) out += "# program\n" + ProgramText(parsed.ctx);
    m.ctx.errorListText = parsed.ctx.errorListText;
  }
  if (!m.ErrorList().empty()) out += "# errors\n" + m.ErrorList() + "\n";
  return out;
}

TEST(MacroCorpus, EachMacroGivesWhatItsExpectedFileHolds) {
  const std::filesystem::path dir = std::filesystem::path(KOV_SOURCE_DIR) / "tests/macro/corpus";
  const bool update = std::getenv("KOV_UPDATE_CORPUS") != nullptr;
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".c") continue;
    ++count;
    SCOPED_TRACE(entry.path().filename().string());
    const std::string outcome = Outcome(ReadAll(entry.path()));
    std::filesystem::path expected = entry.path();
    expected.replace_extension(".expected");
    if (update) std::ofstream(expected, std::ios::binary) << outcome;
    EXPECT_EQ(outcome, ReadAll(expected));
  }
  EXPECT_GT(count, 10);
}

// The programs in tests/macro/programs run as the macro MYMAC: NAME.out holds
// what each showed, its run-time errors and its result.
TEST(MacroCorpus, EachProgramRunsToWhatItsOutFileHolds) {
  const std::filesystem::path dir = std::filesystem::path(KOV_SOURCE_DIR) / "tests/macro/programs";
  const bool update = std::getenv("KOV_UPDATE_CORPUS") != nullptr;
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".c") continue;
    ++count;
    SCOPED_TRACE(entry.path().filename().string());
    MacroRunner runner;
    const std::string outcome = runner.Outcome(ReadAll(entry.path()));
    std::filesystem::path expected = entry.path();
    expected.replace_extension(".out");
    if (update) std::ofstream(expected, std::ios::binary) << outcome;
    EXPECT_EQ(outcome, ReadAll(expected));
  }
  EXPECT_GE(count, 5);
}

}  // namespace
