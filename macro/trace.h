// The step trace of a function: each statement, rebuilt as text with the
// variables it uses and their values, in a box that steps (Yes), stops the
// trace (No) or ends the macro (Cancel).
#pragma once

#include <string_view>

#include "macro/context.h"

inline constexpr std::string_view kTraceCaption = "Macro trace: YES=step, NO=trace-off, CANCEL=end-macro";

// Shows the statement about to run.
void TraceStatement(MacroContext& ctx, MacroFunction* fn, Pcode* st);
// Shows the label of the section a SWITCH chose.
void TraceCaseLabel(MacroContext& ctx, MacroFunction* fn, bool isDefault, std::string_view value);
void TraceOff(MacroFunction& fn);
