// A file to convert: any bytes, through each conversion, give either a
// refusal that leaves no new file or a new file of the form asked for.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "filelist/convert.h"
#include "fuzz_session.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzSession fuzz;
  if (size < 2) return 0;
  // The first byte chooses the conversion, the second a record length; the rest is the old file.
  const int kind = data[0] % 6;
  const int lrecl = 1 + data[1] % 40;
  const std::string_view bytes = FuzzText(data + 2, size - 2);
  const std::string oldPath = FuzzWriteFile("old", bytes);
  const std::string newPath = (FuzzDir() / "new").string();
  std::filesystem::remove(newPath);
  int rc = -1;
  std::string_view ends;  // what a non-empty new file ends with
  switch (kind) {
    case 0: rc = ConvertCrLfToLf(fuzz.s, oldPath, newPath, kConvertRecordLimit), ends = "\n"; break;
    case 1: rc = ConvertLfToCrLf(fuzz.s, oldPath, newPath, kConvertRecordLimit), ends = "\r\n"; break;
    case 2: rc = ConvertVarToFixed(fuzz.s, oldPath, newPath, kConvertRecordLimit, lrecl, ' '); break;
    case 3: rc = ConvertFixedToVar(fuzz.s, oldPath, newPath, "\r\n", lrecl, data[1] & 0x80, ' '), ends = "\r\n"; break;
    default: rc = ConvertCharset(fuzz.s, oldPath, newPath, 1 + data[1] % 6); break;
  }
  Check(rc == 0 || rc == -1);
  Check(ReadAll(oldPath) == bytes);
  if (rc != 0) {
    Check(!std::filesystem::exists(newPath));
    return 0;
  }
  const std::string out = ReadAll(newPath);
  if (!out.empty() && !ends.empty()) Check(out.ends_with(ends));
  if (kind == 2) Check(out.size() % static_cast<std::size_t>(lrecl) == 0);
  if (kind >= 4) Check(out.size() == bytes.size());
  if (kind == 1) Check(out.size() >= bytes.size());
  return 0;
}
