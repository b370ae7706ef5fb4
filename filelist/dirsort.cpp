// The sort of a listing by one field. Each field orders equal keys as the
// file list always has (see the comments per field); every order is a sort on
// keys built once that keeps equal keys in their order, so skewed lists (all
// names with one initial, all sizes alike) sort as fast as any other.
#include <algorithm>
#include <array>
#include <map>
#include <string_view>
#include <utility>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "core/message.h"
#include "core/text.h"
#include "core/title.h"
#include "filelist/dirlist.h"

namespace {

// What the sorts move about: small records that point at their key text
// (held by the entry), so that no text is copied while sorting.
struct Item {
  DIRLISTENTRY* entry;
  std::string_view key;    // text keys; the name sort's is the name, compared in lower case
  std::int64_t number;     // number keys, and the name sort's bucket
  // Name sort: the first 16 bytes of the name in lower case as two numbers
  // that compare as the bytes do, which settles most comparisons without
  // reading the name.
  std::uint64_t head[2] = {0, 0};
  std::uint32_t arrival = 0;  // the place before a sort, which orders equal keys
  bool afterHead = false;     // name sort: an equal name goes right after the first of its run
};

std::vector<Item> TakeAll(Session* s, ListHeader* list) {
  std::vector<Item> items;
  items.reserve(static_cast<size_t>(list->count));
  while (void* p = ListPopHead(list)) {
    items.push_back(Item{static_cast<DIRLISTENTRY*>(p), {}, 0});
    DirListProgress(s, "Sort", static_cast<int>(items.size()), 400);
  }
  return items;
}

void PutBack(ListHeader* list, const std::vector<Item>& items) {
  for (const Item& item : items) ListAppend(list, item.entry);
}

// Sorts by a comparison (-1, 0 or 1), items of equal keys keeping their
// order: a sort in place on the key and the place of arrival, which needs no
// second list as a merge would.
template <typename Compare>
void SortKeepingTies(std::vector<Item>& items, Compare compare) {
  for (size_t i = 0; i < items.size(); ++i) items[i].arrival = static_cast<std::uint32_t>(i);
  std::sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
    const int c = compare(a, b);
    return c != 0 ? c < 0 : a.arrival < b.arrival;
  });
}

int CompareNumbers(const Item& a, const Item& b) { return (a.number > b.number) - (a.number < b.number); }

// Bytes in lower case as the C library has them.
using LowerTable = std::array<unsigned char, 256>;

LowerTable MakeLowerTable() {
  LowerTable lower;
  for (int c = 0; c < 256; ++c) lower[static_cast<size_t>(c)] = static_cast<unsigned char>(std::tolower(c));
  return lower;
}

// The head of a name: its first 16 bytes in lower case, big-endian, zeros
// after its end.
void SetHead(Item& item, const LowerTable& lower) {
  const std::string_view key = item.key;
  for (size_t i = 0; i < 16; ++i) {
    const std::uint64_t byte = i < key.size() ? lower[static_cast<unsigned char>(key[i])] : 0;
    item.head[i / 8] = item.head[i / 8] << 8 | byte;
  }
}

// The names of two items in lower case compared: -1, 0 or 1.
int CompareNames(const Item& a, const Item& b, const LowerTable& lower) {
  if (a.head[0] != b.head[0]) return a.head[0] < b.head[0] ? -1 : 1;
  if (a.head[1] != b.head[1]) return a.head[1] < b.head[1] ? -1 : 1;
  // The first 16 bytes are alike (a shorter name could end in what reads as
  // the padding): the rest decides, then the length.
  const size_t n = std::min(a.key.size(), b.key.size());
  for (size_t i = 16; i < n; ++i) {
    const unsigned char x = lower[static_cast<unsigned char>(a.key[i])];
    const unsigned char y = lower[static_cast<unsigned char>(b.key[i])];
    if (x != y) return x < y ? -1 : 1;
  }
  return (a.key.size() > b.key.size()) - (a.key.size() < b.key.size());
}

// Names by their first character: every character other than a letter first,
// then A to Z with both cases together; inside, by the name in lower case.
// Of names equal in lower case the first to arrive leads its run; a later one
// goes right after it, unless the run was the last of its initial when it
// arrived (and did not lead it), where it joins the end. Descending is the
// exact reverse.
void SortByName(std::vector<Item>& items, char direction) {
  const LowerTable lower = MakeLowerTable();
  const Item* low[27] = {};
  const Item* high[27] = {};
  for (size_t i = 0; i < items.size(); ++i) {
    // Entries lie anywhere in memory: the names a few steps ahead are fetched
    // while this one is read.
    if (i + 8 < items.size()) __builtin_prefetch(&items[i + 8].entry->name);
    Item& item = items[i];
    item.key = item.entry->name;
    SetHead(item, lower);
    const std::uint64_t first = item.head[0] >> 56;
    item.number = first >= 'a' && first <= 'z' ? static_cast<std::int64_t>(first - 'a' + 1) : 0;
    const size_t n = static_cast<size_t>(item.number);
    if (!low[n]) {
      low[n] = high[n] = &item;
      continue;
    }
    item.afterHead = CompareNames(item, *low[n], lower) == 0 || CompareNames(item, *high[n], lower) < 0;
    if (CompareNames(item, *low[n], lower) < 0) low[n] = &item;
    if (CompareNames(*high[n], item, lower) < 0) high[n] = &item;
  }
  SortKeepingTies(items, [&](const Item& a, const Item& b) {
    return a.number != b.number ? CompareNumbers(a, b) : CompareNames(a, b, lower);
  });
  // Each run of equal names: its leader, then those that go right after it
  // (the latest first), then the others in their order.
  std::vector<Item> run;
  for (size_t i = 0; i < items.size();) {
    size_t end = i + 1;
    while (end < items.size() && items[end].number == items[i].number &&
           CompareNames(items[end], items[i], lower) == 0) {
      ++end;
    }
    if (end - i > 1) {
      run.assign(items.begin() + static_cast<std::ptrdiff_t>(i) + 1, items.begin() + static_cast<std::ptrdiff_t>(end));
      size_t out = i + 1;
      for (size_t j = run.size(); j-- > 0;) {
        if (run[j].afterHead) items[out++] = run[j];
      }
      for (const Item& item : run) {
        if (!item.afterHead) items[out++] = item;
      }
    }
    i = end;
  }
  if (direction == 'D') std::reverse(items.begin(), items.end());
}

// Groups of equal keys in order of the key, each keeping the order its
// entries arrived in; descending reverses the groups only. An empty text key
// sorts first ascending and last descending.
template <typename KeyOf>
void SortByGroups(std::vector<Item>& items, char direction, KeyOf keyOf) {
  for (Item& item : items) {
    item.number = 0;  // an earlier step's keys are gone
    item.key = {};
    keyOf(item);
  }
  // Few distinct keys: each gets its rank, and the sort compares ranks only.
  using Ranks = std::map<std::pair<std::int64_t, std::string_view>, std::int64_t>;
  Ranks ranks;
  std::vector<Ranks::const_iterator> rankOf;
  rankOf.reserve(items.size());
  for (const Item& item : items) rankOf.push_back(ranks.emplace(std::pair{item.number, item.key}, 0).first);
  std::int64_t rank = 0;
  for (auto& [key, r] : ranks) r = direction == 'D' ? -rank++ : rank++;
  for (size_t i = 0; i < items.size(); ++i) items[i].number = rankOf[i]->second;
  SortKeepingTies(items, CompareNumbers);
}

// Sizes and dates: of equal values the later arrival comes first; descending
// is the exact reverse.
template <typename ValueOf>
void SortByValue(std::vector<Item>& items, char direction, ValueOf valueOf) {
  std::reverse(items.begin(), items.end());
  for (Item& item : items) item.number = valueOf(item.entry);
  SortKeepingTies(items, CompareNumbers);
  if (direction == 'D') std::reverse(items.begin(), items.end());
}

void SortBySize(std::vector<Item>& items, char direction) {
  SortByValue(items, direction, [](const DIRLISTENTRY* e) { return static_cast<std::int64_t>(e->size); });
}

void SortByDate(std::vector<Item>& items, char direction) {
  SortByValue(items, direction, DirEntryDateSeconds);
}

// Files without an extension first ascending and last descending; the groups
// keep the name order of the name sort run before.
void SortByExt(std::vector<Item>& items, char direction) {
  SortByGroups(items, direction, [](Item& item) {
    item.key = item.entry->ext;
    item.number = item.key.empty() ? 0 : 1;
  });
}

void SortByAttr(std::vector<Item>& items, char direction) {
  SortByGroups(items, direction, [](Item& item) {
    // The four characters as one number in their order: 'A' or '.', 'R' or
    // '.', 'S' or '.', 'H' or '.'; "...." counts as "ZZZZ".
    const DIRLISTENTRY* e = item.entry;
    const unsigned char c[4] = {static_cast<unsigned char>(e->archive ? 'A' : '.'),
                                static_cast<unsigned char>(e->readOnly ? 'R' : '.'),
                                static_cast<unsigned char>(e->system ? 'S' : '.'),
                                static_cast<unsigned char>(e->hidden ? 'H' : '.')};
    const bool none = !e->archive && !e->readOnly && !e->system && !e->hidden;
    item.number = 0;
    for (unsigned char ch : c) item.number = item.number * 256 + (none ? 'Z' : ch);
  });
}

// Actions in the order of their codes, entries without one last.
void SortByAction(std::vector<Item>& items, char direction) {
  SortByGroups(items, direction, [](Item& item) {
    item.number = item.entry->action == kDirActionNone ? kDirActionUserCommand + 1 : item.entry->action;
  });
}

// Lists whose entries carry no directory keep their order.
void SortByPath(std::vector<Item>& items, char direction) {
  if (items.empty() || items.front().entry->dirPath.empty()) return;
  SortByGroups(items, direction, [](Item& item) { item.key = item.entry->dirPath; });
}

}  // namespace

std::int64_t DirEntryDateSeconds(const DIRLISTENTRY* e) {
  static constexpr int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const std::int64_t year = e->year;
  std::int64_t days = 365 * (year - 1) + (year - 1) / 4;
  for (int m = 1; m < e->month && m <= 12; ++m) days += kMonthDays[m - 1];
  if (e->month >= 3 && year % 4 == 0) ++days;
  days += e->day - 1;
  return ((days * 24 + e->hour) * 60 + e->minute) * 60 + e->second;
}

int DirListSort(Session* s, DirList* list, std::string_view order) {
  if (!list || list->cancelled) return 0;
  static constexpr std::string_view kFields[] = {"NAME", "EXT", "SIZE", "DATE", "ATTR", "ACTION", "PATH"};
  std::string text = TextUpper(order);
  std::string field;
  char direction = 'A';
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    // Words are at most 15 characters; a longer run goes on as the next word.
    size_t n = 0;
    while (i + n < text.size() && text[i + n] != ' ' && n < 15) ++n;
    std::string word = text.substr(i, n);
    i += n;
    if (word == "A" || word == "ASCENDING" || word == "D" || word == "DESCENDING") {
      direction = word[0];
    } else if (std::find(std::begin(kFields), std::end(kFields), word) != std::end(kFields)) {
      if (!field.empty()) {
        ShowMessage(s, "File List, SORT, only allowed to sort one field.", MessageIn::Box);
        return -1;
      }
      field = word;
    } else {
      ShowMessage(s, "File List, SORT, invalid parameter '" + word + "'", MessageIn::Box);
      return -1;
    }
  }
  if (field.empty()) field = "NAME";
  list->sortField = field;
  list->sortDirection = direction;
  // Each list is taken out once, put through its steps and put back.
  std::vector<Item> dirs = TakeAll(s, &list->directories);
  std::vector<Item> files = TakeAll(s, &list->files);
  if (field == "NAME") {
    SortByName(dirs, direction);
    SortByName(files, direction);
  } else if (field == "DATE") {
    SortByDate(dirs, direction);
    SortByDate(files, direction);
  } else {
    // The other fields order the directories by name; PATH then by directory.
    SortByName(dirs, 'A');
    if (field == "PATH") SortByPath(dirs, direction);
    if (field == "EXT" || field == "PATH") SortByName(files, 'A');
    if (field == "EXT") SortByExt(files, direction);
    if (field == "SIZE") SortBySize(files, direction);
    if (field == "ATTR") SortByAttr(files, direction);
    if (field == "ACTION") SortByAction(files, direction);
    if (field == "PATH") SortByPath(files, direction);
  }
  PutBack(&list->directories, dirs);
  PutBack(&list->files, files);
  SessionSetTitle(s, "");
  return 0;
}
