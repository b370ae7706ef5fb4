// The string built-ins: each with its results, its receivers and its errors.
#include <gtest/gtest.h>

#include "tests/macro/macrotest.h"

namespace {

// Runs the statements in main (with the string s and the array a declared):
// what MSG showed, '|'-separated, then "!" and the run-time error's message.
std::string Body(const std::string& body) {
  // A new runner for every body, so variables, messages and errors of one case cannot reach the
  // next.
  MacroRunner runner;
  const std::string source = "char *s; char *t; char *a[];\nvoid main(void) {\n" + body + "\n}\n";
  runner.Outcome(source);
  std::string out;
  // The separator depends on what is already in out, so an empty first message leaves no trace: ""
  // then "a" gives "a", not "|a". Cases with an empty result therefore show its STRLEN.
  for (const std::string& m : runner.host->messages) out += (out.empty() ? "" : "|") + m;
  const std::string errors = runner.Errors();
  // Keeps what stands between the first ") " and the first line feed: "x(3) RUNTIME: abc\n" has
  // them at 3 and 17, so 12 characters from 5 on are taken, "RUNTIME: abc". The error text must
  // have a ") " before the message; later lines are dropped. Messages shown before the error stay
  // in front of the "!".
  if (!errors.empty()) out += "!" + errors.substr(errors.find(") ") + 2, errors.find('\n') - errors.find(") ") - 2);
  return out;
}

struct Case {
  const char* body;
  // Compared whole with what Body returns, so a text starting with "!" also says that no visible
  // message came before the error.
  const char* out;
};

void RunCases(const std::vector<Case>& cases) {
  // EXPECT, not ASSERT: a failing row does not stop the rows after it. The body is printed because
  // all rows fail at this same source line.
  for (const Case& c : cases) EXPECT_EQ(Body(c.body), c.out) << c.body;
}

// Comparisons give exactly -1, 0 or 1. A count of 0 makes any two strings equal, and one beyond
// the end compares them whole. The empty string belongs to no set or class, and 'AC' is not in
// 'ABC' though both letters are. In the STRUPR row, two calls sharing one result buffer would
// compare equal and give 0 instead of -1.
TEST(MacroBuiltins, LengthsAndComparisons) {
  RunCases({
      {"MSG(STRLEN('abc'));", "3"},
      {"MSG(STRLEN('a', 'b'));", "!RUNTIME: one parameter required, P1=string"},
      {"MSG(STRCMP('abc', 'abd')); MSG(STRCMP('b', 'a')); MSG(STRCMP('', ''));", "-1|1|0"},
      {"MSG(STRCMP('a'));", "!RUNTIME: two parameters required, P1=string1, P2=string2"},
      {"MSG(STRNCMP('abcx', 'abcy', 3)); MSG(STRNCMP('a', 'b', 0)); MSG(STRNCMP('ab', 'a', 5));", "0|0|1"},
      {"MSG(STRNCMP('a', 'b'));", "!RUNTIME: three parameters required, P1=string1, P2=string2, P3=count"},
      // Each argument keeps its own value.
      {"s = 'abc'; t = 'ABD'; MSG(STRCMP(STRUPR(s), STRUPR(t)));", "-1"},
      {"MSG(STRISINSET('B', 'ABC')); MSG(STRISINSET('AC', 'ABC')); MSG(STRISINSET('', 'abc'));", "TRUE|FALSE|FALSE"},
      {"MSG(STRISALNUM('a1')); MSG(STRISALPHA('a1')); MSG(STRISDIGIT('12')); MSG(STRISLOWER('ab')); "
       "MSG(STRISUPPER('aB')); MSG(STRISDIGIT(''));",
       "TRUE|FALSE|TRUE|TRUE|FALSE|FALSE"},
      {"MSG(STRISDIGIT());", "!RUNTIME: one parameter required, P1=string"},
      {"MSG(NEGATE('TRUE')); MSG(NEGATE('FALSE'));", "FALSE|TRUE"},
      {"MSG(NEGATE('true'));", "!RUNTIME: not a valid boolean value"},
      {"MSG(NEGATE());", "!RUNTIME: one parameter required, P1=boolean-state"},
  });
}

// Columns count from 1, and 0 means not found. A substring may end on the last column but not pass
// it: 3,1 of 'abc' gives 'c', while 2,3 would need column 4 and fails. A search starting past the
// end just finds nothing.
TEST(MacroBuiltins, BuildingAndTakingApart) {
  // STRGENSTR cuts the last repeat to fit ('ab' to 5 is 'ababa'); length 0 is an error, yet -2
  // gives an empty string. STRPARSEWORD takes the whole word around the column, so column 3 of '
  // abc' gives 'abc', and a blank or a column past the end gives nothing. STRLWR and STRREV change
  // a variable in place but also accept a literal.
  RunCases({
      {"MSG(STRCOMPOSE('a', '', 'b', 'c'));", "abc"},
      {"MSG(STRCOMPOSE('a'));", "!RUNTIME: two or more parameters required, P1=string, P2=string [, P3...]"},
      {"s = STRGENSTR('x', 1000); MSG(STRCOMPOSE(s, s));", "!RUNTIME: composed string exceeds max buffer size"},
      {"MSG(STRGENSTR('ab', 5)); MSG(STRLEN(STRGENSTR('xyz', '-2')));", "ababa|0"},
      {"MSG(STRGENSTR('xyz', 0));", "!RUNTIME: StrGenStr null pattern string or target length 0"},
      {"MSG(STRGENSTR('', 3));", "!RUNTIME: StrGenStr null pattern string or target length 0"},
      {"MSG(STRGENSTR('x'));", "!RUNTIME: two parameters required, P1=pattern-string, P2=target-length"},
      {"MSG(STRGETSUBSTR('abcdef', 2, 3)); MSG(STRGETSUBSTR('abc', 3, 1));", "bcd|c"},
      {"MSG(STRGETSUBSTR('abc', 0, 1));", "!RUNTIME: parm2, start column is less or equal 0"},
      {"MSG(STRGETSUBSTR('abc', 1, 0));", "!RUNTIME: parm3, count is less or equal 0"},
      {"MSG(STRGETSUBSTR('abc', 2, 3));", "!RUNTIME: parm2, parm3, start column plus count exceeds string length"},
      {"MSG(STRGETSUBSTR('abc', 2));", "!RUNTIME: three parameters required, P1=source-string, P2=start-col, P3=length"},
      {"MSG(STRFINDSUBSTR('abcabc', 'bc', 3)); MSG(STRFINDLAST('abcabc', 'bc')); MSG(STRFINDSUBSTR('abc', 'c', 4)); "
       "MSG(STRFINDLAST('ab', 'abc')); MSG(STRFINDLAST('', 'a'));",
       "5|5|0|0|0"},
      {"MSG(STRFINDSUBSTR('abc', '', 1));", "!RUNTIME: parm2, string is null"},
      {"MSG(STRFINDSUBSTR('abc', 'a', 0));", "!RUNTIME: parm2, start column is less or equal 0"},
      {"MSG(STRFINDSUBSTR('abc', 'a'));",
       "!RUNTIME: three parameters required, P1=source-string, P2=find-string, P3=start-col"},
      {"MSG(STRFINDLAST('abc', ''));", "!RUNTIME: parm2, string is null"},
      {"MSG(STRFINDLAST('abc'));", "!RUNTIME: two parameters required, P1=source-string, P2=find-string"},
      {"MSG(STRPARSEWORD(' abc', 3)); MSG(STRLEN(STRPARSEWORD('ab cd', 3))); MSG(STRPARSEWORD('ab1-c', 0)); "
       "MSG(STRLEN(STRPARSEWORD('ab', 3)));",
       "abc|0|ab1|0"},
      {"MSG(STRPARSEWORD('ab'));", "!RUNTIME: two parameters required, P1=string, P2=parse-column"},
      {"s = 'AbC'; MSG(STRLWR(s)); MSG(s); MSG(STRUPR('x-y')); MSG(STRREV('abc'));", "abc|abc|X-Y|cba"},
      {"s = 'abc'; STRREV(s); MSG(s);", "cba"},
  });
}

// A result of 1024 characters is already too long: 1000 plus 24 fails for both STRCAT and
// STRINSSUBSTR.
TEST(MacroBuiltins, ReceiversChangeOnlyWhenAllIsWell) {
  // STRCENTER puts the odd pad character on the right (5 pads around 'ab' are 2 and 3) and leaves
  // a string longer than the length alone. Inserting works up to one column past the end, where it
  // appends: column 5 of 'abce' is valid, column 3 of 'a' is not. An overlay may run over the end
  // and lengthen the string, but a deletion may not.
  RunCases({
      {"s = 'ab'; STRCAT(s, 'cd'); MSG(s);", "abcd"},
      {"STRCAT('x', 'cd');", "!RUNTIME: parm1 must be a variable"},
      {"s = STRGENSTR('x', 1000); STRCAT(s, STRGENSTR('y', 24));", "!RUNTIME: catenated strings would overflow buffer"},
      {"STRCAT(s);", "!RUNTIME: two parameters required, P1=target-string, P2=catenate-string"},
      {"STRCPY(s, 'abc'); MSG(s); STRCPY(s, ''); MSG(STRLEN(s));", "abc|0"},
      {"STRCPY(s);", "!RUNTIME: two parameters required, P1=target-string, P2=copy-string"},
      {"STRNCPY(s, 'abcdef', 2); MSG(s); STRNCPY(s, 'abcdef', 2000); MSG(s); STRNCPY(s, 'abc', 0); MSG(STRLEN(s));",
       "ab|abcdef|0"},
      {"STRNCPY(s, 'a');", "!RUNTIME: three parameters required, P1=target-string, P2=copy-string, P3=max-copy-length"},
      {"s = 'ab'; STRCENTER(s, '*', 7); MSG(s); STRCENTER(s, '*', 3); MSG(s);", "**ab***|**ab***"},
      {"s = 'ab'; STRCENTER(s, '**', 7);", "!RUNTIME: CENTER pad string too long."},
      {"STRCENTER(s, '*');", "!RUNTIME: three parameters required, P1=string-to-center, P2=pad-string, P3=length"},
      {"s = '00120'; STRSTRIPLEADING(s, '0'); MSG(s); STRSTRIPTRAILING(s, '0'); MSG(s); t = 'xx'; "
       "STRSTRIPTRAILING(t, 'x'); MSG(STRLEN(t));",
       "120|12|0"},
      {"STRSTRIPLEADING(s, 'ab');", "!RUNTIME: StrStripLead strip pattern string too long."},
      {"STRSTRIPTRAILING(s, '');", "!RUNTIME: StrStripTrail strip pattern string too long."},
      {"STRSTRIPTRAILING(s);", "!RUNTIME: two parameters required, P1=target-string, P2=strip-pattern-string"},
      {"s = 'ace'; STRINSSUBSTR(s, 'b', 2); MSG(s); STRINSSUBSTR(s, 'fg', 5); MSG(s);", "abce|abcefg"},
      {"s = 'a'; STRINSSUBSTR(s, '', 1);", "!RUNTIME: parm2, string is null"},
      {"s = 'a'; STRINSSUBSTR(s, 'x', 0);", "!RUNTIME: parm3, insert column is less or equal 0"},
      {"s = 'a'; STRINSSUBSTR(s, 'x', 3);", "!RUNTIME: parm3, insert column greater than base string length"},
      {"s = STRGENSTR('x', 1000); STRINSSUBSTR(s, STRGENSTR('y', 24), 1);",
       "!RUNTIME: parm2, parm3, base string length plus insert length exceeds maximum buffer size"},
      {"STRINSSUBSTR(s, 'x');", "!RUNTIME: three parameters required, P1=target-string, P2=insert-string, P3=insert-column"},
      {"s = 'abcd'; STROVLSUBSTR(s, 'XY', 2); MSG(s); STROVLSUBSTR(s, '12', 4); MSG(s);", "aXYd|aXY12"},
      {"s = 'a'; STROVLSUBSTR(s, 'x', 3);", "!RUNTIME: parm3, overlay column greater than base string length"},
      {"s = 'a'; STROVLSUBSTR(s, 'x', 0);", "!RUNTIME: parm3, overlay column is less or equal 0"},
      {"s = 'a'; STROVLSUBSTR(s, STRGENSTR('y', 1023), 1);",
       "!RUNTIME: parm2, parm3, overlay column plus overlay length exceeds maximum buffer size"},
      {"s = 'abcdef'; STRDELSUBSTR(s, 2, 3); MSG(s); STRDELSUBSTR(s, 1, 0); MSG(s);", "aef|aef"},
      {"s = 'abc'; STRDELSUBSTR(s, 0, 1);", "!RUNTIME: parm2, delete column is less or equal 0"},
      {"s = 'abc'; STRDELSUBSTR(s, 2, 3);", "!RUNTIME: parm2, parm3, delete column plus delete length exceeds string length"},
      {"STRDELSUBSTR(s, 1);", "!RUNTIME: three parameters required, P1=string, P2=start-col, P3=length"},
  });
}

// STRPARSE keeps a quoted delimiter and removes the quotes, giving 3 fields; STRPARSEX treats
// quotes as plain text, so the same source splits inside them into 4. Both trim blanks and drop
// the empty field between two commas. An unclosed quote runs to the end of the source.
TEST(MacroBuiltins, ParsingIntoAnArray) {
  RunCases({
      {"MSG(STRPARSE(a, \" x , 'y ,z' ,, w \", ',')); MSG(a[0]); MSG(a[1]); MSG(a[2]);", "3|x|y ,z|w"},
      {"MSG(STRPARSEX(a, \" x , 'y ,z' ,, w \", ',')); MSG(a[1]); MSG(a[2]); MSG(a[3]);", "4|'y|z'|w"},
      {"MSG(STRPARSE(a, '\"a b', ' '));  MSG(a[0]);", "1|a b"},
      {"MSG(STRPARSE(s, 'a', ','));", "!RUNTIME: parm1 must be an array variable"},
      {"MSG(STRPARSE('x', 'a', ','));", "!RUNTIME: parm1 must be a variable"},
      {"MSG(STRPARSE(a, 'a'));",
       "!RUNTIME: three parameters required, P1=array-receiver, P2=source-string, P3=parse-pattern-string"},
  });
}

// The words are taken in all lower or all upper case, not mixed. Zero has its own message, whereas
// '-3' is not accepted as a number at all. The 'ok' shows that the macro runs on after TRACE,
// which adds no message itself.
TEST(MacroBuiltins, TraceTakesACountOnOrOff) {
  RunCases({
      {"TRACE('off'); TRACE('OFF'); MSG('ok');", "ok"},
      {"TRACE(0);", "!RUNTIME: zero not a valid trace count"},
      {"TRACE('On');", "!RUNTIME: parm1 must be NUMBER, 'on', or 'off'."},
      {"TRACE('-3');", "!RUNTIME: parm1 must be NUMBER, 'on', or 'off'."},
      {"TRACE();", "!RUNTIME: one parameter required, P1=number, 'on' or 'off'"},
  });
}

}  // namespace
