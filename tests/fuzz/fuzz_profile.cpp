// The main profile kovle.prf as the program reads it at start-up, written
// back and read again.
#include <stdlib.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "tests/fuzz/fuzz_session.h"

#include "core/alias.h"
#include "core/profile.h"
#include "tests/support/text.h"

namespace {

// Loads the profile file into a new session and writes it back; the lines
// written, sorted (the variables come in the order the store keeps them).
std::string LoadAndWrite(const std::filesystem::path& path) {
  FuzzSession fs;
  for (int k = 0; k < kProfileHistorySlots; ++k) ProfileHistorySetEntry(fs.s, k, "");
  for (int k = 0; k < kProfileRecentFiles; ++k) ProfileRecentFileSet(fs.s, k, "");
  ProfileLoad(fs.s);
  if (ProfileWrite(fs.s) != 0) __builtin_trap();
  std::vector<std::string> lines;
  std::istringstream in(ReadAll(path));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

void Differ(const std::string& a, const std::string& b) {
  std::fprintf(stderr, "first written:\n%s\nsecond written:\n%s\n", a.c_str(), b.c_str());
  __builtin_trap();
}

}  // namespace

// A value holding a CR of its own cannot be written on one line and is left
// out, so the next load takes the variable's default: from the second write
// on, the file stays the same; without such a CR, from the first.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  setenv("KOVLE45", FuzzDir().c_str(), 1);
  const std::filesystem::path path = FuzzDir() / "profiles" / "kovle.prf";
  const std::string_view input = FuzzText(data, size);
  FuzzWriteFile("profiles/kovle.prf", input);
  const std::string first = LoadAndWrite(path);
  const std::string second = LoadAndWrite(path);
  bool loneCr = false;
  for (std::size_t i = 0; i < input.size(); ++i)
    loneCr |= input[i] == '\r' && i + 1 < input.size() && input[i + 1] != '\n';
  if (!loneCr) {
    if (first != second) Differ(first, second);
    return 0;
  }
  const std::string third = LoadAndWrite(path);
  if (second != third) Differ(second, third);
  return 0;
}
