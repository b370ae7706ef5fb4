// The built-ins that reach outside the macro: files, the environment, the
// clock, message boxes and entry points of shared libraries.
#include <ctime>

#include "macro/builtins.h"
#include "macro/exec.h"

namespace {

using Call = const BuiltinCall&;

// Bounds both the slots FileOpen searches and the handles FileOfHandle accepts, so the list's
// files array must hold at least this many.
constexpr std::size_t kMacroFilesMax = 32;
constexpr std::size_t kDllEntriesMax = 32;
// Tied to the eight-parameter function types in DllEpCall; one cannot change without the other.
constexpr std::size_t kDllParametersMax = 8;

// Cuts by bytes to the longest text a built-in gives back.
std::string Cap(std::string text) {
  if (text.size() > kBuiltinTextMax) text.resize(kBuiltinTextMax);
  return text;
}

// A name with a directory is used as it stands; a bare name lies in the
// macro's own directory.
std::string MacroFilePath(const MacroContext& ctx, const std::string& name) {
  // Any slash counts, so "./x" is not placed in the macro's directory either.
  if (name.find('/') != std::string::npos) return name;
  std::string path = ctx.directory;
  // With no directory known, the bare name is returned unchanged instead of becoming a path under
  // "/".
  if (!path.empty() && path.back() != '/') path += '/';
  return path + name;
}

// "r", "w" or "a", with at most one "+" and one "b" after it.
bool IsOpenMode(std::string_view mode) {
  if (mode.empty() || (mode[0] != 'r' && mode[0] != 'w' && mode[0] != 'a')) return false;
  bool plus = false, binary = false;
  for (char c : mode.substr(1)) {
    // Any byte but "+" is paired with the "b" flag, and the next line rejects it unless it is a
    // "b" not yet seen. So "rb+" and "r+b" pass, while "r++" and "rt" do not.
    bool& seen = c == '+' ? plus : binary;
    if ((c != '+' && c != 'b') || seen) return false;
    seen = true;
  }
  return true;
}

// The slot of a handle text; null when it names no open file.
MacroList::OpenFile* FileOfHandle(Call c, const std::string& handle) {
  // Handles count from 1, so 0 is never one: FileOpen can use "0" for failure.
  const int n = MacroAtoi(handle);
  if (n < 1 || n > int(kMacroFilesMax) || !c.ctx.list) return nullptr;
  MacroList::OpenFile& slot = c.ctx.list->files[static_cast<std::size_t>(n - 1)];
  // A closed or never used slot has no file, so an old handle gives null until FileOpen hands the
  // slot out again.
  return slot.file ? &slot : nullptr;
}

using Handler = std::string (*)(Call);

// A variable that is not set and one that is empty both give "".
std::string GetEnv(Call c) {
  if (c.Count() < 1) return c.Fail("RUNTIME: one parameter required, P1=environment-variable-name");
  const std::string name = c.Text(0);
  if (name.empty()) return "";
  return Cap(c.ctx.host->GetEnvironment(name).value_or(""));
}

std::string PutEnv(Call c) {
  if (c.Count() < 2) return c.Fail("RUNTIME: two parameters required,  P1=environment-variable-name  P2=value", "ERROR");
  const std::string name = c.Text(0), value = c.Text(1);
  // In the environment "=" separates name and value, so a name holding one could not be stored as
  // such.
  if (name.empty() || name.find('=') != std::string::npos) return "ERROR";
  c.ctx.host->SetEnvironment(name, value);
  return "OK";
}

std::string Msg(Call c) {
  if (c.Count() != 1) return c.Fail("RUNTIME: one parameter required, P1=message-text");
  const std::string text = c.Text(0);
  // No box is shown for an empty text, nor when evaluating the argument failed.
  if (!text.empty() && !c.ctx.error) c.ctx.host->ShowMessage(text);
  return "";
}

// The host's clock as a decimal number, from the same source Date() formats.
std::string Time(Call c) { return std::to_string(c.ctx.host->Now()); }

// Local time as six fields separated by blanks: year, month, day, hour, minute, second. The
// fallback text has the same six fields, so a macro can split either one alike.
std::string Date(Call c) {
  const std::time_t now = static_cast<std::time_t>(c.ctx.host->Now());
  std::tm tm{};
  if (!localtime_r(&now, &tm)) return "0 00 00 00 00 00";
  char text[64];
  // tm_year counts from 1900 and tm_mon from 0, hence the additions: tm_mon 0 prints as 01.
  std::snprintf(text, sizeof text, "%d %02d %02d %02d %02d %02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  return text;
}

// Takes the lowest free slot and gives its index plus 1 as the handle. A bad name or mode, a
// failed open and a full table all give "0" without a message; only a wrong number of arguments is
// reported.
std::string FileOpen(Call c) {
  if (c.Count() != 2) return c.Fail("RUNTIME: two parameters required, P1=file-name, P2=open-mode", "0");
  const std::string name = c.Text(0), mode = c.Text(1);
  if (name.empty() || !IsOpenMode(mode) || !c.ctx.list) return "0";
  for (std::size_t i = 0; i < kMacroFilesMax; ++i) {
    MacroList::OpenFile& slot = c.ctx.list->files[i];
    if (slot.file) continue;
    slot.file = c.ctx.host->OpenFile(MacroFilePath(c.ctx, name), mode);
    // The slot still holds null after a failed open, so it stays free.
    if (!slot.file) return "0";
    // Remembers the run that opened the file; MacroFilesClose compares this depth to decide what
    // to close.
    slot.run = c.ctx.list->depth;
    return std::to_string(i + 1);
  }
  return "0";
}

// Reads one line into the variable and tells by its value how that went: "OK", "EOF" or "ERROR".
// The variable is checked before the handle, so nothing is read from the file unless there is a
// place to store it.
std::string FileRecRead(Call c) {
  if (c.Count() != 2) return c.Fail("RUNTIME: two parameters required, P1=file-handle, P2=record-receiver-buf", "ERROR");
  const std::string handle = c.Text(0);
  if (!c.IsVariable(1)) return c.Fail("RUNTIME: P2 must be a VAR", "ERROR");
  CTVAR* receiver = c.Receiver(1);
  if (c.ctx.error) return "ERROR";
  if (!receiver) return c.Fail("RUNTIME: P2, unable to resolve var reference", "ERROR");
  MacroList::OpenFile* slot = FileOfHandle(c, handle);
  if (!slot) return c.Fail("RUNTIME: P1 is not a valid file handle", "ERROR");
  char line[kBuiltinTextMax];
  // fgets stores at most one byte less than the buffer, so a line longer than 1022 bytes arrives
  // in pieces: 1500 bytes come as 1022 and then 478, each with "OK".
  if (!std::fgets(line, sizeof line, slot->file)) {
    // The old value is cleared at the end of the file and on an error alike; ferror then tells the
    // two apart.
    MacroVarSetString(receiver, "");
    return std::ferror(slot->file) ? "ERROR" : "EOF";
  }
  std::string text(line);
  // The line feed goes first, because the carriage return of a CRLF ending is last only after
  // that. A final line without a line feed is returned in full.
  if (!text.empty() && text.back() == '\n') text.pop_back();
  if (!text.empty() && text.back() == '\r') text.pop_back();
  MacroVarSetString(receiver, text);
  return "OK";
}

// Writes the record and adds the line feed itself. "OK" means the stream took the data; with stdio
// buffering it may reach the file only when the stream is flushed or closed.
std::string FileRecWrite(Call c) {
  if (c.Count() != 2) return c.Fail("RUNTIME: two parameters required, P1=file-handle, P2=record", "ERROR");
  const std::string handle = c.Text(0), record = c.Text(1);
  if (c.ctx.error) return "ERROR";
  MacroList::OpenFile* slot = FileOfHandle(c, handle);
  if (!slot) return c.Fail("RUNTIME: P1 is not a valid file handle", "ERROR");
  // The line feed is written only if the whole record was.
  const bool ok = std::fwrite(record.data(), 1, record.size(), slot->file) == record.size() &&
                  std::fputc('\n', slot->file) != EOF;
  return ok ? "OK" : "ERROR";
}

std::string FileClose(Call c) {
  if (c.Count() != 1) return c.Fail("RUNTIME: one parameter required, P1=file-handle");
  // An invalid or already closed handle is ignored without a message. A valid one is closed and
  // its slot cleared, so a later FileOpen may give out the same number again.
  if (MacroList::OpenFile* slot = FileOfHandle(c, c.Text(0))) {
    std::fclose(slot->file);
    *slot = {};
  }
  return "";
}

std::string FileDelete(Call c) {
  if (c.Count() != 1) return c.Fail("RUNTIME: one parameter required, P1=file-spec", "ERROR");
  const std::string name = c.Text(0);
  // An empty name must stop here, because MacroFilePath would turn it into the macro's directory
  // itself.
  if (name.empty()) return "ERROR";
  return c.ctx.host->DeleteFile(MacroFilePath(c.ctx, name)) ? "OK" : "ERROR";
}

// True for whatever the host reports as existing at that path; an empty name is "FALSE" without
// asking.
std::string FileExist(Call c) {
  if (c.Count() != 1) return c.Fail("RUNTIME: one parameter required, P1=file-spec", "FALSE");
  const std::string name = c.Text(0);
  return !name.empty() && c.ctx.host->PathExists(MacroFilePath(c.ctx, name)) ? "TRUE" : "FALSE";
}

// The name goes to the host as given, not through MacroFilePath.
std::string FileIsDir(Call c) {
  if (c.Count() != 1) return c.Fail("RUNTIME: one parameter required, P1=file-spec", "FALSE");
  const std::string name = c.Text(0);
  return !name.empty() && c.ctx.host->IsDirectory(name) ? "TRUE" : "FALSE";
}

// A name with a directory as it stands; a bare one in the directory of the
// file being edited or browsed ("" when there is none).
std::string CopyPath(Call c, const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  std::string directory = c.ctx.host->GetVariable("ZDSNPATH");
  // The empty path tells FileCopy to report that the name needs a directory.
  if (directory.empty()) return {};
  if (directory.back() != '/') directory += '/';
  return directory + name;
}

// Both names are resolved first. The kinds of source and target then decide between copying a
// tree, copying into a directory and copying file to file.
std::string FileCopy(Call c) {
  if (c.Count() != 2) return c.Fail("RUNTIME: two parameters required, P1=source-file-name, P2=target-file-name", "ERROR");
  const std::string source = c.Text(0), target = c.Text(1);
  if (c.ctx.error || source.empty() || target.empty()) return "ERROR";
  const std::string from = CopyPath(c, source);
  if (from.empty()) return c.Fail("RUNTIME: source-file-name must be fully qualified when edit/browse not active.", "ERROR");
  std::string to = CopyPath(c, target);
  if (to.empty()) return c.Fail("RUNTIME: target-file-name must be fully qualified when edit/browse not active.", "ERROR");
  MacroHost& host = *c.ctx.host;
  // A wildcard anywhere in the source path is handled like a directory: the host's CopyTree does
  // the work, and the target must be an existing directory.
  const bool tree = from.find_first_of("*?") != std::string::npos || host.IsDirectory(from);
  const bool toDirectory = host.IsDirectory(to);
  if (tree) {
    if (!toDirectory) return c.Fail("RUNTIME: not allowed to copy directory to file", "ERROR");
    return host.CopyTree(from, to) ? "OK" : "ERROR";
  }
  if (toDirectory) {
    if (to.back() != '/') to += '/';
    // A directory as target keeps the source's last name: "/a/b.txt" copied to "/c" goes to
    // "/c/b.txt".
    to += from.substr(from.rfind('/') + 1);
  }
  return host.CopyFile(from, to) ? "OK" : "ERROR";
}

// FILEPRINT: the file is printed by its path, which is never made part of a
// command text, so no character of the name can end it or start another.
std::string FilePrint(Call c) {
  if (c.Count() != 1) return c.Fail("RUNTIME: one parameter required, P1=file-name");
  const std::string name = c.Text(0);
  // Printing is skipped without a message when there is no name or its evaluation failed; the
  // macro gets "" in every case.
  if (c.ctx.error || name.empty()) return "";
  c.ctx.host->PrintFile(MacroFilePath(c.ctx, name));
  return "";
}

// Looks up an entry point and gives a handle, its position in the registry counted from 1, for
// DllEpCall. Failures give "".
std::string DllEpRegister(Call c) {
  if (c.Count() != 4) return c.Fail("RUNTIME: four parameters required, P1=DLL-name, P2=EP-name, P3=return-bool, P4=parm-count");
  const std::string library = c.Text(0), name = c.Text(1), returns = c.Text(2);
  const int parameters = c.Number(3);
  if (c.ctx.error || library.empty() || name.empty() || returns.empty()) return "";
  auto& entries = c.ctx.dllEntries;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Registering the same library and name again returns the first handle without loading
    // anything. The parameter count and return kind given the first time stay in force.
    if (entries[i].library == library && entries[i].name == name) return std::to_string(i + 1);
  }
  MacroHost& host = *c.ctx.host;
  void* handle = host.LoadLibrary(library);
  if (!handle) return c.Fail("RUNTIME: DLL not found");
  void* address = host.LibraryEntryPoint(handle, name);
  if (!address) return c.Fail("RUNTIME: DLL found but entrypoint not found");
  if (returns != "TRUE" && returns != "FALSE") return c.Fail("RUNTIME: 'returns' parm must be 'TRUE' or 'FALSE'");
  if (entries.size() >= kDllEntriesMax) return c.Fail("RUNTIME: DLL entrypoint registry full");
  // Entries are only added at the end here, so the new size is the new entry's handle and earlier
  // handles keep their meaning.
  entries.push_back({address, parameters, returns == "TRUE", library, name});
  return std::to_string(entries.size());
}

// An entry point of a library has whatever prototype it was written with; it
// is called with the eight-text prototype every entry point is registered
// under, which the sanitizer's function-type check would take for a fault.
#if defined(__clang__)
#define KOV_FOREIGN_CALL __attribute__((no_sanitize("function")))
#else
#define KOV_FOREIGN_CALL
#endif

KOV_FOREIGN_CALL std::string DllEpCall(Call c) {
  if (c.Count() < 1) return c.Fail("RUNTIME: one parameter required, P1=DLL-entrypoint-handle (see DllEpRegister)");
  const int handle = c.Number(0);
  if (c.ctx.error) return "";
  // Two checks with two messages: first a number no registry could hold, then one within the limit
  // that has not been registered yet.
  if (handle < 1 || handle > int(kDllEntriesMax)) return c.Fail("RUNTIME: invalid DLL entrypoint handle value");
  if (static_cast<std::size_t>(handle) > c.ctx.dllEntries.size()) {
    return c.Fail("RUNTIME: DLL entrypoint handle refers to NULL entrypoint");
  }
  // A copy, because evaluating the arguments below may itself run DllEpRegister and grow the
  // registry.
  const MacroContext::DllEntry entry = c.ctx.dllEntries[static_cast<std::size_t>(handle - 1)];
  std::vector<std::string> args;
  for (std::size_t i = 1; i < c.Count() && args.size() < kDllParametersMax; ++i) args.push_back(c.Text(i));
  if (c.ctx.error) return "";
  // The call passes nothing but pointers, so this comparison with the registered count is the only
  // check of the arguments against the entry point.
  if (int(args.size()) != entry.parameters) {
    return c.Fail("RUNTIME: number of parms passed does not match DLL entrypoint registry entry");
  }
  // Positions without an argument stay null.
  const char* p[kDllParametersMax] = {};
  // The pointers are taken only after the last push_back, since a growing vector moves its
  // strings. They stay valid until this function returns.
  for (std::size_t i = 0; i < args.size(); ++i) p[i] = args[i].c_str();
  // The C calling convention lets the caller pass more arguments than the
  // entry point takes: every entry point is called with eight.
  using TextEntry = const char* (*)(const char*, const char*, const char*, const char*, const char*, const char*,
                                     const char*, const char*);
  using VoidEntry = void (*)(const char*, const char*, const char*, const char*, const char*, const char*,
                             const char*, const char*);
  if (!entry.returnsText) {
    reinterpret_cast<VoidEntry>(entry.address)(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
    return "";
  }
  const char* text = reinterpret_cast<TextEntry>(entry.address)(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
  // The returned text is copied while args still exists, so an entry point may return one of its
  // own arguments. Null becomes "".
  return text ? Cap(text) : std::string();
}

// Adapts a handler to the signature declared in the header, building the BuiltinCall for it.
template <Handler H>
std::string Wrap(MacroContext& ctx, MacroFunction* fn, Pcode* call) {
  return H(BuiltinCall{ctx, fn, call});
}

}  // namespace

// Closes what a macro left open. With files opened at depths 1, 2 and 3, a call with depth 2
// closes the last two and keeps the file of the outer run.
void MacroFilesClose(MacroList& list, int depth) {
  for (MacroList::OpenFile& slot : list.files) {
    if (slot.file && slot.run >= depth) {
      std::fclose(slot.file);
      slot = {};
    }
  }
}

// These functions stand outside the unnamed namespace so that the table in builtins.cpp can name
// them; the handlers themselves stay private to this file.
std::string BuiltinDate(MacroContext& ctx, MacroFunction* fn, Pcode* call) { return Wrap<Date>(ctx, fn, call); }
std::string BuiltinDllEpCall(MacroContext& ctx, MacroFunction* fn, Pcode* call) { return Wrap<DllEpCall>(ctx, fn, call); }
std::string BuiltinDllEpRegister(MacroContext& ctx, MacroFunction* fn, Pcode* call) { return Wrap<DllEpRegister>(ctx, fn, call); }
std::string BuiltinGetEnv(MacroContext& ctx, MacroFunction* fn, Pcode* call) { return Wrap<GetEnv>(ctx, fn, call); }
std::string BuiltinPutEnv(MacroContext& ctx, MacroFunction* fn, Pcode* call) { return Wrap<PutEnv>(ctx, fn, call); }
std::string BuiltinFileClose(MacroContext& ctx, MacroFunction* fn, Pcode* call) { return Wrap<FileClose>(ctx, fn, call); }
std::string BuiltinFileCopy(MacroContext& ctx, MacroFunction* fn, Pcode* call) { return Wrap<FileCopy>(ctx, fn, call); }
std::string BuiltinFileDelete(MacroContext& ctx, MacroFunction* fn, Pcode* call) { return Wrap<FileDelete>(ctx, fn, call); }
std::string BuiltinFileExist(MacroContext& ctx, MacroFunction* fn, Pcode* call) { return Wrap<FileExist>(ctx, fn, call); }
std::string BuiltinFileIsDir(MacroContext& ctx, MacroFunction* fn, Pcode* call) { return Wrap<FileIsDir>(ctx, fn, call); }
std::string BuiltinFilePrint(MacroContext& ctx, MacroFunction* fn, Pcode* call) { return Wrap<FilePrint>(ctx, fn, call); }
std::string BuiltinFileOpen(MacroContext& ctx, MacroFunction* fn, Pcode* call) { return Wrap<FileOpen>(ctx, fn, call); }
std::string BuiltinFileRecRead(MacroContext& ctx, MacroFunction* fn, Pcode* call) { return Wrap<FileRecRead>(ctx, fn, call); }
std::string BuiltinFileRecWrite(MacroContext& ctx, MacroFunction* fn, Pcode* call) { return Wrap<FileRecWrite>(ctx, fn, call); }
std::string BuiltinMsg(MacroContext& ctx, MacroFunction* fn, Pcode* call) { return Wrap<Msg>(ctx, fn, call); }
std::string BuiltinTime(MacroContext& ctx, MacroFunction* fn, Pcode* call) { return Wrap<Time>(ctx, fn, call); }
