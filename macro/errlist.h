// The error list errmsg.txt: every error of a macro is reported here. Line 1
// names the source file of the first error; each error is a line
// "<full source name>(<line>,<column>) <message>", which the editor's MERGEMSG
// reads back into the source.
#pragma once

#include <string_view>

struct MacroContext;
struct SourcePos;

// Reports one error at a position and sets the context's error flag. The
// list is written next to the source loaded, else in the user's state
// directory; when neither can be written the error is shown in a message box.
void MacroErrorReport(MacroContext& ctx, const SourcePos& at, std::string_view message);

// When the context has an error list: merges it into the macro source through
// the editor (ZNEWEDITS "KeepInCurrentSession"), else tells the user so and
// browses the list.
void MacroErrorListMerge(MacroContext& ctx);
