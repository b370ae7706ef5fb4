// The macro language end to end on a real task: the input is the source of
// a macro, compiled and run against a small task of a session with the
// program's own host, as a typed command runs it. The commands it gives run
// on the task (those that work on it alone), its service calls reach the
// task and the session's variables, and its file built-ins work in a private
// directory; libraries, printing, dialogs, questions and the environment are
// stubbed. The run is bounded by a step limit; afterwards no block or open
// file is left, and the task's invariants hold.
#include "tests/fuzz/fuzz_session.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "macro/builtins.h"
#include "macro/exec.h"
#include "macro/host.h"
#include "macro/run.h"

namespace {

namespace fs = std::filesystem;

// Where the macro's files lie: a bare or relative name is taken there; an
// absolute name only inside the process's own directory; a name that leads
// out of it ("..") nowhere.
std::string Confined(std::string_view path) {
  if (path.empty() || path.find('\0') != std::string_view::npos) return {};
  const fs::path p{std::string(path)};
  for (const fs::path& part : p) {
    if (part == "..") return {};
  }
  if (!p.is_absolute()) return (FuzzDir() / "files" / p).string();
  const std::string root = FuzzDir().string() + "/";
  return path.starts_with(root) ? std::string(path) : std::string();
}

// Whether one tree lies in the other. The session's tree copy is not given
// those: a copy of a tree into itself does not end, a fault of the copy that
// is mended with the file list's copy, not a fault of the language.
bool Nested(const std::string& from, const std::string& to) {
  const std::string a = fs::path(from).lexically_normal().string(), b = fs::path(to).lexically_normal().string();
  return b.starts_with(a) || a.starts_with(b);
}

class TaskHost final : public MacroHost {
 public:
  explicit TaskHost(Session* s) : s_(s), real_(SessionMacroHostCreate(s)) {}

  void ShowMessage(std::string_view) override {}
  char AskYesNoCancel(std::string_view, std::string_view) override { return 'C'; }
  void RunGlobalCommand(std::string_view) override {}
  // Each stacked command that works on the task alone runs on it.
  void RunCommand(std::string_view text) override {
    if (text.size() > kEditCommandTextMax) return;
    for (const std::string& c : EditSplitCommands(text)) {
      if (!SessionGetCurrentTask(s_) || !FuzzRunsOnTheTaskAlone(s_, c)) continue;
      ExecuteEditCommand(s_, c);
      FuzzCheckTask(SessionGetCurrentTask(s_));
    }
  }
  std::string TopFrameKind() override { return real_->TopFrameKind(); }
  int ShowDialog(std::string_view) override { return 3; }
  int TaskCount() override { return real_->TaskCount(); }
  std::optional<std::string> TaskQuery(std::string_view selector, const std::optional<std::string>& operand) override {
    return real_->TaskQuery(selector, operand);
  }
  bool TaskSet(std::string_view selector, std::string_view value) override {
    const bool set = real_->TaskSet(selector, value);
    FuzzCheckTask(SessionGetCurrentTask(s_));
    return set;
  }
  std::string GetVariable(std::string_view name) override { return real_->GetVariable(name); }
  void SetVariable(std::string_view name, std::string_view value) override { real_->SetVariable(name, value); }
  void DeleteVariable(std::string_view name) override { real_->DeleteVariable(name); }
  void PersistVariable(std::string_view name) override { real_->PersistVariable(name); }
  std::string ExpandVariables(std::string_view text) override { return real_->ExpandVariables(text); }

  std::string FindMacroSource(std::string_view name) override { return real_->FindMacroSource(name); }
  std::string FindInDirectory(std::string_view directory, std::string_view fileName) override {
    const std::string d = Confined(directory);
    return d.empty() ? std::string() : real_->FindInDirectory(d, fileName);
  }
  std::string FindOnMacroPath(std::string_view fileName) override { return real_->FindOnMacroPath(fileName); }
  std::string DefaultDirectory() override { return FuzzDir().string(); }
  std::optional<std::string> ReadFile(std::string_view path) override {
    const std::string p = Confined(path);
    return p.empty() ? std::nullopt : real_->ReadFile(p);
  }
  FileStamp Stamp(std::string_view path) override {
    const std::string p = Confined(path);
    return p.empty() ? FileStamp{} : real_->Stamp(p);
  }
  bool WriteFile(std::string_view path, std::string_view contents) override {
    const std::string p = Confined(path);
    return !p.empty() && real_->WriteFile(p, contents);
  }
  std::FILE* OpenFile(std::string_view path, std::string_view mode) override {
    const std::string p = Confined(path);
    return p.empty() ? nullptr : real_->OpenFile(p, mode);
  }
  bool DeleteFile(std::string_view path) override {
    const std::string p = Confined(path);
    return !p.empty() && real_->DeleteFile(p);
  }
  bool PathExists(std::string_view path) override {
    const std::string p = Confined(path);
    return !p.empty() && real_->PathExists(p);
  }
  bool IsDirectory(std::string_view path) override {
    const std::string p = Confined(path);
    return !p.empty() && real_->IsDirectory(p);
  }
  bool CopyFile(std::string_view from, std::string_view to) override {
    const std::string a = Confined(from), b = Confined(to);
    return !a.empty() && !b.empty() && real_->CopyFile(a, b);
  }
  bool CopyTree(std::string_view from, std::string_view toDirectory) override {
    const std::string a = Confined(from), b = Confined(toDirectory);
    return !a.empty() && !b.empty() && !Nested(a, b) && real_->CopyTree(a, b);
  }
  void PrintFile(std::string_view) override {}
  void* LoadLibrary(std::string_view) override { return nullptr; }
  void* LibraryEntryPoint(void*, std::string_view) override { return nullptr; }
  std::string UserStateDirectory() override { return (FuzzDir() / "files").string(); }
  std::int64_t Now() override { return 1700000000; }
  void Sleep(int) override {}
  std::optional<std::string> GetEnvironment(std::string_view name) override {
    return name == "HOME" ? std::optional<std::string>(FuzzDir().string()) : std::nullopt;
  }
  void SetEnvironment(std::string_view, std::string_view) override {}

 private:
  Session* s_;
  std::unique_ptr<MacroHost> real_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 64 * 1024) return 0;
  // Each input starts from the same files: the macro itself and a data file
  // beside it, where its bare file names lead.
  std::error_code ec;
  fs::remove_all(FuzzDir() / "files", ec);
  fs::remove_all(FuzzDir() / "macros", ec);
  fs::create_directories(FuzzDir() / "files");
  fs::create_directories(FuzzDir() / "macros");
  FuzzWriteFile("macros/data.txt", "first record\nsecond record\n");
  FuzzWriteFile("macros/FUZZMAC.C", FuzzText(data, size));

  FuzzSession fs;
  VarSetValue(fs.s, "ZPATH.MACROS", (FuzzDir() / "macros").string());
  Task* task = fs.Open(kFuzzTaskProfile, kFuzzTaskText);
  if (!task) __builtin_trap();
  std::unique_ptr<MacroList> list = MacroListCreate(std::make_unique<TaskHost>(fs.s));
  std::unique_ptr<MacroContext> ctx = MacroCompile(*list, MacroCommandSplit("fuzzmac one 'two three'"));
  if (ctx) {
    ctx->stepsLeft = 20000;
    ctx->busy = true;
    const int depth = ++list->depth;
    const int rc = MacroExecMain(*ctx);
    MacroFilesClose(*list, depth);
    --list->depth;
    ctx->busy = false;
    if ((rc < 0) != ctx->error || list->blocks != 0) std::abort();
    for (const auto& f : ctx->functions) {
      if (!f->frames[1].empty()) std::abort();  // a call left its frame
    }
    MacroContextDestroy(std::move(ctx));
  }
  for (const auto& f : list->files) {
    if (f.file) std::abort();  // a file the run opened is still open
  }
  FuzzCheckTask(SessionGetCurrentTask(fs.s));
  return 0;
}
