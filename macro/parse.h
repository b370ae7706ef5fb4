// The macro parser: the token list in, the globals, global initialisers and
// functions with their node trees out. A macro is a sequence of groups, each
// of global declarations, then statements outside functions, then one
// function definition; the first function defined is the one that runs.
#pragma once

struct MacroContext;

// Parses the context's token list; 0, or -1 once an error was reported.
int MacroParse(MacroContext& ctx);
