#include "editor/sort.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "core/charset.h"
#include "core/message.h"
#include "core/session.h"
#include "core/title.h"
#include "document/colorize.h"
#include "document/fileload.h"
#include "editor/taskload.h"
#include "editor/find.h"
#include "document/line.h"
#include "editor/lineops.h"
#include "editor/locate.h"
#include "editor/task.h"
#include "editor/taskframe.h"
#include "document/undo.h"
#include "platform/window.h"

namespace {

enum class Scope { All, Excluded, Shown };

struct SortField {
  int start = 0, end = 0;  // columns, 1-based
  bool ascending = true;
};

StopRequest (*gCancelPoll)() = nullptr;

bool IsNumber(std::string_view w) {
  return !w.empty() && w.find_first_not_of("0123456789") == std::string_view::npos;
}
int ToNumber(std::string_view w) {
  long long n = 0;
  for (char c : w) n = std::min(n * 10 + (c - '0'), 1000000000LL);
  return static_cast<int>(n);
}

// The keys compare as unsigned bytes, in an EBCDIC file in the order of the
// EBCDIC codes.
struct Collation {
  std::array<unsigned char, 256> rank{};
  bool identity = true;
};

Collation CollationOf(Task* task) {
  Collation c;
  std::iota(c.rank.begin(), c.rank.end(), 0);
  if (static_cast<Charset>(TaskGetCharsetFile(task)) != Charset::Ebcdic) return c;
  const bool pc = static_cast<Charset>(TaskGetCharsetDisplay(task)) == Charset::IbmPc;
  const CharsetTable& table =
      pc ? (TaskGetRecfm(task) == 'V' ? kIbmPcToEbcdicV : kIbmPcToEbcdicF) : kIso8859ToEbcdic;
  c.rank = table;
  c.identity = false;
  return c;
}

// The sort of one run of lines by one field, stopped by ESC.
class Sorter {
 public:
  Sorter(Task* task, const Collation& collation) : task_(task), collation_(collation) {}

  bool cancelled() const { return cancelled_; }

  // Orders the indices of the texts by the columns [from, from + length):
  // equal keys keep their order; false when ESC stopped it.
  bool Order(const std::vector<const char*>& texts, std::size_t from, std::size_t length,
             std::vector<std::size_t>& order) {
    texts_ = &texts;
    from_ = from;
    length_ = length;
    // The sort moves the first sixteen bytes of each key (in collating
    // order) with its index, so that most comparisons read no text at all.
    const std::size_t n = order.size();
    // Every element is written before it is read: no time goes on zeroing them.
    std::unique_ptr<SortKey[]> keys(new SortKey[n]);
    for (std::size_t i = 0; i < n; ++i) {
      const char* text = texts[order[i]];
      keys[i] = {Head(text, 0), Head(text, kHeadBytes), order[i]};
    }
    // A merge sort of the runs already in order: stable, without recursion,
    // one look over lines that are in order already and the fewer passes
    // the longer their runs, and it can stop between any two steps with
    // every index still there once. runs holds where each run starts, and n.
    std::vector<std::size_t> runs{0};
    for (std::size_t i = 1; i < n; ++i)
      if (Less(keys[i], keys[i - 1])) runs.push_back(i);
    runs.push_back(n);
    if (Step(n)) return false;
    std::unique_ptr<SortKey[]> scratch(runs.size() > 2 ? new SortKey[n] : nullptr);
    while (runs.size() > 2) {
      std::vector<std::size_t> merged{0};
      for (std::size_t r = 0; r + 1 < runs.size(); r += 2) {
        const std::size_t lo = runs[r], mid = runs[r + 1];
        const std::size_t hi = r + 2 < runs.size() ? runs[r + 2] : mid;
        std::size_t a = lo, b = mid, out = lo;
        while (a < mid && b < hi) scratch[out++] = Less(keys[b], keys[a]) ? keys[b++] : keys[a++];
        while (a < mid) scratch[out++] = keys[a++];
        while (b < hi) scratch[out++] = keys[b++];
        if (Step(hi - lo)) return false;
        merged.push_back(hi);
      }
      keys.swap(scratch);
      runs.swap(merged);
    }
    for (std::size_t i = 0; i < n; ++i) order[i] = keys[i].index;
    return true;
  }

 private:
  // The key's first bytes by rank, the first one highest: bytes 0-7 in
  // head, 8-15 in next.
  struct SortKey {
    std::uint64_t head, next;
    std::size_t index;
  };
  static constexpr std::size_t kHeadBytes = sizeof(std::uint64_t);

  // The eight key bytes from `at` on, zeros past the key's end.
  std::uint64_t Head(const char* text, std::size_t at) const {
    const auto* k = reinterpret_cast<const unsigned char*>(text + from_);
    std::uint64_t head = 0;
    for (std::size_t i = at; i < at + kHeadBytes; ++i) head = head << 8 | (i < length_ ? collation_.rank[k[i]] : 0);
    return head;
  }

  bool Less(const SortKey& x, const SortKey& y) const {
    if (x.head != y.head) return x.head < y.head;
    if (x.next != y.next) return x.next < y.next;
    if (length_ <= 2 * kHeadBytes) return false;
    const auto* a = reinterpret_cast<const unsigned char*>((*texts_)[x.index] + from_);
    const auto* b = reinterpret_cast<const unsigned char*>((*texts_)[y.index] + from_);
    if (collation_.identity) return std::memcmp(a + 2 * kHeadBytes, b + 2 * kHeadBytes, length_ - 2 * kHeadBytes) < 0;
    for (std::size_t i = 2 * kHeadBytes; i < length_; ++i) {
      if (a[i] != b[i]) return collation_.rank[a[i]] < collation_.rank[b[i]];
    }
    return false;
  }

  // Counts the steps; now and then shows progress and looks for ESC or the
  // program being ended.
  bool Step(std::size_t n) {
    steps_ += n;
    if (steps_ < kPollSteps) return false;
    steps_ = 0;
    dots_ = dots_ % 80 + 1;
    Session* s = TaskGetSession(task_);
    if (s && !s->quiet && s->mainWindow) SessionSetTitle(s, "Sorting " + std::string(dots_, '.'));
    if (const StopRequest stop = StopAsked(s); stop != StopRequest::None) {
      cancelled_ = true;
      if (stop == StopRequest::Escape) {
        ShowMessage(s, "Sort cancelled via ESC key, cancel out of edit to restore original file order.",
                    MessageIn::Box);
      }
    }
    return cancelled_;
  }

  static StopRequest StopAsked(Session* s) {
    if (gCancelPoll) return gCancelPoll();
    if (!s || s->quiet || !s->mainWindow) return StopRequest::None;
    const StopRequest stop = WinStopRequested();
    // Keys pressed meanwhile are taken too: they were meant for the sort.
    for (Msg m; WinPeek(m, 0, MsgKind::KeyDown, true);) {
    }
    return stop;
  }

  static constexpr std::size_t kPollSteps = 1 << 14;
  Task* task_;
  const Collation collation_;
  const std::vector<const char*>* texts_ = nullptr;
  std::size_t from_ = 0, length_ = 0;
  std::size_t steps_ = 0;
  int dots_ = 0;
  bool cancelled_ = false;
};

bool InScope(const Line* line, Scope scope) {
  if (!LineIsData(line)) return false;
  if (scope == Scope::Excluded) return !LineIsVisible(line);
  if (scope == Scope::Shown) return LineIsVisible(line) != 0;
  return true;
}

// Applies the order to the lines from `first` on: line first + i gets what
// line first + order[i] held. Each cycle of the order is followed once,
// holding one line's part aside, so that no copy of the whole run is made.
template <typename Part>
void Permute(const std::vector<std::size_t>& order, std::size_t first, Part part) {
  const std::size_t n = order.size();
  std::vector<bool> placed(n);
  for (std::size_t start = 0; start < n; ++start) {
    if (placed[start] || order[start] == start) continue;
    part.Hold(first + start);
    std::size_t i = start;
    for (std::size_t j = order[i]; j != start; i = j, j = order[i]) {
      part.Move(first + j, first + i);
      placed[i] = true;
    }
    part.PutHeld(first + i);
    placed[i] = true;
  }
}

// The texts of the lines in their new order: whole texts change lines when
// the bounds cover them, else only the columns within the bounds.
void WriteBack(const std::vector<Line*>& lines, const std::vector<std::size_t>& order,
               std::size_t first, int left, int right, int widest) {
  if (left == 1 && widest <= right) {
    struct Texts {
      const std::vector<Line*>& lines;
      LineTextParts held;
      void Hold(std::size_t at) { held = LineTakeTextParts(lines[at]); }
      void Move(std::size_t from, std::size_t to) { LinePutTextParts(lines[to], LineTakeTextParts(lines[from])); }
      void PutHeld(std::size_t at) { LinePutTextParts(lines[at], held); }
    };
    Permute(order, first, Texts{lines, {}});
    return;
  }
  struct Columns {
    const std::vector<Line*>& lines;
    std::size_t from, count;
    std::string held;
    void Hold(std::size_t at) { held.assign(lines[at]->text + from, count); }
    void Move(std::size_t src, std::size_t to) { std::memcpy(lines[to]->text + from, lines[src]->text + from, count); }
    void PutHeld(std::size_t at) { std::memcpy(lines[at]->text + from, held.data(), count); }
  };
  const auto from = static_cast<std::size_t>(left - 1);
  Permute(order, first, Columns{lines, from, static_cast<std::size_t>(std::min(right, widest)) - from, {}});
}

// Sorts the lines by the fields: false when ESC stopped it. *written tells
// whether any text moved.
bool SortLines(Task* task, const std::vector<Line*>& lines, const std::vector<SortField>& fields, int left,
               int right, int widest, bool* written) {
  Sorter sorter(task, CollationOf(task));
  for (std::size_t f = 0; f < fields.size(); ++f) {
    const SortField& field = fields[f];
    const auto from = static_cast<std::size_t>(field.start - 1);
    const auto length = static_cast<std::size_t>(field.end - field.start + 1);
    // The first field sorts every line; each later one the runs of lines
    // that the earlier fields found equal.
    std::size_t begin = 0;
    while (begin < lines.size()) {
      std::size_t end = begin + 1;
      while (end < lines.size() && f > 0 &&
             std::all_of(fields.begin(), fields.begin() + static_cast<std::ptrdiff_t>(f), [&](const SortField& e) {
               return std::memcmp(lines[begin]->text + e.start - 1, lines[end]->text + e.start - 1,
                                  static_cast<std::size_t>(e.end - e.start + 1)) == 0;
             }))
        ++end;
      if (f == 0) end = lines.size();
      if (end - begin >= 2) {
        std::vector<const char*> texts;
        texts.reserve(end - begin);
        for (std::size_t i = begin; i < end; ++i) texts.push_back(lines[i]->text);
        std::vector<std::size_t> order(end - begin);
        std::iota(order.begin(), order.end(), 0);
        if (!sorter.Order(texts, from, length, order)) return false;
        // Descending is ascending turned round, equal keys included.
        if (!field.ascending) std::reverse(order.begin(), order.end());
        WriteBack(lines, order, begin, left, right, widest);
        *written = true;
      }
      begin = end;
    }
  }
  return true;
}

// How far the lines are padded with blanks before they are sorted. Fixed
// records keep the padding, so they are padded to the widest line. Variable
// ones lose it again with their trailing blanks, so their padding need only
// reach the last column the sort reads or moves: the end of the last field
// when whole texts move, else the right bound within the widest line. A
// CHANGE that made one line longer then pads no other line.
int SortPadLength(Task* task, const std::vector<SortField>& fields, int left, int right, int widest) {
  if (TaskGetRecfm(task) != 'V') return widest;
  if (left != 1 || widest > right) return std::min(right, widest);
  int last = 0;
  for (const SortField& f : fields) last = std::max(last, f.end);
  return last;
}

// The operands, the range and the fields checked: false after a message.
bool SortPrepare(Task* task, std::string_view operand, std::vector<SortField>& fields, Scope& scope, Line*& first,
                 Line*& last, int left, int right) {
  Session* s = TaskGetSession(task);
  auto refuse = [s](const std::string& text) {
    ShowMessage(s, text, MessageIn::Box);
    return false;
  };
  const std::vector<std::string> words = CommandWords(operand);
  int labels = 0;
  int order = 0;  // 1 ascending, -1 descending, from an A or D word before a field
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (IsNumber(w)) {
      SortField field;
      field.start = ToNumber(w);
      field.end = right;
      if (i + 1 < words.size() && IsNumber(words[i + 1])) field.end = ToNumber(words[++i]);
      if (order != 0) {
        field.ascending = order > 0;
        order = 0;
      } else if (i + 1 < words.size() && (words[i + 1][0] == 'A' || words[i + 1][0] == 'D')) {
        field.ascending = words[++i][0] == 'A';
      }
      if (field.start < left || field.end > right || field.start > right || field.end < left)
        return refuse("SORT: column outside bounds");
      if (field.start > field.end) return refuse("SORT: start column greater than end column");
      fields.push_back(field);
    } else if (w == "A" || w == "D") {
      order = w == "A" ? 1 : -1;
    } else if (w == "X" || w == "EX") {
      scope = Scope::Excluded;
    } else if (w == "NX") {
      scope = Scope::Shown;
    } else if (w[0] == '.') {
      if (++labels > 2) return refuse("Too many labels.");
      Line* line = w.size() <= kLineCmdWidth ? FindLabelLine(task, w) : nullptr;
      if (!line) return refuse("Label '" + w + "' not found");
      (labels == 1 ? first : last) = line;
    } else {
      return refuse("SORT: '" + w + "' is not a valid parameter");
    }
  }
  if (first != last && LineIsAtOrAfter(last, first)) std::swap(first, last);
  if (fields.empty()) fields.push_back({left, right, true});
  const int widest = TaskWidestLine(task);
  for (SortField& f : fields) {
    if (widest < f.start)
      return refuse("SORT: no text between " + std::to_string(f.start) + " and " + std::to_string(f.end));
    f.end = std::min(f.end, widest);
  }
  for (std::size_t a = 0; a < fields.size(); ++a)
    for (std::size_t b = a + 1; b < fields.size(); ++b)
      if (fields[a].start <= fields[b].end && fields[b].start <= fields[a].end) return refuse("SORT: fields overlap");
  return true;
}

}  // namespace

void SortSetCancelPoll(StopRequest (*poll)()) { gCancelPoll = poll; }

void SortCommand(Task* task, std::string_view operand) {
  if (!task) return;
  Session* s = TaskGetSession(task);
  if (task->sortRunning) {
    ShowMessage(s, "SORT: already active, try again later.", MessageIn::Box);
    return;
  }
  if (!TaskLoadAll(task)) return;
  const bool hex = task->hexMode;
  if (hex) TaskHexRowsOff(task);
  // Lines change places under the journal: it cannot take them back.
  const bool undo = UndoIsEnabled(task) != 0;
  if (undo) UndoJournalClear(task);
  task->sortRunning = true;

  const int left = TaskGetBoundsLeft(task);
  const int right = TaskGetBoundsRight(task);
  std::vector<SortField> fields;
  Scope scope = Scope::All;
  Line* first = TaskGetFirstLine(task);
  Line* last = TaskGetLastLine(task);
  bool complete = false;
  if (SortPrepare(task, operand, fields, scope, first, last, left, right)) {
    const int widest = TaskWidestLine(task);
    const int padTo = SortPadLength(task, fields, left, right, widest);
    std::vector<Line*> lines;
    const Line* stop = LineNext(last);
    for (Line* l = first; l && l != stop; l = LineNext(l)) {
      if (LineIsData(l)) LinePad(task, l, padTo);
      if (InScope(l, scope)) lines.push_back(l);
    }
    bool written = false;
    complete = lines.size() >= 2 && SortLines(task, lines, fields, left, right, widest, &written);
    // The padding goes again, whether the sort ran to its end or not.
    for (Line* l = first; l && l != stop; l = LineNext(l)) {
      if (!LineIsData(l)) continue;
      // Moved texts lose their trailing blanks; unmoved ones only the padding.
      if (TaskGetRecfm(task) == 'V') written ? LineTrimTrailing(task, l) : LineTrimForVariable(task, l);
    }
    if (written) {
      ColorizeAllLines(task);
      TaskRenumberOrdinals(task);
      task->modified = true;
    }
  }
  task->sortRunning = false;
  if (hex) TaskHexRowsOn(task);
  if (undo) UndoPoolCreate(task);
  TaskFrameRebuild(task);
  TaskSetRepaintPending(task, true);
  if (s && !s->quiet && s->mainWindow) SessionRefreshTitle(s);
  if (complete) ShowMessage(s, "Sort complete.", MessageIn::Line);
}
