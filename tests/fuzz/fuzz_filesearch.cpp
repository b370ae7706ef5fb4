// The byte search of SEARCH and of FIND over a file list: the text up to the
// first newline is the operand, the rest the file's bytes. The search must
// say what a plain comparison at every place says.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/filetasks.h"
#include "filelist/filesearch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 65536) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t newline = std::min(input.find('\n'), input.size());
  const std::string_view operand = input.substr(0, newline);
  const std::string_view bytes = input.substr(std::min(newline + 1, input.size()));

  const std::string_view text = FileSearchText(operand);
  if (text.size() > operand.size()) __builtin_trap();
  std::string upper(text), lower(text);
  for (std::size_t i = 0; i < text.size(); ++i) {
    upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
    lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
  }
  bool plain = false;
  for (std::size_t at = 0; !text.empty() && at + text.size() <= bytes.size() && !plain; ++at) {
    std::size_t i = 0;
    while (i < text.size() && (bytes[at + i] == upper[i] || bytes[at + i] == lower[i])) ++i;
    plain = i == text.size();
  }
  if (BytesHoldEitherCase(bytes, upper, lower) != plain) __builtin_trap();
  return 0;
}
