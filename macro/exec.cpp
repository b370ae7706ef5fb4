// The executor: walks the node trees of a compiled macro.
#include "macro/exec.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>

#include "macro/builtins.h"
#include "macro/errlist.h"
#include "macro/trace.h"

namespace {

// Executes a compiled macro by walking its statement and expression nodes. MacroExecMain fills
// argc and argv, runs the initialisers and then the entry function through RunBlock, which hands
// statements one at a time to RunStatement; IF, WHILE, SWITCH and calls come back to RunBlock for
// their inner lists. Expression values travel as optional texts and are also left in ctx.result,
// which is how a RETURN reaches its caller. Errors, a requested end and a return are flags, not
// exceptions, so the code tests them after evaluating and unwinds block by block.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// An optional '-' and decimal digits; the empty text and a lone '-' pass.
bool IsIntegerText(std::string_view text) {
  if (!text.empty() && text[0] == '-') text.remove_prefix(1);
  for (char c : text) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

bool IsDigitsOnly(std::string_view text) {
  for (char c : text) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

void SetResult(MacroContext& ctx, const MacroValue& value) {
  if (ctx.result) ctx.result->value = value;
}

// An absent node counts as null, and the null is stored too, so ctx.result does not keep the value
// of an earlier expression.
MacroValue EvaluateToResult(MacroContext& ctx, MacroFunction* fn, Pcode* node) {
  MacroValue value = node ? Evaluate(ctx, fn, node) : MacroValue();
  SetResult(ctx, value);
  return value;
}

// fn is null while the global initialisers run; then only an error or the end of the macro stops
// the run.
bool Stopped(const MacroContext& ctx, const MacroFunction* fn) {
  return ctx.error || ctx.endMacro || (fn && fn->returned);
}

// The declared variable a variable node names, without evaluating its subscript.
const CTVAR* DeclaredVar(MacroContext& ctx, MacroFunction* fn, const Pcode* node) {
  // Looks in the globals before frame 0, as ResolveVarRef does, so the type found here belongs to
  // the variable that is read later. For an array it gives the array itself, not an element.
  if (!node || node->type != PcodeType::Var || !node->ref) return nullptr;
  const CTVAR* var = MacroVarFind(ctx, ctx.globals, node->ref->name);
  if (!var && fn) var = MacroVarFind(ctx, fn->frames[0], node->ref->name);
  return var;
}

bool RunStatement(MacroContext& ctx, MacroFunction* fn, Pcode* st);

// Every few statements the clock, and every few milliseconds the host, is
// asked whether to stop: ESC ends the run as the trace's Cancel does, and
// says so; the program being ended ends it without a word.
constexpr int kStopClockEvery = 64;
constexpr auto kStopLookEvery = std::chrono::milliseconds(20);

bool StopAsked(MacroContext& ctx) {
  // The counter spares most statements the clock read; the time test below then spares the host
  // most of the calls.
  if (++ctx.stepsSinceStopLook < kStopClockEvery || !ctx.host) return false;
  ctx.stepsSinceStopLook = 0;
  const auto now = std::chrono::steady_clock::now();
  if (now < ctx.nextStopLook) return false;
  ctx.nextStopLook = now + kStopLookEvery;
  const StopRequest stop = ctx.host->StopRequested();
  if (stop == StopRequest::None) return false;
  ctx.endMacro = true;
  if (stop == StopRequest::Escape) ctx.host->ShowMessage("Macro " + ctx.name + " ended via ESC key.");
  return true;
}

// Runs a statement list as one block, a WHILE again for as long as its body runs.
void RunBlock(MacroContext& ctx, MacroFunction* fn, const std::vector<Pcode*>& list, const Pcode* at) {
  if (list.empty() || ctx.error) return;
  // The count lives in the MacroList, so nested runs draw on the same limit. After the increment
  // the loop is left only by its condition or a break, which keeps the decrement at the end paired
  // with it.
  int& blocks = ctx.list->blocks;
  if (blocks >= kPswMax) {
    RuntimeError(ctx, at, "RUNTIME: out of PSWs, look for infinite recursion or circularity");
    return;
  }
  ++blocks;
  for (std::size_t i = 0; i < list.size() && !ctx.error;) {
    Pcode* st = list[i];
    if (fn && fn->traceOn) TraceStatement(ctx, fn, st);
    // Tested after the trace, because the trace's Cancel may just have set endMacro; the traced
    // statement then does not run.
    if (ctx.endMacro || StopAsked(ctx)) break;
    // With 3 steps left, three statements run and the fourth reports the error. The value -1
    // passes both tests and is not counted down. Each further round of a WHILE costs a step as
    // well, because the WHILE statement itself is run again.
    if (ctx.stepsLeft == 0) {
      RuntimeError(ctx, st, "RUNTIME: step limit reached");
      break;
    }
    if (ctx.stepsLeft > 0) --ctx.stepsLeft;
    const bool again = RunStatement(ctx, fn, st);
    // A return inside nested blocks ends them one after another here, since fn->returned stays set
    // until the call or the main run clears it.
    if (Stopped(ctx, fn)) break;
    if (!again) ++i;
  }
  --blocks;
}

// Evaluates both operands from left to right and converts them with MacroAtoi, so a text without
// leading digits counts as 0, while null is an error. On an error the result is the text "0", and
// callers must look at ctx.error to tell it from a real zero.
MacroValue Arithmetic(MacroContext& ctx, MacroFunction* fn, Pcode* node) {
  int operands[2] = {0, 0};
  Pcode* nodes[2] = {node->op1, node->op2};
  for (int k = 0; k < 2; ++k) {
    MacroValue v = EvaluateToResult(ctx, fn, nodes[k]);
    if (ctx.error) break;
    if (!v) {
      RuntimeError(ctx, node, "RUNTIME: can not do arithmetic on null value");
      break;
    }
    operands[k] = MacroAtoi(*v);
  }
  if (ctx.error) {
    SetResult(ctx, "0");
    return "0";
  }
  // 64 bits hold any sum, difference or product of two 32-bit operands, so nothing overflows
  // before the narrowing below.
  const std::int64_t a = operands[0], b = operands[1];
  std::int64_t r = 0;
  switch (node->type) {
    case PcodeType::Add: r = a + b; break;
    case PcodeType::Sub: r = a - b; break;
    case PcodeType::Mul: r = a * b; break;
    default:
      if (b == 0) {
        RuntimeError(ctx, node, "RUNTIME: can not divide by zero");
      } else if (a == INT_MIN && b == -1) {
        RuntimeError(ctx, node, "RUNTIME: integer division overflows");
      } else {
        r = node->type == PcodeType::Div ? a / b : a % b;
      }
  }
  // 32 bits, wrapping.
  const std::string text = std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(r)));
  SetResult(ctx, text);
  return text;
}

void Assignment(MacroContext& ctx, MacroFunction* fn, Pcode* node) {
  // The target is resolved first, so a subscript on the left is evaluated before the right side,
  // and an array may already have grown when the right side fails.
  CTVAR* var = ResolveVarRef(ctx, fn, node->op1);
  if (ctx.error) return;
  if (!var) {
    RuntimeError(ctx, node, "RUNTIME: unable to resolve left hand side var reference");
    return;
  }
  MacroValue v = EvaluateToResult(ctx, fn, node->op2);
  if (ctx.error) return;
  if (var->type == VarType::Bool && (!v || (*v != "TRUE" && *v != "FALSE"))) {
    RuntimeError(ctx, node, "RUNTIME: type BOOL may only be set to TRUE or FALSE");
    return;
  }
  if (var->type == VarType::Int && (!v || !IsIntegerText(*v))) {
    RuntimeError(ctx, node, "RUNTIME: type INT may only be set to an integer number");
    return;
  }
  // Null gets this far only for types other than BOOL and INT, and is stored as the empty text.
  MacroVarSetString(var, v.value_or(""));
}

// Both digits only (the empty text too): equal numbers; else equal texts.
bool CaseMatches(std::string_view value, std::string_view text) {
  // Stripping zeros instead of converting lets digit strings of any length compare without
  // overflow: "007" matches "7", and "" matches "0" because both strip to nothing. "-1" is not
  // digits only, so it matches just the same text.
  if (IsDigitsOnly(value) && IsDigitsOnly(text)) {
    auto strip = [](std::string_view t) {
      t.remove_prefix(std::min(t.find_first_not_of('0'), t.size()));
      return t;
    };
    return strip(value) == strip(text);
  }
  return value == text;
}

void Switch(MacroContext& ctx, MacroFunction* fn, Pcode* node) {
  MacroValue v = EvaluateToResult(ctx, fn, node->op1);
  if (ctx.error) return;
  Pcode* chosen = nullptr;
  std::string label;
  bool first = true;
  for (Pcode* section : node->list) {
    if (section->type != PcodeType::Case) continue;
    // A null value matches no case value, not even an empty one; only a default section can take
    // it.
    if (!v) {
      if (section->isDefault) {
        chosen = section;
        break;
      }
      continue;
    }
    if (!first && section->isDefault) {
      chosen = section;
      break;
    }
    first = false;
    for (const std::string& value : section->caseValues) {
      if (CaseMatches(value, *v)) {
        chosen = section;
        label = value;
        break;
      }
    }
    if (chosen) break;
  }
  if (!chosen) return;
  // The label stays empty when the section was reached as the default, which tells the trace
  // whether to show a default or the matching value.
  if (fn && fn->traceOn) TraceCaseLabel(ctx, fn, chosen->isDefault && label.empty(), label);
  if (ctx.endMacro) return;
  RunBlock(ctx, fn, chosen->list, node);
}

// Runs one statement; true when it is a WHILE whose body ran (it runs again).
bool RunStatement(MacroContext& ctx, MacroFunction* fn, Pcode* st) {
  switch (st->type) {
    case PcodeType::Assign: Assignment(ctx, fn, st); break;
    case PcodeType::Call: CallFunction(ctx, fn, st, false); break;
    case PcodeType::Add:
    case PcodeType::Sub:
    case PcodeType::Mul:
    case PcodeType::Div:
    case PcodeType::Mod: Arithmetic(ctx, fn, st); break;
    case PcodeType::If: {
      const bool yes = EvaluateCondition(ctx, fn, st->op1);
      // A failed condition also comes back false, so without the error test it would look like a
      // choice of the ELSE part.
      if (!ctx.error) RunBlock(ctx, fn, yes ? st->list : st->elseList, st);
      break;
    }
    case PcodeType::While:
      // Returning true makes RunBlock keep its index and run this node again, which evaluates the
      // condition afresh. An empty body returns false, so the condition is evaluated once and the
      // loop is left.
      if (EvaluateCondition(ctx, fn, st->op1) && !ctx.error && !st->list.empty()) {
        RunBlock(ctx, fn, st->list, st);
        return true;
      }
      break;
    case PcodeType::Switch: Switch(ctx, fn, st); break;
    case PcodeType::Return:
      if (st->op1) {
        EvaluateToResult(ctx, fn, st->op1);
      } else {
        // A return without an expression yields the empty text, not null, and replaces whatever an
        // earlier expression left in the result.
        SetResult(ctx, "");
      }
      if (fn) fn->returned = true;
      break;
    default: break;
  }
  return false;
}

// A call of the function gets frame 0 of its own, with fresh copies of the
// declared parameters and locals; false when the function declares none.
bool PushLocalFrame(MacroContext& ctx, MacroFunction& fn, const Pcode* at) {
  // False can also mean the overflow error, so the caller checks ctx.error before relying on the
  // answer. The declarations take one of the 16 frames and move one place deeper with each call,
  // which leaves room for 15 nested calls; the next one reports the overflow.
  auto& frames = fn.frames;
  if (frames[0].empty()) return false;
  if (!frames[kLocalFramesMax - 1].empty()) {
    RuntimeError(ctx, at, "RUNTIME: stack overflow, check for recursion or circularity.");
    return false;
  }
  // Runs from the deep end so that no frame is overwritten before it has moved. The lists own
  // their variables through pointers, so a CTVAR the caller has already resolved keeps its
  // address.
  for (std::size_t i = kLocalFramesMax - 1; i > 0; --i) frames[i] = std::move(frames[i - 1]);
  // A moved-from list is not guaranteed to be empty, and the copies must start from nothing.
  frames[0].clear();
  // The deepest filled frame is the declaration list, or the entry function's own variables, since
  // that function runs directly on it. Copying from there rather than from frame 1 keeps a
  // recursive call independent of its caller's frame.
  std::size_t deepest = kLocalFramesMax - 1;
  while (frames[deepest].empty()) --deepest;
  for (const auto& declared : frames[deepest]) {
    auto var = std::make_unique<CTVAR>();
    var->name = declared->name;
    var->type = declared->type;
    var->array = declared->array;
    var->isConst = declared->isConst;
    var->pointer = declared->pointer;
    // Only constants bring their value along; other variables start with the default of a new
    // CTVAR, and array elements are not copied.
    if (declared->isConst) var->value = declared->value;
    frames[0].push_back(std::move(var));
  }
  return true;
}

void PopLocalFrame(MacroFunction& fn) {
  auto& frames = fn.frames;
  // With nothing in frame 1, frame 0 is the declaration list itself and must stay.
  if (frames[0].empty() || frames[1].empty()) return;
  for (std::size_t i = 0; i + 1 < kLocalFramesMax; ++i) frames[i] = std::move(frames[i + 1]);
  frames[kLocalFramesMax - 1].clear();
}

// The command text's arguments: blank-separated, a quoted one to its closing
// quote with both quotes kept.
std::vector<std::string> SplitArguments(std::string_view text) {
  // The text a "b c"d gives three arguments: a, "b c" with its quotes, and d, since a closing
  // quote ends an argument even without a blank. A quote inside an unquoted word does not group,
  // and an unclosed one runs to the end of the text. Arguments beyond kMacroArgumentsMax are
  // dropped.
  std::vector<std::string> args;
  std::size_t i = 0;
  while (args.size() < kMacroArgumentsMax) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size()) break;
    std::size_t end;
    if (text[i] == '"' || text[i] == '\'') {
      end = text.find(text[i], i + 1);
      end = end == std::string_view::npos ? text.size() : end + 1;
    } else {
      end = std::min(text.find(' ', i), text.size());
    }
    args.emplace_back(text.substr(i, end - i));
    i = end;
  }
  return args;
}

}  // namespace

void RuntimeError(MacroContext& ctx, const Pcode* at, std::string_view message) {
  MacroErrorReport(ctx, at ? at->pos : SourcePos{}, message);
}

// Reads leading white space, one sign and digits, and stops at the first other character: "12abc"
// gives 12, and "" or "-" gives 0. Values out of range saturate instead of wrapping.
int MacroAtoi(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  std::int64_t n = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    n = n * 10 + (text[i] - '0');
    // Capped at 2147483648 so that n cannot overflow however many digits follow; that is one above
    // INT_MAX, so that "-2147483648" still comes out exactly.
    if (n > std::int64_t(INT_MAX) + 1) n = std::int64_t(INT_MAX) + 1;
  }
  if (negative) n = -n;
  return static_cast<int>(std::clamp<std::int64_t>(n, INT_MIN, INT_MAX));
}

// Null stands for an absent node, an unresolved or unset variable, a node type without a value, or
// an error already reported; only ctx.error separates the last from the others.
MacroValue Evaluate(MacroContext& ctx, MacroFunction* fn, Pcode* node) {
  if (!node || ctx.error) return std::nullopt;
  switch (node->type) {
    case PcodeType::Call: return CallFunction(ctx, fn, node, true);
    case PcodeType::Add:
    case PcodeType::Sub:
    case PcodeType::Mul:
    case PcodeType::Div:
    case PcodeType::Mod: return Arithmetic(ctx, fn, node);
    case PcodeType::Var: {
      const CTVAR* var = ResolveVarRef(ctx, fn, node);
      return var ? var->value : std::nullopt;
    }
    case PcodeType::Literal: return node->text;
    default: return std::nullopt;
  }
}

CTVAR* ResolveVarRef(MacroContext& ctx, MacroFunction* fn, Pcode* node) {
  if (!node || node->type != PcodeType::Var || !node->ref) return nullptr;
  const VarRef& ref = *node->ref;
  CTVAR* var = MacroVarFind(ctx, ctx.globals, ref.name);
  if (!var && fn) var = MacroVarFind(ctx, fn->frames[0], ref.name);
  // A subscript on a variable that is not an array is ignored and not evaluated.
  if (!var || !ref.subscript || !var->array) return var;
  const std::string index = EvaluateToResult(ctx, fn, ref.subscript).value_or("");
  if (ctx.error) return nullptr;
  if (index.empty() || !IsDigit(index[0])) {
    RuntimeError(ctx, node, "RUNTIME: array index must be a number from 0");
    return nullptr;
  }
  std::size_t n = 0;
  // Digits are read up to the first other character, so "3x" means 3. The loop also ends once n
  // reaches the limit, so a long digit string cannot wrap around into a valid index.
  for (std::size_t i = 0; i < index.size() && IsDigit(index[i]) && n < kArrayElementsMax; ++i) {
    n = n * 10 + static_cast<std::size_t>(index[i] - '0');
  }
  if (n >= kArrayElementsMax) {
    RuntimeError(ctx, node, "RUNTIME: array index out of range");
    return nullptr;
  }
  while (var->elements.size() <= n) ArrayAddElement(*var);
  // Reading an element past the end also creates it, together with the ones before it.
  return var->elements[n].get();
}

// Each connector joins one comparison to the whole rest of the chain, so the chain groups to the
// right: false AND b OR true is false, as the AND ends it at once. Operands after a deciding
// comparison are not evaluated, so calls in them do not run. An empty chain is false.
bool EvaluateCondition(MacroContext& ctx, MacroFunction* fn, Pcode* chain) {
  for (Pcode* c = chain; c && !ctx.error;) {
    VarType mode;
    bool known = true;
    // A declared type on the left decides how to compare, then one on the right; only without
    // either do the values decide.
    if (const CTVAR* var = DeclaredVar(ctx, fn, c->op1)) {
      mode = var->type;
    } else if (const CTVAR* right = DeclaredVar(ctx, fn, c->op2)) {
      mode = right->type;
    } else {
      known = false;
      mode = VarType::String;
    }
    const std::string left = EvaluateToText(ctx, fn, c->op1);
    const std::string right = c->op2 ? EvaluateToText(ctx, fn, c->op2) : std::string();
    if (ctx.error) return false;
    if (!known) {
      if (left == "TRUE" || left == "FALSE") {
        mode = VarType::Bool;
      } else if (!left.empty() && left != "-" && IsIntegerText(left) && IsIntegerText(right) && right != "-") {
        mode = VarType::Int;
      }
    }
    bool r = false;
    const bool truthTest = !c->op2 && (c->type == PcodeType::Eq || c->type == PcodeType::Ne);
    if (mode == VarType::Bool) {
      const bool l = left == "TRUE", rt = right == "TRUE";
      switch (c->type) {
        case PcodeType::Eq: r = truthTest ? l : l == rt; break;
        case PcodeType::Ne: r = truthTest ? !l : l != rt; break;
        default: {
          const char* op = c->type == PcodeType::Gt ? ">" : c->type == PcodeType::Lt ? "<" : c->type == PcodeType::Ge ? ">=" : "<=";
          RuntimeError(ctx, c, std::string("RUNTIME: can not use '") + op + "' to compare boolean values");
          return false;
        }
      }
    } else {
      int cmp;
      if (mode == VarType::Int) {
        const int a = MacroAtoi(left), b = MacroAtoi(right);
        cmp = a < b ? -1 : a > b ? 1 : 0;
        if (truthTest) cmp = a != 0 ? 1 : 0;
      } else {
        cmp = left.compare(right);
        if (truthTest) cmp = left.empty() ? 0 : 1;
      }
      switch (c->type) {
        // In a truth test cmp is 1 for a true value and 0 for a false one, so Eq asks for nonzero
        // and Ne is the negation, the reverse of their use on two operands.
        case PcodeType::Eq: r = truthTest ? cmp != 0 : cmp == 0; break;
        case PcodeType::Ne: r = truthTest ? cmp == 0 : cmp != 0; break;
        case PcodeType::Gt: r = cmp > 0; break;
        case PcodeType::Lt: r = cmp < 0; break;
        case PcodeType::Ge: r = cmp >= 0; break;
        default: r = cmp <= 0; break;
      }
    }
    Pcode* connector = c->next;
    if (!connector) return r;
    if (connector->type == PcodeType::And) {
      if (!r) return false;
    } else if (connector->type == PcodeType::Or) {
      if (r) return true;
    } else {
      RuntimeError(ctx, connector, "RUNTIME: invalid compound expression connector");
      return false;
    }
    c = connector->next;
  }
  return false;
}

MacroValue CallFunction(MacroContext& ctx, MacroFunction* fn, Pcode* call, bool wanted) {
  // Built-ins are looked up first, so a macro function of the same name is not reached from here.
  if (!call->builtin) call->builtin = MacroBuiltinFind(call->text);
  if (call->builtin) {
    std::string text = call->builtin(ctx, fn, call);
    // A built-in called as a statement does not put its own return text into ctx.result.
    if (wanted && !ctx.error) SetResult(ctx, text);
    return text;
  }
  MacroFunction* callee = nullptr;
  for (const auto& f : ctx.functions) {
    if (f->name == call->text) {
      callee = f.get();
      break;
    }
  }
  if (!callee) {
    RuntimeError(ctx, call, "RUNTIME: unknown function");
    return std::nullopt;
  }
  std::vector<std::string> args;
  // Arguments are evaluated before the frame is pushed: in a recursive call fn and callee are the
  // same function, and its frame 0 must still be the caller's.
  for (std::size_t i = 0; i < call->list.size() && i < kCallArgumentsMax && !ctx.error; ++i) {
    args.push_back(EvaluateToText(ctx, fn, call->list[i]));
  }
  if (ctx.error) return std::nullopt;
  const bool pushed = PushLocalFrame(ctx, *callee, call);
  if (ctx.error) return std::nullopt;
  for (std::size_t i = 0; i < args.size() && i < callee->params.size(); ++i) {
    MacroVarSetString(MacroVarFind(ctx, callee->frames[0], callee->params[i]->name), args[i]);
  }
  // A wrong count does not return early. The error keeps the initialisers and the body from
  // running, and control still reaches the pop that restores the caller's frame.
  if (args.size() > callee->params.size()) {
    RuntimeError(ctx, call, "RUNTIME: more parms passed than required");
  } else if (args.size() < callee->params.size()) {
    RuntimeError(ctx, call, "RUNTIME: fewer parms passed than required");
  }
  for (Pcode* init : callee->localInitialisers) {
    if (ctx.error || ctx.endMacro) break;
    RunStatement(ctx, callee, init);
  }
  RunBlock(ctx, callee, callee->statements, call);
  // The flag belongs to the function, not to one call, so it must be cleared here or a recursive
  // caller's blocks would end too.
  callee->returned = false;
  // Every way out of a call (return, the end, an error, the trace's Cancel)
  // gives its frame back, so a kept macro starts its next run with the
  // declarations in frame 0.
  if (pushed) PopLocalFrame(*callee);
  // This is the value of the RETURN, or, when the body ended without one, whatever was last stored
  // in ctx.result.
  return ctx.result ? ctx.result->value : std::nullopt;
}

// One short of the limit, so the next StopAsked goes on to the clock; the 20 ms spacing between
// questions to the host still holds.
void MacroLookForStopSoon(MacroContext& ctx) { ctx.stepsSinceStopLook = kStopClockEvery - 1; }

// Gives -1 when an error is set and 0 otherwise, also when the run was ended early. ctx.error is
// not cleared here, so a context that already has an error runs nothing.
int MacroExecMain(MacroContext& ctx) {
  ctx.traceLine.clear();
  ctx.traceVars.clear();
  ctx.endMacro = false;
  std::vector<std::string> args = SplitArguments(ctx.arguments);
  // The source path becomes argv[0] and is counted: the arguments "a b" give argc 3.
  args.insert(args.begin(), ctx.sourcePath);
  if (CTVAR* argc = MacroVarFind(ctx, ctx.globals, "argc")) MacroVarSetString(argc, std::to_string(args.size()));
  if (CTVAR* argv = MacroVarFind(ctx, ctx.globals, "argv")) {
    while (argv->elements.size() < args.size()) ArrayAddElement(*argv);
    for (std::size_t i = 0; i < args.size(); ++i) MacroVarSetString(argv->elements[i].get(), args[i]);
  }
  for (Pcode* init : ctx.globalInitialisers) {
    if (ctx.error || ctx.endMacro) break;
    // No function is passed, so names in global initialisers resolve among the globals only.
    RunStatement(ctx, nullptr, init);
  }
  if (!ctx.functions.empty()) {
    MacroFunction* entry = ctx.functions[0].get();
    for (Pcode* init : entry->localInitialisers) {
      if (ctx.error || ctx.endMacro) break;
      RunStatement(ctx, entry, init);
    }
    // The entry function gets no frame of its own and works directly on its declared variables in
    // frame 0.
    RunBlock(ctx, entry, entry->statements, nullptr);
    entry->returned = false;
  }
  ctx.endMacro = false;
  return ctx.error ? -1 : 0;
}
