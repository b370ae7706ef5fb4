// Tag index files: any text is read line by line for a key; what a line
// gives never leaves its line, and the pattern found always stays one FIND
// string in the start-up command of a new session, however it is quoted.
//
// The input is the key up to the first line feed, then the index; the key's
// first byte is also the selector.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>
#include <optional>

#include "editor/editcmd.h"
#include "editor/tagfind.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t lf = input.find('\n');
  if (lf == std::string_view::npos) return 0;
  const std::string key = TagFindKey(input.substr(0, lf), 0);
  const std::string_view text = input.substr(lf + 1);
  for (std::size_t pos = 0; pos <= text.size();) {
    const std::size_t end = std::min(text.find('\n', pos), text.size());
    const std::string_view line = text.substr(pos, end - pos);
    if (std::optional<TagLine> tag = TagLineParse(line, key)) {
      Check(tag->file.size() + tag->pattern.size() <= line.size());
      Check(tag->file.find('\n') == std::string::npos && tag->pattern.find('\n') == std::string::npos);
    }
    pos = end + 1;
  }
  std::istringstream index{std::string(text)};
  const TagMatch match = TagFindLookup(index, key, key.empty() ? 'F' : key[0]);
  if (match.result == TagLookup::Found) {
    const std::vector<std::string> args = TagFindArguments("/k", match.file, match.pattern, false);
    const std::vector<std::string> commands = EditSplitCommands(args.back());
    Check(commands.size() == 6);
    Check(commands[0] == "FIND " + TagFindSearchString(match.pattern));
  }
  return 0;
}
