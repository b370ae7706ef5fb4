// A macro host for the fuzz targets: the one source file MYMAC.C in memory,
// no messages kept, nothing written anywhere.
#pragma once

#include <string>
#include <string_view>

#include "macro/context.h"
#include "macro/source.h"

// Stands in for the macro language's surroundings with fixed answers, so a run depends on the
// input bytes alone. The source lookups lead to one path, /m/MYMAC.C, and reading or stamping that
// path answers from the string held here, while other paths come back as absent. Tasks, variables,
// files and libraries answer as empty or failed. FuzzMacroLoad ties a host to a context and loads
// the source, which has to happen before MacroLex.
class FuzzMacroHost final : public MacroHost {
 public:
  explicit FuzzMacroHost(std::string_view source) : source_(source) {}
  void ShowMessage(std::string_view) override {}
  char AskYesNoCancel(std::string_view, std::string_view) override { return 'Y'; }
  void RunGlobalCommand(std::string_view) override {}
  void RunCommand(std::string_view) override {}
  std::string TopFrameKind() override { return {}; }
  int ShowDialog(std::string_view) override { return 4; }
  int TaskCount() override { return 0; }
  std::optional<std::string> TaskQuery(std::string_view, const std::optional<std::string>&) override { return std::nullopt; }
  bool TaskSet(std::string_view, std::string_view) override { return false; }
  std::string GetVariable(std::string_view) override { return {}; }
  // The value is dropped, so a macro that sets a variable and reads it back gets an empty string.
  void SetVariable(std::string_view, std::string_view) override {}
  void DeleteVariable(std::string_view) override {}
  void PersistVariable(std::string_view) override {}
  std::string ExpandVariables(std::string_view text) override { return std::string(text); }
  std::string FindMacroSource(std::string_view) override { return "/m/MYMAC.C"; }
  std::string FindInDirectory(std::string_view, std::string_view name) override {
    // The directory is ignored and the name must match in exact case: mymac.c or an include such
    // as X.H finds nothing.
    return name == "MYMAC.C" ? "/m/MYMAC.C" : "";
  }
  std::string FindOnMacroPath(std::string_view) override { return {}; }
  std::string DefaultDirectory() override { return "/m"; }
  std::optional<std::string> ReadFile(std::string_view path) override {
    if (path != "/m/MYMAC.C") return std::nullopt;
    return source_;
  }
  FileStamp Stamp(std::string_view path) override {
    if (path != "/m/MYMAC.C") return {};
    // The size follows the held source and the rest is constant, so repeated stamps of one input
    // are equal.
    return {true, source_.size(), 0, 0};
  }
  bool WriteFile(std::string_view, std::string_view) override { return true; }  // the list is kept in memory
  std::string UserStateDirectory() override { return {}; }
  // A fuzzed macro touches no file and loads no library.
  std::FILE* OpenFile(std::string_view, std::string_view) override { return nullptr; }
  bool DeleteFile(std::string_view) override { return false; }
  bool PathExists(std::string_view) override { return false; }
  bool IsDirectory(std::string_view) override { return false; }
  bool CopyFile(std::string_view, std::string_view) override { return false; }
  void PrintFile(std::string_view) override {}
  bool CopyTree(std::string_view, std::string_view) override { return false; }
  void* LoadLibrary(std::string_view) override { return nullptr; }
  void* LibraryEntryPoint(void*, std::string_view) override { return nullptr; }
  // A fixed clock keeps a failing input reproducible.
  std::int64_t Now() override { return 0; }
  void Sleep(int) override {}
  std::optional<std::string> GetEnvironment(std::string_view) override { return std::nullopt; }
  void SetEnvironment(std::string_view, std::string_view) override {}

 private:
  std::string source_;
};

// A context holding the source's records.
inline void FuzzMacroLoad(MacroContext& ctx, FuzzMacroHost& host) {
  // The context keeps a pointer, so the host must outlive it.
  ctx.host = &host;
  ctx.name = "MYMAC";
  ctx.directory = "/m";
  // Comes last because the load receives just the context and a bare file name.
  MacroSourceLoad(ctx, "MYMAC.C");
}
