// The parsers: every grammar fault with its message, and the trees of the
// language's own rules (no precedence, rewritten ++ and compound assignments,
// right-leaning conditions, declarations in groups).
#include <gtest/gtest.h>

#include "macro/parser.h"
#include "tests/macro/macrotest.h"

namespace {

// A row pairs a source with the one complaint it must cause first. The rows are independent, since
// the test builds a new TestMacro for each, so the order of kFaults carries no meaning.
struct Fault {
  const char* source;
  // Starts at the position, because the test puts the path /macros/MYMAC.C in front. Lines and
  // columns count from 1: in "void f(void) {" the brace is the 14th character, so an unclosed body
  // is reported at (1,14), the brace itself and not the end of the text. The comparison is exact,
  // so a change of wording or column in the parser must be repeated here.
  const char* error;  // the first error line
};

// Each source breaks one rule; the line and column are those of the token blamed.
const Fault kFaults[] = {
    // Programs and declarations.
    {"void f(void) {\n", "(1,14) unexpected end of file"},
    {"void f(void) { }\n}\n", "(2,1) '}' found without matching '{'"},
    {"int x = 1, y;\n", "(1,10) expected ';'"},
    {"int a[5];\n", "(1,7) expected ']'"},
    {"char *s, t;\n", "(1,10) pointer to ('*') required with this var type"},
    {"char f(void) { return 1; }\n", "(1,6) pointer to ('*') required with this var type"},
    {"int *f(void) { return 1; }\n", "(1,6) pointer to ('*') not allowed with this var type"},
    {"int n;\nint const *p;\n", "(2,12) pointer to ('*') not allowed with this var type"},
    {"int n; int const MAX = n;\n", "(1,24) expected number, boolean, or string"},
    {"5;\n", "(1,1) expected VOID or VAR return type"},
    {"void " "abcdefghijabcdefghijabcdefghij12(void) { }\n", "(1,6) function name too long"},
    {"void Main(void) { }\nvoid MAIN(void) { }\n", "(2,6) duplicate function name"},
    {"int g;\nvoid f(void) { int g; }\n", "(2,16) Local variable 'g' is duplicate of global variable."},
    {"int f(void) { f(); }\n", "(1,1) 'return(...)' expected but not found"},
    {"int g;\nvoid f(int g) { }\n", "(2,8) Parameter variable 'g' is duplicate of global variable."},
    {"void main() { }\n", "(1,11) expected VOID or TYPE and parameter"},
    {"void main(void { }\n", "(1,16) missing right parenthesis ')'"},
    {"void main(void) x = 1;\n", "(1,17) missing left brace '{'"},
    {"void f(int a; { }\n", "(1,13) expected comma, or ')'"},
    {"void f(int a[1) { }\n", "(1,15) expected array subscript end, ']'"},
    {"void f(int p) { }\nint p;\n", "(2,1) Global variable 'p' is duplicate of a local variable of function F."},
    // Statements.
    {"void f(void) { x(1) }\n", "(1,21) expected semicolon"},
    {"void f(void) { int a[]; a[1 = 2; }\n", "(1,25) expected array subscript end, ']'"},
    {"void f(void) { int x; x }\n", "(1,25) expected assign or arithmetic operator after variable name"},
    {"void f(void) { int x; x 5; }\n", "(1,25) expected assign or unary operator after variable name"},
    {"void f(void) { = 1; }\n", "(1,16) expected reserved word, function call, variable, or unary operator"},
    {"void f(void) { int x; x = 1; int y; }\n",
     "(1,30) expected reserved word, function call, variable, or unary operator"},
    {"void f(void) { int i; for (i = 0; i < 3; i++) {} }\n", "(1,23) small 'C' does not handle this construction"},
    {"void f(void) { do { } while (x); }\n", "(1,16) small 'C' does not handle this construction"},
    {"const char *s;\n", "(1,1) small 'C' does not handle this construction"},
    {"return;\n", "(1,1) small 'C' does not handle this construction"},
    {"void f(void) { int x; if (x == 1) { x = 2; else x = 3; }\n", "(1,44) missing '}'"},
    {"void f(void) { return 1; }\n", "(1,16) function prototype specifies VOID return, but 'return(...)' found"},
    {"void f(void) { * 5; }\n", "(1,18) expected var name after '*'"},
    {"void f(void) { int x; while (x) { break; } }\n", "(1,35) 'break' found without preceding 'case'"},
    {"void f(void) { char *a[]; STRLEN(a); }\n", "(1,34) Not allowed to pass arrays to user written functions."},
    {"void f(void) { g(a); }\n", "(1,18) 'a' variable not declared"},
    {"void f(void) { y = 1; }\n", "(1,16) 'y' variable not declared"},
    {"int const MAX = 3;\nvoid f(void) { MAX = 1; }\n", "(2,16) CONST variable can not be altered"},
    {"void f(void) { case 1: break; }\n", "(1,16) CASE found but no SWITCH pending."},
    {"void f(void) { int x; switch (x) { case x: break; } }\n", "(1,41) case value must be constant expression"},
    {"void f(void) { int x; switch (x) { case 1,2,3,4,5,6,7,8,9,10,11: break; } }\n",
     "(1,62) too many CASE values"},
    {"void f(void) { int x; switch (x) { case 1; break; } }\n", "(1,42) expected ':'"},
    {"void f(void) { int x; switch (x) { default break; } }\n", "(1,44) expected ':'"},
    {"void f(void) { int a[]; int i; a[i+1]++; }\n", "(1,38) variable expected before operation"},
    {"void f(void) { int x; x = 1 + ; }\n", "(1,31) RHS arithmetic operation must be string, variable, function call, or expression"},
    {"void f(void) { int x; x = ; }\n", "(1,27) expected element of expression"},
    {"void f(void) { int x; x = * 2; }\n", "(1,27) expected element of expression"},
    {"void f(void) { int x; x = 1 = 2; }\n", "(1,29) expected element of expression"},
    {"void f(void) { int x; x = 1 while; }\n", "(1,29) expected semicolon"},
    {"void f(void) { int x; if (x = 1) x = 2; }\n", "(1,29) expected relational operator"},
    {"void f(void) { int x; x = 1[2]; }\n", "(1,28) variable is not an array"},
    {"void f(void) { int x; if (&& x) x = 1; }\n", "(1,27) expected left hand side of relational operator"},
    {"void f(void) { int x; if (== x) x = 1; }\n", "(1,27) expected left hand side of conditional expression"},
    {"void f(void) { int x; x = (1 + 2; }\n", "(1,33) open parenthesis without matching close parenthesis"},
    {"void f(void) { int x; x = +y; }\n", "(1,27) '+' arithmetic operator must be preceded by left hand side value"},
    {"void f(void) { int x; int y; x = -y; }\n", "(1,34) '-' arithmetic operator must be preceded by left hand side value"},
    {"void f(void) { int x; x = f(1; }\n", "(1,30) missing right parenthesis ')'"},
    {"void f(void) { int " "abcdefghijabcdefghijabcdefghij12; }\n",
     "(1,20) VarNew: name too long: abcdefghijabcdefghijabcdefghij12"},
};

TEST(MacroParse, EveryFaultHasItsMessage) {
  for (const Fault& f : kFaults) {
    SCOPED_TRACE(f.source);
    // A new host and context for each row, so that globals, functions or errors of one source
    // can't cause a duplicate name or a stale message in the next.
    TestMacro m(f.source);
    EXPECT_EQ(m.Parse(), -1);
    // Only the first line counts, as one fault may lead to more errors after it. With a single
    // error there is no newline, find gives npos, and substr then takes the whole text.
    EXPECT_EQ(m.ErrorList().substr(0, m.ErrorList().find('\n')), std::string("/macros/MYMAC.C") + f.error);
  }
}

// A valid source and the exact text its parsed form prints as. A mistake in grouping shows up as
// different nesting of the prefix form, even where both groupings would give the same value.
struct Tree {
  const char* source;
  // One line per global, initialiser, function, local and statement, each ended by a newline. A
  // const carries its value on its declaration line, while another initial value becomes a
  // separate init line. An "exit" line closes each function, and a bare return prints as "return
  // _".
  const char* program;  // ProgramText without argc and argv
};

// Operators group from the left: 2 + 3 * 4 becomes (2 + 3) * 4, which is 20, and only parentheses
// give 14. A compound assignment is unfolded before that grouping, so x *= 2 + 3 means x * 2 + 3:
// with x at 4 it gives 11, where C gives 20. In a switch the break leaves no node, which is why
// case -1 prints an empty body.
const Tree kTrees[] = {
    // Declarations: comma lists, const values, globals before the first function.
    {"int a, b; char *s, *t; int const MAX = 10; bool ok = TRUE;\nvoid main(void) { }\n",
     "global INT a\nglobal INT b\nglobal string *s\nglobal string *t\nglobal INT MAX const = '10'\n"
     "global BOOL ok\ninit (= ok 'TRUE')\nfunction MAIN\n  exit\n"},
    // No precedence; ++, -- and compound assignments rewritten; a negative literal.
    {"void main(void) { int x; int a[]; int i; x = 2 + 3 * 4; x = 2 + (3 * 4); x *= 2 + 3; i++; ++i; a[i]--; "
     "x = -5; }\n",
     "function MAIN\n  local INT x\n  local INT a[]\n  local INT i\n"
     "  (= x (* (+ '2' '3') '4'))\n  (= x (+ '2' (* '3' '4')))\n  (= x (+ (* x '2') '3'))\n"
     "  (= i (+ i '1'))\n  (= i (+ i '1'))\n  (= a[i] (- a[i] '1'))\n  (= x '-5')\n  exit\n"},
    // Conditions lean right; bare operands become truth tests; ! tests for falsehood.
    {"void main(void) { int a; int b; int c; if (a == 1 && b == 2 || c == 3) a = 1; else b = 2; "
     "while (!a) a = 1; if (a && f(a) + 1 > b) { } if (a) else b = 1; }\n",
     "function MAIN\n  local INT a\n  local INT b\n  local INT c\n"
     "  if [(== a '1') && (== b '2') || (== c '3')] { (= a '1'); } else { (= b '2'); }\n"
     "  while [(false a)] { (= a '1'); }\n"
     "  if [(true a) && (> (+ F(a) '1') b)] { }\n"
     "  if [(true a)] { } else { (= b '1'); }\n  exit\n"},
    // Calls: names in capitals, a second operand without operator dropped, a trailing comma accepted,
    // arrays only to STRPARSE.
    {"int f(int n, char *s[]) { return (n); }\nvoid g(void) { char *w[]; char *t; f(1 2, ); STRPARSE(w, t, ' '); "
     "return; }\n",
     "function F value\n  local INT n\n  local string *s\n  return n\n  exit\n"
     "function G\n  local string *w[]\n  local string *t\n  F('1')\n  STRPARSE(w, t, ' ')\n  return _\n  exit\n"},
    // SWITCH with CASE sections, several values, a negative value, a default.
    {"void main(void) { int x; switch (x) { case 1, 2: x = 3; break; case -1: break; default: x = 0; break; } }\n",
     "function MAIN\n  local INT x\n"
     "  switch x { case '1' '2' { (= x '3'); }; case '-1' { }; default { (= x '0'); }; }\n  exit\n"},
    // Statements between functions are global initialisers; locals have their own initialisers.
    {"int n;\nn = 4;\nvoid main(void) { int k = n + 1; int const z = 'q'; }\nint m;\nm = 2;\n",
     "global INT n\nglobal INT m\ninit (= n '4')\ninit (= m '2')\n"
     "function MAIN\n  local INT k\n  local INT z const = 'q'\n  init (= k (+ n '1'))\n  exit\n"},
};

TEST(MacroParse, TreesKeepTheLanguagesOwnRules) {
  for (const Tree& t : kTrees) {
    SCOPED_TRACE(t.source);
    TestMacro m(t.source);
    // ASSERT leaves the whole test and not just this row, so later trees go unchecked until this
    // source parses. The error list is printed to show why it failed.
    ASSERT_EQ(m.Parse(), 0) << m.ErrorList();
    std::string program = ProgramText(m.ctx);
    // Cuts everything up to the end of the line that names argv, which removes the argc and argv
    // globals that come first. If argv were not found, npos + 1 wraps to 0 and nothing is erased,
    // so the comparison would show the full text.
    program.erase(0, program.find('\n', program.find("argv")) + 1);
    EXPECT_EQ(program, t.program);
  }
}

// Expressions and statements are both tried, because either can nest without end and both must be
// refused with an error in the list.
TEST(MacroParse, NestingDeeperThanTheParserGoesIsRefused) {
  // The parentheses balance, so depth is the only thing wrong with this source.
  const std::string deep = std::string(kParseNestingMax, '(') + "1" + std::string(kParseNestingMax, ')');
  TestMacro m("void main(void) { int x; x = " + deep + "; }\n");
  EXPECT_EQ(m.Parse(), -1);
  // The text before deep fills 29 columns, so column 229 is the 200th character of deep. That
  // number is fixed while deep grows with kParseNestingMax, so a new limit calls for a new column
  // here. Comparing the whole list also checks that no further errors follow.
  EXPECT_EQ(m.ErrorList(), "/macros/MYMAC.C(1,229) statements or expressions nested too deeply");
  TestMacro ifs("void main(void) { int x; " + [] {
    std::string s;
    // Without braces each if is the body of the one before it, so every round adds one level of
    // statement. The assignment appended afterwards gives the innermost if its body.
    for (int i = 0; i < kParseNestingMax; ++i) s += "if (x) ";
    return s;
  }() + "x = 1; }\n");
  EXPECT_EQ(ifs.Parse(), -1);
  // Looks for part of the message only, which leaves the position free and allows other lines
  // around it.
  EXPECT_NE(ifs.ErrorList().find("nested too deeply"), std::string::npos);
}

// A parenthesis in a condition can't hold a comparison that is then joined to another operand.
TEST(MacroParse, ParenthesesInAConditionGroupArithmeticOnly) {
  TestMacro m("void main(void) { int a; int b; if ((a == 1) && b) a = 2; }\n");
  EXPECT_EQ(m.Parse(), -1);
  // Column 46 is the &&. The condition has already ended at the parenthesis after 1, so && is read
  // as the start of the if's body, and the message is the one for a token that can't begin a
  // statement.
  EXPECT_EQ(m.ErrorList(),
            "/macros/MYMAC.C(1,46) expected reserved word, function call, variable, or unary operator");
}

// argc and argv are globals of each context, yet parameters may repeat their names. For another
// global the same repetition is a fault, as the rows about g in kFaults show.
TEST(MacroParse, TheFirstFunctionIsTheEntryAndNamesMayBeArgcAndArgv) {
  TestMacro m("void zeta(int argc, char *argv[]) { }\nvoid alpha(void) { zeta(1, 2); }\n");
  ASSERT_EQ(m.Parse(), 0) << m.ErrorList();
  ASSERT_EQ(m.ctx.functions.size(), 2u);
  // Functions keep their order of definition and are stored in capitals. That alpha calls zeta
  // does not matter: zeta is defined first, so it is the entry.
  EXPECT_EQ(m.ctx.functions[0]->name, "ZETA");
  EXPECT_EQ(m.ctx.functions[0]->params.size(), 2u);
  // The brackets of a parameter are recorded in this flag. In printed trees such a parameter
  // appears without [], unlike a local array.
  EXPECT_TRUE(m.ctx.functions[0]->params[1]->subscripted);
  EXPECT_EQ(m.ctx.result->name, "RESULT");
}

}  // namespace
