// What the two halves of the parser share: the program and declaration
// parser (parsedecl.cpp) and the statement and expression parser
// (parsestmt.cpp). Each function takes the token cursor and leaves it after
// what it read; errors are reported at the token concerned and set the
// context's error flag, which every loop checks.
#pragma once

#include <string_view>

#include "macro/context.h"

// Reports at the token, or at the last token when the cursor is at the end.
void ParseError(MacroContext& ctx, TokenIt at, std::string_view message);
// The token after the given one; at the end, "unexpected end of file".
TokenIt MacroNextToken(MacroContext& ctx, TokenIt t);

inline bool Is(MacroContext& ctx, TokenIt t, TokenCode code) {
  return t != ctx.tokens.end() && (t->kind == TokenKind::Operator || t->kind == TokenKind::Keyword ||
                                   t->kind == TokenKind::TypeKeyword) && t->code == code;
}
inline bool IsKind(MacroContext& ctx, TokenIt t, TokenKind kind) { return t != ctx.tokens.end() && t->kind == kind; }

// Statements, expressions and conditions nest by recursion: deeper than
// this a macro is refused rather than running the parser out of stack.
inline constexpr int kParseNestingMax = 200;

// Counts one level of nesting while it lives; Deep() after reporting the
// level that is one too many.
class ParseNesting {
 public:
  ParseNesting(MacroContext& ctx, TokenIt at);
  ~ParseNesting() { --ctx_.nesting; }
  ParseNesting(const ParseNesting&) = delete;
  ParseNesting& operator=(const ParseNesting&) = delete;
  bool Deep() const { return ctx_.nesting > kParseNestingMax; }

 private:
  MacroContext& ctx_;
};

Pcode* PcodeNew(MacroContext& ctx, PcodeType type, const SourcePos& at);

// A declared variable of the name: among the globals, then among the locals of
// the function being parsed; null when there is none.
CTVAR* FindDeclared(MacroContext& ctx, std::string_view name);

// NAME [ '[' [EXPRESSION] ']' ].
VarRef* ParseVarRef(MacroContext& ctx, TokenIt& t, bool pointer);

// Statements into the list: a block up to its '}' (or a case section up to
// its break), or exactly one statement when single.
TokenIt ParseStatements(MacroContext& ctx, TokenIt t, std::vector<Pcode*>& list, bool single);
// NAME '=' EXPRESSION, at the name.
Pcode* ParseAssignment(MacroContext& ctx, TokenIt& t);
// Operands and operators, strictly left to right. An operand of a condition
// also ends at an operator that has no place in an expression.
Pcode* ParseExpression(MacroContext& ctx, TokenIt& t, bool inCondition = false);
