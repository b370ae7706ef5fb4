// Text helpers the interpreters, the profiles and the editor share.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

// Commands, keywords, names and labels are compared in upper case. Only the
// ASCII letters change: bytes of the code pages above 127 stay as they are.
constexpr char TextUpperChar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char TextLowerChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
inline std::string TextUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = TextUpperChar(c);
  return out;
}

// The decimal digits a setting begins with, as a number; 0 without any. The
// value stops growing past 100,000 so a long run of digits cannot overflow.
inline int TextLeadingNumber(std::string_view text) {
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9' || n > 100000) break;
    n = n * 10 + (c - '0');
  }
  return n;
}

// The text without its leading and trailing blanks ("" for blanks only).
inline std::string_view StrTrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The text in at most `width` characters: a longer one keeps a third of them
// from its beginning and the rest from its end around "..." (a path keeps its
// last directories in sight), or just its beginning where "..." does not fit.
inline std::string TextCutMiddle(std::string_view text, std::size_t width) {
  if (text.size() <= width) return std::string(text);
  if (width <= 3) return std::string(text.substr(0, width));
  const std::size_t head = (width - 3) / 3;
  return std::string(text.substr(0, head)) + "..." + std::string(text.substr(text.size() - (width - 3 - head)));
}

// Records kept in fixed char fields (pool names, frames, aliases, the shared
// registry block) hold at most N - 1 characters: a longer text is cut, and the
// rest of the field is zeroed, so that nothing of an earlier text stays behind.
template <std::size_t N>
void CopyToField(char (&field)[N], std::string_view text) {
  const std::size_t n = std::min(text.size(), N - 1);
  if (n > 0) std::memcpy(field, text.data(), n);
  std::memset(field + n, 0, N - n);
}

// The text of such a field, read up to its end even when the zero is missing.
template <std::size_t N>
std::string FieldText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}
