// The table of built-in functions, and the string built-ins.
#include "macro/builtins.h"

#include <algorithm>

#include "macro/exec.h"
#include "macro/trace.h"

// Evaluates the argument anew on each call, nested macro calls included, so a handler that needs a
// value twice keeps it in a local. An index past the last argument gives "" without a report,
// which is why handlers check Count() first and report a wrong number themselves.
std::string BuiltinCall::Text(std::size_t i) const {
  return i < call->list.size() ? EvaluateToText(ctx, fn, call->list[i]) : std::string();
}
// Goes through Text(), so the argument is evaluated here as well, and an absent one is converted
// from "".
int BuiltinCall::Number(std::size_t i) const { return MacroAtoi(Text(i)); }
// Looks only at the kind of the argument's node; nothing is evaluated or looked up.
bool BuiltinCall::IsVariable(std::size_t i) const {
  return i < call->list.size() && call->list[i]->type == PcodeType::Var;
}
// Null has two causes: the argument is not a variable, or its reference did not resolve. A handler
// that must tell them apart, as StrParse does, asks IsVariable() first.
CTVAR* BuiltinCall::Receiver(std::size_t i) const {
  return IsVariable(i) ? ResolveVarRef(ctx, fn, call->list[i]) : nullptr;
}
// Lets a handler report and leave in one return statement. The result is what the macro call
// yields, so each handler passes the value that fits its own failure convention: "", "0", "1",
// "FALSE" or "ERROR".
std::string BuiltinCall::Fail(std::string_view message, std::string_view result) const {
  RuntimeError(ctx, call, message);
  return std::string(result);
}

namespace {

using Call = const BuiltinCall&;

// These tests compare byte ranges instead of calling <cctype>, so the locale has no influence and
// bytes above 127 belong to no class. They share one signature because StrIs takes them as
// template arguments.
bool IsAsciiDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLower(unsigned char c) { return c >= 'a' && c <= 'z'; }
bool IsAsciiUpper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
bool IsAsciiAlpha(unsigned char c) { return IsAsciiLower(c) || IsAsciiUpper(c); }
bool IsAsciiAlnum(unsigned char c) { return IsAsciiAlpha(c) || IsAsciiDigit(c); }

// Cuts by bytes to kBuiltinTextMax. Handlers use it where a long text is shortened; others report
// an overflow instead.
std::string Cap(std::string text) {
  if (text.size() > kBuiltinTextMax) text.resize(kBuiltinTextMax);
  return text;
}

// std::string::compare promises only the sign of its result, so it is reduced here to the three
// texts a macro can test for.
std::string Sign(int cmp) { return cmp < 0 ? "-1" : cmp > 0 ? "1" : "0"; }

// The length is in bytes, not characters.
std::string StrLen(Call c) {
  if (c.Count() != 1) return c.Fail("RUNTIME: one parameter required, P1=string");
  return std::to_string(c.Text(0).size());
}

// Compares byte by byte and is case-sensitive. A wrong number of arguments gives "1", so a failed
// call does not read as "0", equal.
std::string StrCmp(Call c) {
  if (c.Count() != 2) return c.Fail("RUNTIME: two parameters required, P1=string1, P2=string2", "1");
  const std::string a = c.Text(0);
  return Sign(a.compare(c.Text(1)));
}

// Compares at most P3 leading bytes: "ABCD" and "ABXX" with count 2 give "0". When one text ends
// within the count, the shorter one is less: "AB" against "ABC" with 3 gives "-1".
std::string StrNCmp(Call c) {
  if (c.Count() != 3) return c.Fail("RUNTIME: three parameters required, P1=string1, P2=string2, P3=count", "1");
  const std::string a = c.Text(0), b = c.Text(1);
  // A negative count becomes 0 before the cast, which would otherwise turn it into a huge size.
  // With 0, two empty prefixes are compared and the result is "0".
  const std::size_t n = static_cast<std::size_t>(std::max(0, c.Number(2)));
  return Sign(a.substr(0, n).compare(b.substr(0, std::min(n, b.size()))));
}

// Joins all arguments from left to right, evaluating each one just before it is appended.
std::string StrCompose(Call c) {
  if (c.Count() < 2) return c.Fail("RUNTIME: two or more parameters required, P1=string, P2=string [, P3...]");
  std::string out;
  for (std::size_t i = 0; i < c.Count(); ++i) {
    const std::string part = c.Text(i);
    // Stops at the first argument whose evaluation failed, so the ones after it are not evaluated.
    if (c.ctx.error) return out;
    // A part that does not fit is refused whole. The result is then the text joined so far, and
    // exactly kBuiltinTextMax bytes still pass.
    if (out.size() + part.size() > kBuiltinTextMax) return c.Fail("RUNTIME: composed string exceeds max buffer size", out);
    out += part;
  }
  return out;
}

// Repeats the pattern and cuts the last copy to size: "ab" with length 5 grows to "ababab" and is
// returned as "ababa".
std::string StrGenStr(Call c) {
  if (c.Count() != 2) return c.Fail("RUNTIME: two parameters required, P1=pattern-string, P2=target-length");
  const std::string pattern = c.Text(0);
  const int length = c.Number(1);
  // An empty pattern has to be refused here, because the loop below would never reach the wanted
  // length with it.
  if (pattern.empty() || length == 0) return c.Fail("RUNTIME: StrGenStr null pattern string or target length 0");
  std::string out;
  // The lower bound keeps a negative length from becoming a huge size in the cast; the upper bound
  // limits the result to what a built-in may build.
  const std::size_t want = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, length)), kBuiltinTextMax);
  while (out.size() < want) out += pattern;
  out.resize(want);
  return out;
}

// Columns count from 1. The piece must lie wholly within the source; it is not shortened at the
// end.
std::string StrGetSubStr(Call c) {
  if (c.Count() != 3) return c.Fail("RUNTIME: three parameters required, P1=source-string, P2=start-col, P3=length");
  const std::string source = c.Text(0);
  const int start = c.Number(1), count = c.Number(2);
  if (start < 1) return c.Fail("RUNTIME: parm2, start column is less or equal 0");
  if (count < 1) return c.Fail("RUNTIME: parm3, count is less or equal 0");
  // Start plus count minus 1 is the last column wanted, computed in 64 bits so that two large ints
  // cannot overflow. For "abcd", start 3 and count 2 give 4, which is allowed and yields "cd";
  // count 3 gives 5 and is reported.
  if (std::int64_t(start) + count - 1 > std::int64_t(source.size())) {
    return c.Fail("RUNTIME: parm2, parm3, start column plus count exceeds string length");
  }
  return Cap(source.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(count)));
}

// Gives the column, from 1, of the first match at or after the start column, and "0" for no match:
// "bc" in "abcabc" from column 3 is found at offset 4, so the result is "5".
std::string StrFindSubStr(Call c) {
  if (c.Count() != 3) return c.Fail("RUNTIME: three parameters required, P1=source-string, P2=find-string, P3=start-col", "0");
  const std::string source = c.Text(0), find = c.Text(1);
  const int start = c.Number(2);
  if (c.ctx.error) return "0";
  if (find.empty()) return c.Fail("RUNTIME: parm2, string is null", "0");
  if (start < 1) return c.Fail("RUNTIME: parm2, start column is less or equal 0", "0");
  // From this column the find text could not fit any more, which is an ordinary "not found" and
  // not an error.
  if (std::int64_t(start) + std::int64_t(find.size()) - 1 > std::int64_t(source.size())) return "0";
  const std::size_t at = source.find(find, static_cast<std::size_t>(start - 1));
  return at == std::string::npos ? "0" : std::to_string(at + 1);
}

// Gives the column, from 1, of the last match: "bc" in "abcabc" gives "5". Not found is "0", as in
// StrFindSubStr.
std::string StrFindLast(Call c) {
  if (c.Count() != 2) return c.Fail("RUNTIME: two parameters required, P1=source-string, P2=find-string", "0");
  const std::string source = c.Text(0), find = c.Text(1);
  if (c.ctx.error) return "0";
  if (find.empty()) return c.Fail("RUNTIME: parm2, string is null", "0");
  if (source.empty() || find.size() > source.size()) return "0";
  const std::size_t at = source.rfind(find);
  return at == std::string::npos ? "0" : std::to_string(at + 1);
}

// Gives the whole run of ASCII letters and digits around a column, whichever part of the word the
// column points at. For "ab cd12 x" and column 5, the offset is 4, the range widens to offsets 3
// up to 7, and the result is "cd12".
std::string StrParseWord(Call c) {
  if (c.Count() != 2) return c.Fail("RUNTIME: two parameters required, P1=string, P2=parse-column");
  const std::string text = c.Text(0);
  // Columns below 1 count as column 1, so the subtraction below cannot go negative.
  const int column = std::max(1, c.Number(1));
  const std::size_t at = static_cast<std::size_t>(column - 1);
  // A column past the end, or on a byte that is no letter or digit, gives "" without a report.
  if (at >= text.size() || !IsAsciiAlnum(static_cast<unsigned char>(text[at]))) return "";
  std::size_t from = at, to = at;
  while (from > 0 && IsAsciiAlnum(static_cast<unsigned char>(text[from - 1]))) --from;
  while (to < text.size() && IsAsciiAlnum(static_cast<unsigned char>(text[to]))) ++to;
  if (to - from > kBuiltinTextMax) return c.Fail("RUNTIME: parsed word exceeds internal buffer size");
  return text.substr(from, to - from);
}

// Appends to the variable itself. The call's own value is "" on success as well as on failure, so
// the outcome shows only in the variable and the reported error.
std::string StrCat(Call c) {
  if (c.Count() != 2) return c.Fail("RUNTIME: two parameters required, P1=target-string, P2=catenate-string");
  if (!c.IsVariable(0)) return c.Fail("RUNTIME: parm1 must be a variable");
  CTVAR* target = c.Receiver(0);
  const std::string tail = c.Text(1);
  if (!target || c.ctx.error) return "";
  // An overflow leaves the variable as it was; nothing is cut, unlike in StrCpy.
  if (MacroVarText(*target).size() + tail.size() > kBuiltinTextMax) {
    return c.Fail("RUNTIME: catenated strings would overflow buffer");
  }
  MacroVarSetString(target, std::string(MacroVarText(*target)) + tail);
  return "";
}

// Replaces the variable's value, cut to kBuiltinTextMax. If the first argument is no variable, the
// second is still evaluated but nothing is stored.
std::string StrCpy(Call c) {
  if (c.Count() != 2) return c.Fail("RUNTIME: two parameters required, P1=target-string, P2=copy-string");
  CTVAR* target = c.Receiver(0);
  const std::string text = c.Text(1);
  if (target && !c.ctx.error) MacroVarSetString(target, Cap(text));
  return "";
}

// Stores at most P3 bytes of the text. Unlike C's strncpy it never pads, and a count of 0 or less
// empties the variable.
std::string StrNCpy(Call c) {
  if (c.Count() != 3) return c.Fail("RUNTIME: three parameters required, P1=target-string, P2=copy-string, P3=max-copy-length");
  CTVAR* target = c.Receiver(0);
  const std::string text = c.Text(1);
  const int max = std::clamp(c.Number(2), 0, int(kBuiltinTextMax));
  if (target && !c.ctx.error) MacroVarSetString(target, text.substr(0, static_cast<std::size_t>(max)));
  return "";
}

// Centers the variable's value in place by padding both sides with a single byte. The result is
// stored, not returned.
std::string StrCenter(Call c) {
  if (c.Count() != 3) return c.Fail("RUNTIME: three parameters required, P1=string-to-center, P2=pad-string, P3=length");
  CTVAR* target = c.Receiver(0);
  const std::string pad = c.Text(1);
  const int length = std::min(c.Number(2), int(kBuiltinTextMax));
  if (c.ctx.error) return "";
  // Exactly one byte is required; pad[0] below relies on it, so an empty pad is reported too.
  if (pad.size() != 1) return c.Fail("RUNTIME: CENTER pad string too long.");
  if (!target) return "";
  const std::string value(MacroVarText(*target));
  // A value that already fills the length stays as it is and is not cut. A length of 0 or less
  // ends here too, which keeps the subtraction below from wrapping.
  if (std::int64_t(value.size()) >= length) return "";
  const std::size_t total = static_cast<std::size_t>(length) - value.size();
  // An odd remainder goes to the right: "abc" centered in 8 has 5 pad bytes, 2 before and 3 after.
  const std::size_t before = total / 2;
  MacroVarSetString(target, std::string(before, pad[0]) + value + std::string(total - before, pad[0]));
  return "";
}

// Shared by the leading and trailing forms. It removes the whole run of one byte from one end of
// the variable's value and stores the rest.
std::string StrStrip(Call c, bool leading) {
  if (c.Count() != 2) return c.Fail("RUNTIME: two parameters required, P1=target-string, P2=strip-pattern-string");
  CTVAR* target = c.Receiver(0);
  const std::string strip = c.Text(1);
  if (c.ctx.error) return "";
  if (strip.size() != 1) {
    return c.Fail(leading ? "RUNTIME: StrStripLead strip pattern string too long."
                          : "RUNTIME: StrStripTrail strip pattern string too long.");
  }
  if (!target) return "";
  std::string value(MacroVarText(*target));
  if (leading) {
    // When the value holds nothing but the strip byte, the search gives npos; the min turns that
    // into the full size and the value becomes empty.
    value.erase(0, std::min(value.find_first_not_of(strip[0]), value.size()));
  } else {
    const std::size_t last = value.find_last_not_of(strip[0]);
    // Erases from behind the last byte to keep: "ab--" stripped of "-" has it at offset 1, so
    // erasing starts at 2. If there is none, everything goes.
    value.erase(last == std::string::npos ? 0 : last + 1);
  }
  MacroVarSetString(target, value);
  return "";
}
std::string StrStripLeading(Call c) { return StrStrip(c, true); }
std::string StrStripTrailing(Call c) { return StrStrip(c, false); }

// Inserting or overlaying a text into a variable's value at a column.
std::string StrPlace(Call c, bool insert) {
  // Used only to word the messages for the two forms.
  const char* kind = insert ? "insert" : "overlay";
  if (c.Count() != 3) {
    return c.Fail(std::string("RUNTIME: three parameters required, P1=target-string, P2=") + kind + "-string, P3=" + kind + "-column");
  }
  CTVAR* target = c.Receiver(0);
  const std::string text = c.Text(1);
  const int column = c.Number(2);
  if (c.ctx.error) return "";
  if (text.empty()) return c.Fail("RUNTIME: parm2, string is null");
  if (column < 1) return c.Fail(std::string("RUNTIME: parm3, ") + kind + " column is less or equal 0");
  // Without a target the base is empty, so the checks below still run and report, but nothing is
  // stored at the end.
  std::string value(target ? MacroVarText(*target) : "");
  const std::size_t at = static_cast<std::size_t>(column - 1);
  // The column right behind the last byte is allowed and means appending. Beyond it, insert() and
  // replace() would throw std::out_of_range.
  if (at > value.size()) return c.Fail(std::string("RUNTIME: parm3, ") + kind + " column greater than base string length");
  if (insert) {
    if (value.size() + text.size() >= kBuiltinTextMax + 1) {
      return c.Fail("RUNTIME: parm2, parm3, base string length plus insert length exceeds maximum buffer size");
    }
    value.insert(at, text);
  } else {
    if (static_cast<std::size_t>(column) + text.size() >= kBuiltinTextMax + 1) {
      return c.Fail("RUNTIME: parm2, parm3, overlay column plus overlay length exceeds maximum buffer size");
    }
    // An overlay may run past the end, so the value is first lengthened to hold it: "XYZ" over
    // "abc" at column 3 grows the value to 5 bytes and gives "abXYZ". The blanks are all
    // overwritten, since the column starts within the old value or directly behind it.
    if (value.size() < at + text.size()) value.resize(at + text.size(), ' ');
    value.replace(at, text.size(), text);
  }
  if (target) MacroVarSetString(target, value);
  return "";
}
std::string StrInsSubStr(Call c) { return StrPlace(c, true); }
std::string StrOvlSubStr(Call c) { return StrPlace(c, false); }

// Deletes in place: "abcdef" with start 2 and length 3 becomes "aef". For an argument that is no
// variable, the range is only checked against its text; the shortened text is not returned.
std::string StrDelSubStr(Call c) {
  if (c.Count() != 3) return c.Fail("RUNTIME: three parameters required, P1=string, P2=start-col, P3=length");
  CTVAR* target = c.Receiver(0);
  std::string value = target ? std::string(MacroVarText(*target)) : c.Text(0);
  const int start = c.Number(1);
  const int length = std::max(0, c.Number(2));
  if (c.ctx.error) return "";
  if (start < 1) return c.Fail("RUNTIME: parm2, delete column is less or equal 0");
  // The range must end within the value. With length 0, a start one past the end still passes, and
  // erase() accepts that position.
  if (std::int64_t(start) + length - 1 > std::int64_t(value.size())) {
    return c.Fail("RUNTIME: parm2, parm3, delete column plus delete length exceeds string length");
  }
  value.erase(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(length));
  if (target) MacroVarSetString(target, value);
  return "";
}

// The text converted; a variable argument is converted in place as well.
template <typename Convert>
std::string StrConvert(Call c, Convert convert) {
  // A variable is read directly from its value, so its argument is not evaluated a second time
  // through Text().
  if (c.Count() != 1) return c.Fail("RUNTIME: one parameter required, P1=string");
  CTVAR* var = c.Receiver(0);
  std::string text = var ? std::string(MacroVarText(*var)) : c.Text(0);
  if (c.ctx.error) return "";
  convert(text);
  // The variable gets the full converted text; only the returned copy is cut to kBuiltinTextMax.
  if (var) MacroVarSetString(var, text);
  return Cap(text);
}
// Changes only A to Z; other bytes, such as those of accented letters in UTF-8, stay as they are.
std::string StrLwr(Call c) {
  return StrConvert(c, [](std::string& t) {
    for (char& ch : t) if (IsAsciiUpper(static_cast<unsigned char>(ch))) ch = static_cast<char>(ch - 'A' + 'a');
  });
}
std::string StrUpr(Call c) {
  return StrConvert(c, [](std::string& t) {
    for (char& ch : t) if (IsAsciiLower(static_cast<unsigned char>(ch))) ch = static_cast<char>(ch - 'a' + 'A');
  });
}
std::string StrRev(Call c) {
  return StrConvert(c, [](std::string& t) { std::reverse(t.begin(), t.end()); });
}

// One handler for all the class tests, with the test chosen at compile time. The result is "TRUE"
// only if every byte passes.
template <bool (*Is)(unsigned char)>
std::string StrIs(Call c) {
  if (c.Count() != 1) return c.Fail("RUNTIME: one parameter required, P1=string", "FALSE");
  const std::string text = c.Text(0);
  // The check for empty is needed because std::all_of is true for an empty range, while an empty
  // text must give "FALSE".
  const bool all = !text.empty() && std::all_of(text.begin(), text.end(), [](char ch) { return Is(static_cast<unsigned char>(ch)); });
  return all ? "TRUE" : "FALSE";
}

// Looks for the first text as one connected piece of the second, not byte by byte: "bc" in "abcd"
// is "TRUE", "cb" is "FALSE". An empty text on either side gives "FALSE".
std::string StrIsInSet(Call c) {
  if (c.Count() != 2) return c.Fail("RUNTIME: two parameters required, P1=check-string, P2=set-string", "FALSE");
  const std::string check = c.Text(0), set = c.Text(1);
  return !check.empty() && !set.empty() && set.find(check) != std::string::npos ? "TRUE" : "FALSE";
}

// Only the exact upper-case words are accepted; anything else is reported and gives "".
std::string Negate(Call c) {
  if (c.Count() != 1) return c.Fail("RUNTIME: one parameter required, P1=boolean-state");
  const std::string state = c.Text(0);
  if (state == "TRUE") return "FALSE";
  if (state == "FALSE") return "TRUE";
  return c.Fail("RUNTIME: not a valid boolean value");
}

// Tokens into the array's elements 0, 1, 2 ...; with quotes, a token in
// double or single quotes keeps its delimiters and blanks.
std::string StrParse(Call c, bool quotes) {
  if (c.Count() != 3) {
    return c.Fail("RUNTIME: three parameters required, P1=array-receiver, P2=source-string, P3=parse-pattern-string", "0");
  }
  if (!c.IsVariable(0)) return c.Fail("RUNTIME: parm1 must be a variable", "0");
  CTVAR* array = c.Receiver(0);
  if (c.ctx.error) return "0";
  if (!array) return c.Fail("RUNTIME: parm1, unable to resolve var reference", "0");
  // The variable must be the array as a whole; a single element of one is refused.
  if (!array->array || array->element) return c.Fail("RUNTIME: parm1 must be an array variable", "0");
  const std::string source = c.Text(1), delimiters = c.Text(2);
  if (c.ctx.error) return "0";
  // count is both the number of tokens stored and the index of the next element; i is the read
  // position, which moves forward on every pass.
  std::size_t count = 0, i = 0;
  while (true) {
    while (i < source.size() && source[i] == ' ') ++i;
    if (i >= source.size()) break;
    std::string token;
    if (quotes && (source[i] == '"' || source[i] == '\'')) {
      const std::size_t close = source.find(source[i], i + 1);
      // Without a closing quote the token takes the rest of the source.
      token = source.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
      i = close == std::string::npos ? source.size() : close + 1;
    } else {
      // With no delimiter ahead, or an empty delimiter text, the token runs to the end of the
      // source.
      const std::size_t end = std::min(source.find_first_of(delimiters, i), source.size());
      token = source.substr(i, end - i);
      i = end < source.size() ? end + 1 : end;
      // Drops trailing blanks; leading ones were skipped above.
      token.erase(std::min(token.find_last_not_of(' ') + 1, token.size()));
    }
    // Empty tokens take no element, so "a,,b" split at "," gives 2. This also absorbs the
    // delimiter after a quoted token: in 'a,b',c the comma behind the quote yields an empty token.
    if (token.empty()) continue;
    if (count >= kArrayElementsMax) return c.Fail("RUNTIME: array index out of range", "0");
    while (array->elements.size() <= count) ArrayAddElement(*array);
    // Elements behind the last token keep what they held before, so a macro must go by the
    // returned count.
    MacroVarSetString(array->elements[count].get(), Cap(token));
    ++count;
  }
  return std::to_string(count);
}
std::string StrParseQ(Call c) { return StrParse(c, true); }
std::string StrParseX(Call c) { return StrParse(c, false); }

std::string Trace(Call c) {
  if (c.Count() != 1) return c.Fail("RUNTIME: one parameter required, P1=number, 'on' or 'off'");
  const std::string mode = c.Text(0);
  if (c.ctx.error) return "";
  // Only the first byte decides that this is a count, so "-1" is not taken as one and ends in the
  // message below.
  if (!mode.empty() && IsAsciiDigit(static_cast<unsigned char>(mode[0]))) {
    const int count = MacroAtoi(mode);
    if (count == 0) return c.Fail("RUNTIME: zero not a valid trace count");
    if (c.fn) {
      // A count switches tracing on in counting mode; "on" clears that mode, so that no old count
      // stays in effect.
      c.fn->traceOn = c.fn->traceCounting = true;
      c.fn->traceCount = count;
    }
  } else if (mode == "on" || mode == "ON") {
    if (c.fn) {
      c.fn->traceOn = true;
      c.fn->traceCounting = false;
      c.fn->traceCount = 0;
    }
  } else if (mode == "off" || mode == "OFF") {
    if (c.fn) TraceOff(*c.fn);
  } else {
    return c.Fail("RUNTIME: parm1 must be NUMBER, 'on', or 'off'.");
  }
  return "";
}

// Gives a handler the signature the table needs. As the handler is a template argument, each one
// gets a plain function of its own whose address can be stored.
template <std::string (*Handler)(Call)>
std::string Wrap(MacroContext& ctx, MacroFunction* fn, Pcode* call) {
  return Handler(BuiltinCall{ctx, fn, call});
}

struct BuiltinEntry {
  const char* name;
  MacroBuiltin handler;
};

// The order of the rows has no meaning, as the search is linear, but names must be in upper case.
// STRPARSE is the form that honors quotes, STRPARSEX the one that does not.
const BuiltinEntry kBuiltinFunctionTable[] = {
    {"DATE", BuiltinDate},
    {"DLLEPCALL", BuiltinDllEpCall},
    {"DLLEPREGISTER", BuiltinDllEpRegister},
    {"GETENV", BuiltinGetEnv},
    {"PUTENV", BuiltinPutEnv},
    {"FILECLOSE", BuiltinFileClose},
    {"FILECOPY", BuiltinFileCopy},
    {"FILEDELETE", BuiltinFileDelete},
    {"FILEEXIST", BuiltinFileExist},
    {"FILEISDIR", BuiltinFileIsDir},
    {"FILEOPEN", BuiltinFileOpen},
    {"FILEPRINT", BuiltinFilePrint},
    {"FILERECREAD", BuiltinFileRecRead},
    {"FILERECWRITE", BuiltinFileRecWrite},
    {"MSG", BuiltinMsg},
    {"NEGATE", Wrap<Negate>},
    {"KOVSERVICE", BuiltinService},
    {"STRCAT", Wrap<StrCat>},
    {"STRCENTER", Wrap<StrCenter>},
    {"STRCMP", Wrap<StrCmp>},
    {"STRCOMPOSE", Wrap<StrCompose>},
    {"STRCPY", Wrap<StrCpy>},
    {"STRDELSUBSTR", Wrap<StrDelSubStr>},
    {"STRFINDSUBSTR", Wrap<StrFindSubStr>},
    {"STRFINDLAST", Wrap<StrFindLast>},
    {"STRGENSTR", Wrap<StrGenStr>},
    {"STRGETSUBSTR", Wrap<StrGetSubStr>},
    {"STRINSSUBSTR", Wrap<StrInsSubStr>},
    {"STRISALNUM", Wrap<StrIs<IsAsciiAlnum>>},
    {"STRISALPHA", Wrap<StrIs<IsAsciiAlpha>>},
    {"STRISDIGIT", Wrap<StrIs<IsAsciiDigit>>},
    {"STRISINSET", Wrap<StrIsInSet>},
    {"STRISLOWER", Wrap<StrIs<IsAsciiLower>>},
    {"STRISUPPER", Wrap<StrIs<IsAsciiUpper>>},
    {"STRLEN", Wrap<StrLen>},
    {"STRLWR", Wrap<StrLwr>},
    {"STRNCMP", Wrap<StrNCmp>},
    {"STRNCPY", Wrap<StrNCpy>},
    {"STROVLSUBSTR", Wrap<StrOvlSubStr>},
    {"STRPARSE", Wrap<StrParseQ>},
    {"STRPARSEX", Wrap<StrParseX>},
    {"STRPARSEWORD", Wrap<StrParseWord>},
    {"STRREV", Wrap<StrRev>},
    {"STRSTRIPLEADING", Wrap<StrStripLeading>},
    {"STRSTRIPTRAILING", Wrap<StrStripTrailing>},
    {"STRUPR", Wrap<StrUpr>},
    {"TIME", BuiltinTime},
    {"TRACE", Wrap<Trace>},
};

}  // namespace

// Compares exactly, so a name in lower or mixed case finds nothing.
MacroBuiltin MacroBuiltinFind(std::string_view name) {
  for (const BuiltinEntry& entry : kBuiltinFunctionTable) {
    if (name == entry.name) return entry.handler;
  }
  return nullptr;
}
