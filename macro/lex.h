// The macro lexer: source records in, one list of tokens out.
#pragma once

#include <string_view>

#include "macro/context.h"

inline constexpr std::size_t kIdentifierMax = 255;  // longer identifiers are cut

// Turns the context's source records into its token list; 0, or -1 once an
// error was reported (only the first lexical error is).
int MacroLex(MacroContext& ctx);

// The text of an operator or keyword code ("==", "while"); "" for none.
std::string_view TokenCodeText(TokenCode code);
