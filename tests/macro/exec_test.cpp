// The executor: each statement kind, the language's own rules for values,
// conditions, switches and calls, its limits and its run-time messages.
#include <gtest/gtest.h>

#include "macro/exec.h"
#include "tests/macro/macrotest.h"

namespace {

// One macro source and the whole text MacroRunner::Outcome must give for it: the shown messages,
// then any error lines, then the rc line.
struct Case {
  const char* source;
  const char* outcome;
};

void RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    // A new runner for each case, so that no global value or kept context of one case reaches the
    // next.
    MacroRunner runner;
    EXPECT_EQ(runner.Outcome(c.source), c.outcome);
  }
}

TEST(MacroExec, ArgumentsFillArgcAndArgv) {
  MacroRunner runner;
  const char* source =
      "void main(void) { int i; i = 0; MSG(argc); while (i < argc) { MSG(argv[i]); i += 1; } }\n";
  // argv[0] is the source's path, so three arguments give an argc of 4. Quotes stay part of the
  // argument, the blank inside "a b" does not split it, and the unclosed quote of 'd is kept as it
  // stands.
  EXPECT_EQ(runner.Outcome(source, "\"a b\" c 'd"), "4\n/macros/MYMAC.C\n\"a b\"\nc\n'd\nrc 0\n");
  std::string many;
  for (int i = 0; i < 40; ++i) many += "x" + std::to_string(i) + " ";
  // Forty arguments are cut to an argc of 32: argv[0] holds the path and argv[1] to argv[31] hold
  // x0 to x30. The rest are dropped without an error.
  EXPECT_EQ(runner.Outcome("void main(void) { MSG(argc); MSG(argv[31]); }\n", many), "32\nx30\nrc 0\n");
}

// An INT takes '' and a lone '-' without complaint, so the second case fails only at column 62,
// where i = '12x' starts. An unset i has no value, not 0, so j = i is refused. BOOL takes 'TRUE'
// but not 'true'.
TEST(MacroExec, AssignmentsKeepToTheDeclaredTypes) {
  RunCases({
      {"void main(void) { BOOL b; b = 'TRUE'; MSG(b); b = 'true'; }\n",
       "TRUE\n/macros/MYMAC.C(1,47) RUNTIME: type BOOL may only be set to TRUE or FALSE\nrc -1\n"},
      {"void main(void) { int i; i = ''; i = '-12'; MSG(i); i = '-'; i = '12x'; }\n",
       "-12\n/macros/MYMAC.C(1,62) RUNTIME: type INT may only be set to an integer number\nrc -1\n"},
      {"void main(void) { int i; int j; j = i; }\n",
       "/macros/MYMAC.C(1,33) RUNTIME: type INT may only be set to an integer number\nrc -1\n"},
      {"void main(void) { char *s; s = 'any text'; MSG(s); }\n", "any text\nrc 0\n"},
  });
}

// 1 + 2 * 3 is (1 + 2) * 3 = 9. A text counts by its leading number: ' 12abc' is 12 and 'x' is 0.
// Division cuts towards zero, so 7 / -2 is -3. A sum wraps round at 32 bits, while a literal that
// is too large is held at 2147483647. The compound operators go 5, 7, 21, 20, 5, 2. Errors in
// arithmetic give the column of the operator.
TEST(MacroExec, ArithmeticIsLeftToRightOn32BitNumbers) {
  RunCases({
      {"void main(void) { int i; i = 1 + 2 * 3; MSG(i); }\n", "9\nrc 0\n"},
      {"void main(void) { MSG(' 12abc' + '+3'); MSG(7 / '-2'); MSG('-7' % 2); MSG('x' * 5); }\n", "15\n-3\n-1\n0\nrc 0\n"},
      {"void main(void) { MSG(2147483647 + 1); MSG(99999999999 + 0); }\n", "-2147483648\n2147483647\nrc 0\n"},
      {"void main(void) { int i; i = 5; i += 2; i *= 3; i -= 1; i /= 4; i %= 3; MSG(i); }\n", "2\nrc 0\n"},
      {"void main(void) { MSG(1 / 0); }\n", "/macros/MYMAC.C(1,25) RUNTIME: can not divide by zero\nrc -1\n"},
      {"void main(void) { MSG(1 % 0); }\n", "/macros/MYMAC.C(1,25) RUNTIME: can not divide by zero\nrc -1\n"},
      {"void main(void) { MSG('-2147483648' / '-1'); }\n",
       "/macros/MYMAC.C(1,37) RUNTIME: integer division overflows\nrc -1\n"},
      {"void main(void) { MSG('-2147483648' % '-1'); }\n",
       "/macros/MYMAC.C(1,37) RUNTIME: integer division overflows\nrc -1\n"},
      {"void main(void) { int i; MSG(i + 1); }\n",
       "/macros/MYMAC.C(1,32) RUNTIME: can not do arithmetic on null value\nrc -1\n"},
  });
}

// An unset variable is simply false in a truth test, though arithmetic on it is an error. '10' >
// '9' holds between literals, as numbers, but fails for the char *s, where the texts are compared
// and '1' sorts before '9'. In C the condition before MSG('a') would be true; here the false 1 ==
// 2 skips the || part as well.
TEST(MacroExec, ConditionsCompareByTheVariablesTypeOrByTheTexts) {
  RunCases({
      // Truth tests by type.
      {"void main(void) { char *s; int i; BOOL b; if (s) MSG('s'); if (i) MSG('i'); if (b) MSG('b');\n"
       "s = 'x'; i = 2; b = 'TRUE'; if (s) MSG('s'); if (i) MSG('i'); if (b) MSG('b'); if (!b) MSG('!b'); }\n",
       "s\ni\nb\nrc 0\n"},
      // Literals: integers when both are numbers, else texts.
      {"void main(void) { char *s; s = '10'; if ('10' > '9') MSG('int'); if (s > '9') MSG('string'); }\n",
       "int\nrc 0\n"},
      {"void main(void) { if ('abc' < 'abd') MSG('lt'); if ('TRUE' == 'yes') MSG('eq'); if ('TRUE' != 'yes') MSG('ne'); }\n",
       "lt\nne\nrc 0\n"},
      // Strictly left to right: a false before && ends the whole condition.
      {"void main(void) { if (1 == 2 && 1 == 1 || 1 == 1) MSG('a'); if (1 == 1 || 1 == 2 && 1 == 2) MSG('b'); }\n",
       "b\nrc 0\n"},
      // Two calls compared are two values.
      {"void main(void) { if (STRLEN('ab') == STRLEN('abc')) MSG('same'); else MSG('differ'); }\n", "differ\nrc 0\n"},
      {"void main(void) { BOOL b; b = 'TRUE'; if (b > 'FALSE') MSG('x'); }\n",
       "/macros/MYMAC.C(1,45) RUNTIME: can not use '>' to compare boolean values\nrc -1\n"},
      {"void main(void) { BOOL b; b = 'TRUE'; if (b <= 'FALSE') MSG('x'); }\n",
       "/macros/MYMAC.C(1,45) RUNTIME: can not use '<=' to compare boolean values\nrc -1\n"},
  });
}

TEST(MacroExec, WhileLoopsAndIfElse) {
  RunCases({
      {"void main(void) { int i; i = 0; while (i < 3) { if (i == 1) MSG('one'); else MSG(i); i = i + 1; } }\n",
       "0\none\n2\nrc 0\n"},
  });
}

TEST(MacroExec, SwitchesByTheirOwnRules) {
  // With x = 2 this switch would show "two" in C. Here the default stands before case 2 and is
  // taken first, so moving a section changes what a macro does.
  const char* kSwitch =
      "int x;\nvoid main(void) { switch (x) { case 1: MSG('one'); break; default: MSG('default'); break;\n"
      "case 2: MSG('two'); break; } }\n";
  MacroRunner runner;
  EXPECT_EQ(runner.Outcome(kSwitch), "default\nrc 0\n");  // no value: the default
  RunCases({
      // A default after the first section runs as soon as it is reached.
      {"void main(void) { int x; x = 2; switch (x) { case 1: MSG('one'); break; default: MSG('default'); break;\n"
       "case 2: MSG('two'); break; } }\n",
       "default\nrc 0\n"},
      {"void main(void) { switch ('007') { case 7: MSG('seven'); break; } switch ('-1') { case -1: MSG('minus'); break; } }\n",
       "seven\nminus\nrc 0\n"},
      {"void main(void) { switch ('b') { case 'a', 'b': MSG('ab'); break; case 'c': MSG('c'); break; } }\n",
       "ab\nrc 0\n"},
      // A first section that is the default runs only for no value.
      {"void main(void) { switch ('z') { default: MSG('default'); break; case 'z': MSG('z'); break; } }\n",
       "z\nrc 0\n"},
  });
  // The same switch on an unset variable behaves alike on the kept macro's later runs.
  runner.host->messages.clear();
  // Run finds the source unchanged and keeps the compiled context, so this executes the same
  // program again instead of a new copy.
  EXPECT_EQ(runner.Outcome(kSwitch), "default\nrc 0\n");
}

TEST(MacroExec, ArraysGrowToTheIndexReadOrWrittenUpToALimit) {
  MacroRunner runner;
  EXPECT_EQ(runner.Outcome("char *a[];\nvoid main(void) { a[5] = 1; MSG(a[5]); MSG(STRLEN(a[9])); }\n"), "1\n0\nrc 0\n");
  // argc and argv are the first two globals, so the macro's own first one has index 2. The pointer
  // leads into the kept context and is good only until the runner is given another source.
  const CTVAR* a = runner.list->contexts[0]->globals[2].get();
  // Reading a[9] was enough to grow the array from 6 elements to 10. The new element has no value,
  // and STRLEN gave 0 for it.
  EXPECT_EQ(a->elements.size(), 10u);
  EXPECT_FALSE(a->elements[9]->value);
  RunCases({
      {"char *a[];\nvoid main(void) { MSG(a[99999999]); }\n",
       "/macros/MYMAC.C(2,23) RUNTIME: array index out of range\nrc -1\n"},
      {"char *a[];\nvoid main(void) { a['x'] = 1; }\n",
       "/macros/MYMAC.C(2,19) RUNTIME: array index must be a number from 0\nrc -1\n"},
  });
}

// Arguments are worked out before the call, so f receives 2 and 4 and gives 8. In the nested case
// the result of f('a') must outlive the call of f('b'), or "aabb" would come out wrong. An unknown
// function or a wrong number of arguments is found only when the call runs, and is reported at the
// call's column.
TEST(MacroExec, CallsPassTextsAndReturnValues) {
  RunCases({
      {"void main(void) { MSG(f(1 + 1, 2 + 2)); }\nint f(int a, int b) { MSG(a); MSG(b); return a * b; }\n",
       "2\n4\n8\nrc 0\n"},
      {"void main(void) { MSG(STRCOMPOSE(f('a'), f('b'))); }\nchar *f(char *s) { return STRCOMPOSE(s, s); }\n",
       "aabb\nrc 0\n"},
      {"void main(void) { g(); MSG('after'); }\nvoid g(void) { MSG('g'); return; MSG('not'); }\n", "g\nafter\nrc 0\n"},
      {"void main(void) { nothere(); }\n", "/macros/MYMAC.C(1,19) RUNTIME: unknown function\nrc -1\n"},
      {"void main(void) { f(1); }\nvoid f(int a, int b) { }\n",
       "/macros/MYMAC.C(1,19) RUNTIME: fewer parms passed than required\nrc -1\n"},
      {"void main(void) { f(1, 2); }\nvoid f(int a) { }\n",
       "/macros/MYMAC.C(1,19) RUNTIME: more parms passed than required\nrc -1\n"},
  });
}

TEST(MacroExec, RecursionIsLimitedByFramesAndBlocks) {
  const char* kDepth =
      "void main(void) { f(1); }\nvoid f(int n) { MSG(n); if (n < %d) f(n + 1); }\n";
  char source[200];
  // Fifteen nested calls of f fit: n goes from 1 to 15 and the last call makes no other.
  std::snprintf(source, sizeof source, kDepth, 15);
  MacroRunner runner;
  std::string out = runner.Outcome(source);
  EXPECT_TRUE(out.ends_with("15\nrc 0\n")) << out;
  // With a bound of 16 the call with n = 15 tries a sixteenth. It is refused at column 37, the
  // inner f(n + 1), before anything of that call is shown, so 15 is still the last message.
  std::snprintf(source, sizeof source, kDepth, 16);
  out = runner.Outcome(source);
  EXPECT_TRUE(out.ends_with("15\n/macros/MYMAC.C(2,37) RUNTIME: stack overflow, check for recursion or circularity.\nrc -1\n"))
      << out;
  // Without parameters or locals only the blocks count.
  out = runner.Outcome("int n;\nvoid main(void) { n = 0; f(); }\nvoid f(void) { n = n + 1; if (n < 100) f(); }\n");
  // The error lies at the if statement, not at the call, and comes before n reaches 100.
  EXPECT_EQ(out, "/macros/MYMAC.C(3,27) RUNTIME: out of PSWs, look for infinite recursion or circularity\nrc -1\n");
  // A run that fails deep in nested calls must still give back its blocks, as the count belongs to
  // the list and later runs would start with fewer.
  EXPECT_EQ(runner.list->blocks, 0);
}

TEST(MacroExec, GlobalsKeepTheirValuesBetweenRunsAndInitialisersRunEachTime) {
  MacroRunner runner;
  const char* source = "int n;\nvoid main(void) { n = n + 0; n = n + 1; MSG(n); }\n";
  // Without an initialiser n has no value at all, so even n + 0 fails, at the column of the plus
  // sign.
  EXPECT_EQ(runner.Outcome(source), "/macros/MYMAC.C(2,25) RUNTIME: can not do arithmetic on null value\nrc -1\n");
  const char* counted = "int n = 0;\nvoid main(void) { n = n + 1; MSG(n); }\n";
  EXPECT_EQ(runner.Outcome(counted), "1\nrc 0\n");
  // The context is kept between these two runs. If the initialiser ran only once, this would show
  // 2.
  EXPECT_EQ(runner.Outcome(counted), "1\nrc 0\n");  // the initialiser runs on every run
}

TEST(MacroExec, AStepLimitEndsAnEndlessLoop) {
  MacroRunner runner;
  // The file is placed by hand, not through Run, so that the test can compile and execute in two
  // separate steps.
  runner.host->files["/macros/MYMAC.C"] = "void main(void) { int i; i = 1; while (i) { i = 1; } }\n";
  // Compiled by the first run, which the limit of the kept context then bounds.
  auto ctx = MacroCompile(*runner.list, MacroCommandSplit("MYMAC"));
  ASSERT_TRUE(ctx);
  // The limit belongs to the context, so it has to be set after compiling and before executing.
  ctx->stepsLeft = 1000;
  EXPECT_EQ(MacroExecMain(*ctx), -1);
  // The list is read from the context because MacroRunIn is not used here. Only its end is
  // compared: the position depends on where the steps ran out.
  EXPECT_TRUE(ctx->errorListText.ends_with("RUNTIME: step limit reached\n")) << ctx->errorListText;
}

}  // namespace
