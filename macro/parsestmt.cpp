// The parser of statements, expressions and conditions. Expressions have no
// operator precedence: operators apply strictly left to right. In a condition
// a connector's right side is a condition of its own, so a && b || c is
// a && (b || c), and parentheses group arithmetic only. ++, -- and the
// compound assignments are rewritten in the token list into plain
// assignments before they are parsed.
#include <string>

#include "core/text.h"
#include "macro/parser.h"

namespace {

// Builds Pcode trees from the tokens by recursive descent. ParseStatements picks a routine by the
// first token of a statement; bodies come back to it through ParseBody, and values go through
// ParseExpression, which stops at a token it does not own and leaves it to the caller. Counters in
// the context tie the routines together: braceDepth for open bodies, parenDepth for '(' not yet
// closed, pendingCases and switchDepth for switches. A caller raises braceDepth before it parses a
// body, and the nested ParseStatements lowers it where the body ends.
bool IsComparison(TokenIt t) {
  return t->kind == TokenKind::Operator && t->code >= TokenCode::Eq && t->code <= TokenCode::Ne &&
         t->code != TokenCode::Assign;
}

bool IsArithmetic(MacroContext& ctx, TokenIt t) {
  return Is(ctx, t, TokenCode::Plus) || Is(ctx, t, TokenCode::Minus) || Is(ctx, t, TokenCode::Star) ||
         Is(ctx, t, TokenCode::Slash) || Is(ctx, t, TokenCode::Percent);
}

// Relies on the order of TokenCode: the compound operators must stay together, from PlusAssign to
// PercentAssign.
bool IsCompoundAssign(MacroContext& ctx, TokenIt t) {
  return t != ctx.tokens.end() && t->kind == TokenKind::Operator && t->code >= TokenCode::PlusAssign &&
         t->code <= TokenCode::PercentAssign;
}

// Where an expression or condition ends without taking the token.
bool EndsExpression(TokenIt t) {
  // The token is read without a test for the end of the list, so callers make that test first.
  if (t->kind != TokenKind::Operator) return false;
  switch (t->code) {
    case TokenCode::Semicolon: case TokenCode::Comma: case TokenCode::RBracket: case TokenCode::Colon:
    case TokenCode::And: case TokenCode::Or: case TokenCode::Not: case TokenCode::RParen:
      return true;
    default:
      return IsComparison(t);
  }
}

// Meant for a token that passed IsComparison; a code not listed falls to Le.
PcodeType ComparisonType(TokenCode code) {
  switch (code) {
    case TokenCode::Eq: return PcodeType::Eq;
    case TokenCode::Ne: return PcodeType::Ne;
    case TokenCode::Gt: return PcodeType::Gt;
    case TokenCode::Lt: return PcodeType::Lt;
    case TokenCode::Ge: return PcodeType::Ge;
    default: return PcodeType::Le;
  }
}

PcodeType ArithmeticType(TokenCode code) {
  switch (code) {
    case TokenCode::Plus: return PcodeType::Add;
    case TokenCode::Minus: return PcodeType::Sub;
    case TokenCode::Star: return PcodeType::Mul;
    case TokenCode::Slash: return PcodeType::Div;
    default: return PcodeType::Mod;
  }
}

// Digits alone: an empty text, a sign or a decimal point gives false.
bool IsDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Relies on the order of PcodeType, where the comparisons must stay together from Eq to Le. The
// truth tests built from Eq and Ne count as comparisons too.
bool IsComparisonNode(const Pcode* node) { return node->type >= PcodeType::Eq && node->type <= PcodeType::Le; }

Pcode* ParseCall(MacroContext& ctx, TokenIt& t);

// A variable operand: it must be declared; empty brackets have no meaning here.
Pcode* ParseVarOperand(MacroContext& ctx, TokenIt& t) {
  // Kept for the error below, because t is past the brackets by then.
  const TokenIt name = t;
  if (!FindDeclared(ctx, t->text)) {
    ParseError(ctx, t, "'" + t->text + "' variable not declared");
    return nullptr;
  }
  Pcode* node = PcodeNew(ctx, PcodeType::Var, t->pos);
  node->ref = ParseVarRef(ctx, t, false);
  if (!ctx.error && node->ref->subscripted && !node->ref->subscript) {
    ParseError(ctx, name, "expected element of expression");
  }
  return node;
}

// The text is passed apart from the token so that a sign can be joined to it: -5 is two tokens but
// one literal "-5".
Pcode* LiteralNode(MacroContext& ctx, TokenIt& t, std::string text) {
  Pcode* node = PcodeNew(ctx, PcodeType::Literal, t->pos);
  node->text = std::move(text);
  t = std::next(t);
  return node;
}

// '(' EXPRESSION ')': the '(' stays counted when the expression ends before
// its ')' (a condition then closes it).
Pcode* ParseParenthesised(MacroContext& ctx, TokenIt& t) {
  ++ctx.parenDepth;
  t = MacroNextToken(ctx, t);
  if (ctx.error) return nullptr;
  Pcode* inner = ParseExpression(ctx, t);
  // In if ((a == 1)) the inner expression stops at ==, so the '(' stays counted. ParseCondition
  // then reads the comparison and closes that '(' itself, leaving the last ')' to ParseIfOrWhile.
  if (!ctx.error && Is(ctx, t, TokenCode::RParen)) {
    --ctx.parenDepth;
    t = std::next(t);
  }
  return inner;
}

// The operator at the cursor with the expression so far on its left.
Pcode* ParseArithmeticOperand(MacroContext& ctx, TokenIt& t, Pcode* left) {
  Pcode* node = PcodeNew(ctx, ArithmeticType(t->code), t->pos);
  // What has been read so far becomes the left operand, which gives the left to right order: 2 + 3
  // * 4 builds Add(2, 3), then Mul(Add(2, 3), 4), which is 20.
  node->op1 = left;
  t = MacroNextToken(ctx, t);
  if (ctx.error) return node;
  if (Is(ctx, t, TokenCode::LParen)) {
    node->op2 = ParseParenthesised(ctx, t);
  } else if (IsKind(ctx, t, TokenKind::FunctionName)) {
    node->op2 = ParseCall(ctx, t);
    if (node->op2) node->op2->valueWanted = true;
  } else if (IsKind(ctx, t, TokenKind::VariableName)) {
    node->op2 = ParseVarOperand(ctx, t);
  } else if (IsKind(ctx, t, TokenKind::Literal)) {
    node->op2 = LiteralNode(ctx, t, t->text);
  } else {
    // A sign is not accepted as the start of a right operand: a * -1 is refused, a * (-1) is read
    // through ParseParenthesised.
    ParseError(ctx, t, "RHS arithmetic operation must be string, variable, function call, or expression");
  }
  return node;
}

// NAME ( ARGUMENTS ), at the name.
Pcode* ParseCall(MacroContext& ctx, TokenIt& t) {
  Pcode* call = PcodeNew(ctx, PcodeType::Call, t->pos);
  call->text = TextUpper(t->text);  // function names are not case-sensitive
  t = MacroNextToken(ctx, t);  // the '('
  if (ctx.error) return call;
  t = MacroNextToken(ctx, t);
  // Arguments count their own parentheses from zero, so that a '(' open outside the call is not
  // blamed on them. The outer count comes back at the end, whether or not an argument failed.
  const int savedDepth = ctx.parenDepth;
  ctx.parenDepth = 0;
  while (!ctx.error) {
    if (t == ctx.tokens.end()) {
      ParseError(ctx, t, "unexpected end of file");
      break;
    }
    if (Is(ctx, t, TokenCode::RParen)) {
      t = std::next(t);
      break;
    }
    // Commas are merely skipped, so an empty argument leaves no gap: f(a,,b) passes two arguments.
    if (Is(ctx, t, TokenCode::Comma)) {
      t = std::next(t);
      continue;
    }
    const TokenIt first = t;
    Pcode* arg = ParseExpression(ctx, t);
    if (ctx.error || !arg) break;
    // A bare array name is refused except for the two names tested here, which are compared in
    // upper case because call->text already is. An element such as a[1] is subscripted and passes.
    if (arg->type == PcodeType::Var && !arg->ref->subscripted) {
      CTVAR* var = FindDeclared(ctx, arg->ref->name);
      if (var && var->array && call->text != "STRPARSE" && call->text != "STRPARSEX") {
        ParseError(ctx, first, "Not allowed to pass arrays to user written functions.");
        break;
      }
    }
    call->list.push_back(arg);
    // The token is only looked at; the next round of the loop takes it.
    if (!Is(ctx, t, TokenCode::Comma) && !Is(ctx, t, TokenCode::RParen)) {
      ParseError(ctx, t, "missing right parenthesis ')'");
      break;
    }
  }
  ctx.parenDepth = savedDepth;
  return call;
}

// Stays silent after an error, so statement routines can call it without testing first.
void ExpectSemicolon(MacroContext& ctx, TokenIt& t) {
  if (ctx.error) return;
  if (!Is(ctx, t, TokenCode::Semicolon)) {
    ParseError(ctx, t, "expected semicolon");
    return;
  }
  t = std::next(t);
}

// The condition of IF and WHILE: a chain of comparisons and connectors.
Pcode* ParseCondition(MacroContext& ctx, TokenIt& t) {
  // The right side of a connector is parsed by a recursive call, so a long chain of && and || uses
  // up nesting levels just as nested blocks do.
  const ParseNesting nesting(ctx, t);
  if (nesting.Deep()) return nullptr;
  // Parentheses opened before this condition belong to someone else; the ones counted above this
  // depth are closed here.
  const int startDepth = ctx.parenDepth;
  Pcode* head = nullptr;
  // The result is a chain through next, not a tree: a == 1 && b gives Eq(a, 1), And, b. The link
  // points at the place where the next node goes, so the first one needs no special case.
  Pcode** link = &head;
  Pcode* term = nullptr;  // a bare operand, a comparison or a truth test
  auto append = [&link](Pcode* node) {
    *link = node;
    link = &node->next;
  };
  while (!ctx.error) {
    if (t == ctx.tokens.end()) {
      ParseError(ctx, t, "unexpected end of file");
      break;
    }
    if (IsComparison(t)) {
      if (!term) {
        ParseError(ctx, t, "expected left hand side of conditional expression");
        break;
      }
      Pcode* node = PcodeNew(ctx, ComparisonType(t->code), t->pos);
      // The term so far becomes the left side, so a == b == c reads as Eq(Eq(a, b), c).
      node->op1 = term;
      t = MacroNextToken(ctx, t);
      if (ctx.error) break;
      node->op2 = ParseExpression(ctx, t, true);
      term = node;
      continue;
    }
    if (Is(ctx, t, TokenCode::Not) && !term) {
      // An Ne node without op2 stands for "not true". The operand stops at a comparison, so !a ==
      // b compares the result of !a with b.
      Pcode* node = PcodeNew(ctx, PcodeType::Ne, t->pos);
      t = MacroNextToken(ctx, t);
      if (ctx.error) break;
      node->op1 = ParseExpression(ctx, t, true);
      term = node;
      continue;
    }
    if (Is(ctx, t, TokenCode::And) || Is(ctx, t, TokenCode::Or)) {
      if (!term) {
        ParseError(ctx, t, "expected left hand side of relational operator");
        break;
      }
      // An Eq node without op2 is a test for truth. The left side gets it here; a bare operand at
      // the end of the chain gets it from ConditionWrapOperands.
      if (!IsComparisonNode(term)) {
        Pcode* test = PcodeNew(ctx, PcodeType::Eq, term->pos);
        test->op1 = term;
        term = test;
      }
      append(term);
      Pcode* connector = PcodeNew(ctx, Is(ctx, t, TokenCode::And) ? PcodeType::And : PcodeType::Or, t->pos);
      append(connector);
      t = MacroNextToken(ctx, t);
      if (ctx.error) return head;
      // The rest of the condition hangs behind the connector, so a && b || c comes out as a, And,
      // b, Or, c, and this level has nothing left to append.
      connector->next = ParseCondition(ctx, t);
      return head;
    }
    if (Is(ctx, t, TokenCode::RParen)) {
      // Closing a '(' of its own ends the condition as well. A ')' at the starting depth is left
      // for the caller.
      if (ctx.parenDepth > startDepth) {
        --ctx.parenDepth;
        t = std::next(t);
      }
      break;
    }
    if (Is(ctx, t, TokenCode::Semicolon)) {
      if (ctx.parenDepth > 0) ParseError(ctx, t, "open parenthesis without matching close parenthesis");
      break;
    }
    // These end the condition without an error here; the caller meets the token next.
    if (Is(ctx, t, TokenCode::Comma) || Is(ctx, t, TokenCode::Colon) || Is(ctx, t, TokenCode::RBracket)) break;
    if (Is(ctx, t, TokenCode::LBracket)) {
      ParseError(ctx, t, "variable is not an array");
      break;
    }
    const bool operandStart = IsKind(ctx, t, TokenKind::VariableName) || IsKind(ctx, t, TokenKind::Literal) ||
                              IsKind(ctx, t, TokenKind::FunctionName) || Is(ctx, t, TokenCode::LParen) ||
                              Is(ctx, t, TokenCode::Minus) || Is(ctx, t, TokenCode::Plus);
    if (!term && operandStart) {
      term = ParseExpression(ctx, t, true);
      continue;
    }
    // In if (a = 1) the operand stops at '=', which is no comparison, and the mistake is reported
    // here.
    if (t->kind == TokenKind::Operator) {
      ParseError(ctx, t, "expected relational operator");
      break;
    }
    ParseError(ctx, t, term ? "expected semicolon" : "expected element of expression");
    break;
  }
  // The last term has no connector after it to append it. An empty condition leaves head null.
  if (term && !ctx.error) append(term);
  return head;
}

// After the ')' of IF and WHILE: every bare operand of the chain becomes a
// test for truth.
void ConditionWrapOperands(MacroContext& ctx, Pcode* node) {
  // Works on the link rather than the node, so the first element, held by op1, can be replaced in
  // the same way as those held by next.
  Pcode** link = &node->op1;
  while (*link) {
    Pcode* element = *link;
    if (!IsComparisonNode(element) && element->type != PcodeType::And && element->type != PcodeType::Or) {
      Pcode* test = PcodeNew(ctx, PcodeType::Eq, element->pos);
      test->op1 = element;
      // The test takes over the rest of the chain before the element lets go of it; in the other
      // order the rest would be lost.
      test->next = element->next;
      element->next = nullptr;
      *link = test;
      element = test;
    }
    link = &element->next;
  }
}

// IF or WHILE up to the ')' after its condition.
Pcode* ParseIfOrWhile(MacroContext& ctx, TokenIt& t, PcodeType type) {
  Pcode* node = PcodeNew(ctx, type, t->pos);
  t = MacroNextToken(ctx, t);  // the '(', taken as it stands
  if (ctx.error) return node;
  t = MacroNextToken(ctx, t);
  if (ctx.error) return node;
  node->op1 = ParseCondition(ctx, t);
  // Without the ')' nothing is reported here; the body then starts at the unexpected token and is
  // judged there.
  if (!ctx.error && Is(ctx, t, TokenCode::RParen)) {
    t = std::next(t);
    ConditionWrapOperands(ctx, node);
  }
  return node;
}

Pcode* ParseSwitch(MacroContext& ctx, TokenIt& t) {
  Pcode* node = PcodeNew(ctx, PcodeType::Switch, t->pos);
  // Two steps: onto the '(', which is not checked, and onto the first token of the value.
  t = MacroNextToken(ctx, t);
  if (ctx.error) return node;
  t = MacroNextToken(ctx, t);
  if (ctx.error) return node;
  node->op1 = ParseExpression(ctx, t);
  if (!ctx.error && Is(ctx, t, TokenCode::RParen)) t = std::next(t);
  return node;
}

Pcode* ParseCase(MacroContext& ctx, TokenIt& t) {
  if (ctx.switchDepth == 0) {
    ParseError(ctx, t, "CASE found but no SWITCH pending.");
    return nullptr;
  }
  Pcode* node = PcodeNew(ctx, PcodeType::Case, t->pos);
  node->isDefault = Is(ctx, t, TokenCode::Default);
  t = MacroNextToken(ctx, t);
  if (ctx.error) return node;
  // Reads case 1, 2, 3: into three values; default skips the loop and goes straight to the ':'.
  while (!node->isDefault && !ctx.error) {
    const TokenIt first = t;
    Pcode* value = ParseExpression(ctx, t);
    if (ctx.error || !value) return node;
    // The test is on the parsed node, so -1 passes, as the sign is folded into the literal, while
    // 1 + 2 is an Add node and is refused.
    if (value->type != PcodeType::Literal) {
      ParseError(ctx, first, "case value must be constant expression");
      return node;
    }
    // Tested before the value is added, so exactly kCaseValuesMax values are accepted.
    if (node->caseValues.size() == kCaseValuesMax) {
      ParseError(ctx, first, "too many CASE values");
      return node;
    }
    node->caseValues.push_back(value->text);
    if (!Is(ctx, t, TokenCode::Comma)) break;
    t = MacroNextToken(ctx, t);
  }
  if (ctx.error) return node;
  if (!Is(ctx, t, TokenCode::Colon)) {
    ParseError(ctx, t, "expected ':'");
    return node;
  }
  t = std::next(t);
  return node;
}

Pcode* ParseReturn(MacroContext& ctx, TokenIt& t) {
  Pcode* node = PcodeNew(ctx, PcodeType::Return, t->pos);
  t = MacroNextToken(ctx, t);
  if (ctx.error || Is(ctx, t, TokenCode::Semicolon)) return node;
  // The parentheses are optional, but when present they must enclose the whole value: in return
  // (a) + b; the value ends at the ')' and the + is then reported as a missing semicolon.
  if (Is(ctx, t, TokenCode::LParen)) t = MacroNextToken(ctx, t);
  if (ctx.error) return node;
  node->op1 = ParseExpression(ctx, t);
  if (!ctx.error && Is(ctx, t, TokenCode::RParen)) t = std::next(t);
  return node;
}

// The variable of ++, -- or a compound assignment standing before the
// operator, with a subscript of one token: its first token, or end.
TokenIt VariableBefore(MacroContext& ctx, TokenIt op) {
  const TokenIt end = ctx.tokens.end();
  if (op == ctx.tokens.begin()) return end;
  TokenIt t = std::prev(op);
  if (Is(ctx, t, TokenCode::RBracket)) {
    // From the ']' of a[i] three steps back reach the name. With a[i + 1] they land on i, where no
    // '[' follows, and the operand is refused.
    for (int i = 0; i < 3; ++i) {
      if (t == ctx.tokens.begin()) return end;
      t = std::prev(t);
    }
    if (!Is(ctx, std::next(t), TokenCode::LBracket)) return end;
  }
  return IsKind(ctx, t, TokenKind::VariableName) ? t : end;
}

// The tokens of the variable: the name and, when one follows, [ INDEX ].
// Empty when the subscript is not one token.
std::vector<TOKEN> VariableTokens(MacroContext& ctx, TokenIt var) {
  std::vector<TOKEN> tokens{*var};
  TokenIt t = std::next(var);
  if (!Is(ctx, t, TokenCode::LBracket)) return tokens;
  // Takes '[', the index and ']', so the closing bracket must end up as tokens[3]; a longer index
  // puts something else there.
  for (int i = 0; i < 3; ++i, ++t) {
    if (t == ctx.tokens.end()) return {};
    tokens.push_back(*t);
  }
  if (tokens[3].kind != TokenKind::Operator || tokens[3].code != TokenCode::RBracket) return {};
  return tokens;
}

TOKEN MadeToken(TokenKind kind, TokenCode code, const SourcePos& at, std::string text = {}) {
  return {kind, code, std::move(text), at};
}

// ++ and --, prefix or postfix: rewritten as VAR = VAR + 1 (or - 1).
Pcode* ParseIncDec(MacroContext& ctx, TokenIt& t) {
  const TokenIt op = t;
  // The ';' right after the operator tells a++; from ++a;.
  const bool postfix = Is(ctx, std::next(op), TokenCode::Semicolon);
  TokenIt var = postfix ? VariableBefore(ctx, op) : std::next(op);
  std::vector<TOKEN> varTokens;
  if (var != ctx.tokens.end() && var->kind == TokenKind::VariableName) varTokens = VariableTokens(ctx, var);
  if (varTokens.empty()) {
    ParseError(ctx, op, "variable expected before operation");
    return nullptr;
  }
  const SourcePos at = var->pos;
  const TokenCode plain = op->code == TokenCode::Inc ? TokenCode::Plus : TokenCode::Minus;
  // The operator goes last, once its code has been read and the variable found, because erasing it
  // makes op invalid.
  ctx.tokens.erase(op);
  // New tokens go in before this fixed place, so they stand in the order of insertion: a[i]++;
  // becomes a[i] = a[i] + 1;.
  TokenIt after = std::next(var, static_cast<long>(varTokens.size()));
  ctx.tokens.insert(after, MadeToken(TokenKind::Operator, TokenCode::Assign, at));
  for (TOKEN tok : varTokens) {
    // Made tokens carry the variable's position, so that an error in the rewritten statement
    // points into the source.
    tok.pos = at;
    ctx.tokens.insert(after, tok);
  }
  ctx.tokens.insert(after, MadeToken(TokenKind::Operator, plain, at));
  ctx.tokens.insert(after, MadeToken(TokenKind::Literal, TokenCode::None, at, "1"));
  t = var;
  return ParseAssignment(ctx, t);
}

// VAR op= EXPRESSION: rewritten as VAR = VAR op EXPRESSION, without parentheses.
Pcode* ParseCompoundAssign(MacroContext& ctx, TokenIt& t) {
  const TokenIt op = t;
  TokenIt var = VariableBefore(ctx, op);
  if (var == ctx.tokens.end()) {
    ParseError(ctx, op, "variable expected before operation");
    return nullptr;
  }
  const std::vector<TOKEN> varTokens = VariableTokens(ctx, var);
  TokenCode plain = TokenCode::Plus;
  switch (op->code) {
    case TokenCode::MinusAssign: plain = TokenCode::Minus; break;
    case TokenCode::StarAssign: plain = TokenCode::Star; break;
    case TokenCode::SlashAssign: plain = TokenCode::Slash; break;
    case TokenCode::PercentAssign: plain = TokenCode::Percent; break;
    default: break;
  }
  // The operator token itself becomes the '=', and the variable and plain operator are put in
  // after it.
  op->code = TokenCode::Assign;
  const TokenIt after = std::next(op);
  for (TOKEN tok : varTokens) {
    tok.pos = var->pos;
    ctx.tokens.insert(after, tok);
  }
  // The right side gets no parentheses and is read left to right: with x at 10, x -= 2 + 3;
  // becomes x = x - 2 + 3; and gives 11, not 5.
  ctx.tokens.insert(after, MadeToken(TokenKind::Operator, plain, op->pos));
  t = var;
  return ParseAssignment(ctx, t);
}

// Closes a block or case section: the token after it, past one ';'.
TokenIt CloseBlock(MacroContext& ctx, TokenIt t) {
  // The caller has lowered braceDepth already. While a body is still open more tokens must follow;
  // at depth 0 the macro may end here.
  TokenIt next = ctx.braceDepth > 0 ? MacroNextToken(ctx, t) : std::next(t);
  if (Is(ctx, next, TokenCode::Semicolon)) next = std::next(next);
  // At depth 0 the function itself is closed, and its locals must no longer be found by
  // FindDeclared.
  if (ctx.braceDepth == 0) ctx.currentFunction = nullptr;
  return next;
}

// A block after '{', or one statement.
TokenIt ParseBody(MacroContext& ctx, TokenIt t, std::vector<Pcode*>& list) {
  // The caller has raised braceDepth for either form: a block gives the level back at its '}', a
  // single statement right after itself.
  if (Is(ctx, t, TokenCode::LBrace)) return ParseStatements(ctx, MacroNextToken(ctx, t), list, false);
  return ParseStatements(ctx, t, list, true);
}

}  // namespace

// Called with the cursor on the variable name; declarations, plain assignments and the rewritten
// ++, -- and compound forms all come through here. The node is returned even after an error, so
// callers test ctx.error.
Pcode* ParseAssignment(MacroContext& ctx, TokenIt& t) {
  Pcode* node = PcodeNew(ctx, PcodeType::Assign, t->pos);
  CTVAR* var = FindDeclared(ctx, t->text);
  if (!var) {
    ParseError(ctx, t, "'" + t->text + "' variable not declared");
    return node;
  }
  if (var->isConst) {
    ParseError(ctx, t, "CONST variable can not be altered");
    return node;
  }
  node->op1 = PcodeNew(ctx, PcodeType::Var, t->pos);
  node->op1->ref = ParseVarRef(ctx, t, false);
  if (ctx.error) return node;
  t = MacroNextToken(ctx, t);  // past the '='
  if (ctx.error) return node;
  node->op2 = ParseExpression(ctx, t);
  if (node->op2 && node->op2->type == PcodeType::Call) node->op2->valueWanted = true;
  return node;
}

Pcode* ParseExpression(MacroContext& ctx, TokenIt& t, bool inCondition) {
  const ParseNesting nesting(ctx, t);
  if (nesting.Deep()) return nullptr;
  Pcode* value = nullptr;
  while (!ctx.error && t != ctx.tokens.end()) {
    // The loop has two states: without a value it wants an operand, with one it wants an operator
    // or the end of the expression.
    if (!value) {
      if (IsKind(ctx, t, TokenKind::VariableName)) {
        value = ParseVarOperand(ctx, t);
      } else if (IsKind(ctx, t, TokenKind::Literal)) {
        value = LiteralNode(ctx, t, t->text);
      } else if (IsKind(ctx, t, TokenKind::FunctionName)) {
        value = ParseCall(ctx, t);
      } else if (Is(ctx, t, TokenCode::LParen)) {
        value = ParseParenthesised(ctx, t);
        // A '(' left open by what ended inside it ends this expression too.
        if (!ctx.error && t != ctx.tokens.end() && EndsExpression(t) && !Is(ctx, t, TokenCode::RParen)) {
          if (Is(ctx, t, TokenCode::Semicolon) && ctx.parenDepth > 0) {
            ParseError(ctx, t, "open parenthesis without matching close parenthesis");
          }
          return value;
        }
      } else if (Is(ctx, t, TokenCode::Minus) || Is(ctx, t, TokenCode::Plus)) {
        const TokenIt sign = t;
        const TokenIt next = std::next(t);
        // A sign is accepted in front of a literal made of digits and nothing else, so -x is
        // refused. A plus sign is dropped: +5 becomes "5".
        if (next == ctx.tokens.end() || next->kind != TokenKind::Literal || !IsDigits(next->text)) {
          ParseError(ctx, t,
                     std::string("'") + (Is(ctx, t, TokenCode::Minus) ? "-" : "+") +
                         "' arithmetic operator must be preceded by left hand side value");
          return nullptr;
        }
        t = next;
        value = LiteralNode(ctx, t, (Is(ctx, sign, TokenCode::Minus) ? "-" : "") + next->text);
      } else if (Is(ctx, t, TokenCode::LBracket)) {
        ParseError(ctx, t, "variable is not an array");
      } else {
        // Nothing where an operand belongs: an empty expression, or an
        // operator without its left side.
        ParseError(ctx, t, "expected element of expression");
      }
      continue;
    }
    if (IsArithmetic(ctx, t)) {
      value = ParseArithmeticOperand(ctx, t, value);
      continue;
    }
    if (EndsExpression(t)) {
      if (Is(ctx, t, TokenCode::Semicolon) && ctx.parenDepth > 0) {
        ParseError(ctx, t, "open parenthesis without matching close parenthesis");
      }
      // The ending token stays under the cursor, since its meaning depends on the caller: ')' for
      // a call, ']' for a subscript, ':' for a case.
      return value;
    }
    if (Is(ctx, t, TokenCode::LBracket)) {
      ParseError(ctx, t, "variable is not an array");
    } else if (t->kind == TokenKind::VariableName || t->kind == TokenKind::Literal ||
               t->kind == TokenKind::FunctionName || Is(ctx, t, TokenCode::LParen)) {
      // A second operand without an operator is read, and its value dropped.
      ParseExpression(ctx, t);
      return value;
    } else if (t->kind == TokenKind::Operator) {
      // In a condition the condition tells what is wrong.
      if (inCondition) return value;
      ParseError(ctx, t, "expected element of expression");
    } else {
      ParseError(ctx, t, "expected semicolon");
    }
  }
  // Reached after an error or when the tokens ran out; in the second case the caller reports the
  // closing token it misses.
  return value;
}

TokenIt ParseStatements(MacroContext& ctx, TokenIt t, std::vector<Pcode*>& list, bool single) {
  const ParseNesting nesting(ctx, t);
  if (nesting.Deep()) return t;
  const bool betweenFunctions = ctx.parseState == ParseState::GlobalStatements;
  // Statements outside functions have no '{' before them, so their level is counted here and taken
  // off when a type keyword or literal ends them.
  if (betweenFunctions) ++ctx.braceDepth;
  // Kept across the rewriting of ++ and the like: inserting and erasing in a list leaves its end
  // iterator valid.
  const TokenIt end = ctx.tokens.end();
  while (t != end && !ctx.error) {
    if (Is(ctx, t, TokenCode::RBrace)) {
      if (ctx.braceDepth <= 0) {
        ParseError(ctx, t, "'}' found without preceding '{'");
        return t;
      }
      --ctx.braceDepth;
      return CloseBlock(ctx, t);
    }
    if (Is(ctx, t, TokenCode::Break)) {
      if (ctx.pendingCases <= 0) {
        ParseError(ctx, t, "'break' found without preceding 'case'");
        return t;
      }
      // A break ends the case section, not a loop: it gives back both the pending case and the
      // level raised when the section began, and CloseBlock steps over the ';'.
      --ctx.pendingCases;
      --ctx.braceDepth;
      return CloseBlock(ctx, t);
    }
    // A leading '*' is dropped, so *p = 1; is parsed just as p = 1;.
    if (Is(ctx, t, TokenCode::Star)) {
      t = std::next(t);
      if (!IsKind(ctx, t, TokenKind::VariableName)) {
        ParseError(ctx, t, "expected var name after '*'");
        return t;
      }
    }
    if (Is(ctx, t, TokenCode::Semicolon)) {
      t = std::next(t);
    } else if (Is(ctx, t, TokenCode::Inc) || Is(ctx, t, TokenCode::Dec)) {
      if (Pcode* node = ParseIncDec(ctx, t)) list.push_back(node);
      ExpectSemicolon(ctx, t);
    } else if (t->kind == TokenKind::Operator) {
      ParseError(ctx, t, "expected reserved word, function call, variable, or unary operator");
    } else if (Is(ctx, t, TokenCode::Case) || Is(ctx, t, TokenCode::Default)) {
      Pcode* node = ParseCase(ctx, t);
      if (ctx.error) break;
      list.push_back(node);
      // Both counts are raised before the section is read, since its break takes them off again. A
      // further case met before that break becomes a statement inside this section's list.
      ++ctx.pendingCases;
      ++ctx.braceDepth;
      t = ParseStatements(ctx, t, node->list, false);
    } else if (Is(ctx, t, TokenCode::If)) {
      Pcode* node = ParseIfOrWhile(ctx, t, PcodeType::If);
      if (ctx.error) break;
      list.push_back(node);
      ++ctx.braceDepth;
      t = ParseBody(ctx, t, node->list);
      if (!ctx.error && Is(ctx, t, TokenCode::Else)) {
        t = MacroNextToken(ctx, t);
        // The true part has given its level back, so the ELSE part needs one of its own. An ELSE
        // IF needs nothing special: the IF is read as the single statement of the body.
        ++ctx.braceDepth;
        if (!ctx.error) t = ParseBody(ctx, t, node->elseList);
      }
    } else if (Is(ctx, t, TokenCode::Return)) {
      if (!ctx.currentFunction) {
        // Between functions there is no function to return from.
        ParseError(ctx, t, "small 'C' does not handle this construction");
        break;
      }
      // A void function may still write return; without a value.
      if (!ctx.currentFunction->returnsValue && !Is(ctx, std::next(t), TokenCode::Semicolon)) {
        ParseError(ctx, t, "function prototype specifies VOID return, but 'return(...)' found");
        break;
      }
      ctx.currentFunction->hasReturn = true;
      list.push_back(ParseReturn(ctx, t));
      ExpectSemicolon(ctx, t);
    } else if (Is(ctx, t, TokenCode::Switch)) {
      Pcode* node = ParseSwitch(ctx, t);
      if (ctx.error) break;
      list.push_back(node);
      ++ctx.braceDepth;
      // Raised around the body alone, so that a case outside it is refused by ParseCase.
      ++ctx.switchDepth;
      t = ParseBody(ctx, t, node->list);
      --ctx.switchDepth;
    } else if (Is(ctx, t, TokenCode::While)) {
      Pcode* node = ParseIfOrWhile(ctx, t, PcodeType::While);
      if (ctx.error) break;
      list.push_back(node);
      ++ctx.braceDepth;
      t = ParseBody(ctx, t, node->list);
    } else if (Is(ctx, t, TokenCode::Else)) {
      if (!single) {
        ParseError(ctx, t, "missing '}'");
        break;
      }
      // An IF whose true part is empty: the ELSE belongs to it.
      --ctx.braceDepth;
      return t;
    } else if (t->kind == TokenKind::Keyword) {
      ParseError(ctx, t, "small 'C' does not handle this construction");
    } else if (t->kind == TokenKind::FunctionName) {
      list.push_back(ParseCall(ctx, t));
      ExpectSemicolon(ctx, t);
    } else if (t->kind == TokenKind::VariableName) {
      TokenIt op = std::next(t);
      // Looks ahead past the subscript to find the operator, stopping at the first ']'. An index
      // on the left may therefore be i + 1 but not b[1], whose own bracket would end the search
      // early.
      if (Is(ctx, op, TokenCode::LBracket)) {
        while (op != end && !Is(ctx, op, TokenCode::RBracket)) ++op;
        if (op == end) {
          ParseError(ctx, t, "expected array subscript end, ']'");
          break;
        }
        ++op;
      }
      Pcode* node = nullptr;
      if (Is(ctx, op, TokenCode::Assign)) {
        node = ParseAssignment(ctx, t);
      } else if (Is(ctx, op, TokenCode::Inc) || Is(ctx, op, TokenCode::Dec)) {
        // ParseIncDec and ParseCompoundAssign start at the operator and look back for the
        // variable, then return with the cursor past the rewritten assignment.
        t = op;
        node = ParseIncDec(ctx, t);
      } else if (IsCompoundAssign(ctx, op)) {
        t = op;
        node = ParseCompoundAssign(ctx, t);
      } else if (op != end && op->kind == TokenKind::Operator) {
        ParseError(ctx, op, "expected assign or arithmetic operator after variable name");
      } else {
        ParseError(ctx, op, "expected assign or unary operator after variable name");
      }
      if (ctx.error) break;
      list.push_back(node);
      ExpectSemicolon(ctx, t);
    } else if (betweenFunctions) {
      // A type keyword or a literal ends the statements between functions.
      --ctx.braceDepth;
      return t;
    } else {
      ParseError(ctx, t, "expected reserved word, function call, variable, or unary operator");
    }
    // Comes after the whole chain, so that a single statement of whatever kind gives back the
    // level its IF, ELSE, WHILE or SWITCH raised.
    if (single && !ctx.error) {
      if (ctx.braceDepth <= 0) {
        ParseError(ctx, t, "'}' found without preceding '{'");
        return t;
      }
      if (--ctx.braceDepth == 0) ctx.currentFunction = nullptr;
      return t;
    }
  }
  return t;
}
