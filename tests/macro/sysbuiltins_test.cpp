// The built-ins that reach outside the macro: files, the environment, the
// clock, messages, shared libraries and the service call; and the trace.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "macro/builtins.h"
#include "tests/macro/macrotest.h"

namespace {

// Each test has its own runner and an empty directory that goes away with all its files
// afterwards. The runner lives through all the Body calls of a test, so host variables, files on
// disk and kept macros carry over from one call to the next.
class MacroSystem : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time out of each other's files.
    dir = std::filesystem::temp_directory_path() / ("kov_macro_sys_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // Runs main's statements: what MSG showed, '|'-separated, then "!" and the error.
  std::string Body(const std::string& body, const std::string& globals = "") {
    // Only the messages are cleared here. A test that looks at commands, questions or dialogs must
    // allow for earlier calls or clear them itself.
    runner.host->messages.clear();
    runner.Outcome("char *s; char *h; char *a[];\n" + globals + "void main(void) {\n" + body + "\n}\n");
    std::string out;
    for (const std::string& m : runner.host->messages) out += (out.empty() ? "" : "|") + m;
    const std::string errors = runner.Errors();
    // Only the text of the first error is kept: it starts after the ") " that closes the position
    // and stops at the line end, so "X(3,7) RUNTIME: a" gives "RUNTIME: a".
    if (!errors.empty()) out += "!" + errors.substr(errors.find(") ") + 2, errors.find('\n') - errors.find(") ") - 2);
    return out;
  }
  std::string Path(const char* name) const { return (dir / name).string(); }
  MacroRunner runner;
  std::filesystem::path dir;
};

TEST_F(MacroSystem, FilesAreOpenedReadWrittenAndClosedByHandle) {
  const std::string f = Path("data.txt");
  // The empty record is read back as OK with length 0, so an empty line differs from the end of
  // the file, which only the third read reports.
  EXPECT_EQ(Body("h = FILEOPEN('" + f + "', 'w'); MSG(h); MSG(FILERECWRITE(h, 'one')); MSG(FILERECWRITE(h, ''));"
                 " FILECLOSE(h); h = FILEOPEN('" + f + "', 'r'); MSG(FILERECREAD(h, s)); MSG(s);"
                 " MSG(FILERECREAD(h, s)); MSG(STRLEN(s)); MSG(FILERECREAD(h, s)); FILECLOSE(h);"),
            "1|OK|OK|OK|one|OK|0|EOF");
  std::ifstream in(f);
  // Each write adds a line end, even to an empty record, while the read above gave the text
  // without it.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "one\n\n");
  // A mode that is no open mode, an empty name, a missing file.
  EXPECT_EQ(Body("MSG(FILEOPEN('" + f + "', 'rw')); MSG(FILEOPEN('', 'r')); MSG(FILEOPEN('" + Path("none") + "', 'r'));"),
            "0|0|0");
  // Handle 5 is within the range but not open. Handle 33 below is past the 32 slots and gets the
  // same refusal.
  EXPECT_EQ(Body("MSG(FILERECREAD(5, s));"), "!RUNTIME: P1 is not a valid file handle");
  // No file is open in this run, yet the message is about P2, so the check for a variable to read
  // into comes before the one for the handle.
  EXPECT_EQ(Body("MSG(FILERECREAD(1, 'x'));"), "!RUNTIME: P2 must be a VAR");
  EXPECT_EQ(Body("MSG(FILERECWRITE(33, 'x'));"), "!RUNTIME: P1 is not a valid file handle");
  EXPECT_EQ(Body("MSG(FILEOPEN('x'));"), "!RUNTIME: two parameters required, P1=file-name, P2=open-mode");
  EXPECT_EQ(Body("FILECLOSE();"), "!RUNTIME: one parameter required, P1=file-handle");
}

TEST_F(MacroSystem, ThirtyTwoFilesAtOnceAndAllAreClosedWhenTheRunEnds) {
  const std::string f = Path("data.txt");
  std::ofstream(f) << "x\n";
  // The loop opens 31 files and h is the 32nd, which still works. One more open returns 0.
  EXPECT_EQ(Body("int i; i = 0; while (i < 31) { FILEOPEN('" + f + "', 'r'); i = i + 1; }"
                 " h = FILEOPEN('" + f + "', 'r'); MSG(h); MSG(FILERECREAD(h, s)); MSG(FILEOPEN('" + f + "', 'r'));"),
            "32|OK|0");
  // The macro closed none of them, so the empty slots show that the end of the run did it.
  for (const auto& slot : runner.list->files) EXPECT_EQ(slot.file, nullptr);
}

TEST_F(MacroSystem, TheEndOfANestedRunClosesOnlyTheFilesItOpened) {
  MacroList& list = *runner.list;
  // The number beside each file marks the run that opened it: 1 for the outer run, 2 for the
  // nested one.
  list.files[0] = {std::fopen(Path("outer").c_str(), "w"), 1};
  list.files[1] = {std::fopen(Path("inner").c_str(), "w"), 2};
  MacroFilesClose(list, 2);
  EXPECT_NE(list.files[0].file, nullptr);
  EXPECT_EQ(list.files[1].file, nullptr);
  MacroFilesClose(list, 1);
  EXPECT_EQ(list.files[0].file, nullptr);
}

TEST_F(MacroSystem, DeletingTestingAndCopyingFiles) {
  const std::string f = Path("a.txt");
  std::ofstream(f) << "abc";
  std::filesystem::create_directories(dir / "sub");
  // A copy whose target is a directory goes into it under the file's own name. The second delete
  // is also OK, because a file that is already gone counts as deleted.
  EXPECT_EQ(Body("MSG(FILEEXIST('" + f + "')); MSG(FILEISDIR('" + Path("sub") + "')); MSG(FILEISDIR('" + f + "'));"
                 " MSG(FILECOPY('" + f + "', '" + Path("sub") + "')); MSG(FILECOPY('" + f + "', '" + Path("b.txt") + "'));"
                 " MSG(FILEDELETE('" + f + "')); MSG(FILEDELETE('" + f + "')); MSG(FILEEXIST('" + f + "'));"),
            "TRUE|TRUE|FALSE|OK|OK|OK|OK|FALSE");
  EXPECT_TRUE(std::filesystem::exists(dir / "sub" / "a.txt"));
  EXPECT_TRUE(std::filesystem::exists(dir / "b.txt"));
  // A name without a directory needs ZDSNPATH to complete it, and that variable is not set yet.
  EXPECT_EQ(Body("MSG(FILECOPY('a.txt', '/tmp/x'));"),
            "!RUNTIME: source-file-name must be fully qualified when edit/browse not active.");
  runner.host->variables["ZDSNPATH"] = dir.string();
  // Both bare names are now taken from ZDSNPATH; b.txt is the copy made above. The OK before the
  // "!" shows that the first copy was done before the second one ended the run.
  EXPECT_EQ(Body("MSG(FILECOPY('b.txt', 'c.txt')); MSG(FILECOPY('" + Path("sub") + "', '" + Path("b.txt") + "'));"),
            "OK!RUNTIME: not allowed to copy directory to file");
  EXPECT_TRUE(std::filesystem::exists(dir / "c.txt"));
}

TEST_F(MacroSystem, FilePrintHandsOverTheWholePath) {
  // A semicolon must stay part of the file name and not split it. A bare name gets the macro
  // directory in front, and an empty name prints nothing.
  EXPECT_EQ(Body("FILEPRINT('/d/x;print;end'); FILEPRINT('a;b.txt'); FILEPRINT('');"), "");
  EXPECT_EQ(runner.host->printed, (std::vector<std::string>{"/d/x;print;end", "/macros/a;b.txt"}));
  // Printing goes straight to the host, not through a command line, where the semicolons could be
  // read as separators.
  EXPECT_TRUE(runner.host->commands.empty());
  EXPECT_EQ(Body("FILEPRINT();"), "!RUNTIME: one parameter required, P1=file-name");
  EXPECT_EQ(Body("FILEPRINT('a', 'b');"), "!RUNTIME: one parameter required, P1=file-name");
}

TEST_F(MacroSystem, EnvironmentClockAndMessages) {
  // After an empty value is set, GETENV gives an empty string. An empty name makes PUTENV return
  // ERROR without stopping the macro.
  EXPECT_EQ(Body("MSG(PUTENV('KOVX', 'v')); MSG(GETENV('KOVX')); MSG(PUTENV('KOVX', '')); MSG(STRLEN(GETENV('KOVX')));"
                 " MSG(PUTENV('', 'v'));"),
            "OK|v|OK|0|ERROR");
  EXPECT_EQ(Body("PUTENV('x');"), "!RUNTIME: two parameters required,  P1=environment-variable-name  P2=value");
  EXPECT_EQ(Body("GETENV();"), "!RUNTIME: one parameter required, P1=environment-variable-name");
  // DATE shows local time, so the zone is fixed to make the result the same on every machine. The
  // C library is sure to take up the changed TZ only after tzset.
  setenv("TZ", "UTC", 1);
  tzset();
  runner.host->now = 1772528707;  // 2026-03-03 09:05:07 UTC
  EXPECT_EQ(Body("MSG(TIME()); MSG(DATE());"), "1772528707|2026 03 03 09 05 07");
  // An empty text shows no box at all, so only the second message arrives.
  EXPECT_EQ(Body("MSG(''); MSG('shown');"), "shown");
  EXPECT_EQ(Body("MSG();"), "!RUNTIME: one parameter required, P1=message-text");
}

TEST_F(MacroSystem, EntryPointsOfTheProgramAndOfALibrary) {
  // Registering the same entry twice gives the same handle, 1. The call with ten arguments to an
  // entry registered for eight passes the first eight. An entry registered with 'FALSE' gives an
  // empty string back but does run: count is called twice, and count_calls then answers 2.
  EXPECT_EQ(Body("h = DLLEPREGISTER('kov45l', 'test10', 'TRUE', 1); MSG(h); MSG(DLLEPCALL(h, 'x'));"
                 " MSG(DLLEPREGISTER('kov45l', 'test10', 'TRUE', 1)); h = DLLEPREGISTER('kov45l', 'test17', 'TRUE', 8);"
                 " MSG(DLLEPCALL(h, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10));"
                 " h = DLLEPREGISTER('" KOV_MACRO_TEST_LIB "', 'join', 'TRUE', 2); MSG(DLLEPCALL(h, 'a', 'b'));"
                 " h = DLLEPREGISTER('" KOV_MACRO_TEST_LIB "', 'count', 'FALSE', 0); MSG(STRLEN(DLLEPCALL(h)));"
                 " DLLEPCALL(h); h = DLLEPREGISTER('" KOV_MACRO_TEST_LIB "', 'count_calls', 'TRUE', 0); MSG(DLLEPCALL(h));"),
            "1|TEST10: p1=x|1|TEST17: p1=1 p2=2 p3=3 p4=4 p5=5 p6=6 p7=7 p8=8|a b|0|2");
  EXPECT_EQ(Body("DLLEPREGISTER('nolib.so', 'f', 'TRUE', 0);"), "!RUNTIME: DLL not found");
  EXPECT_EQ(Body("DLLEPREGISTER('kov45l', 'nothere', 'TRUE', 0);"), "!RUNTIME: DLL found but entrypoint not found");
  EXPECT_EQ(Body("DLLEPREGISTER('kov45l', 'test9', 'yes', 0);"), "!RUNTIME: 'returns' parm must be 'TRUE' or 'FALSE'");
  // The number of parameters is checked first: 'yes' is wrong here too, but the message is about
  // the missing fourth parameter.
  EXPECT_EQ(Body("DLLEPREGISTER('kov45l', 'test9', 'yes');"),
            "!RUNTIME: four parameters required, P1=DLL-name, P2=EP-name, P3=return-bool, P4=parm-count");
  // Unlike the ten arguments above, one argument to an entry registered for none is refused.
  EXPECT_EQ(Body("MSG(DLLEPCALL(DLLEPREGISTER('kov45l', 'test9', 'TRUE', 0), 'x'));"),
            "!RUNTIME: number of parms passed does not match DLL entrypoint registry entry");
  // Handle 33 lies outside the registry of 32, so the value itself is invalid. Handle 5 is within
  // it but has nothing registered, which gives a message of its own.
  EXPECT_EQ(Body("DLLEPCALL(33);"), "!RUNTIME: invalid DLL entrypoint handle value");
  EXPECT_EQ(Body("DLLEPCALL(5);"), "!RUNTIME: DLL entrypoint handle refers to NULL entrypoint");
  EXPECT_EQ(Body("DLLEPCALL();"), "!RUNTIME: one parameter required, P1=DLL-entrypoint-handle (see DllEpRegister)");
  // A kept macro keeps its registrations; the registry holds 32.
  const char* sample = "int i; i = 9; while (i < 18) { DLLEPREGISTER('kov45l', STRCOMPOSE('test', i), 'TRUE', 1); i = i + 1; }";
  Body(sample);
  // The loop runs from 9 up to 17, so the names are test9 to test17, nine entries.
  EXPECT_EQ(runner.list->contexts.at(0)->dllEntries.size(), 9u);
}

TEST_F(MacroSystem, TheServiceCallReadsAndSetsVariablesAndRunsCommands) {
  runner.host->tasks = 2;
  // The selector may be in any case, and the call puts the caller's own variable into upper case:
  // s was 'vdelete' and shows as VDELETE. A sleep of 15000 is the longest allowed; 15001 and 0
  // bring a message.
  EXPECT_EQ(Body("KOVSERVICE('vput', 'ZMY', 'v1'); MSG(KOVSERVICE('VGET', 'ZMY')); KOVSERVICE('VPERSIST', 'ZMY');"
                 " MSG(KOVSERVICE('query', 'TASK_COUNT')); KOVSERVICE('cmd', 'top'); KOVSERVICE('SLEEP', 15000);"
                 " KOVSERVICE('SLEEP', 15001); KOVSERVICE('SLEEP', 0); s = 'vdelete'; KOVSERVICE(s, 'ZMY'); MSG(s);"
                 " MSG(KOVSERVICE('DIALOG', 'ABOUT'));"),
            "v1|2|Sleep duration greater than 15000 milliseconds not allowed.|"
            "Sleep duration must be greater than 0 milliseconds.|VDELETE|ERROR");
  EXPECT_EQ(runner.host->variables.count("ZMY"), 0u);
  // VDELETE took the variable away, but the host's note of the earlier VPERSIST remains.
  EXPECT_EQ(runner.host->persisted, std::set<std::string>{"ZMY"});
  EXPECT_EQ(runner.host->commands, std::vector<std::string>{"top: top"});
  // Only the allowed sleep reached the host.
  EXPECT_EQ(runner.host->sleeps, std::vector<int>{15000});
  EXPECT_EQ(runner.host->dialogs, std::vector<std::string>{"ABOUT"});
  // These refusals are messages and not runtime errors, so all six calls run in one body. Only a
  // call without any parameter, below, ends the macro.
  EXPECT_EQ(Body("KOVSERVICE('CMD'); KOVSERVICE('VPUT', 'X'); KOVSERVICE('NOPE'); KOVSERVICE('QUERY', 'BOUNDSX');"
                 " KOVSERVICE('SET', 'TITLE'); KOVSERVICE('QUERY', 'ENVVAR');"),
            "KOVservice, CMD, requres one parameter|KOVservice, VPUT, requires two parameters|"
            "KOVService,'NOPE', is not supported.|KOVService, QUERY, 'BOUNDSX', is not supported.|"
            "KOVservice, SET, 'TITLE', requires value|KOVservice, QUERY, ENVVAR, requires var name.");
  EXPECT_EQ(Body("KOVSERVICE();"), "!RUNTIME: one parm required: P1=service-selector, P2=optional, P3=optional");
  setenv("TZ", "UTC", 1);
  tzset();
  runner.host->now = 1772841900;  // 2026-03-07 00:05:00
  // Five past midnight shows how each form writes a small hour: the first has 0:05AM and not
  // 12:05AM. The first two pad with a blank, the last two with zeros.
  EXPECT_EQ(Body("MSG(KOVSERVICE('QUERY', 'DATE')); MSG(KOVSERVICE('QUERY', 'DATE_EUR')); MSG(KOVSERVICE('QUERY', 'DATE_ISO'));"
                 " MSG(KOVSERVICE('QUERY', 'DATE_JIS'));"),
            " 3/07/2026 0:05AM| 7.03.2026  0.05.00|2026-03-07 00.05.00|2026-03-07 00:05:00");
  // Twelve hours on, less the 300 seconds, is noon exactly, which is written as 12 although
  // midnight is 0.
  runner.host->now = 1772841900 + 12 * 3600 - 300;
  EXPECT_EQ(Body("MSG(KOVSERVICE('QUERY', 'DATE_USA'));"), " 3/07/2026 12:00PM");
}

TEST_F(MacroSystem, TheTraceShowsEachStatementAndActsOnTheAnswer) {
  const char* source = "void f(void) { char *v; int x; TRACE(%s); v = 'abc'; x = STRLEN(v) + 1; MSG(x); }\n";
  // The mode brings its own quotes, so that a number can be passed as well. The questions are
  // cleared because Body leaves them.
  auto run = [&](const char* mode, const char* answers) {
    char text[300];
    std::snprintf(text, sizeof text, source, mode);
    runner.host->answers = answers;
    runner.host->questions.clear();
    return Body("f();", std::string(text));
  };
  // Yes steps: every statement is shown with the variables it uses.
  EXPECT_EQ(run("'on'", "YYYYY"), "4");
  // The four are the two assignments, the MSG and the exit of the function. The TRACE call itself
  // is not shown, and the fifth answer is spare.
  ASSERT_EQ(runner.host->questions.size(), 4u);
  const std::string caption = "Macro trace: YES=step, NO=trace-off, CANCEL=end-macro|";
  // The box comes before the statement runs, so v is still empty here and holds "abc" only in the
  // next question.
  EXPECT_EQ(runner.host->questions[0], caption + "F(2):  v  =  \"abc\"\n\nVars used in this statement and values prior to execution:\n\nv = \"\"");
  EXPECT_EQ(runner.host->questions[1],
            caption + "F(2):  x  =    STRLEN( v )  +  1\n\nVars used in this statement and values prior to execution:\n\n"
                      "x = 0\nv = \"abc\"");
  EXPECT_EQ(runner.host->questions[3], caption + "Exit function: F");
  // A count: that many statements, then on without the box.
  EXPECT_EQ(run("2", "YYYY"), "4");
  EXPECT_EQ(runner.host->questions.size(), 2u);
  // No: the rest runs untraced. Cancel: the macro ends at once, without error, and stays kept.
  EXPECT_EQ(run("'ON'", "N"), "4");
  // The one question is the one answered with No.
  EXPECT_EQ(runner.host->questions.size(), 1u);
  // Yes lets the first assignment run and Cancel stops at the second, so MSG is never reached.
  EXPECT_EQ(run("'on'", "YC"), "");
  EXPECT_EQ(runner.list->contexts.size(), 1u);
  // Cancelled inside a call: the next run of the kept macro starts with the declarations again.
  for (int i = 0; i < 20; ++i) run("'on'", "C");
  // Twenty runs were broken off inside f, and a full run still gives the right answer, so nothing
  // of them may pile up.
  EXPECT_EQ(run("'on'", "YYYYY"), "4");
}

TEST_F(MacroSystem, TheTraceRendersConditionsAndSwitchLabels) {
  // Ten answers are enough for the nine questions expected.
  runner.host->answers = "YYYYYYYYYY";
  Body("g();", "void g(void) { BOOL done; int n; TRACE('on'); done = 'FALSE'; if (!done) n = 0;\n"
               "switch (n) { case 0: MSG('zero'); break; } switch ('x') { case 'x': break; } }\n");
  std::vector<std::string> lines;
  for (const std::string& q : runner.host->questions) {
    // This drops the caption before the "|" and the list of variables after the first line,
    // leaving only the statement.
    const std::string text = q.substr(q.find('|') + 1);
    lines.push_back(text.substr(0, text.find('\n')));
  }
  // The negation is shown as a comparison with TRUE, and a BOOL value stands without quotes. A
  // case label is a step of its own without function or line, while break does not show up.
  EXPECT_EQ(lines, (std::vector<std::string>{"G(2):  done  =  FALSE", "G(2):  IF (  done != TRUE )",
                                             "G(2):  n  =  0", "G(3):  SWITCH ( n )", "case 0:", "G(3):  MSG( \"zero\" )",
                                             "G(3):  SWITCH ( \"x\" )", "case \"x\":", "Exit function: G"}));
}

}  // namespace

// The examples of a chapter of the help's manual, "/home/me" standing for
// the test's directory.
std::vector<std::string> ChapterExamples(std::string_view chapter, const std::string& home) {
  std::ifstream in(KOV_SOURCE_DIR "/share/help/help_general.txt");
  std::vector<std::string> examples;
  bool inChapter = false, inExample = false;
  for (std::string line; std::getline(in, line);) {
    // A chapter lasts until the next "CHAPTER: " line, and its title must match in full.
    if (line.starts_with("CHAPTER: ")) inChapter = line.substr(9) == chapter;
    if (!inChapter) continue;
    if (line.starts_with("Example:   ")) {
      // The label and the blanks that start a continuation line are both 11 characters wide, so
      // cutting 11 keeps the lines of an example aligned and any deeper indent intact.
      examples.push_back(line.substr(11));
      inExample = true;
    } else if (inExample && line.starts_with("           ")) {
      examples.back() += "\n" + line.substr(11);
    } else {
      // Any other line, an empty one too, ends the example, so indented text further down is not
      // taken for code.
      inExample = false;
    }
  }
  for (std::string& e : examples)
    for (std::size_t at; (at = e.find("/home/me")) != std::string::npos;) e.replace(at, 8, home);
  return examples;
}

// Every example of the help's chapters on the language, the library and the
// service call runs as written: no error, and no refusal of a call.
TEST_F(MacroSystem, TheHelpsExamplesOfTheLanguageTheLibraryAndTheServiceCallRunAsWritten) {
  // The examples ask for a task count, a dialog and the line being edited, so the host needs
  // answers ready before they run.
  runner.host->tasks = 1;
  runner.host->dialogOutcome = 0;
  runner.host->taskAnswers["FILESPEC"] = "/src/prog.cbl";
  runner.host->taskAnswers["LINE_NUMBER"] = "4";
  runner.host->taskAnswers["LINE_DATA"] = "       PERFORM WRITE-RECORD.";
  const std::vector<std::string> library = ChapterExamples("C Library Functions", dir.string());
  const std::vector<std::string> service = ChapterExamples("KOVservice Function", dir.string());
  const std::vector<std::string> language = ChapterExamples("C Interpreter", dir.string());
  // Without these lower bounds the test would pass with nothing run if the help file were not
  // found or its layout changed.
  ASSERT_GE(library.size(), 45u);
  ASSERT_GE(service.size(), 9u);
  ASSERT_GE(language.size(), 25u);
  for (const std::vector<std::string>* chapter : {&language, &library, &service}) {
    for (const std::string& example : *chapter) {
      const std::string out = Body(example);
      // Body puts "!" before an error, so an example must not show one in its own messages either.
      EXPECT_EQ(out.find('!'), std::string::npos) << example << "\n" << out;
      // The service call refuses with a message and no "!", so its wordings are searched for
      // separately.
      for (const char* refusal : {"not supported", "requires", "requres"})
        EXPECT_EQ(out.find(refusal), std::string::npos) << example << "\n" << out;
    }
  }
  EXPECT_EQ(runner.host->dialogs, std::vector<std::string>{"DLGTEST"});
  EXPECT_EQ(runner.host->persisted, std::set<std::string>{"MYMAC.LAST"});
  // Many examples run commands, so this one is looked for among them instead of comparing the
  // whole list.
  EXPECT_NE(std::find(runner.host->commands.begin(), runner.host->commands.end(), "top: CHANGE OLD NEW ALL"),
            runner.host->commands.end());
  // The copy the FILECOPY example made is there.
  EXPECT_TRUE(std::filesystem::exists(dir / "b.txt"));
}
