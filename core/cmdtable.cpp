// The global command table and the lookup every interpreter uses.
#include "core/cmdtable.h"

#include <vector>

#include "core/alias.h"
#include "core/session.h"

// The empty-name row at the end stops FindRow, which has no length to go by. A row's place and its
// id differ: OPEN is row 29 but has id 19, so callers must read the id from the row found.
constexpr CommandTableEntry GlobalCommandTable[kGlobalCommandRows + 1] = {
    {"ABOUT", 1, 1},         {"ALIASCMD", 2, 1},      {"ALIASPRF", 3, 1},    {"BACKUP", 4, 1},
    {"BROWSE", 5, 1},        {"CLOSEALL", 6, 1},      {"COLORS", 7, 1},      {"COMPARE", 8, 1},
    {"COMPAREDIR", 9, 1},    {"CONVERT", 10, 1},      {"DEFAULTS", 11, 0},   {"DIALOG", 12, 0},
    {"DIALOGTEST", 13, 1},   {"DRIVELIST", 14, 1},    {"EDIT", 15, 1},       {"END", 16, 1},
    {"EXIT", 17, 1},         {"FILELIST", 18, 0},     {"FILEOPENCOD", 20, 0}, {"FILESCAN", 21, 1},
    {"FILTERS", 22, 1},      {"FLISTOPEN", 23, 0},    {"FLISTOPTIONS", 24, 1}, {"FUNCTION", 25, 0},
    {"GENOPTIONS", 26, 1},   {"HELP", 27, 1},         {"KEYS", 28, 1},       {"MULTILIST", 29, 1},
    {"NEW", 30, 1},          {"OPEN", 19, 1},         {"PATHS", 31, 1},      {"PCMDEDIT", 32, 0},
    {"PCMDFILELIST", 33, 0}, {"PFSHOW", 34, 1},       {"PRINTSETUP", 35, 1}, {"PRINTSTYLE", 36, 1},
    {"PROFILES", 37, 1},     {"PROJECTLIST", 38, 1},  {"REDIT", 39, 1},      {"RETRIEVE", 40, 1},
    {"RETURN", 41, 1},       {"SPLITF", 42, 1},       {"SPLITH", 43, 1},     {"SPLITV", 44, 1},
    {"SWAP", 45, 1},         {"SWAPBACK", 46, 1},     {"SYSTEM", 47, 1},     {"USERCMD", 54, 1},
    {"WINOVERLAY", 48, 1},   {"WINOVERLAYFULL", 49, 1}, {"WINSTEPH", 50, 1}, {"WINSTEPV", 52, 1},
    {"WINTILEH", 51, 1},     {"WINTILEV", 53, 1},     {"", 0, 0},
};

namespace {

// Only the pointer is kept, so a registered table must outlive every lookup.
struct RegisteredTable {
  const CommandTableEntry* table;
  CommandTableKind kind;
};

// A local static is built at the first call, so a file may register its table during static
// initialization, whichever file is initialized first.
std::vector<RegisteredTable>& Tables() {
  static std::vector<RegisteredTable> tables;
  return tables;
}

// The comparison is case-sensitive. COLORS gets past CLOSEALL on the first letter, fails there on
// the full text and is found as row 6.
int FindRow(const CommandTableEntry* table, std::string_view word) {
  if (word.empty()) return -1;
  for (int i = 0; table[i].name[0] != '\0'; ++i) {
    if (table[i].name[0] == word.front() && word == table[i].name) return i;
  }
  return -1;
}

}  // namespace

// An alias hides a command of the same name, since the word itself is searched for only when no
// alias matches. The length limit applies to the word passed in, not to an alias's text.
int LookupCommand(Session* s, const CommandTableEntry* table, std::string_view word) {
  if (!table || word.empty() || word.size() > static_cast<std::size_t>(kCommandVerbMax)) return -1;
  const AliasNode* alias = s ? AliasFind(s, &s->cmdAliasList, word) : nullptr;
  if (!alias) return FindRow(table, word);
  // An alias may name another alias (the alias dialog accepts that), so an
  // actual that is no command of the table is followed further; at most once
  // per alias, so that aliases naming each other cannot loop.
  int hops = SListCount(&s->cmdAliasList);
  int row = FindRow(table, alias->actual);
  // With two aliases naming each other, hops starts at 2: one further alias is followed, then the
  // count reaches 0 and the result stays -1.
  while (row < 0 && --hops > 0) {
    alias = AliasFind(s, &s->cmdAliasList, alias->actual);
    if (!alias) break;
    row = FindRow(table, alias->actual);
  }
  return row;
}

// The constant result lets a namespace-scope variable's initializer make the call. Repeated kinds
// are not rejected; CommandTableOf returns the earliest.
bool CommandTableRegister(const CommandTableEntry* table, CommandTableKind kind) {
  Tables().push_back({table, kind});
  return true;
}

const CommandTableEntry* CommandTableOf(CommandTableKind kind) {
  for (const RegisteredTable& r : Tables()) {
    if (r.kind == kind) return r.table;
  }
  return nullptr;
}

// Each lookup resolves aliases again, so an alias for a command found only in a registered table
// counts too.
int IsPrimaryCommand(Session* s, std::string_view word) {
  if (LookupCommand(s, GlobalCommandTable, word) >= 0) return 1;
  for (const RegisteredTable& r : Tables()) {
    if (LookupCommand(s, r.table, word) >= 0) return 1;
  }
  return 0;
}
