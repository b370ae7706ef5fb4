/*
 * Keeps a session's variables by name and builds three services on them: stacks of recent values,
 * the parts of the current file's path, and the replacement of & references in a text. Reads and
 * writes by name go through VarLookup, which adds an entry for a valid name it does not find, so
 * reading a variable also creates it. Entries live until VarStoreDestroy, which keeps entry
 * pointers valid, while a value's text can move or change whenever its variable is set. The walk
 * over the entries uses one cursor kept in the store.
 */
#include "core/varstore.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/mempool.h"
#include "core/message.h"
#include "core/session.h"
#include "core/text.h"
#include "platform/shelltext.h"

namespace {

constexpr int kPushSizeMin = 4;
constexpr int kPushSizeMax = 32;

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Names and values are texts that end at their first NUL.
std::string_view CText(std::string_view t) { return t.substr(0, t.find('\0')); }

// The message service reads variables itself; a lookup that fails while its
// own message is being shown stays silent instead of reporting again and again.
bool g_reporting = false;

void LookupMessage(Session* s, const std::string& text) {
  if (g_reporting) return;
  g_reporting = true;
  ShowMessage(s, text, MessageIn::Box);
  g_reporting = false;
}

// Makes the store on first use. The walk and VarLongestName read s->varStore directly instead, so
// they never create one.
VarStore* StoreOf(Session* s) {
  if (!s) return nullptr;
  if (!s->varStore) s->varStore = VarStoreCreate();
  return s->varStore;
}

// The number a variable holds, read as a decimal integer; 0 when it is none.
int DecimalValue(std::string_view t) {
  std::size_t i = 0;
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
  bool negative = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
  long long n = 0;
  // Capping n at 2^40 on each round keeps n * 10 from overflowing however many digits follow; the
  // clamp below then brings the result into int range, so "99999999999" gives 2147483647.
  for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) n = std::min(n * 10 + (t[i] - '0'), 1LL << 40);
  return static_cast<int>(std::clamp(negative ? -n : n, -(1LL << 31), (1LL << 31) - 1));
}

std::string Item(std::string_view stem, int k) { return std::string(stem) + "." + std::to_string(k); }
std::string Temp(int k) { return "VSTACKTEMP." + std::to_string(k); }

// shell: the reader of the result when it is a command line, else null.
std::string ExpandDsn(Session* s, std::string_view text, ShellScanner* shell) {
  struct Token {
    std::string_view upper, lower, var;  // var empty: a ';'
  };
  // The first match wins and a match is only a prefix test, so &ZDSN must stay behind the longer
  // names: ahead of them it would take "&ZDSNPATH" and leave "PATH" in the text. Mixed case such
  // as "&Zdsn" matches neither spelling and is copied unchanged.
  static constexpr Token kTokens[] = {
      {"&ZDSNPATH", "&zdsnpath", "ZDSNPATH"}, {"&ZDSNNAME", "&zdsnname", "ZDSNNAME"},
      {"&ZDSNBASE", "&zdsnbase", "ZDSNBASE"}, {"&ZDSNEXT", "&zdsnext", "ZDSNEXT"},
      {"&ZDSN", "&zdsn", "ZDSN"},             {"&ZHOME", "&zhome", "ZHOME"},
      {"&ZSEMI", "&zsemi", ""},
  };
  text = CText(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const Token* hit = nullptr;
    if (text[i] == '&') {
      std::string_view rest = text.substr(i);
      for (const Token& t : kTokens) {
        if (rest.starts_with(t.upper) || rest.starts_with(t.lower)) {
          hit = &t;
          break;
        }
      }
    }
    // The search for the next '&' starts at i + 1, so an '&' that begins no known reference is
    // copied as text and the loop still moves on.
    if (!hit) {
      // The command's own text up to the next reference, read as it goes.
      const std::size_t next = std::min(text.find('&', i + 1), text.size());
      if (shell) shell->Feed(text.substr(i, next - i));
      out += text.substr(i, next - i);
      i = next;
      continue;
    }
    i += hit->upper.size();
    if (hit->var.empty()) {
      if (shell) shell->Feed(";");
      out += ';';
      continue;
    }
    std::string_view value = VarGetValue(s, hit->var);
    // A reference to an empty variable disappears from the result, and the scanner is not told of
    // it.
    if (value.empty()) continue;
    if (shell)
      out += shell->Quote(value);
    else
      out += value;
  }
  return out;
}

}  // namespace

VarStore* VarStoreCreate() { return MemNew<VarStore>(); }

void VarStoreDestroy(VarStore* store) {
  if (!store) return;
  for (ListHeader& list : store->prefixLists) {
    while (void* p = ListPopHead(&list)) {
      auto* e = static_cast<VarEntry*>(p);
      MemFree(e->value);
      MemFree(e);
    }
  }
  MemFree(store);
}

// Finds the entry or appends a new one without a value. The name is cut to 63 characters and put
// in upper case first, so longer names that agree in those 63 share one variable. Null means a
// refused name, no free list, no memory or no session.
VarEntry* VarLookup(Session* s, std::string_view name) {
  VarStore* store = StoreOf(s);
  if (!store) return nullptr;
  std::string_view n = CText(name);
  if (n.size() < 3 || !IsLetter(n[0])) {
    LookupMessage(s, "Varname must start with a..z and have length >= 3, got '" + std::string(n) + "'");
    return nullptr;
  }
  char key[kVarNameMax + 1] = {};
  const std::size_t keyLen = std::min<std::size_t>(n.size(), kVarNameMax);
  std::transform(n.begin(), n.begin() + keyLen, key, TextUpperChar);

  ListHeader* list = nullptr;
  // Stops at the list of this prefix or at the first empty one, which proves the prefix new
  // because lists fill in order. With only ZDSN stored, ZHOME passes list 0 ("ZDS") and starts
  // list 1. The length check above ensures three real characters to compare.
  for (ListHeader& l : store->prefixLists) {
    auto* first = static_cast<VarEntry*>(ListFirst(&l));
    if (!first || std::memcmp(first->name, key, 3) == 0) {
      list = &l;
      break;
    }
  }
  if (!list) {
    LookupMessage(s, "Out of var lists");
    return nullptr;
  }
  for (void* p = ListFirst(list); p; p = ListNext(p)) {
    auto* e = static_cast<VarEntry*>(p);
    if (std::strcmp(e->name, key) == 0) return e;
  }
  auto* e = MemNew<VarEntry>();
  if (!e) return nullptr;
  std::memcpy(e->name, key, keyLen + 1);
  ListAppend(list, e);
  store->longestName = std::max(store->longestName, static_cast<int>(keyLen));
  return e;
}

std::string_view VarGetValue(Session* s, std::string_view name) {
  return VarEntryValue(VarLookup(s, name));
}

// Returns the bytes stored including the NUL. 0 stands for an emptied variable as well as for a
// failure, so it does not tell the two apart.
int VarSetValue(Session* s, std::string_view name, std::string_view value) {
  VarEntry* e = VarLookup(s, name);
  if (!e) {
    ShowMessage(s, "VarSetValue: unable to access variable " + std::string(CText(name)), MessageIn::Box);
    return 0;
  }
  value = CText(value);
  if (value.empty()) {
    if (e->value) e->value[0] = '\0';
    return 0;
  }
  const int need = static_cast<int>(value.size()) + 1;
  // A part of this variable's own text always fits its block, so the block freed here is never the
  // one value points into.
  if (e->value && need > e->capacity) {
    MemFree(e->value);
    e->value = nullptr;
    e->capacity = 0;
  }
  if (!e->value) {
    const int capacity = MemRoundUp16(need);
    e->value = static_cast<char*>(MemAlloc(static_cast<std::size_t>(capacity)));
    // The old block may be gone by now; the variable then reads as "".
    if (!e->value) return 0;
    e->capacity = capacity;
  }
  // The value may be part of this variable's own text, so the copy may overlap.
  std::memmove(e->value, value.data(), value.size());
  e->value[value.size()] = '\0';
  return need;
}

// Keeps a list without duplicates, newest first: stem.1 is the latest value, stem.0 the count and
// stem.SIZE the capacity. With SIZE 4 and A B C D, pushing C gives C A B D, and pushing E instead
// gives E A B C.
void VarPushValue(Session* s, std::string_view stem, std::string_view rawValue) {
  stem = CText(stem);
  const int size = DecimalValue(VarGetValue(s, std::string(stem) + ".SIZE"));
  if (size < kPushSizeMin || size > kPushSizeMax) {
    ShowMessage(s, "Var " + std::string(stem) + ".SIZE must be set within range " + std::to_string(kPushSizeMin) +
                       ".." + std::to_string(kPushSizeMax) + ", VarPushValue ignored",
                MessageIn::Box);
    return;
  }
  // A copy: the value may be one of the stem's items, which are rewritten below.
  const std::string value(CText(rawValue));
  VarSetValue(s, Temp(1), value);
  const int count = std::min(DecimalValue(VarGetValue(s, Item(stem, 0))), size);

  int dup = 0;
  for (int k = 1; k <= count && !dup; ++k)
    if (VarGetValue(s, Item(stem, k)) == value) dup = k;
  // The value is already the newest, so the list stays as it is.
  if (dup == 1) return;
  if (dup > 1) VarSetValue(s, Item(stem, dup), "");

  // Items are collected from every slot up to the capacity; an equal item found
  // past the count is dropped too, so the list never holds the value twice.
  int n = 1;
  for (int j = 1; j <= size; ++j) {
    std::string_view item = VarGetValue(s, Item(stem, j));
    if (item.empty() || item == value) continue;
    ++n;
    VarSetValue(s, Temp(n), item);
  }
  // A new value on a full list makes n one more than size; the cut drops the oldest item. The
  // items are written back only now, when all are in the temporaries, since writing stem.1 earlier
  // would destroy an item not yet collected.
  n = std::min(n, size);
  VarSetValue(s, Item(stem, 0), std::to_string(n));
  for (int i = 1; i <= n; ++i) VarSetValue(s, Item(stem, i), std::string(VarGetValue(s, Temp(i))));
}

VarEntry* VarSetPersist(Session* s, std::string_view name, bool persist) {
  VarEntry* e = VarLookup(s, name);
  if (!e) {
    ShowMessage(s, "VarSetPersist: unable to access variable " + std::string(CText(name)), MessageIn::Box);
    return nullptr;
  }
  e->persist = persist;
  return e;
}

// The entry and its value block stay for reuse, so a walk standing on this entry can go on.
void VarDelete(Session* s, std::string_view name) {
  VarEntry* e = VarLookup(s, name);
  if (!e) return;
  e->persist = false;
  if (e->value) e->value[0] = '\0';
}

// Starts the walk over. The store has a single cursor, so a second walk begun inside a first one
// takes over its position.
VarEntry* VarIterFirst(Session* s) {
  VarStore* store = s ? s->varStore : nullptr;
  if (!store) return nullptr;
  store->cursorList = 0;
  store->cursorEntry = static_cast<VarEntry*>(ListFirst(&store->prefixLists[0]));
  return store->cursorEntry;
}

// After the last entry the cursor is null, and further calls return null until VarIterFirst runs
// again.
VarEntry* VarIterNext(Session* s) {
  VarStore* store = s ? s->varStore : nullptr;
  if (!store || !store->cursorEntry) return nullptr;
  void* next = ListNext(store->cursorEntry);
  // Lists fill in order, so the first empty list ends the walk.
  if (!next && store->cursorList < kVarPrefixLists - 1) {
    ++store->cursorList;
    next = ListFirst(&store->prefixLists[store->cursorList]);
  }
  store->cursorEntry = static_cast<VarEntry*>(next);
  return store->cursorEntry;
}

int VarLongestName(Session* s) {
  return s && s->varStore ? s->varStore->longestName : 0;
}

// Splits a path into the ZDSN variables: "/home/a.b.txt" gives the path "/home", name "a.b.txt",
// base "a.b", extension "txt" and type "*.txt". Without a slash only ZDSN changes and the others
// keep their earlier values.
void VarSetDsn(Session* s, std::string_view rawPath) {
  // A copy, because rawPath may view the text of a variable that is rewritten below.
  const std::string path(CText(rawPath));
  VarSetValue(s, "ZDSN", path);
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return;
  const std::string name = path.substr(slash + 1);
  VarSetValue(s, "ZDSNNAME", name);
  // A file in the root keeps its slash: "/A.TXT" lies in "/".
  VarSetValue(s, "ZDSNPATH", path.substr(0, slash == 0 ? 1 : slash));
  const std::size_t dot = name.rfind('.');
  const std::string base = dot == std::string::npos ? name : name.substr(0, dot);
  const std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
  VarSetValue(s, "ZDSNBASE", base);
  VarSetValue(s, "ZDSNEXT", ext);
  VarSetValue(s, "ZDSNTYPE", ext.empty() ? "*" : "*." + ext);
}

std::string VarExpandDsn(Session* s, std::string_view text) { return ExpandDsn(s, text, nullptr); }

// The scanner starts afresh on each call, so text has to be the command line from its beginning
// for the quoting to fit.
std::string VarExpandDsnForShell(Session* s, std::string_view text, bool shell) {
  ShellScanner scanner(shell);
  return ExpandDsn(s, text, &scanner);
}
