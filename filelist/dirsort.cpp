// The sort of a listing by one field. Each field orders equal keys as the
// file list always has (see the comments per field); every order is a stable
// sort on keys built once, so skewed lists (all names with one initial, all
// sizes alike) sort as fast as any other.
#include <algorithm>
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
// (held by the entry, or by a vector of the sort), so that no text is copied
// while sorting.
struct Item {
  DIRLISTENTRY* entry;
  const std::string* key;  // text keys
  std::int64_t number;     // number keys, and the name sort's bucket
  bool afterHead = false;  // name sort: an equal name goes right after the first of its run
};

const std::string kNoKey;

std::vector<Item> TakeAll(Session* s, ListHeader* list) {
  std::vector<Item> items;
  items.reserve(static_cast<size_t>(list->count));
  while (void* p = ListPopHead(list)) {
    items.push_back(Item{static_cast<DIRLISTENTRY*>(p), &kNoKey, 0});
    DirListProgress(s, "Sort", static_cast<int>(items.size()), 400);
  }
  return items;
}

void PutBack(ListHeader* list, const std::vector<Item>& items) {
  for (const Item& item : items) ListAppend(list, item.entry);
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Names by their first character: every character other than a letter first,
// then A to Z with both cases together; inside, by the name in lower case.
// Of names equal in lower case the first to arrive leads its run; a later one
// goes right after it, unless the run was the last of its initial when it
// arrived (and did not lead it), where it joins the end. Descending is the
// exact reverse.
void SortByName(std::vector<Item>& items, char direction) {
  std::vector<std::string> keys(items.size());
  struct Bounds {
    const std::string* low = nullptr;
    const std::string* high = nullptr;
  };
  Bounds bounds[27];
  for (size_t i = 0; i < items.size(); ++i) {
    Item& item = items[i];
    keys[i] = Lower(item.entry->name);
    item.key = &keys[i];
    const std::string& key = keys[i];
    unsigned char first = key.empty() ? 0 : static_cast<unsigned char>(key[0]);
    item.number = first >= 'a' && first <= 'z' ? first - 'a' + 1 : 0;
    Bounds& b = bounds[item.number];
    if (!b.low) {
      b.low = b.high = &key;
      continue;
    }
    item.afterHead = key == *b.low || key < *b.high;
    if (key < *b.low) b.low = &key;
    if (*b.high < key) b.high = &key;
  }
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    return a.number != b.number ? a.number < b.number : *a.key < *b.key;
  });
  std::vector<Item> sorted;
  sorted.reserve(items.size());
  for (size_t i = 0; i < items.size();) {
    size_t end = i + 1;
    while (end < items.size() && items[end].number == items[i].number && *items[end].key == *items[i].key) ++end;
    sorted.push_back(items[i]);
    for (size_t j = end; j-- > i + 1;) {
      if (items[j].afterHead) sorted.push_back(items[j]);
    }
    for (size_t j = i + 1; j < end; ++j) {
      if (!items[j].afterHead) sorted.push_back(items[j]);
    }
    i = end;
  }
  if (direction == 'D') std::reverse(sorted.begin(), sorted.end());
  items = std::move(sorted);
}

// Groups of equal keys in order of the key, each keeping the order its
// entries arrived in; descending reverses the groups only. An empty text key
// sorts first ascending and last descending.
template <typename KeyOf>
void SortByGroups(std::vector<Item>& items, char direction, KeyOf keyOf) {
  for (Item& item : items) {
    item.number = 0;  // an earlier step's keys are gone
    item.key = &kNoKey;
    keyOf(item);
  }
  // Few distinct keys: each gets its rank, and the sort compares ranks only.
  std::map<std::pair<std::int64_t, std::string_view>, std::int64_t> ranks;
  for (const Item& item : items) ranks.emplace(std::pair{item.number, std::string_view(*item.key)}, 0);
  std::int64_t rank = 0;
  for (auto& [key, r] : ranks) r = direction == 'D' ? -rank++ : rank++;
  for (Item& item : items) item.number = ranks[{item.number, std::string_view(*item.key)}];
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.number < b.number; });
}

// Sizes and dates: of equal values the later arrival comes first; descending
// is the exact reverse.
template <typename ValueOf>
void SortByValue(std::vector<Item>& items, char direction, ValueOf valueOf) {
  std::reverse(items.begin(), items.end());
  for (Item& item : items) item.number = valueOf(item.entry);
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.number < b.number; });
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
    item.key = &item.entry->ext;
    item.number = item.key->empty() ? 0 : 1;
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
  SortByGroups(items, direction, [](Item& item) { item.key = &item.entry->dirPath; });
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
