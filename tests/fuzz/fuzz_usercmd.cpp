// User commands and external commands: a ".ucmd" file's text gives each value
// from its own keyword's line and writes back the same; a command line split
// into words gives words that, quoted again, split back into themselves; the
// SYSTEM operand's command is what follows its switch words.
//
// Input: the first line is a command line, the rest a ".ucmd" file.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/pobj.h"
#include "core/varstore.h"
#include "filelist/xcmd.h"
#include "platform/shelltext.h"

namespace {

void CheckFile(std::string_view text) {
  const PObjText t = PObjParse(text, 7);
  const UserCommand c = UserCmdFromSlots(t.keywords, t.values);
  const std::vector<std::string> values = UserCmdValues(c);
  for (std::size_t k = 0; k < 7; ++k) {
    bool found = false;
    for (std::size_t i = 0; i < 7 && !found; ++i) {
      found = t.keywords[i] == kUserCmdKeywords[k] && t.values[i] == values[k];
    }
    if (!found && !values[k].empty()) std::abort();
  }
  if (t.fault != PObjFault::None) return;
  for (const std::string& v : values) {
    if (v.ends_with('\r')) return;  // read back as a CR LF line end
  }
  const std::vector<std::string> keys(std::begin(kUserCmdKeywords), std::end(kUserCmdKeywords));
  const PObjText back = PObjParse(PObjFormat(7, keys, values), 7);
  if (back.fault != PObjFault::None || UserCmdValues(UserCmdFromSlots(back.keywords, back.values)) != values)
    std::abort();
}

void CheckLine(std::string_view line) {
  const XcmdRequest r = XcmdParse(line);
  if (!line.ends_with(r.command)) std::abort();
  const auto words = XcmdSplitWords(line);
  if (!words) return;
  std::string again;
  for (const std::string& w : *words) again += ShellQuote(w) + " ";
  const auto back = XcmdSplitWords(again);
  if (!back || *back != *words) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::size_t newline = text.find('\n');
  CheckLine(text.substr(0, newline));
  CheckFile(newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1));
  return 0;
}
