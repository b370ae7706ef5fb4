// Loading a macro's source and its #include files into source records.
#pragma once

#include <string_view>

struct MacroContext;

inline constexpr std::size_t kSourceReadMax = 254;  // characters of a line read at once

// Reads the file (upper-cased name, found in the context's directory, else
// along ZPATH.MACROS) and the files it includes into the context's source
// records. 0, or -1 after a message box.
int MacroSourceLoad(MacroContext& ctx, std::string_view fileName);
