#include "dialogs/finddlg.h"

#include <string>

#include "core/frames.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"

namespace {

std::string Var(Session* s, std::string_view prefix, std::string_view name) {
  return std::string(VarGetValue(s, std::string(prefix) + "." + std::string(name)));
}
void SetVar(Session* s, std::string_view prefix, std::string_view name, std::string_view value) {
  VarSetValue(s, std::string(prefix) + "." + std::string(name), value);
}

void SetStem(Session* s, std::string_view prefix, std::string_view stem, std::initializer_list<const char*> items) {
  const std::string p = std::string(stem) + ".";
  SetVar(s, prefix, p + "0", std::to_string(items.size()));
  int n = 0;
  for (const char* item : items) SetVar(s, prefix, p + std::to_string(++n), item);
}

void Fill(Session* s, std::string_view p, const FindDialogFields& f) {
  auto number = [](int n) { return n ? std::to_string(n) : std::string(); };
  SetVar(s, p, "FindStr", f.findStr);
  SetVar(s, p, "ColStart", number(f.colStart));
  SetVar(s, p, "ColEnd", number(f.colEnd));
  SetVar(s, p, "LblStart", f.lblStart);
  SetVar(s, p, "LblEnd", f.lblEnd);
  SetStem(s, p, "Mask", {"any line", "excluded lines", "non-excluded lines"});
  SetVar(s, p, "Mask.Select", std::to_string(f.mask));
  SetStem(s, p, "Scope", {"FIRST", "LAST", "PREV", "NEXT", "ALL"});
  SetVar(s, p, "Scope.Select", std::to_string(f.scope));
  SetStem(s, p, "Constrain", {"NONE", "PREFIX", "SUFFIX", "WORD", "EOL"});
  if (f.constrain) SetVar(s, p, "Constrain.Select", std::to_string(f.constrain));
  SetVar(s, p, "Exact", f.exact ? "TRUE" : "FALSE");
}

bool IsQuote(char c) { return c == '\'' || c == '"'; }

// A quote, text without that quote, and the same quote at the end.
bool IsOneQuotedString(std::string_view t) {
  return t.size() >= 2 && IsQuote(t[0]) && t.find(t[0], 1) == t.size() - 1;
}

// The text as a string operand that reads back as exactly that text.
std::string Quoted(std::string_view t, bool exact) {
  const std::string c = exact ? "C" : "";
  if (t.find('\'') == std::string_view::npos) return c + "'" + std::string(t) + "'";
  if (t.find('"') == std::string_view::npos) return c + "\"" + std::string(t) + "\"";
  // No quote can hold both kinds: only the hexadecimal form, compared as it stands.
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex = "X'";
  for (unsigned char ch : t) {
    hex += kDigits[ch >> 4];
    hex += kDigits[ch & 15];
  }
  return hex + "'";
}

std::string SearchString(std::string_view t, bool exact) {
  if (t.size() >= 3 && (t[0] == 'p' || t[0] == 'P') && IsOneQuotedString(t.substr(1))) return std::string(t);
  if (IsOneQuotedString(t)) return (exact ? "C" : "") + std::string(t);
  return Quoted(t, exact);
}

std::string Replacement(std::string_view t) { return IsOneQuotedString(t) ? std::string(t) : Quoted(t, false); }

// A column or label field: one word as typed, anything else as one string.
std::string FieldOperand(std::string_view t) {
  return t.find_first_of(" ;'\"") == std::string_view::npos ? std::string(t) : Quoted(t, false);
}

// The item a list stem's .Select names, "" when it names none.
std::string Chosen(Session* s, std::string_view p, std::string_view stem) {
  const std::string select = Var(s, p, std::string(stem) + ".Select");
  if (select.empty() || select.find_first_not_of("0123456789") != std::string::npos || select.size() > 2 ||
      select == "0")
    return "";
  return Var(s, p, std::string(stem) + "." + select);
}

void Reply(Session* s, std::string_view p, FindDialogRun run) {
  const std::string operands = FindDialogOperands(s, p);
  if (!operands.empty() && run) run(s, operands);
  FramePop(s);
}

}  // namespace

std::string FindDialogOperands(Session* s, std::string_view p) {
  std::string out;
  auto add = [&out](const std::string& piece) {
    if (piece.empty()) return;
    if (!out.empty()) out += ' ';
    out += piece;
  };
  const std::string find = Var(s, p, "FindStr");
  bool stringMissing = find.empty();
  if (!find.empty()) out = SearchString(find, Var(s, p, "Exact") == "TRUE");
  if (p == "Change") {
    // Directly after the search string: an empty one adds nothing, and the
    // parser then says two strings were expected.
    const std::string change = Var(s, p, "ChangeStr");
    stringMissing = stringMissing || change.empty();
    if (!change.empty()) {
      if (!out.empty()) out += ' ';
      out += Replacement(change);
    }
  }
  // The parser takes the words after a missing string for that string (a
  // column number would become the replacement): with a string missing the
  // fields stay out, and the parser reports the missing string.
  for (const char* field : {"ColStart", "ColEnd", "LblStart", "LblEnd"}) {
    if (const std::string value = Var(s, p, field); !value.empty() && !stringMissing) add(FieldOperand(value));
  }
  add(Chosen(s, p, "Scope"));
  if (const std::string constrain = Chosen(s, p, "Constrain"); constrain != "NONE") add(constrain);
  const std::string mask = Chosen(s, p, "Mask");
  if (mask.starts_with("excluded")) add("X");
  if (mask.starts_with("non-excluded")) add("NX");
  return out;
}

void DlgFindReply(Session* s, FindDialogRun run) { Reply(s, "Find", run); }
void DlgChangeReply(Session* s, FindDialogRun run) { Reply(s, "Change", run); }

void DlgFindShow(Session* s, const FindDialogFields& fields, FindDialogRun run) {
  Fill(s, "Find", fields);
  if (DlgReplied(s, DlgShow(s, "Find"))) DlgFindReply(s, run);
}

void DlgChangeShow(Session* s, const FindDialogFields& fields, FindDialogRun run) {
  Fill(s, "Change", fields);
  SetVar(s, "Change", "ChangeStr", fields.changeStr);
  if (DlgReplied(s, DlgShow(s, "Change"))) DlgChangeReply(s, run);
}
