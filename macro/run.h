// Compiling and running a macro by name, and the cache of compiled macros.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "macro/context.h"

std::unique_ptr<MacroList> MacroListCreate(std::unique_ptr<MacroHost> host);

// Runs the macro named by the first word of the command text with the rest
// as its arguments: compiles it (or takes it from the cache) and runs it.
// 0, or -1 when it could not be read or compiled, or its run failed. The
// files the run opened are closed when it ends.
int MacroRunIn(MacroList& list, std::string_view commandText);

// Merges the context's error list into its source, then frees it.
void MacroContextDestroy(std::unique_ptr<MacroContext> ctx);

// The name, the directory typed before it ("" for none) and the argument
// text of a macro command text.
struct MacroCommand {
  std::string directory;
  std::string name;
  std::string arguments;
};
MacroCommand MacroCommandSplit(std::string_view text);
// As MacroRunIn above, for a command already split (its variables put in).
int MacroRunIn(MacroList& list, const MacroCommand& command);

// The globals every macro has before its own: argc (INT) and the array argv.
void MacroAddArgcArgv(MacroContext& ctx);

// Loads, lexes and parses a macro source into a new context of the list (not
// cached); null after the errors were reported.
std::unique_ptr<MacroContext> MacroCompile(MacroList& list, const MacroCommand& command);
