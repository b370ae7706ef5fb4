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

  void ShowMessage(std::string_view text) override { messages.emplace_back(text); }
  void RunGlobalCommand(std::string_view text) override {
    commands.push_back("global: " + std::string(text));
    if (onGlobalCommand) onGlobalCommand(text);
  }
  void RunCommand(std::string_view text) override { commands.push_back("top: " + std::string(text)); }
  std::string TopFrameKind() override { return {}; }
  bool ShowDialog(std::string_view) override { return false; }
  std::string GetVariable(std::string_view name) override {
    auto it = variables.find(std::string(name));
    return it == variables.end() ? std::string() : it->second;
  }
  void SetVariable(std::string_view name, std::string_view value) override {
    variables[std::string(name)] = std::string(value);
  }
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
  bool WriteFile(std::string_view path, std::string_view contents) override;
  std::string UserStateDirectory() override { return stateDirectory; }
  std::int64_t Now() override { return 0; }
  void Sleep(int) override {}
  std::optional<std::string> GetEnvironment(std::string_view) override { return std::nullopt; }
  void SetEnvironment(std::string_view, std::string_view) override {}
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
