#include "core/profile.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>

#include "core/alias.h"
#include "core/defaults.h"
#include "core/lists.h"
#include "core/message.h"
#include "core/registry.h"
#include "core/session.h"
#include "core/varstore.h"
#include "platform/filereplace.h"
#include "platform/os.h"

namespace {

constexpr std::string_view kHistoryPrefix = "ZPCMDHISTORY";
constexpr std::string_view kRecentPrefix = "ZFILEMRU";
constexpr std::string_view kCmdAliasStem = "ZALIAS.CMD.";
constexpr std::string_view kPrfAliasStem = "ZALIAS.PRF.";

bool IsNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.';
}

// A line is taken when it begins with 'Z', or with a run of letters, digits
// and dots followed directly by a comma (an empty run included).
bool LineIsTaken(std::string_view line) {
  if (line.empty()) return false;
  if (line[0] == 'Z') return true;
  std::size_t i = 0;
  while (i < line.size() && IsNameChar(line[i])) ++i;
  return i < line.size() && line[i] == ',';
}

struct ProfileLine {
  std::string_view name;
  std::string_view value;
};

// The name runs to the first blank or comma; the run of blanks and commas after
// it separates it from the value, which keeps everything else.
ProfileLine SplitLine(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  std::size_t start = i;
  while (i < line.size() && line[i] != ' ' && line[i] != ',') ++i;
  ProfileLine out;
  out.name = line.substr(start, i - start);
  while (i < line.size() && (line[i] == ' ' || line[i] == ',')) ++i;
  out.value = line.substr(i);
  return out;
}

// The entry number of a ZFILEMRU.n line; -1 when it is not one of 0 to 26.
int RecentFileIndex(std::string_view name) {
  std::string_view digits = name.size() > 9 ? name.substr(9) : std::string_view{};
  if (digits.empty() || digits.size() > 2) return -1;
  int n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n < kProfileRecentFiles ? n : -1;
}

// A text that holds a line break would end its line early on the next load,
// and what followed would be read as a line of its own.
bool FitsOnOneLine(std::string_view text) {
  return text.find_first_of("\r\n") == std::string_view::npos;
}

// Names the reader gives back unchanged: no blank, comma or line break.
bool WritableName(std::string_view name) {
  return !name.empty() && name.find_first_of(" ,\r\n") == std::string_view::npos;
}

// The alias, history and recent-file lines are written from their lists; a
// variable of such a name (a ZALIAS one after a gap in the numbers, or one
// the reader did not take because of its case, which the store upper-cases)
// would otherwise be written behind them and be read as one of them on the
// next load.
bool IsListLineName(std::string_view name) {
  return name.starts_with(kCmdAliasStem) || name.starts_with(kPrfAliasStem) || name.starts_with(kHistoryPrefix) ||
         name.starts_with(kRecentPrefix);
}

void ReadProfileLines(Session* s, std::istream& in) {
  const bool onlySession = ProfileSessionCount(s) == 1;
  int historySlot = 0;
  std::string raw;
  while (std::getline(in, raw)) {
    std::string_view line = raw;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!LineIsTaken(line)) continue;
    ProfileLine pl = SplitLine(line);
    if (pl.name.starts_with(kRecentPrefix)) {
      // Sessions already running share the list; only the first one loads it.
      if (!onlySession) continue;
      int index = RecentFileIndex(pl.name);
      if (index >= 0) ProfileRecentFileSet(s, index, pl.value);
    } else if (pl.name.starts_with(kHistoryPrefix)) {
      if (!onlySession || historySlot >= kProfileHistorySlots) continue;
      ProfileHistorySetEntry(s, historySlot++, pl.value);
    } else {
      VarSetValue(s, pl.name, pl.value);
      VarSetPersist(s, pl.name, true);
    }
  }
}

void AppendLine(std::string& out, std::string_view name, std::string_view value) {
  out.append(name);
  out.push_back(',');
  out.append(value);
  out.push_back('\n');
}

void AppendAliases(Session* s, std::string& out, std::string_view stem,
                   const SListHeader* list) {
  int n = 0;
  for (const ProfileAlias& a : ProfileAliasEntries(s, list)) {
    std::string text = a.alias + " " + a.actual;
    if (!FitsOnOneLine(text)) continue;
    AppendLine(out, std::string(stem) + std::to_string(++n), text);
  }
}

std::string ProfileText(Session* s) {
  std::string out;
  AppendAliases(s, out, kCmdAliasStem, &s->cmdAliasList);
  AppendAliases(s, out, kPrfAliasStem, &s->profileAliasList);
  for (VarEntry* e = VarIterFirst(s); e; e = VarIterNext(s)) {
    std::string_view name = VarEntryName(e);
    std::string_view value = VarEntryValue(e);
    if (!e->persist || value.empty()) continue;
    if (!WritableName(name) || !FitsOnOneLine(value) || IsListLineName(name)) continue;
    AppendLine(out, name, value);
  }
  for (int k = 0; k < kProfileHistorySlots; ++k) {
    std::string text = ProfileHistoryEntry(s, k);
    if (!FitsOnOneLine(text)) text.clear();
    AppendLine(out, std::string(kHistoryPrefix) + "." + std::to_string(k), text);
  }
  int written = 0;
  for (int k = 0; k < kProfileRecentFiles; ++k) {
    std::string path = ProfileRecentFile(s, k);
    if (path.empty()) break;
    if (!FitsOnOneLine(path)) continue;
    AppendLine(out, std::string(kRecentPrefix) + "." + std::to_string(written++), path);
  }
  return out;
}

}  // namespace

std::string InstallDirectory(Session* s) {
  // The first session of the program file finds it; the others share its answer.
  if (s && s->registry && !RegistryGetInstallDir(s->registry).empty()) {
    return RegistryGetInstallDir(s->registry);
  }
  return InstallDirectoryFind();
}

std::string SettingsDirectoryFor(const std::string& install, bool writable) {
  if (writable) return install;
  std::string base;
  if (auto xdg = OsGetEnv("XDG_CONFIG_HOME"); xdg && xdg->starts_with('/')) {
    base = *xdg;
  } else if (auto home = OsGetEnv("HOME"); home && home->starts_with('/')) {
    base = *home + "/.config";
  } else {
    // Without a home there is nowhere else to keep settings.
    return install;
  }
  while (base.size() > 1 && base.ends_with('/')) base.pop_back();
  return base + "/kov45l";
}

bool InstallIsWritable(const std::string& install) {
  if (access(install.c_str(), W_OK) == 0) return true;
  return errno != EACCES && errno != EROFS && errno != EPERM;
}

std::string SettingsDirectory(Session* s) {
  std::string install = InstallDirectory(s);
  return SettingsDirectoryFor(install, InstallIsWritable(install));
}

std::string ProfilePath(Session* s) {
  std::string path = SettingsDirectory(s);
  if (path.empty() || path.back() != '/') path.push_back('/');
  path += "profiles/kovle.prf";
  return OsPathFindCase(path);
}

int ProfileLoad(Session* s) {
  int result = -1;
  // A user's own settings directory is made on the first start, private to the user.
  if (std::string settings = SettingsDirectory(s); settings != InstallDirectory(s)) {
    std::error_code ec;
    if (std::filesystem::create_directories(settings, ec)) {
      std::filesystem::permissions(settings, std::filesystem::perms::owner_all, ec);
    }
    std::filesystem::create_directories(settings + "/profiles", ec);
    std::filesystem::create_directories(settings + "/user", ec);
  }
  {
    std::ifstream in(ProfilePath(s), std::ios::binary);
    if (in) {
      ReadProfileLines(s, in);
      result = 0;
    }
  }
  DefaultsApply(s);
  s->profileSave = true;
  return result;
}

int ProfileWrite(Session* s) {
  // After DEFAULTS (which removed the file) nothing is written: the next
  // start finds no profile and takes every built-in default.
  if (!s->profileSave) return 0;
  std::string path = ProfilePath(s);
  if (!ReplaceFileContents(path, ProfileText(s), FileAccess::Private)) {
    ShowMessage(s, "Unable to open file profile '" + path + "' for WRITE.", MessageIn::Box);
    return -1;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// The alias lists, as the profile reads and writes them.

void ProfileAliasAdd(Session* s, SListHeader* list, std::string_view text) { AliasNew(s, list, text); }

std::vector<ProfileAlias> ProfileAliasEntries(Session* /*s*/, const SListHeader* list) {
  std::vector<ProfileAlias> out;
  for (auto* n = static_cast<const AliasNode*>(ListFirst(list)); n;
       n = static_cast<const AliasNode*>(n->link.next)) {
    out.push_back({n->alias, n->actual});
  }
  return out;
}

void ProfileAliasClear(Session* s, SListHeader* list) { AliasListFree(s, list); }

// ---------------------------------------------------------------------------
// The shared command history and recent files live in the session registry.
// A session without a registry keeps them in a private block of its own.

namespace {

SessionRegistry* RegistryOf(Session* s) {
  static SessionRegistry privateRegistry;
  return s && s->registry ? s->registry : &privateRegistry;
}

}  // namespace

int ProfileSessionCount(Session* s) {
  return s && s->registry ? RegistrySessionCount(s->registry) : 1;
}

std::string ProfileHistoryEntry(Session* s, int slot) { return HistoryEntry(RegistryOf(s), slot); }

void ProfileHistorySetEntry(Session* s, int slot, std::string_view text) {
  HistorySetEntry(RegistryOf(s), slot, text);
}

std::string ProfileRecentFile(Session* s, int index) { return RecentFileGet(RegistryOf(s), index); }

void ProfileRecentFileSet(Session* s, int index, std::string_view path) {
  RecentFileSet(RegistryOf(s), path, index);
}
