// Text helpers the interpreters, the profiles and the editor share.
#pragma once

#include <string>
#include <string_view>

// Commands, keywords, names and labels are compared in upper case. Only the
// ASCII letters change: bytes of the code pages above 127 stay as they are.
inline std::string TextUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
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
