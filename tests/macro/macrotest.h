// A macro host without a screen or a disk, and printed forms of tokens and
// node trees, for the macro language's tests.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "macro/context.h"
#include "macro/host.h"
#include "macro/run.h"

// Files live in a map by full path; names are found without regard to case.
class FakeMacroHost : public MacroHost {
 public:
  std::map<std::string, std::string> files;
  std::vector<std::string> macroPath{"/macros"};
  std::set<std::string> readOnlyDirectories;
  std::map<std::string, std::string> variables;
  std::vector<std::string> messages;
  std::vector<std::string> commands;  // "global: ..." and "top: ..."
  std::string stateDirectory = "/state";
  std::function<void(std::string_view)> onGlobalCommand;  // runs after a global command is noted

  std::string answers;  // the answers to questions, in turn ('C' when used up)
  std::vector<std::string> questions;
  void ShowMessage(std::string_view text) override { messages.emplace_back(text); }
  char AskYesNoCancel(std::string_view caption, std::string_view text) override {
    questions.push_back(std::string(caption) + "|" + std::string(text));
    if (answers.empty()) return 'C';
    char a = answers[0];
    answers.erase(0, 1);
    return a;
  }
  void RunGlobalCommand(std::string_view text) override {
    commands.push_back("global: " + std::string(text));
    if (onGlobalCommand) onGlobalCommand(text);
  }
  void RunCommand(std::string_view text) override { commands.push_back("top: " + std::string(text)); }
  std::string TopFrameKind() override { return {}; }
  std::vector<std::string> dialogs;
  int dialogOutcome = 4;
  int ShowDialog(std::string_view name) override {
    dialogs.emplace_back(name);
    return dialogOutcome;
  }
  int tasks = 0;
  int TaskCount() override { return tasks; }
  std::map<std::string, std::string> taskAnswers;  // query selector -> answer
  std::vector<std::string> taskSets;
  std::optional<std::string> TaskQuery(std::string_view selector, const std::optional<std::string>&) override {
    auto it = taskAnswers.find(std::string(selector));
    if (it == taskAnswers.end()) return std::nullopt;
    return it->second;
  }
  bool TaskSet(std::string_view selector, std::string_view value) override {
    if (selector != "LINE_DATA") return false;
    taskSets.push_back(std::string(selector) + "=" + std::string(value));
    return true;
  }
  std::string GetVariable(std::string_view name) override {
    auto it = variables.find(std::string(name));
    return it == variables.end() ? std::string() : it->second;
  }
  void SetVariable(std::string_view name, std::string_view value) override {
    variables[std::string(name)] = std::string(value);
  }
  void DeleteVariable(std::string_view name) override { variables.erase(std::string(name)); }
  std::set<std::string> persisted;
  void PersistVariable(std::string_view name) override { persisted.insert(std::string(name)); }
  std::string ExpandVariables(std::string_view text) override { return std::string(text); }
  std::string FindMacroSource(std::string_view name) override;
  std::string FindInDirectory(std::string_view directory, std::string_view fileName) override;
  std::string FindOnMacroPath(std::string_view fileName) override;
  std::string DefaultDirectory() override { return "/docs"; }
  std::optional<std::string> ReadFile(std::string_view path) override {
    auto it = files.find(std::string(path));
    if (it == files.end()) return std::nullopt;
    return it->second;
  }
  std::map<std::string, std::int64_t> mtimes;  // path -> modification time (0 unless set)
  FileStamp Stamp(std::string_view path) override {
    auto it = files.find(std::string(path));
    if (it == files.end()) return {};
    return {true, it->second.size(), mtimes[std::string(path)], 0};
  }
  bool WriteFile(std::string_view path, std::string_view contents) override;
  std::string UserStateDirectory() override { return stateDirectory; }
  // The files a macro opens itself are real files (a test's own directory).
  std::FILE* OpenFile(std::string_view path, std::string_view mode) override;
  bool DeleteFile(std::string_view path) override;
  bool PathExists(std::string_view path) override;
  bool IsDirectory(std::string_view path) override;
  bool CopyFile(std::string_view from, std::string_view to) override;
  bool CopyTree(std::string_view, std::string_view) override { return false; }
  std::vector<std::string> printed;  // the paths of the files printed
  void PrintFile(std::string_view path) override { printed.emplace_back(path); }
  void* LoadLibrary(std::string_view name) override;
  void* LibraryEntryPoint(void* library, std::string_view name) override;
  std::int64_t now = 0;
  std::int64_t Now() override { return now; }
  std::vector<int> sleeps;
  void Sleep(int milliseconds) override { sleeps.push_back(milliseconds); }
  std::map<std::string, std::string> environment;
  std::optional<std::string> GetEnvironment(std::string_view name) override {
    auto it = environment.find(std::string(name));
    if (it == environment.end()) return std::nullopt;
    return it->second;
  }
  void SetEnvironment(std::string_view name, std::string_view value) override {
    if (value.empty()) {
      environment.erase(std::string(name));
    } else {
      environment[std::string(name)] = std::string(value);
    }
  }
};

// A context of the host whose source records hold the text as the file
// MYMAC.C of /macros (loaded as a macro is).
struct TestMacro {
  FakeMacroHost host;
  MacroContext ctx;
  explicit TestMacro(std::string_view source);
  int Lex();
  int Parse();  // lexes first
  std::string ErrorList() const;  // the error list's lines after its first, joined by '\n'
};

// Control characters and bytes above 0x7E as \xHH.
std::string Visible(std::string_view text);

// "kind text" of each token, blank-separated: op:==  kw:while  id:x  lit:'x'
// (and after the parser: type:int fn:F var:x).
std::string TokensText(const TokenList& tokens);
// The globals, global initialisers and functions of a parsed macro, one line
// each, with node trees in prefix form.
std::string ProgramText(const MacroContext& ctx);

// Runs macro sources as MYMAC.C of /macros through a list of its own.
struct MacroRunner {
  FakeMacroHost* host;
  std::unique_ptr<MacroList> list;
  MacroRunner();
  // The run's result; the source is compiled afresh unless it is the same.
  int Run(std::string_view source, std::string_view arguments = "");
  // Each message on a line of its own, then the error list's errors, then "rc N".
  std::string Outcome(std::string_view source, std::string_view arguments = "");
  std::string Errors() const;  // the error list's lines after its first
};
