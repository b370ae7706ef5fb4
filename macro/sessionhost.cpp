// The macro host of a session of the program.
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/frames.h"
#include "core/interp.h"
#include "core/message.h"
#include "core/searchpath.h"
#include "core/session.h"
#include "core/varstore.h"
#include "filelist/filelist.h"
#include "macro/host.h"
#include "macro/macro.h"
#include "platform/filereplace.h"
#include "platform/os.h"

namespace {

class SessionMacroHost final : public MacroHost {
 public:
  explicit SessionMacroHost(Session* s) : s_(s) {}

  void ShowMessage(std::string_view text) override { ::ShowMessage(s_, text, MessageIn::Box); }

  void RunGlobalCommand(std::string_view text) override { ExecPrimaryCommand(s_->mainWindow, text); }

  void RunCommand(std::string_view text) override {
    const DLGSTACKFRAME* top = SessionGetTopFrame(s_);
    const FrameKind* kind = top ? FrameKindFind(top->kind) : nullptr;
    if (kind && kind->functionKey) {
      kind->functionKey(s_, text, false);
    } else {
      ExecPrimaryCommand(s_->mainWindow, text);
    }
  }

  std::string TopFrameKind() override {
    const DLGSTACKFRAME* top = SessionGetTopFrame(s_);
    return top ? std::string(top->kind) : std::string();
  }
  bool ShowDialog(std::string_view name) override { return DialogRun(s_, name); }

  std::string GetVariable(std::string_view name) override { return std::string(VarGetValue(s_, name)); }
  void SetVariable(std::string_view name, std::string_view value) override { VarSetValue(s_, name, value); }
  std::string ExpandVariables(std::string_view text) override { return VarExpandDsn(s_, text); }

  std::string FindMacroSource(std::string_view name) override {
    return MacroSourcePath(s_, name, MacroStart::User);
  }
  std::string FindInDirectory(std::string_view directory, std::string_view fileName) override {
    if (directory.empty()) return {};
    std::string path(directory);
    if (path.back() != '/') path += '/';
    path = OsPathFindCase(path + std::string(fileName));
    return OsStat(path).regular ? path : std::string();
  }
  std::string FindOnMacroPath(std::string_view fileName) override {
    return FindFileOnPath(s_, "ZPATH.MACROS", fileName);
  }
  std::string DefaultDirectory() override { return CommandDefaultDirectory(s_); }
  std::optional<std::string> ReadFile(std::string_view path) override {
    std::ifstream in{std::string(path), std::ios::binary};
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(text).str();
  }
  bool WriteFile(std::string_view path, std::string_view contents) override {
    return ReplaceFileContents(path, contents);
  }
  std::string UserStateDirectory() override {
    std::string state;
    if (auto xdg = OsGetEnv("XDG_STATE_HOME"); xdg && xdg->starts_with('/')) {
      state = *xdg;
    } else if (auto home = OsGetEnv("HOME"); home && home->starts_with('/')) {
      state = *home + "/.local/state";
    } else {
      return {};
    }
    state += "/kov45l";
    std::error_code ec;
    std::filesystem::create_directories(state, ec);
    return ec ? std::string() : state;
  }

  std::int64_t Now() override { return static_cast<std::int64_t>(std::time(nullptr)); }
  void Sleep(int milliseconds) override { OsSleepMs(milliseconds); }
  std::optional<std::string> GetEnvironment(std::string_view name) override { return OsGetEnv(name); }
  void SetEnvironment(std::string_view name, std::string_view value) override {
    const std::string n(name);
    if (value.empty()) {
      unsetenv(n.c_str());
    } else {
      setenv(n.c_str(), std::string(value).c_str(), 1);
    }
  }

 private:
  Session* s_;
};

}  // namespace

std::unique_ptr<MacroHost> SessionMacroHostCreate(Session* s) { return std::make_unique<SessionMacroHost>(s); }
