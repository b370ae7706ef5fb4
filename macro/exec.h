// Running a compiled macro: statements, expressions, conditions and calls.
//
// Every value is a text or none (a variable that was never given a text). An
// evaluation hands back its own copy of the value, so two calls compared in
// one condition are two values; RESULT holds the last value as well, for the
// macro to read.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "macro/context.h"

using MacroValue = std::optional<std::string>;

inline constexpr int kPswMax = 64;                    // statement blocks active at once
inline constexpr std::size_t kCallArgumentsMax = 32;  // arguments of a user function
inline constexpr std::size_t kMacroArgumentsMax = 31;  // argv after the macro's own name
inline constexpr std::size_t kArrayElementsMax = 65536;

// Fills argc and argv, runs the global statements and the entry function.
// 0, or -1 after a run-time error (reported).
int MacroExecMain(MacroContext& ctx);

MacroValue Evaluate(MacroContext& ctx, MacroFunction* fn, Pcode* node);
inline std::string EvaluateToText(MacroContext& ctx, MacroFunction* fn, Pcode* node) {
  return Evaluate(ctx, fn, node).value_or("");
}
bool EvaluateCondition(MacroContext& ctx, MacroFunction* fn, Pcode* chain);
// The variable or array element a variable node names (the subscript is
// evaluated, and the array grows to it); null when there is none.
CTVAR* ResolveVarRef(MacroContext& ctx, MacroFunction* fn, Pcode* node);

// Calls a built-in or a user function; its value (also left in RESULT when wanted).
MacroValue CallFunction(MacroContext& ctx, MacroFunction* fn, Pcode* call, bool wanted);

// The next statement looks at the clock, and every 20 ms at the host, whether
// to stop (else only every few statements do).
void MacroLookForStopSoon(MacroContext& ctx);

// Reports a run-time error at the node and stops the run.
void RuntimeError(MacroContext& ctx, const Pcode* at, std::string_view message);

// A number as the C library's atoi reads it: leading blanks, a sign, digits;
// 0 without digits. Values beyond 32 bits are held at the nearest limit.
int MacroAtoi(std::string_view text);
