// The macro host of a session of the program.
#include <dlfcn.h>

#include <cerrno>
#include <cstdio>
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
#include "dialogs/dialogs.h"
#include "filelist/filelist.h"
#include "filelist/fileops.h"
#include "filelist/print.h"
#include "macro/host.h"
#include "macro/macro.h"
#include "macro/taskservice.h"
#include "platform/filecopy.h"
#include "platform/filereplace.h"
#include "platform/msgbox.h"
#include "platform/os.h"

namespace {

// Carries out what a macro asks of its host by forwarding each request to the session, the file
// system, the dynamic loader or the process. The methods share one pointer, the session, which is
// borrowed: the host must not be used after the session is gone. Variables, dialogs and commands
// work on that session, while environment changes reach the whole process. Task queries and
// settings go through a service registered for the whole program, looked up afresh at each call.
// Failures come back as null, false, nullopt or empty text for the caller to handle.
class SessionMacroHost final : public MacroHost {
 public:
  explicit SessionMacroHost(Session* s) : s_(s) {}

  void ShowMessage(std::string_view text) override { ::ShowMessage(s_, text, MessageIn::Box); }
  StopRequest StopRequested() override { return WinStopRequested(); }
  char AskYesNoCancel(std::string_view caption, std::string_view text) override {
    const MsgBoxResult answer = MessageBoxRun(s_->mainWindow, text, caption, MsgBoxButtons::YesNoCancel);
    // Focus returns to the main window whatever the answer was. Any result other than Yes or No
    // counts as 'C'.
    WinSetFocus(s_->mainWindow);
    return answer == MsgBoxResult::Yes ? 'Y' : answer == MsgBoxResult::No ? 'N' : 'C';
  }

  void RunGlobalCommand(std::string_view text) override { ExecPrimaryCommand(s_->mainWindow, text); }

  void RunCommand(std::string_view text) override {
    // The command goes to the frame on top of the stack if its kind has a function key handler.
    // With no frame, an unknown kind or no handler, it runs as a primary command of the main
    // window, which RunGlobalCommand does in every case.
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
  int ShowDialog(std::string_view name) override {
    // The top frame is remembered so that a frame the dialog left on the stack can be told from
    // the one already there. It is dropped only when the top has changed, which keeps the caller's
    // own frame in place.
    const DLGSTACKFRAME* before = SessionGetTopFrame(s_);
    const int outcome = DlgShow(s_, name);
    if (SessionGetTopFrame(s_) != before) FrameDrop(s_);
    return outcome;
  }
  int TaskCount() override { return SessionGetTaskCount(s_); }
  std::optional<std::string> TaskQuery(std::string_view selector, const std::optional<std::string>& operand) override {
    const MacroTaskService* service = MacroTaskServiceGet();
    // Without a registered service the answer is nullopt, which QUERY reports as an unsupported
    // selector.
    return service ? service->query(s_, selector, operand) : std::nullopt;
  }
  bool TaskSet(std::string_view selector, std::string_view value) override {
    const MacroTaskService* service = MacroTaskServiceGet();
    // Only the query member has been checked by MacroTaskServiceGet, so a registration must fill
    // in set as well.
    return service && service->set(s_, selector, value);
  }

  std::string GetVariable(std::string_view name) override { return std::string(VarGetValue(s_, name)); }
  void SetVariable(std::string_view name, std::string_view value) override { VarSetValue(s_, name, value); }
  void DeleteVariable(std::string_view name) override { VarDelete(s_, name); }
  void PersistVariable(std::string_view name) override { VarSetPersist(s_, name, true); }
  std::string ExpandVariables(std::string_view text) override { return VarExpandDsn(s_, text); }

  std::string FindMacroSource(std::string_view name) override {
    return MacroSourcePath(s_, name, MacroStart::User);
  }
  std::string FindInDirectory(std::string_view directory, std::string_view fileName) override {
    if (directory.empty()) return {};
    std::string path(directory);
    // A slash is added only when missing: "/m" and "/m/" both lead to "/m/name". The joined path
    // then goes through OsPathFindCase, and a result that isn't a regular file, such as a
    // directory, counts as not found.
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
    // An empty file gives an empty string, not nullopt: inserting nothing marks the output stream
    // as failed, and only the input stream is tested here.
    if (in.bad()) return std::nullopt;
    return std::move(text).str();
  }
  FileStamp Stamp(std::string_view path) override {
    const OsFileStatus st = OsStat(path);
    return {st.exists, st.size, st.mtime, st.mtimeNsec};
  }
  bool WriteFile(std::string_view path, std::string_view contents) override {
    return ReplaceFileContents(path, contents);
  }
  std::FILE* OpenFile(std::string_view path, std::string_view mode) override {
    // The views are copied because fopen needs terminated text. The caller owns the returned
    // stream and must close it; null means the open failed.
    return std::fopen(std::string(path).c_str(), std::string(mode).c_str());
  }
  bool DeleteFile(std::string_view path) override {
    // A file that is already absent counts as deleted. errno is read only after remove has failed,
    // with no call in between that could change it.
    return std::remove(std::string(path).c_str()) == 0 || errno == ENOENT;
  }
  bool PathExists(std::string_view path) override {
    std::error_code ec;
    // The overload with an error code keeps a failed lookup from throwing; it reads as not
    // existing.
    return std::filesystem::exists(std::string(path), ec);
  }
  bool IsDirectory(std::string_view path) override { return OsStat(path).directory; }
  // The file list's copies: each file put in place whole, links in a tree
  // copied as links, never a tree into itself.
  bool CopyFile(std::string_view from, std::string_view to) override {
    return FileCopyOne(std::string(from), std::string(to), true, true) == 0;
  }
  bool CopyTree(std::string_view from, std::string_view toDirectory) override {
    std::string directory(from), pattern = "*";
    if (from.find_first_of("*?") != std::string_view::npos) {
      const std::size_t slash = from.rfind('/');
      directory = std::string(from.substr(0, slash == 0 ? 1 : slash));
      pattern = std::string(from.substr(slash + 1));
    }
    return FileCopyTree(s_, directory, std::string(toDirectory), pattern) == 0;
  }
  void PrintFile(std::string_view path) override { FilePrint(s_, path); }

  // A name without a directory is looked for along the macro path (the
  // installation's and the user's macro directories), then by the system's
  // own library search, which never looks in the current directory; a
  // relative directory is refused for the same reason.
  void* LoadLibrary(std::string_view name) override {
    // A null path makes dlopen return a handle for the running program itself, so
    // LibraryEntryPoint can find functions the program exports.
    if (name == "kov45l" || name == "kov45l.exe") return dlopen(nullptr, RTLD_NOW);
    std::string path(name);
    if (name.find('/') != std::string_view::npos) {
      if (name[0] != '/') return nullptr;
    } else if (std::string found = FindFileOnPath(s_, "ZPATH.MACROS", name); !found.empty()) {
      // When nothing is found on the macro path, the bare name stays in place and dlopen does its
      // own search.
      path = found;
    }
    return dlopen(path.c_str(), RTLD_NOW);
  }
  void* LibraryEntryPoint(void* library, std::string_view name) override {
    return dlsym(library, std::string(name).c_str());
  }
  std::string UserStateDirectory() override {
    const std::string state = OsUserStateDirectory();
    if (state.empty()) return {};
    std::error_code ec;
    // A directory that already exists is not an error. If it can't be created the result is empty,
    // so a path returned here was there at that moment.
    std::filesystem::create_directories(state, ec);
    return ec ? std::string() : state;
  }

  std::int64_t Now() override { return static_cast<std::int64_t>(std::time(nullptr)); }
  void Sleep(int milliseconds) override { OsSleepMs(milliseconds); }
  std::optional<std::string> GetEnvironment(std::string_view name) override { return OsGetEnv(name); }
  void SetEnvironment(std::string_view name, std::string_view value) override {
    const std::string n(name);
    // An empty value removes the variable, so a macro can't leave one set but empty. Otherwise the
    // last argument, 1, makes setenv replace an existing value.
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

namespace {
// One service for the whole program, shared by the hosts of all sessions; the session is passed
// with each call instead.
MacroTaskService g_taskService{};
}  // namespace

bool MacroTaskServiceRegister(const MacroTaskService& service) {
  // The service is copied, so the caller's object need not live on. A later registration replaces
  // the earlier one.
  g_taskService = service;
  return true;
}
// A filled query member is the sign that a service was registered; until then callers get null and
// must test for it.
const MacroTaskService* MacroTaskServiceGet() { return g_taskService.query ? &g_taskService : nullptr; }

std::unique_ptr<MacroHost> SessionMacroHostCreate(Session* s) { return std::make_unique<SessionMacroHost>(s); }
