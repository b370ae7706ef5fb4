/*
 * Keeps line counts per block up to date on each edit and puts off the running totals before each
 * block until a query needs them. Insert, remove and the Leave/Enter pair change one block's
 * counts through Add, which lowers validUpTo; the ordinal, visible-line and n-th-line queries call
 * Settle to rebuild the stale totals from there. A line holds only its block's id, resolved
 * through byId, so splitting a block means relabelling the lines that move. Insertion has to
 * follow linking and removal has to precede unlinking, because both look at the line's neighbours.
 */
#include "editor/lineindex.h"

#include <algorithm>
#include <new>

#include "editor/line.h"
#include "editor/linestore.h"
#include "editor/task.h"

namespace {

struct Counts {
  int all, data, visible, pending;
};

// What one line contributes. Any change to these three properties has to sit between
// LineIndexLeave and LineIndexEnter, or the amount subtracted differs from the amount once added.
Counts Of(const Line* line) {
  return {1, line->type == LineType::Data ? 1 : 0, line->visible ? 1 : 0, line->insertPending ? 1 : 0};
}

void Add(LineBlock* block, const Line* line, int sign) {
  const Counts c = Of(line);
  block->all += sign * c.all;
  block->data += sign * c.data;
  block->visible += sign * c.visible;
  block->pending += sign * c.pending;
  LineIndex* index = block->index;
  // The block's own before-totals do not depend on its own counts, so they stay valid; only the
  // blocks after it become stale.
  index->validUpTo = std::min(index->validUpTo, block->position + 1);
}

// Needed after a block is inserted or erased at `from`: positions shift from there on, and the
// before-totals there now rest on a different predecessor.
void Renumber(LineIndex* index, int from) {
  for (int i = from; i < static_cast<int>(index->blocks.size()); ++i) index->blocks[static_cast<std::size_t>(i)]->position = i;
  index->validUpTo = std::min(index->validUpTo, from);
}

// Brings the counts before each block up to date up to the block at `position`.
void Settle(LineIndex* index, int position) {
  // Each total is built from the block before it, so the walk starts at the first stale block and
  // goes upward. With position -1 (no blocks) it does nothing.
  for (int i = std::max(index->validUpTo, 0); i <= position; ++i) {
    LineBlock* b = index->blocks[static_cast<std::size_t>(i)];
    if (i == 0) {
      b->allBefore = b->dataBefore = b->visibleBefore = 0;
    } else {
      const LineBlock* p = index->blocks[static_cast<std::size_t>(i - 1)];
      b->allBefore = p->allBefore + p->all;
      b->dataBefore = p->dataBefore + p->data;
      b->visibleBefore = p->visibleBefore + p->visible;
    }
  }
  index->validUpTo = std::max(index->validUpTo, position + 1);
}

LineIndex* IndexOf(Task* task) {
  LineStore* store = task ? TaskGetLineStore(task) : nullptr;
  return store ? &store->index : nullptr;
}

// A new empty block at the position; null when the heap is exhausted.
LineBlock* NewBlock(LineIndex* index, int position) {
  auto* block = new (std::nothrow) LineBlock{};
  if (!block) return nullptr;
  block->index = index;
  try {
    if (index->byId.empty()) index->byId.push_back(nullptr);  // id 0 names no block
    index->byId.reserve(index->byId.size() + 1);
    index->freeIds.reserve(index->freeIds.size() + 1);  // DeleteBlock cannot fail
    index->blocks.insert(index->blocks.begin() + position, block);
  } catch (const std::bad_alloc&) {
    delete block;
    return nullptr;
  }
  // The allocations are done before an id is handed out, so a failure above leaves no block half
  // registered. Freed ids are reused first, which keeps byId from growing with every split.
  if (index->freeIds.empty()) {
    block->id = static_cast<std::uint32_t>(index->byId.size());
    index->byId.push_back(block);
  } else {
    block->id = index->freeIds.back();
    index->freeIds.pop_back();
    index->byId[block->id] = block;
  }
  Renumber(index, position);
  return block;
}

// Expects a block without lines: its id becomes free for another block, and a line still carrying
// it would then resolve to the wrong one.
void DeleteBlock(LineBlock* block) {
  LineIndex* index = block->index;
  const int position = block->position;
  index->blocks.erase(index->blocks.begin() + position);
  index->byId[block->id] = nullptr;
  index->freeIds.push_back(block->id);
  Renumber(index, position);
  delete block;
}

LineBlock* BlockOf(const Line* line) { return LineIndexBlockOf(line); }

// A full block gives its second half to a new block after it.
void Split(LineBlock* block) {
  LineIndex* index = block->index;
  LineBlock* second = NewBlock(index, block->position + 1);
  if (!second) return;  // the block stays large; the counts are still right
  Line* l = block->first;
  // With 513 lines, 256 stay and l ends on the 257th, the first of the 257 that move. block->all
  // must not change until this loop is done.
  for (int i = 0; i < block->all / 2; ++i) l = LineNext(l);
  second->first = l;
  // The old id marks the lines still to move, so the run ends at the first line of another block
  // or at the end of the list.
  for (; l && l->block == block->id; l = LineNext(l)) {
    Add(block, l, -1);
    l->block = second->id;
    Add(second, l, 1);
  }
}

// The lines of the block before the line.
template <class Visit>
void ForBlockLinesBefore(const Line* line, Visit visit) {
  for (const Line* l = BlockOf(line)->first; l && l != line; l = LineNext(l)) visit(l);
}

}  // namespace

LineBlock* LineIndexBlockOf(const Line* line) {
  return line && line->block ? LineStoreOf(line)->index.byId[line->block] : nullptr;
}

bool LineIndexInsert(Task* task, Line* line) {
  LineIndex* index = IndexOf(task);
  line->block = 0;
  if (!index) return false;
  // Joining the previous line's block keeps each block a consecutive run, even when the line lands
  // on the border between two blocks. Only without such a block does the line go to the front of
  // the next one, which then needs a new first line.
  LineBlock* block = BlockOf(LinePrev(line));
  if (!block) {
    block = BlockOf(LineNext(line));
    if (block) block->first = line;
  }
  if (!block) {
    block = NewBlock(index, 0);
    if (!block) return false;
    block->first = line;
  }
  line->block = block->id;
  Add(block, line, 1);
  if (block->all > kLineBlockMax) Split(block);
  return true;
}

void LineIndexRemove(Line* line) {
  LineBlock* block = BlockOf(line);
  if (!block) return;
  // Subtracted while the line still has the type and marks it was counted with, and before its
  // block id is cleared.
  Add(block, line, -1);
  line->block = 0;
  if (block->first == line) {
    // The next line can take over as first only if it is in the same block; null here means the
    // block has just lost its last line.
    Line* next = LineNext(line);
    block->first = next && next->block == block->id ? next : nullptr;
  }
  if (block->all == 0) DeleteBlock(block);
}

void LineIndexClear(LineIndex* index) {
  if (!index) return;
  for (LineBlock* block : index->blocks) delete block;
  *index = LineIndex{};
}

void LineIndexLeave(Line* line) {
  if (LineBlock* block = BlockOf(line)) Add(block, line, -1);
}

void LineIndexEnter(Line* line) {
  if (LineBlock* block = BlockOf(line)) Add(block, line, 1);
}

long long LineIndexDataOrdinal(const Line* line) {
  LineBlock* block = BlockOf(line);
  if (!block) return 0;
  Settle(block->index, block->position);
  // With 300 data lines before the block and two before this line within it, a data line gets 303
  // and a line of another type gets 302.
  long long n = block->dataBefore + (line->type == LineType::Data ? 1 : 0);
  ForBlockLinesBefore(line, [&](const Line* l) { n += l->type == LineType::Data ? 1 : 0; });
  return n;
}

long long LineIndexVisibleBefore(const Line* line) {
  LineBlock* block = BlockOf(line);
  if (!block) return 0;
  Settle(block->index, block->position);
  long long n = block->visibleBefore;
  ForBlockLinesBefore(line, [&](const Line* l) { n += l->visible ? 1 : 0; });
  return n;
}

long long LineIndexVisibleCount(Task* task) {
  LineIndex* index = IndexOf(task);
  if (!index || index->blocks.empty()) return 0;
  Settle(index, static_cast<int>(index->blocks.size()) - 1);
  const LineBlock* last = index->blocks.back();
  return last->visibleBefore + last->visible;
}

// Pending lines have no running total, so the blocks are summed directly and nothing needs
// settling.
long long LineIndexPendingCount(Task* task) {
  LineIndex* index = IndexOf(task);
  long long n = 0;
  if (index)
    for (const LineBlock* block : index->blocks) n += block->pending;
  return n;
}

Line* LineIndexDataLine(Task* task, long long n) {
  LineIndex* index = IndexOf(task);
  if (!index || index->blocks.empty() || n < 1) return nullptr;
  // The search below compares dataBefore across blocks, so all of them must be current, not just
  // those up to some position.
  Settle(index, static_cast<int>(index->blocks.size()) - 1);
  // The last block whose data lines before it are fewer than n.
  auto it = std::partition_point(index->blocks.begin(), index->blocks.end(),
                                 [n](const LineBlock* b) { return b->dataBefore < n; });
  if (it == index->blocks.begin()) return nullptr;
  const LineBlock* block = *(it - 1);
  // If the blocks have 0, 200 and 450 data lines before them, n = 300 picks the second and leaves
  // 100 to count inside it. Blocks without data lines share their successor's total and are passed
  // over; an n beyond the last data line exceeds the last block's data count and gives null.
  long long left = n - block->dataBefore;
  if (left > block->data) return nullptr;
  for (Line* l = block->first; l && l->block == block->id; l = LineNext(l))
    if (l->type == LineType::Data && --left == 0) return l;
  return nullptr;
}

std::vector<Line*> LineIndexPendingLines(Task* task) {
  std::vector<Line*> lines;
  LineIndex* index = IndexOf(task);
  if (!index) return lines;
  for (const LineBlock* block : index->blocks) {
    // Blocks without pending lines are skipped whole, so the cost follows the blocks that hold
    // some.
    if (block->pending == 0) continue;
    for (Line* l = block->first; l && l->block == block->id; l = LineNext(l))
      if (l->insertPending) lines.push_back(l);
  }
  return lines;
}

std::string LineIndexCheck(Task* task) {
  LineIndex* index = IndexOf(task);
  if (!index) return "";
  Settle(index, static_cast<int>(index->blocks.size()) - 1);
  std::size_t position = 0;
  LineBlock* block = nullptr;
  Counts seen{};
  long long all = 0, data = 0, visible = 0;
  // Compares the block just walked with what was counted. The running totals already include that
  // block, so its own share is taken off before they are compared with the before-totals.
  auto closeBlock = [&]() -> std::string {
    if (!block) return "";
    if (seen.all != block->all || seen.data != block->data || seen.visible != block->visible ||
        seen.pending != block->pending)
      return "a block's counts differ from its lines";
    if (block->allBefore != all - seen.all || block->dataBefore != data - seen.data ||
        block->visibleBefore != visible - seen.visible)
      return "a block's counts of the lines before it are wrong";
    return "";
  };
  for (Line* l = TaskGetFirstLine(task); l; l = LineNext(l)) {
    LineBlock* of = BlockOf(l);
    if (!of) return "a line of the list belongs to no block";
    if (of != block) {
      if (std::string e = closeBlock(); !e.empty()) return e;
      // A block whose lines are not consecutive is caught here too: on its second appearance the
      // expected position has moved on.
      if (position >= index->blocks.size() || index->blocks[position] != of)
        return "the blocks are not in the order of their lines";
      if (of->position != static_cast<int>(position)) return "a block's position is wrong";
      if (of->first != l) return "a block's first line is not the first of its lines";
      block = of;
      ++position;
      seen = Counts{};
    }
    const Counts c = Of(l);
    seen.all += c.all;
    seen.data += c.data;
    seen.visible += c.visible;
    seen.pending += c.pending;
    all += c.all;
    data += c.data;
    visible += c.visible;
    if (LineIndexDataOrdinal(l) != data) return "a line's ordinal from the index is not its place";
  }
  // No following block triggers the comparison for the last one, so it is made here.
  if (std::string e = closeBlock(); !e.empty()) return e;
  if (position != index->blocks.size()) return "the index holds blocks without lines";
  return "";
}
