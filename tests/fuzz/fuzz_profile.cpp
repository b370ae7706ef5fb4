// The main profile kovle.prf as the program reads it at start-up. What is
// read is written back, and reading and writing that again gives the same
// file.
#include <stdlib.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "tests/fuzz/fuzz_session.h"

#include "core/alias.h"
#include "core/profile.h"
#include "tests/support/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  setenv("KOVLE45", FuzzDir().c_str(), 1);
  const std::filesystem::path path = FuzzDir() / "profiles" / "kovle.prf";
  FuzzWriteFile("profiles/kovle.prf", FuzzText(data, size));
  std::string written[2];
  for (std::string& text : written) {
    FuzzSession fs;
    for (int k = 0; k < kProfileHistorySlots; ++k) ProfileHistorySetEntry(fs.s, k, "");
    for (int k = 0; k < kProfileRecentFiles; ++k) ProfileRecentFileSet(fs.s, k, "");
    ProfileLoad(fs.s);
    if (ProfileWrite(fs.s) != 0) __builtin_trap();
    AliasListFree(fs.s, &fs.s->cmdAliasList);
    AliasListFree(fs.s, &fs.s->profileAliasList);
    // The variables come in the order the store keeps them: compare the lines.
    std::vector<std::string> lines;
    std::istringstream in(ReadAll(path));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    for (const std::string& line : lines) text += line + "\n";
  }
  if (written[0] != written[1]) {
    std::fprintf(stderr, "first written:\n%s\nsecond written:\n%s\n", written[0].c_str(), written[1].c_str());
    __builtin_trap();
  }
  return 0;
}
