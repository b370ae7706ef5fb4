// The sort of a listing by one field. Each field orders equal keys as the
// file list always has (see the comments per field); every order is a stable
// sort on keys built once, so skewed lists (all names with one initial, all
// sizes alike) sort as fast as any other.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "core/message.h"
#include "core/text.h"
#include "core/title.h"
#include "filelist/dirlist.h"

namespace {

struct Item {
  DIRLISTENTRY* entry;
  std::string key;       // text keys
  std::int64_t number;   // number keys, and the name sort's bucket
  bool afterHead = false;  // name sort: an equal name goes right after the first of its run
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
void SortByName(Session* s, ListHeader* list, char direction) {
  std::vector<Item> items = TakeAll(s, list);
  struct Bounds {
    const std::string* low = nullptr;
    const std::string* high = nullptr;
  };
  Bounds bounds[27];
  for (Item& item : items) {
    item.key = Lower(item.entry->name);
    unsigned char first = item.key.empty() ? 0 : static_cast<unsigned char>(item.key[0]);
    item.number = first >= 'a' && first <= 'z' ? first - 'a' + 1 : 0;
    Bounds& b = bounds[item.number];
    if (!b.low) {
      b.low = b.high = &item.key;
      continue;
    }
    item.afterHead = item.key == *b.low || item.key < *b.high;
    if (item.key < *b.low) b.low = &item.key;
    if (*b.high < item.key) b.high = &item.key;
  }
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    return a.number != b.number ? a.number < b.number : a.key < b.key;
  });
  std::vector<Item> sorted;
  sorted.reserve(items.size());
  for (size_t i = 0; i < items.size();) {
    size_t end = i + 1;
    while (end < items.size() && items[end].number == items[i].number && items[end].key == items[i].key) ++end;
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
  PutBack(list, sorted);
}

// Groups of equal keys in order of the key, each keeping the order its
// entries arrived in; descending reverses the groups only. An empty text key
// sorts first ascending and last descending.
template <typename KeyOf>
void SortByGroups(Session* s, ListHeader* list, char direction, KeyOf keyOf) {
  std::vector<Item> items = TakeAll(s, list);
  for (Item& item : items) keyOf(item);
  std::stable_sort(items.begin(), items.end(), [direction](const Item& a, const Item& b) {
    if (a.number != b.number) return direction == 'D' ? b.number < a.number : a.number < b.number;
    return direction == 'D' ? b.key < a.key : a.key < b.key;
  });
  PutBack(list, items);
}

// Sizes and dates: of equal values the later arrival comes first; descending
// is the exact reverse.
template <typename ValueOf>
void SortByValue(Session* s, ListHeader* list, char direction, ValueOf valueOf) {
  std::vector<Item> items = TakeAll(s, list);
  std::reverse(items.begin(), items.end());
  for (Item& item : items) item.number = valueOf(item.entry);
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.number < b.number; });
  if (direction == 'D') std::reverse(items.begin(), items.end());
  PutBack(list, items);
}

void SortBySize(Session* s, ListHeader* list, char direction) {
  SortByValue(s, list, direction, [](const DIRLISTENTRY* e) { return static_cast<std::int64_t>(e->size); });
}

void SortByDate(Session* s, ListHeader* list, char direction) {
  SortByValue(s, list, direction, DirEntryDateSeconds);
}

// Files without an extension first ascending and last descending; the groups
// keep the name order of the name sort run before.
void SortByExt(Session* s, ListHeader* list, char direction) {
  SortByGroups(s, list, direction, [](Item& item) {
    item.key = item.entry->ext;
    item.number = item.key.empty() ? 0 : 1;
  });
}

void SortByAttr(Session* s, ListHeader* list, char direction) {
  SortByGroups(s, list, direction, [](Item& item) {
    const DIRLISTENTRY* e = item.entry;
    item.key = {e->archive ? 'A' : '.', e->readOnly ? 'R' : '.', e->system ? 'S' : '.', e->hidden ? 'H' : '.'};
    if (item.key == "....") item.key = "ZZZZ";
  });
}

// Actions in the order of their codes, entries without one last.
void SortByAction(Session* s, ListHeader* list, char direction) {
  SortByGroups(s, list, direction, [](Item& item) {
    item.number = item.entry->action == kDirActionNone ? kDirActionUserCommand + 1 : item.entry->action;
  });
}

// Lists whose entries carry no directory keep their order.
void SortByPath(Session* s, ListHeader* list, char direction) {
  auto* first = static_cast<DIRLISTENTRY*>(ListFirst(list));
  if (!first || first->dirPath.empty()) return;
  SortByGroups(s, list, direction, [](Item& item) { item.key = item.entry->dirPath; });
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
        ShowMessage(s, "File List, SORT, only allowed to sort one field.", 1);
        return -1;
      }
      field = word;
    } else {
      ShowMessage(s, "File List, SORT, invalid parameter '" + word + "'", 1);
      return -1;
    }
  }
  if (field.empty()) field = "NAME";
  list->sortField = field;
  list->sortDirection = direction;
  ListHeader* dirs = &list->directories;
  ListHeader* files = &list->files;
  if (field == "NAME") {
    SortByName(s, dirs, direction);
    SortByName(s, files, direction);
  } else if (field == "DATE") {
    SortByDate(s, dirs, direction);
    SortByDate(s, files, direction);
  } else {
    // The other fields order the directories by name; PATH then by directory.
    SortByName(s, dirs, 'A');
    if (field == "PATH") SortByPath(s, dirs, direction);
    if (field == "EXT" || field == "PATH") SortByName(s, files, 'A');
    if (field == "EXT") SortByExt(s, files, direction);
    if (field == "SIZE") SortBySize(s, files, direction);
    if (field == "ATTR") SortByAttr(s, files, direction);
    if (field == "ACTION") SortByAction(s, files, direction);
    if (field == "PATH") SortByPath(s, files, direction);
  }
  SessionSetTitle(s, "");
  return 0;
}
