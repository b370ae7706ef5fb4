#include "filelist/compare.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <utility>

#include "core/charset.h"
#include "core/message.h"
#include "core/searchpath.h"
#include "core/varstore.h"
#include "platform/window.h"

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);
constexpr std::uint32_t kNoSlot = kCompareNone;
// The widest compared columns that trimming and case folding take.
constexpr int kIgnoreWidthMax = 1023;
// Record lines of the Full report show at most this many bytes.
constexpr std::size_t kReportTextMax = 256;

void Box(Session* s, std::string_view text) { ShowMessage(s, text, MessageIn::Box); }

// A file's bytes, read straight into a buffer of the file's size (grown
// should the file grow meanwhile): the records and keys point into it.
struct FileBytes {
  std::unique_ptr<char[]> data;
  std::size_t size = 0;
  std::string_view View() const { return {data.get(), size}; }
};

bool ReadWhole(std::string_view path, FileBytes& out) {
  const int fd = open(std::string(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat sb {};
  std::size_t capacity = fstat(fd, &sb) == 0 && sb.st_size > 0 ? static_cast<std::size_t>(sb.st_size) + 1 : 65536;
  out.data.reset(new (std::nothrow) char[capacity]);
  out.size = 0;
  bool ok = out.data != nullptr;
  while (ok) {
    if (out.size == capacity) {
      std::unique_ptr<char[]> more(new (std::nothrow) char[capacity * 2]);
      if (!more) {
        ok = false;
        break;
      }
      std::memcpy(more.get(), out.data.get(), out.size);
      out.data = std::move(more);
      capacity *= 2;
    }
    const ssize_t n = read(fd, out.data.get() + out.size, capacity - out.size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    out.size += static_cast<std::size_t>(n);
  }
  close(fd);
  return ok;
}

bool IsBlankRecord(const CompareList& list, const COMPREC& r, int toColumn, char blank) {
  if (list.pad != blank && r.textLength < static_cast<std::size_t>(toColumn)) return false;
  const char* p = list.text.data() + r.textAt;
  return std::all_of(p, p + r.textLength, [blank](char c) { return c == blank; });
}

// The record of the data, which lies in list.text.
void AddRecord(const CompareState& st, CompareList& list, std::string_view data) {
  COMPREC r;
  r.textAt = static_cast<std::size_t>(data.data() - list.text.data());
  r.textLength = static_cast<std::uint32_t>(std::min(data.size(), static_cast<std::size_t>(std::max(st.toColumn, 0))));
  r.blank = IsBlankRecord(list, r, st.toColumn, st.blank);
  list.records.push_back(r);
}

std::string_view KeyOf(const CompareList& list, std::size_t i) {
  const COMPREC& r = list.records[i];
  return (list.keysInText ? list.text : std::string_view(list.keys)).substr(r.keyAt, r.keyLength);
}

// The compared columns of a record under the options, as its key.
void BuildKey(const CompareState& st, CompareList& list, std::size_t i, std::string& scratch) {
  COMPREC& r = list.records[i];
  if (st.fromColumn > st.toColumn) {
    r.keyAt = 0;
    r.keyLength = 0;  // no compared columns: every record equals every other
    return;
  }
  const auto width = static_cast<std::size_t>(st.toColumn - st.fromColumn + 1);
  const auto from = static_cast<std::size_t>(st.fromColumn - 1);
  std::string_view columns = list.text.substr(r.textAt, r.textLength);
  columns = columns.substr(std::min(from, columns.size()), width);
  if (list.keysInText) {
    // Compared as read: the columns without their trailing pad bytes.
    while (!columns.empty() && columns.back() == list.pad) columns.remove_suffix(1);
    r.keyAt = static_cast<std::size_t>(columns.data() - list.text.data());
    r.keyLength = static_cast<std::uint32_t>(columns.size());
    return;
  }
  r.keyAt = list.keys.size();
  std::string& key = scratch;
  key.assign(columns);
  // Keys of equal length are equal exactly when they are equal without their
  // trailing pad bytes; trimmed keys differ in length, so they keep theirs.
  if (st.ignoreWhitespace) {
    key.resize(width, list.pad);
    key.resize(CompareTrimBlanks(key.data(), static_cast<int>(key.size()), st.blank));
  }
  if (st.ignoreCase) {
    for (char& c : key) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
  }
  if (!st.ignoreWhitespace) {
    while (!key.empty() && key.back() == list.pad) key.pop_back();
  }
  list.keys += key;
  r.keyLength = static_cast<std::uint32_t>(key.size());
}

// The place of the slot of the new records' index that holds the key, or of
// the free slot where it goes.
std::size_t SlotOf(const CompareState& st, std::string_view key) {
  const std::size_t mask = st.newIndex.size() - 1;
  for (std::size_t at = std::hash<std::string_view>{}(key) & mask;; at = (at + 1) & mask) {
    const CompareKeySlot& slot = st.newIndex[at];
    if (slot.key == kCompareNone || KeyOf(st.newList, slot.key) == key) return at;
  }
}

// The same in the index of pairs, for a record of the key `first` followed
// by one of the key `second` (keys as their slots in the index of keys).
std::size_t PairSlotOf(const CompareState& st, std::uint32_t first, std::uint32_t second) {
  const std::size_t mask = st.pairIndex.size() - 1;
  const auto& news = st.newList.records;
  const std::uint64_t both = (std::uint64_t{first} << 32 | second) * 0x9E3779B97F4A7C15ull;
  for (std::size_t at = static_cast<std::size_t>(both >> 20) & mask;; at = (at + 1) & mask) {
    const CompareKeySlot& slot = st.pairIndex[at];
    if (slot.key == kCompareNone || (news[slot.key].keySlot == first && news[slot.key + 1].keySlot == second))
      return at;
  }
}

// A table of a power of two free slots, at least twice the count.
void MakeTable(std::vector<CompareKeySlot>& table, std::size_t count) {
  std::size_t slots = 2;
  while (slots < 2 * count) slots *= 2;
  table.assign(slots, CompareKeySlot{});
}

std::size_t NextPresent(const CompareList& list, std::size_t i) {
  for (++i; i < list.records.size(); ++i) {
    if (list.records[i].present) return i;
  }
  return kNone;
}

std::size_t FirstOpen(CompareList& list) {
  while (list.first < list.records.size() &&
         (!list.records[list.first].present || list.records[list.first].exhausted)) {
    ++list.first;
  }
  return list.first < list.records.size() ? list.first : kNone;
}

std::size_t FirstPresent(const CompareList& list) {
  for (std::size_t i = 0; i < list.records.size(); ++i) {
    if (list.records[i].present) return i;
  }
  return kNone;
}

std::size_t LastPresent(CompareList& list) {
  list.end = std::min(list.end, list.records.size());
  while (list.end > 0 && !list.records[list.end - 1].present) --list.end;
  return list.end > 0 ? list.end - 1 : kNone;
}

// The length of the block that starts with old record o and new record n: the
// records that follow both, as read and still present, while they are equal.
int MeasureBlock(const CompareState& st, std::size_t o, std::size_t n) {
  const auto& olds = st.oldList.records;
  const auto& news = st.newList.records;
  int count = 1;
  while (o + 1 < olds.size() && n + 1 < news.size() && olds[o + 1].present && news[n + 1].present &&
         olds[o + 1].keySlot == news[n + 1].keySlot) {
    ++o;
    ++n;
    ++count;
  }
  return count;
}

std::string YesNo(bool on) { return on ? "(ON)" : "(OFF)"; }

}  // namespace

int CompareNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long n = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) n = std::min(n * 10 + (text[i] - '0'), 1000000L);
  return static_cast<int>(negative ? -n : n);
}

std::string CompareRecordText(const CompareList& list, std::size_t i, std::size_t width) {
  const COMPREC& r = list.records[i];
  std::string text(list.text.substr(r.textAt, std::min<std::size_t>(r.textLength, width)));
  text.resize(width, list.pad);
  return text;
}

int CompareTrimBlanks(char* text, int length, char blank) {
  if (length <= 0) return 0;
  auto isBlank = [blank](char c) { return c == blank || c == '\t'; };
  int begin = 0, end = length;
  while (begin < end && isBlank(text[begin])) ++begin;
  while (end > begin && isBlank(text[end - 1])) --end;
  if (begin > 0) std::memmove(text, text + begin, static_cast<std::size_t>(end - begin));
  return end - begin;
}

void CompareReadRecords(const CompareState& st, std::string_view bytes, int max, CompareList& list) {
  list = CompareList{};
  list.text = bytes;
  const auto size = static_cast<std::size_t>(std::max(max, 0));
  if (st.terminators) {
    list.pad = st.blank;
    list.records.reserve(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
    // Each read takes at most max + 1 bytes, up to and including a line feed;
    // a longer line goes on in the next read. NUL, CR or LF ends the data.
    std::size_t p = 0;
    while (p < bytes.size()) {
      const std::size_t limit = std::min(bytes.size() - p, size + 1);
      std::string_view chunk = bytes.substr(p, limit);
      const std::size_t lf = chunk.find('\n');
      if (lf != std::string_view::npos) chunk = chunk.substr(0, lf + 1);
      p += chunk.size();
      const auto stop =
          std::find_if(chunk.begin(), chunk.end(), [](char c) { return c == '\0' || c == '\r' || c == '\n'; });
      AddRecord(st, list, chunk.substr(0, static_cast<std::size_t>(stop - chunk.begin())));
    }
  } else {
    // Fixed-length records; a short last one is padded with zeros, not with
    // what the record before it held.
    list.pad = '\0';
    if (size == 0) return;
    for (std::size_t p = 0; p < bytes.size(); p += size) AddRecord(st, list, bytes.substr(p, size));
  }
}

void ComparePrepare(CompareState& st) {
  for (CompareList* list : {&st.oldList, &st.newList}) {
    if (st.ignoreEmptyLines) {
      for (COMPREC& r : list->records) {
        if (r.blank) r.present = false;
      }
    }
  }
  st.tooWide = (st.ignoreWhitespace || st.ignoreCase) && st.fromColumn <= st.toColumn &&
               st.toColumn - st.fromColumn + 1 > kIgnoreWidthMax;
  st.newIndex.clear();
  if (st.tooWide) return;  // nothing will ever compare equal
  std::string scratch;
  for (CompareList* list : {&st.oldList, &st.newList}) {
    list->keys.clear();
    list->keysInText = !st.ignoreWhitespace && !st.ignoreCase;
    if (!list->keysInText) list->keys.reserve(list->text.size());
    for (std::size_t i = 0; i < list->records.size(); ++i) BuildKey(st, *list, i, scratch);
  }
  auto& news = st.newList.records;
  const std::size_t count = news.size();
  MakeTable(st.newIndex, count);
  st.nextSameKey.assign(count, kCompareNone);
  for (std::size_t i = count; i-- > 0;) {
    COMPREC& r = news[i];
    if (!r.present) continue;
    r.keySlot = static_cast<std::uint32_t>(SlotOf(st, KeyOf(st.newList, i)));
    CompareKeySlot& slot = st.newIndex[r.keySlot];
    if (slot.key == kCompareNone) slot.key = static_cast<std::uint32_t>(i);
    st.nextSameKey[i] = std::exchange(slot.head, static_cast<std::uint32_t>(i));
  }
  MakeTable(st.pairIndex, count);
  st.nextSamePair.assign(count, kCompareNone);
  for (std::size_t i = count > 0 ? count - 1 : 0; i-- > 0;) {
    if (!news[i].present || !news[i + 1].present) continue;
    CompareKeySlot& slot = st.pairIndex[PairSlotOf(st, news[i].keySlot, news[i + 1].keySlot)];
    if (slot.key == kCompareNone) slot.key = static_cast<std::uint32_t>(i);
    st.nextSamePair[i] = std::exchange(slot.head, static_cast<std::uint32_t>(i));
  }
  for (std::size_t i = 0; i < st.oldList.records.size(); ++i) {
    const std::size_t at = SlotOf(st, KeyOf(st.oldList, i));
    st.oldList.records[i].keySlot = st.newIndex[at].key == kCompareNone ? kNoSlot : static_cast<std::uint32_t>(at);
  }
}

int CompareRecordsEqual(const CompareState& st, const CompareList& a, std::size_t i, const CompareList& b,
                        std::size_t j) {
  if (st.aborted || st.tooWide) return 0;
  return KeyOf(a, i) == KeyOf(b, j) ? 1 : 0;
}

int MatchLongestBlock(Session* s, CompareState& st) {
  CompareList& olds = st.oldList;
  CompareList& news = st.newList;
  std::size_t o = FirstOpen(olds);
  const std::size_t lastNew = LastPresent(news);
  if (o == kNone || lastNew == kNone) return 1;
  if (st.tooWide || st.aborted) {
    if (!st.aborted) {
      Box(s, "Not allowed to compare > 1023 chars when IGNORE WHITESPACE or IGNORE CASE set.");
      st.aborted = true;
    }
    // No record equals any other from now on: none begins a block.
    for (; o != kNone; o = NextPresent(olds, o)) olds.records[o].exhausted = true;
    return 1;
  }
  // What measuring every block the old record begins against every new
  // record of its key, in file order, would find: the first of the longest.
  // A block of two or more begins with a pair of new records equal to the old
  // record and the one after it, so only those are measured; every other one
  // is a block of one, of which the first counts, and only when nothing
  // longer is found (and never for a blank record). The last new record
  // begins a block of one only: an old record of its key ends the search (a
  // blank one is done with instead).
  int best = 0;
  std::size_t bestOld = kNone, bestNew = kNone;
  while (o != kNone) {
    const COMPREC& old = olds.records[o];
    bool finished = false, exhausted = false;
    if (old.keySlot != kNoSlot) {
      if (o + 1 < olds.records.size() && olds.records[o + 1].present && olds.records[o + 1].keySlot != kNoSlot) {
        CompareKeySlot& pair = st.pairIndex[PairSlotOf(st, old.keySlot, olds.records[o + 1].keySlot)];
        for (std::uint32_t* link = &pair.head; *link != kCompareNone;) {
          const std::size_t n = *link;
          if (!news.records[n].present || !news.records[n + 1].present) {
            *link = st.nextSamePair[n];  // for good: neither comes back
            continue;
          }
          link = &st.nextSamePair[n];
          const int count = MeasureBlock(st, o, n);
          if (count > best) {
            best = count;
            bestOld = o;
            bestNew = n;
          }
        }
      }
      std::uint32_t* first = &st.newIndex[old.keySlot].head;
      while (*first != kCompareNone && !news.records[*first].present) *first = st.nextSameKey[*first];
      if (*first != kCompareNone) {
        const bool lastIsOfKey = news.records[lastNew].keySlot == old.keySlot;
        if (old.blank) {
          exhausted = lastIsOfKey;
        } else {
          if (best == 0) {
            best = 1;
            bestOld = o;
            bestNew = *first;
          }
          finished = lastIsOfKey;
        }
      }
    }
    if (finished || (!exhausted && best > 0)) break;
    olds.records[o].exhausted = true;
    o = NextPresent(olds, o);
  }
  if (best == 0) return 1;
  st.matchedCount += best;
  for (int k = 0; k < best; ++k) {
    olds.records[bestOld + k].present = false;
    news.records[bestNew + k].present = false;
  }
  return 0;
}

std::string CompareReportText(Session* s, CompareState& st, std::string_view oldPath, std::string_view newPath) {
  const bool full = st.mode == "Full";
  std::string out;
  auto line = [&out](std::string_view text) {
    out += text;
    out += '\n';
  };
  line("");
  line("------------");
  line("File Compare");
  line("------------");
  line("");
  line("Report:   " + st.mode);
  line("Options:");
  const std::string indent(10, ' ');
  line(indent + "Charset=" + (st.ebcdic ? "EBCDIC," : "ASCII,"));
  line(indent + "RecordTerminators" + YesNo(st.terminators) + ",");
  line(indent + "IgnoreWhitespace" + YesNo(st.ignoreWhitespace) + ",");
  line(indent + "IgnoreEmptyLines" + YesNo(st.ignoreEmptyLines) + ",");
  line(indent + "IgnoreCase" + YesNo(st.ignoreCase));
  line("");
  line("Columns:  " + std::to_string(st.fromColumn) + " through " + std::to_string(st.toColumn));
  line("");
  line("New file: " + std::string(newPath));
  line("Old file: " + std::string(oldPath));
  line("");
  auto records = [&](const CompareList& list, char kind, int& counter) {
    for (std::size_t i = FirstPresent(list); i != kNone; i = NextPresent(list, i)) {
      ++counter;
      if (!full) continue;
      char prefix[32];
      std::snprintf(prefix, sizeof prefix, "%c %06zu '", kind, i + 1);
      std::string text = CompareRecordText(list, i, std::min<std::size_t>(st.toColumn, kReportTextMax));
      if (st.ebcdic) {
        std::string translated(text.size(), ' ');
        EbcdicToIso8859(s, text.data(), translated.data(), static_cast<std::ptrdiff_t>(text.size()));
        text = std::move(translated);
      }
      if (st.terminators) {
        while (!text.empty() && text.back() == ' ') text.pop_back();
      }
      line(prefix + text);
    }
    if (full) line("");
  };
  records(st.oldList, 'D', st.deletedCount);
  records(st.newList, 'I', st.insertedCount);
  if (st.aborted) {
    line("Compare aborted due to error");
  } else if (st.deletedCount == 0 && st.insertedCount == 0) {
    line("Summary: all lines matched");
  } else {
    line("Summary:  " + std::to_string(st.deletedCount) + " lines deleted,  " + std::to_string(st.insertedCount) +
         " lines inserted,  " + std::to_string(st.matchedCount) + " lines matched");
  }
  line("");
  line("-------------");
  line("End of Report");
  line("-------------");
  line("");
  return out;
}

int CompareFiles(Session* s, std::string_view oldPath, std::string_view newPath, int fromColumn, int toColumn) {
  CompareState st;
  st.fromColumn = fromColumn;
  st.toColumn = toColumn;
  st.ebcdic = VarIsTrue(s, "ZCOMP.EBCDIC");
  st.blank = st.ebcdic ? '\x40' : ' ';
  const int max = CompareNumber(VarGetValue(s, "ZCOMP.MAXRECLEN"));
  if (max < toColumn) {
    Box(s, "Max record length must be equal or greater than end column.");
    return -1;
  }
  st.terminators = VarIsTrue(s, "ZCOMP.TERMINATORS");
  FileBytes oldFile, newFile;
  if (!ReadWhole(oldPath, oldFile)) {
    Box(s, "Unable to open '" + std::string(oldPath) + "' for read.");
    return -1;
  }
  if (!ReadWhole(newPath, newFile)) {
    Box(s, "Unable to open '" + std::string(newPath) + "' for read.");
    return -1;
  }
  const std::string_view oldBytes = oldFile.View(), newBytes = newFile.View();
  st.mode = VarGetValue(s, "ZCOMP.MODE");
  const bool quick = st.mode == "Quick";
  if (!quick) {
    st.ignoreWhitespace = VarIsTrue(s, "ZCOMP.IGNORE.WHITESPACE");
    st.ignoreEmptyLines = VarIsTrue(s, "ZCOMP.IGNORE.EMPTYLINES");
    st.ignoreCase = VarIsTrue(s, "ZCOMP.IGNORE.CASE");
  }
  // Files of the same bytes that hold more than one record always match
  // whole; only a file of one blank record does not match itself.
  if (quick && oldBytes == newBytes && oldBytes.size() > static_cast<std::size_t>(max) + 1) {
    Box(s, "Quick file compare result: files match.");
    return 0;
  }
  CompareReadRecords(st, oldBytes, max, st.oldList);
  CompareReadRecords(st, newBytes, max, st.newList);
  ComparePrepare(st);
  // Blocks begin at the first open old record and run forwards, so an old
  // record left behind the first open one stays unmatched for good: Quick's
  // answer is known as soon as one is left there.
  std::size_t decided = 0, unmatched = kNone;
  StopLook look;
  while (MatchLongestBlock(s, st) == 0) {
    // Stopped, the compare leaves no report rather than half of one.
    if (const StopRequest stop = look.Ask(); stop != StopRequest::None) {
      if (stop == StopRequest::Escape) Box(s, "Compare cancelled via ESC key, no report written.");
      return -1;
    }
    if (!quick) continue;
    const std::size_t open = FirstOpen(st.oldList);
    const std::size_t end = open == kNone ? st.oldList.records.size() : open;
    for (; decided < end && unmatched == kNone; ++decided) {
      if (st.oldList.records[decided].present) unmatched = decided;
    }
    if (unmatched != kNone) break;
  }
  if (quick) {
    const std::size_t first = unmatched != kNone ? unmatched : FirstPresent(st.oldList);
    if (first != kNone) {
      Box(s, "Quick file compare result: mismatch on old file line " + std::to_string(first + 1) + ".");
    } else if (FirstPresent(st.newList) == kNone) {
      Box(s, "Quick file compare result: files match.");
    } else {
      Box(s, "Quick file compare result: mismatch on last old file line + 1.");
    }
    return 0;
  }
  const std::string report = CompareReportText(s, st, oldPath, newPath);
  PathFile file = FileOpenByPath(s, "ZPATH.FILEPROFILES", "compare.txt", "w");
  if (!file || std::fwrite(report.data(), 1, report.size(), file.get()) != report.size() || !file.Close()) {
    Box(s, "Unable to open compare report file COMPARE.TXT");
    return -1;
  }
  return 0;
}
