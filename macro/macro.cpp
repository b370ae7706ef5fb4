// Running a macro by name: finding its source, compiling it into a context,
// keeping compiled macros for the next run, and discarding a context whose
// run reported errors (which merges its error list into the source).
#include "macro/macro.h"

#include <algorithm>

#include "core/interp.h"
#include "core/paths.h"
#include "core/session.h"
#include "core/text.h"
#include "filelist/filelist.h"
#include "macro/builtins.h"
#include "macro/errlist.h"
#include "macro/exec.h"
#include "macro/lex.h"
#include "macro/parse.h"
#include "macro/run.h"
#include "macro/source.h"
#include "macro/taskservice.h"
#include "platform/os.h"

namespace {

// NAME.C in the directory, the name matched without regard to case; "" when
// the directory holds no such file.
std::string SourceInDirectory(std::string_view directory, std::string_view fileName) {
  if (directory.empty()) return {};
  std::string path(directory);
  if (path.back() != '/') path += '/';
  path = OsPathFindCase(path + std::string(fileName));
  return OsStat(path).regular ? path : std::string();
}

std::string DirectoryOf(std::string_view path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {};
  return std::string(path.substr(0, slash == 0 ? 1 : slash));
}

// Whether the kept context was compiled from the files the command would
// read now, each as it was then.
bool MacroSourceUnchanged(const MacroContext& ctx, const MacroCommand& command) {
  MacroHost& host = *ctx.host;
  if (host.FindMacroSource(command.directory + command.name) != ctx.sourcePath) return false;
  return std::all_of(ctx.sourceStamps.begin(), ctx.sourceStamps.end(),
                     [&host](const auto& file) { return host.Stamp(file.first) == file.second; });
}

MacroList& SessionMacroList(Session* s) {
  if (!s->macroContext) {
    s->macroContext = MacroListCreate(SessionMacroHostCreate(s)).release();
    s->macroFree = MacroListDestroy;
  }
  return *static_cast<MacroList*>(s->macroContext);
}

}  // namespace

std::unique_ptr<MacroList> MacroListCreate(std::unique_ptr<MacroHost> host) {
  auto list = std::make_unique<MacroList>();
  list->host = std::move(host);
  return list;
}

void MacroContextDestroy(std::unique_ptr<MacroContext> ctx) {
  if (!ctx || !ctx->errorListOpen) return;
  std::vector<std::string>& merging = ctx->list->merging;
  merging.push_back(ctx->name);
  MacroErrorListMerge(*ctx);
  merging.pop_back();
}

void MacroAddArgcArgv(MacroContext& ctx) {
  auto argc = std::make_unique<CTVAR>();
  argc->name = "argc";
  argc->type = VarType::Int;
  argc->global = true;
  auto argv = std::make_unique<CTVAR>();
  argv->name = "argv";
  argv->type = VarType::String;
  argv->array = argv->pointer = argv->global = true;
  ctx.globals.push_back(std::move(argc));
  ctx.globals.push_back(std::move(argv));
}

MacroCommand MacroCommandSplit(std::string_view text) {
  MacroCommand c;
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  std::string word, rest;
  if (!text.empty() && text[0] == '"') {
    std::size_t close = text.find('"', 1);
    word = std::string(text.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    rest = close == std::string_view::npos ? std::string() : std::string(text.substr(close));
  } else {
    std::size_t blank = text.find(' ');
    word = std::string(text.substr(0, blank));
    rest = blank == std::string_view::npos ? std::string() : std::string(text.substr(blank));
  }
  if (std::size_t slash = word.rfind('/'); slash != std::string::npos) {
    c.directory = word.substr(0, slash + 1);
    word.erase(0, slash + 1);
  }
  // NAME, then ".c" or ".C" skipped; any other extension starts the arguments.
  std::string tail = word + rest;
  std::size_t n = std::min(tail.find_first_of(". \""), tail.size());
  c.name = tail.substr(0, n);
  if (n < tail.size() && tail[n] == '.') {
    ++n;
    if (n < tail.size() && (tail[n] == 'c' || tail[n] == 'C')) ++n;
  }
  if (n < tail.size() && tail[n] == '"') ++n;
  while (n < tail.size() && tail[n] == ' ') ++n;
  c.arguments = tail.substr(n);
  return c;
}

std::unique_ptr<MacroContext> MacroCompile(MacroList& list, const MacroCommand& command) {
  MacroHost& host = *list.host;
  auto ctx = std::make_unique<MacroContext>();
  ctx->host = &host;
  ctx->list = &list;
  ctx->name = command.name;
  ctx->arguments = command.arguments;
  ctx->sourcePath = host.FindMacroSource(command.directory + command.name);
  // The source's own directory: where its includes are looked for first and
  // where its error list goes.
  ctx->directory = DirectoryOf(ctx->sourcePath);
  if (MacroSourceLoad(*ctx, TextUpper(command.name) + ".C") < 0) return nullptr;
  if (MacroLex(*ctx) < 0) {
    MacroContextDestroy(std::move(ctx));
    return nullptr;
  }
  MacroAddArgcArgv(*ctx);
  if (MacroParse(*ctx) < 0) {
    MacroContextDestroy(std::move(ctx));
    return nullptr;
  }
  ctx->tokens.clear();
  return ctx;
}

int MacroRunIn(MacroList& list, std::string_view commandText) {
  return MacroRunIn(list, MacroCommandSplit(list.host->ExpandVariables(commandText)));
}

int MacroRunIn(MacroList& list, const MacroCommand& command) {
  MacroHost& host = *list.host;
  const std::string fileName = TextUpper(command.name) + ".C";
  if (fileName.size() > kMacroNameMax) {
    host.ShowMessage("Macro source file name too long, " + fileName);
    return -1;
  }

  // A macro whose error list is being shown would fail again, and show it again.
  if (std::find(list.merging.begin(), list.merging.end(), command.name) != list.merging.end()) {
    host.ShowMessage("Macro '" + command.name + "' not run: its error list is being shown.");
    return -1;
  }

  // A context whose run is in progress (the macro runs itself again, through
  // a command or a task's initial macro) is never reused: the nested run
  // compiles a context of its own, which is not kept.
  // A kept context whose source was edited, removed or is now found elsewhere
  // ("./NAME" of another directory) is dropped: the macro is compiled again
  // from what the user sees.
  MacroContext* ctx = nullptr;
  bool busyNamesake = false;
  for (auto it = list.contexts.begin(); it != list.contexts.end(); ++it) {
    MacroContext* cached = it->get();
    if (cached->name != command.name) continue;
    if (cached->busy) {
      busyNamesake = true;
      continue;
    }
    if (MacroSourceUnchanged(*cached, command)) {
      ctx = cached;
    } else {
      std::unique_ptr<MacroContext> stale = std::move(*it);
      list.contexts.erase(it);
      MacroContextDestroy(std::move(stale));
    }
    break;
  }
  std::unique_ptr<MacroContext> own;
  if (!ctx) {
    own = MacroCompile(list, command);
    if (!own) return -1;
    ctx = own.get();
  }
  ctx->arguments = command.arguments;

  ctx->busy = true;
  const int depth = ++list.depth;
  const int rc = MacroExecMain(*ctx);
  MacroFilesClose(list, depth);
  --list.depth;
  ctx->busy = false;

  const bool keep = !ctx->error && host.GetVariable("ZCACHE.MACROS") != "FALSE";
  if (own && keep && !busyNamesake) {
    list.contexts.push_back(std::move(own));
  } else if (!own && !keep) {
    auto it = std::find_if(list.contexts.begin(), list.contexts.end(), [ctx](const auto& c) { return c.get() == ctx; });
    own = std::move(*it);
    list.contexts.erase(it);
  }
  MacroContextDestroy(std::move(own));
  return rc;
}

namespace {

// One run of the session's macros: what they asked to end ends once the
// outermost one has returned.
template <typename Command>
int RunInSession(Session* s, const Command& command) {
  MacroList& list = SessionMacroList(s);
  ++list.runs;
  const int rc = MacroRunIn(list, command);
  if (--list.runs == 0) {
    // The list is kept while it holds compiled macros or an outer run uses it.
    if (list.contexts.empty()) MacroListDestroy(s);
    if (const MacroTaskService* service = MacroTaskServiceGet(); service && service->afterRun) service->afterRun(s);
  }
  return rc;
}

}  // namespace

int MacroRun(Session* s, std::string_view commandLine) { return RunInSession(s, commandLine); }

int MacroRunSource(Session* s, std::string_view sourcePath, std::string_view arguments) {
  const std::size_t slash = sourcePath.rfind('/') + 1;  // 0 without a directory
  std::string_view fileName = sourcePath.substr(slash);
  if (fileName.size() > 2 && TextUpper(fileName.substr(fileName.size() - 2)) == ".C") fileName.remove_suffix(2);
  MacroCommand command{std::string(sourcePath.substr(0, slash)), std::string(fileName), {}};
  // Only the arguments are the user's text, with its variables put in.
  std::string expanded = SessionMacroList(s).host->ExpandVariables(arguments);
  command.arguments = expanded.substr(std::min(expanded.find_first_not_of(' '), expanded.size()));
  return RunInSession(s, command);
}

bool MacroIsRunning(const Session* s) {
  const auto* list = static_cast<const MacroList*>(s->macroContext);
  return list && list->runs > 0;
}

void MacroListDestroy(Session* s) {
  auto* list = static_cast<MacroList*>(s->macroContext);
  if (!list) return;
  for (auto& ctx : list->contexts) MacroContextDestroy(std::move(ctx));
  delete list;
  s->macroContext = nullptr;
}

std::string MacroSourcePath(Session* s, std::string_view name, MacroStart start) {
  std::string directory;
  std::size_t slash = name.rfind('/');
  if (slash != std::string_view::npos) {
    directory = std::string(name.substr(0, slash + 1));
    name.remove_prefix(slash + 1);
  }
  if (name.empty()) return {};
  const std::string fileName = TextUpper(name) + ".C";

  // A directory the user named is where the macro is meant to come from; a
  // relative one lies in the directory of what the user works on, which a
  // macro that runs by itself never looks into.
  if (!directory.empty() && (directory[0] == '/' || start == MacroStart::User)) {
    if (directory[0] != '/') directory = PathResolve(s, CommandDefaultDirectory(s), directory);
    if (std::string path = SourceInDirectory(directory, fileName); !path.empty()) return path;
  }
  return FindFileOnPath(s, "ZPATH.MACROS", fileName);
}

namespace {

// A verb that no global command names runs as a macro.
[[maybe_unused]] const bool kRegistered =
    GlobalCommandRegisterOther([](Session* s, const PrimaryCommand& c) { MacroRun(s, c.text); });

}  // namespace
