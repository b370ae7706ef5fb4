// Display code pages: how a byte of text is drawn, and how a typed character
// becomes a byte again.
#pragma once

#include <string>
#include <string_view>

enum class CodePage { Iso8859, Cp437 };

// The character a byte stands for in the code page. Control codes are drawn
// with the CP437 pictures so that nothing reaches the terminal as a control.
char32_t CodePageToUnicode(CodePage cp, unsigned char byte);
// The byte for a character, or -1 when the code page has none.
int CodePageFromUnicode(CodePage cp, char32_t ch);

void Utf8Append(std::string& out, char32_t ch);
// Decodes one character at pos, advancing pos; invalid bytes give U+FFFD.
char32_t Utf8Next(std::string_view s, size_t& pos);
// The characters of a UTF-8 text, counted as Utf8Next steps through them.
int Utf8Length(std::string_view s);
