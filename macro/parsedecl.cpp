// The parser of programs and declarations: global and local declarations,
// function definitions and their parameters. Statements and expressions are
// in parsestmt.cpp.
#include <string>

#include "core/text.h"
#include "macro/errlist.h"
#include "macro/parse.h"
#include "macro/parser.h"

// Turns the token list into the context's globals, initialisers and functions, editing the list as
// it goes. MacroParse first retags identifiers and type keywords, then loops over declarations,
// loose statements and one function, with ctx.parseState telling ParseDeclaration which variable
// list and initialiser list to fill. A declaration or parameter routine that finds nothing of its
// kind returns null with the cursor unmoved and no error, so that the next routine can try the
// same token. After an error the results are partial, and callers test ctx.error before they use
// them.
void ParseError(MacroContext& ctx, TokenIt at, std::string_view message) {
  if (at == ctx.tokens.end()) {
    if (ctx.tokens.empty()) {
      MacroErrorReport(ctx, {"Unknown file", 1, 1}, message);
      return;
    }
    at = std::prev(ctx.tokens.end());
  }
  MacroErrorReport(ctx, at->pos, message);
}

// The cursor must be on a token, not at the end. When the list runs out the end iterator is
// returned along with the error; Is and IsKind accept it, but code that reads through t must test
// ctx.error first.
TokenIt MacroNextToken(MacroContext& ctx, TokenIt t) {
  TokenIt next = std::next(t);
  if (next == ctx.tokens.end()) ParseError(ctx, t, "unexpected end of file");
  return next;
}

// The test is for equality, so the error is reported once, on going from level 200 to 201, and not
// again for levels entered after that. The destructor lowers the count for a refused level too,
// which keeps the two in balance.
ParseNesting::ParseNesting(MacroContext& ctx, TokenIt at) : ctx_(ctx) {
  if (++ctx_.nesting == kParseNestingMax + 1) ParseError(ctx_, at, "statements or expressions nested too deeply");
}

// The context owns the node and the trees link nodes by plain pointer, so ctx.nodes must be a
// container that does not move its elements when it grows.
Pcode* PcodeNew(MacroContext& ctx, PcodeType type, const SourcePos& at) {
  Pcode& node = ctx.nodes.emplace_back();
  node.type = type;
  node.pos = at;
  return &node;
}

// The order matters: a global hides a parameter or local of the same name, which is why the
// declaration routines refuse such pairs. Outside a function currentFunction is null and only
// globals are found.
CTVAR* FindDeclared(MacroContext& ctx, std::string_view name) {
  if (CTVAR* var = MacroVarFind(ctx, ctx.globals, name)) return var;
  return ctx.currentFunction ? MacroVarFind(ctx, ctx.currentFunction->frames[0], name) : nullptr;
}

// The reference returned is never null, even after an error. Empty brackets leave subscripted set
// and subscript null; ParseParameter accepts that form, while ParseVarOperand refuses it.
VarRef* ParseVarRef(MacroContext& ctx, TokenIt& t, bool pointer) {
  VarRef& ref = ctx.refs.emplace_back();
  ref.name = t->text;
  ref.pointer = pointer;
  // A plain step, because a bare name may be the last token; Is copes with the end.
  t = std::next(t);
  if (!Is(ctx, t, TokenCode::LBracket)) return &ref;
  ref.subscripted = true;
  t = MacroNextToken(ctx, t);
  if (ctx.error) return &ref;
  if (!Is(ctx, t, TokenCode::RBracket)) ref.subscript = ParseExpression(ctx, t);
  if (ctx.error) return &ref;
  if (!Is(ctx, t, TokenCode::RBracket)) {
    ParseError(ctx, t, "expected array subscript end, ']'");
    return &ref;
  }
  t = std::next(t);
  return &ref;
}

namespace {

// Callers turn Void away first, so the default stands for the remaining type keywords.
VarType TypeOf(TokenCode code) {
  switch (code) {
    case TokenCode::Bool: return VarType::Bool;
    case TokenCode::Int: return VarType::Int;
    default: return VarType::String;
  }
}

// argc and argv are never duplicates: a function may name its parameters so.
bool IsGlobalVarName(MacroContext& ctx, std::string_view name) {
  if (name == "argc" || name == "argv") return false;
  for (const auto& var : ctx.globals) {
    if (var->name == name) return true;
  }
  return false;
}

// A function defined earlier whose parameter or local has the name, or null.
const MacroFunction* FunctionWithLocal(MacroContext& ctx, std::string_view name) {
  for (const auto& f : ctx.functions) {
    for (const auto& var : f->frames[0]) {
      if (var->name == name) return f.get();
    }
  }
  return nullptr;
}

// TYPE [const] [*] NAME [[]] [= INITIALISER] (; | , ...). Null, with the
// cursor where it was, when the cursor is not at a declaration (or after an
// error). On ',' the tokens from after the type keyword up to the comma are
// gone and the cursor is on the comma.
CTVAR* ParseDeclaration(MacroContext& ctx, TokenIt& cursor) {
  // Work is done on a copy, and the caller's cursor moves only when a declaration was read.
  TokenIt t = cursor;
  if (!IsKind(ctx, t, TokenKind::TypeKeyword) || t->code == TokenCode::Void) return nullptr;
  const TokenIt typeToken = t;
  const VarType type = TypeOf(t->code);
  bool isConst = false, pointer = false;
  t = MacroNextToken(ctx, t);
  if (Is(ctx, t, TokenCode::Const)) {
    isConst = true;
    t = MacroNextToken(ctx, t);
  }
  if (Is(ctx, t, TokenCode::Star)) {
    pointer = true;
    t = MacroNextToken(ctx, t);
  }
  if (ctx.error) return nullptr;
  if (type == VarType::String && !pointer) {
    ParseError(ctx, t, "pointer to ('*') required with this var type");
    return nullptr;
  }
  if (type != VarType::String && pointer) {
    ParseError(ctx, t, "pointer to ('*') not allowed with this var type");
    return nullptr;
  }
  // A function heading such as int MAIN(...) ends here without an error: MacroParse has tagged
  // MAIN as a function name, and the untouched cursor lets ParseFunction read the heading from its
  // type.
  if (!IsKind(ctx, t, TokenKind::VariableName)) return nullptr;
  const TokenIt nameToken = t;
  std::unique_ptr<CTVAR> made = VarNew(ctx, t->text, t->pos);
  if (!made) return nullptr;
  made->type = type;
  made->isConst = isConst;
  made->pointer = pointer;
  t = MacroNextToken(ctx, t);
  if (Is(ctx, t, TokenCode::LBracket)) {
    made->array = true;
    t = MacroNextToken(ctx, t);
    if (ctx.error) return nullptr;
    if (!Is(ctx, t, TokenCode::RBracket)) {
      ParseError(ctx, t, "expected ']'");
      return nullptr;
    }
    t = MacroNextToken(ctx, t);
  }
  if (ctx.error) return nullptr;

  const bool global = ctx.parseState == ParseState::GlobalDeclarations;
  if (global) {
    // At run time globals are found before locals: a global of the name of a
    // local or parameter defined earlier would silently take its place.
    if (const MacroFunction* f = FunctionWithLocal(ctx, made->name)) {
      ParseError(ctx, typeToken,
                 "Global variable '" + made->name + "' is duplicate of a local variable of function " + f->name + ".");
      return nullptr;
    }
  }
  // The variable is listed before its initialiser is parsed, because ParseAssignment looks the
  // name up with FindDeclared and would otherwise report it as undeclared.
  VarList& list = global ? ctx.globals : ctx.currentFunction->frames[0];
  list.push_back(std::move(made));
  CTVAR* var = list.back().get();

  if (Is(ctx, t, TokenCode::Semicolon)) {
    cursor = std::next(t);
    return var;
  }
  if (Is(ctx, t, TokenCode::Comma)) {
    // For int a, b; this leaves int , b; and ParseDeclarations then removes the comma, so int b;
    // is read next. A const or '*' goes with the first name and must be written again for the
    // second: char *a, *b;.
    ctx.tokens.erase(std::next(typeToken), t);
    cursor = t;
    return var;
  }
  if (Is(ctx, t, TokenCode::Assign) && !var->array) {
    // A constant gets its value now, from a single literal. It cannot go through ParseAssignment,
    // which refuses to alter const variables.
    if (var->isConst) {
      t = MacroNextToken(ctx, t);
      if (ctx.error) return nullptr;
      if (!IsKind(ctx, t, TokenKind::Literal)) {
        ParseError(ctx, t, "expected number, boolean, or string");
        return nullptr;
      }
      MacroVarSetString(var, t->text);
      t = std::next(t);
    } else {
      // Going back to the name lets NAME = EXPRESSION be parsed as an ordinary assignment. For a
      // global the node joins the list that also takes the statements outside functions, so both
      // stay in source order.
      t = nameToken;
      Pcode* init = ParseAssignment(ctx, t);
      if (ctx.error) return nullptr;
      (global ? ctx.globalInitialisers : ctx.currentFunction->localInitialisers).push_back(init);
    }
    // An initialised variable must end its declaration: int a, b = 1; is accepted, int b = 1, a;
    // is not.
    if (!Is(ctx, t, TokenCode::Semicolon)) {
      ParseError(ctx, t, "expected ';'");
      return nullptr;
    }
    cursor = std::next(t);
    return var;
  }
  ParseError(ctx, t, "expected ';'");
  return nullptr;
}

// Declarations while there are any; int a, b; reads as int a; int b;.
// Each one read is handed to the check.
template <typename Check>
void ParseDeclarations(MacroContext& ctx, TokenIt& t, Check check) {
  while (!ctx.error) {
    // Kept because the check reports at the type keyword, and t has moved on by then.
    const TokenIt first = t;
    CTVAR* var = ParseDeclaration(ctx, t);
    if (!var) return;
    check(first, *var);
    if (ctx.error) return;
    if (Is(ctx, t, TokenCode::Comma)) {
      // The type keyword is now right before the comma. It has to be fetched before the erase,
      // which makes t invalid.
      TokenIt type = std::prev(t);
      ctx.tokens.erase(t);
      t = type;
    }
  }
}

// TYPE [*] NAME [ '[' [EXPRESSION] ']' ] followed by ',' or ')'; null (the
// cursor where it was) when the cursor is not at a parameter.
VarRef* ParseParameter(MacroContext& ctx, TokenIt& cursor, VarType& type) {
  TokenIt t = cursor;
  if (!IsKind(ctx, t, TokenKind::TypeKeyword) || t->code == TokenCode::Void) return nullptr;
  type = TypeOf(t->code);
  t = MacroNextToken(ctx, t);
  bool pointer = false;
  if (Is(ctx, t, TokenCode::Star)) {
    pointer = true;
    t = MacroNextToken(ctx, t);
  }
  if (ctx.error || !IsKind(ctx, t, TokenKind::VariableName)) return nullptr;
  VarRef* ref = ParseVarRef(ctx, t, pointer);
  if (ctx.error) return nullptr;
  if (!Is(ctx, t, TokenCode::Comma) && !Is(ctx, t, TokenCode::RParen)) {
    ParseError(ctx, t, "expected comma, or ')'");
    return nullptr;
  }
  // The ',' or ')' is consumed without telling the caller which it was. After the ')' the next
  // token is normally '{', which is no parameter, and that ends the loop in ParseParameterList.
  cursor = std::next(t);
  return ref;
}

// Fills params and frames[0] in the same order, then steps past the '{'. An empty list must be
// written as void; f() is refused.
bool ParseParameterList(MacroContext& ctx, TokenIt& t, MacroFunction& f) {
  int count = 0;
  VarType type = VarType::String;
  while (!ctx.error) {
    const TokenIt first = t;
    VarRef* ref = ParseParameter(ctx, t, type);
    if (!ref) break;
    if (IsGlobalVarName(ctx, ref->name)) {
      ParseError(ctx, first, "Parameter variable '" + ref->name + "' is duplicate of global variable.");
      return false;
    }
    std::unique_ptr<CTVAR> var = VarNew(ctx, ref->name, std::next(first)->pos);
    if (!var) return false;
    f.params.push_back(ref);
    var->type = type;
    var->pointer = ref->pointer;
    f.frames[0].push_back(std::move(var));
    ++count;
  }
  if (ctx.error) return false;
  if (count == 0) {
    if (!Is(ctx, t, TokenCode::Void)) {
      ParseError(ctx, t, "expected VOID or TYPE and parameter");
      return false;
    }
    t = std::next(t);
    if (!Is(ctx, t, TokenCode::RParen)) {
      ParseError(ctx, t, "missing right parenthesis ')'");
      return false;
    }
    t = std::next(t);
  }
  if (!Is(ctx, t, TokenCode::LBrace)) {
    ParseError(ctx, t, "missing left brace '{'");
    return false;
  }
  // Counts the function's own '{'; the matching '}' is taken off in ParseStatements.
  ++ctx.braceDepth;
  t = MacroNextToken(ctx, t);
  return !ctx.error;
}

// TYPE [*] NAME ( PARAMETERS ) { DECLARATIONS STATEMENTS }; the token after it.
TokenIt ParseFunction(MacroContext& ctx, TokenIt t) {
  if (!IsKind(ctx, t, TokenKind::TypeKeyword)) {
    ParseError(ctx, t, "expected VOID or VAR return type");
    return t;
  }
  auto f = std::make_unique<MacroFunction>();
  const TokenIt typeToken = t;
  f->returnsValue = t->code != TokenCode::Void;
  t = MacroNextToken(ctx, t);
  if (f->returnsValue && Is(ctx, t, TokenCode::Star)) t = MacroNextToken(ctx, t);
  if (ctx.error) return t;
  // Not a function after all: the token goes back to the program's loop.
  if (!IsKind(ctx, t, TokenKind::FunctionName)) return t;
  if (t->text.size() > kMacroNameMax) {
    ParseError(ctx, t, "function name too long");
    return t;
  }
  // Names are compared and stored in upper case, as ParseCall stores the names it calls, so Main
  // and MAIN are duplicates.
  f->name = TextUpper(t->text);
  for (const auto& other : ctx.functions) {
    if (other->name == f->name) {
      ParseError(ctx, t, "duplicate function name");
      return t;
    }
  }
  const SourcePos namePos = t->pos;
  // No check is needed, since a token is tagged as a function name only when '(' follows it.
  t = MacroNextToken(ctx, t);  // the '('
  if (ctx.error) return t;
  t = MacroNextToken(ctx, t);
  if (ctx.error) return t;
  // Has to be set before parameters and body are read, since FindDeclared and ParseDeclaration
  // reach the locals through it. The pointer stays good when f moves into ctx.functions, as only
  // the owner changes.
  ctx.currentFunction = f.get();
  if (!ParseParameterList(ctx, t, *f)) return t;
  MacroFunction& function = *ctx.functions.emplace_back(std::move(f));

  ParseDeclarations(ctx, t, [&ctx](TokenIt first, const CTVAR& var) {
    if (IsGlobalVarName(ctx, var.name)) {
      ParseError(ctx, first, "Local variable '" + var.name + "' is duplicate of global variable.");
    }
  });
  if (ctx.error) return t;
  t = ParseStatements(ctx, t, function.statements, false);
  if (ctx.error) return t;
  // Closes the function's list with an Exit node whatever the last statement was.
  function.statements.push_back(PcodeNew(ctx, PcodeType::Exit, namePos));
  // One return anywhere in the body is enough; whether each path reaches one is not examined.
  if (function.returnsValue && !function.hasReturn) {
    ParseError(ctx, typeToken, "'return(...)' expected but not found");
  }
  return t;
}

}  // namespace

int MacroParse(MacroContext& ctx) {
  // This pass must come first, because the routines below tell variables, calls and types apart by
  // token kind alone.
  for (TokenIt t = ctx.tokens.begin(); t != ctx.tokens.end(); ++t) {
    if (t->kind == TokenKind::Keyword && t->code >= TokenCode::Bool && t->code <= TokenCode::Void) {
      t->kind = TokenKind::TypeKeyword;
    } else if (t->kind == TokenKind::Identifier) {
      TokenIt next = std::next(t);
      const bool call = next != ctx.tokens.end() && next->kind == TokenKind::Operator &&
                        next->code == TokenCode::LParen;
      t->kind = call ? TokenKind::FunctionName : TokenKind::VariableName;
    }
  }
  ctx.result = VarNew(ctx, "RESULT", {});
  ctx.switchDepth = 0;

  TokenIt t = ctx.tokens.begin();
  while (t != ctx.tokens.end() && !ctx.error) {
    ctx.parseState = ParseState::GlobalDeclarations;
    ParseDeclarations(ctx, t, [](TokenIt, const CTVAR&) {});
    if (ctx.error) break;
    for (auto& var : ctx.globals) var->global = true;
    ctx.parseState = ParseState::GlobalStatements;
    t = ParseStatements(ctx, t, ctx.globalInitialisers, false);
    // A macro may end after its loose statements, without another function.
    if (ctx.error || t == ctx.tokens.end()) break;
    ctx.parseState = ParseState::Function;
    t = ParseFunction(ctx, t);
    // Has to be caught here: the next round's ParseStatements raises braceDepth to 1 and would
    // take a stray '}' as the end of a block.
    if (!ctx.error && Is(ctx, t, TokenCode::RBrace)) ParseError(ctx, t, "'}' found without matching '{'");
  }
  return ctx.error ? -1 : 0;
}
