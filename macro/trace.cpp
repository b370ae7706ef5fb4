// Rendering statements for the step trace, and its box.
#include "macro/trace.h"

#include "macro/exec.h"

namespace {

// Rebuilds a statement about to run as readable text and gathers the variables it uses with their
// current values. TraceStatement fills ctx.traceLine and ctx.traceVars through Render and
// RenderChain, which call each other down the pcode tree. TraceShow then joins the two texts,
// clears them and asks the user, whose answer may switch the function's trace off or also set
// ctx.endMacro. TraceCaseLabel writes its line directly and ends in the same box.
constexpr std::size_t kTraceLineMax = 255;
constexpr std::size_t kTraceVarsMax = 1791;

// One leading minus is allowed but must be followed by a digit: "-12" passes, while "-", "+5" and
// "" do not.
bool IsNumberText(std::string_view t) {
  if (!t.empty() && t[0] == '-') t.remove_prefix(1);
  if (t.empty()) return false;
  for (char c : t) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Numbers, TRUE and FALSE stay bare and other text is quoted, so an empty text shows as a pair of
// quotes. Quotes inside the text are not escaped.
std::string LiteralText(std::string_view t) {
  if (IsNumberText(t) || t == "TRUE" || t == "FALSE") return std::string(t);
  return "\"" + std::string(t) + "\"";
}

// Looks a variable up only for its declared type, globals before the function's first frame. The
// subscript is ignored, so an array element answers with its array.
const CTVAR* Declared(MacroContext& ctx, MacroFunction* fn, const Pcode* node) {
  if (!node || node->type != PcodeType::Var || !node->ref) return nullptr;
  const CTVAR* var = MacroVarFind(ctx, ctx.globals, node->ref->name);
  if (!var && fn) var = MacroVarFind(ctx, fn->frames[0], node->ref->name);
  return var;
}

void TraceVariable(MacroContext& ctx, const VarRef& ref, const CTVAR& var) {
  // The heading goes in only before the first variable; later ones just start a new line.
  ctx.traceVars += ctx.traceVars.empty() ? "\n\nVars used in this statement and values prior to execution:\n\n" : "\n";
  ctx.traceVars += ref.name;
  if (ref.subscript) {
    ctx.traceVars += "[ ";
    if (ref.subscript->type == PcodeType::Var && ref.subscript->ref) {
      ctx.traceVars += ref.subscript->ref->name;
    } else if (ref.subscript->type == PcodeType::Literal) {
      ctx.traceVars += LiteralText(ref.subscript->text);
    } else {
      // A computed subscript is not worked out here, so a[i + 1] is listed as a[ ? ].
      ctx.traceVars += "?";
    }
    ctx.traceVars += " ]";
  }
  ctx.traceVars += " = ";
  const std::string_view value = MacroVarText(var);
  // MacroVarText gives "" both for no value and for an empty one, so either shows as the empty
  // form of its type: FALSE, 0 or a pair of quotes.
  if (value.empty()) {
    ctx.traceVars += var.type == VarType::Bool ? "FALSE" : var.type == VarType::Int ? "0" : "\"\"";
  } else {
    ctx.traceVars += LiteralText(value);
  }
}

void Render(MacroContext& ctx, MacroFunction* fn, Pcode* node);

// And and Or are links of the chain itself, standing between the conditions they join, so a walk
// along next yields the condition in reading order.
void RenderChain(MacroContext& ctx, MacroFunction* fn, Pcode* chain) {
  for (Pcode* c = chain; c; c = c->next) {
    if (c->type == PcodeType::And) {
      ctx.traceLine += "  &&  ";
    } else if (c->type == PcodeType::Or) {
      ctx.traceLine += "  ||  ";
    } else {
      Render(ctx, fn, c);
    }
  }
}

// Appends to ctx.traceLine, and for each variable that resolves also to ctx.traceVars. Both sides
// of an assignment are rendered, so the target is listed too, with the value it has before the
// statement runs.
void Render(MacroContext& ctx, MacroFunction* fn, Pcode* node) {
  if (!node) return;
  std::string& line = ctx.traceLine;
  auto binary = [&](std::string_view op) {
    line += " ";
    Render(ctx, fn, node->op1);
    line += op;
    Render(ctx, fn, node->op2);
  };
  switch (node->type) {
    case PcodeType::Assign: binary("  =  "); break;
    case PcodeType::Call:
      line += " " + node->text + "( ";
      for (std::size_t i = 0; i < node->list.size(); ++i) {
        if (i) line += " , ";
        Render(ctx, fn, node->list[i]);
      }
      line += " )";
      break;
    case PcodeType::Add: binary("  +  "); break;
    case PcodeType::Sub: binary("  -  "); break;
    case PcodeType::Mul: binary("  *  "); break;
    case PcodeType::Div: binary("  /  "); break;
    case PcodeType::Mod: binary("  %  "); break;
    case PcodeType::If:
      line += " IF ( ";
      RenderChain(ctx, fn, node->op1);
      line += " )";
      break;
    case PcodeType::While:
      line += " WHILE ( ";
      RenderChain(ctx, fn, node->op1);
      line += " )";
      break;
    case PcodeType::Switch:
      line += " SWITCH ( ";
      Render(ctx, fn, node->op1);
      line += " )";
      break;
    case PcodeType::Return:
      line += "return( ";
      Render(ctx, fn, node->op1);
      line += " )";
      break;
    // Assigns instead of appending, so the name and line prefix set by TraceStatement is replaced.
    case PcodeType::Exit: line = "Exit function: " + (fn ? fn->name : std::string()); break;
    case PcodeType::Eq:
    case PcodeType::Ne:
      // Without a second operand this is a truth test, where Eq means "holds". For an Int n, Eq
      // therefore reads n != 0 and Ne reads n == 0; a Bool keeps the operator and compares with
      // TRUE. An operand with no declared variable is worded like a string.
      if (!node->op2) {
        line += " ";
        Render(ctx, fn, node->op1);
        const CTVAR* var = Declared(ctx, fn, node->op1);
        const bool yes = node->type == PcodeType::Eq;
        if (var && var->type == VarType::Bool) {
          line += yes ? " == TRUE" : " != TRUE";
        } else if (var && var->type == VarType::Int) {
          line += yes ? " != 0" : " == 0";
        } else {
          line += yes ? " != \"\"" : " == \"\"";
        }
      } else {
        binary(node->type == PcodeType::Eq ? "  ==  " : "  !=  ");
      }
      break;
    case PcodeType::Gt: binary("  >  "); break;
    case PcodeType::Lt: binary("  <  "); break;
    case PcodeType::Ge: binary("  >=  "); break;
    case PcodeType::Le: binary("  <=  "); break;
    case PcodeType::Var: {
      if (!node->ref) break;
      line += node->ref->name;
      if (node->ref->subscript) {
        line += "[ ";
        // Rendered before the element is resolved, so for a[i] the variable i is listed ahead of
        // a[ i ].
        Render(ctx, fn, node->ref->subscript);
        line += " ]";
      }
      const CTVAR* var = ResolveVarRef(ctx, fn, node);
      if (var) {
        TraceVariable(ctx, *node->ref, *var);
      } else {
        line += "?unresolved?";
      }
      break;
    }
    case PcodeType::Literal: line += LiteralText(node->text); break;
    default: break;
  }
}

void TraceShow(MacroContext& ctx, MacroFunction* fn) {
  // The parts are cut separately, so a long statement cannot push out the variables; together they
  // hold at most 2046 characters.
  std::string text = ctx.traceLine.substr(0, kTraceLineMax) + ctx.traceVars.substr(0, kTraceVarsMax);
  ctx.traceLine.clear();
  ctx.traceVars.clear();
  const char answer = ctx.host->AskYesNoCancel(kTraceCaption, text);
  if (answer == 'C') {
    ctx.endMacro = true;
    TraceOff(*fn);
  } else if (answer == 'N') {
    TraceOff(*fn);
  }
  // TraceOff clears traceCounting, so an answer that ended the trace skips this countdown. A count
  // of 3 gives three boxes, the third bringing it to 0.
  if (fn->traceCounting && --fn->traceCount < 1) TraceOff(*fn);
}

}  // namespace

void TraceOff(MacroFunction& fn) {
  fn.traceOn = fn.traceCounting = false;
  fn.traceCount = 0;
}

void TraceStatement(MacroContext& ctx, MacroFunction* fn, Pcode* st) {
  ctx.traceLine = fn->name + "(" + std::to_string(st->pos.line) + "): ";
  ctx.traceVars.clear();
  Render(ctx, fn, st);
  // With an error set, no box appears and the trace count is not used up.
  if (ctx.error) return;
  TraceShow(ctx, fn);
}

void TraceCaseLabel(MacroContext& ctx, MacroFunction* fn, bool isDefault, std::string_view value) {
  if (isDefault) {
    ctx.traceLine = "default:";
  } else if (value.empty()) {
    // Handled before the digit test, which an empty text would pass, leaving a label with nothing
    // after "case".
    ctx.traceLine = "case \"\":";
  } else if (value.find_first_not_of("0123456789") == std::string_view::npos || value == "TRUE" || value == "FALSE") {
    ctx.traceLine = "case " + std::string(value) + ":";
  } else {
    ctx.traceLine = "case \"" + std::string(value) + "\":";
  }
  TraceShow(ctx, fn);
}
