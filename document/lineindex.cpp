#include "document/lineindex.h"

#include <algorithm>
#include <new>

#include "document/document.h"
#include "document/line.h"
#include "document/linestore.h"

namespace {

LineCounts Of(const Line* line) {
  return {1,
          line->type == LineType::Data ? 1 : 0,
          line->visible ? 1 : 0,
          line->insertPending ? 1 : 0,
          line->findMark ? 1 : 0,
          line->padded ? 1 : 0};
}

void AddTo(LineCounts& to, const LineCounts& c, long long sign = 1) {
  to.all += sign * c.all;
  to.data += sign * c.data;
  to.visible += sign * c.visible;
  to.pending += sign * c.pending;
  to.marked += sign * c.marked;
  to.padded += sign * c.padded;
}

bool operator==(const LineCounts& a, const LineCounts& b) {
  return a.all == b.all && a.data == b.data && a.visible == b.visible && a.pending == b.pending &&
         a.marked == b.marked && a.padded == b.padded;
}

LineCounts SubtreeOf(const LineBlock* block) { return block ? block->subtree : LineCounts{}; }

void Add(LineBlock* block, const Line* line, int sign) {
  AddTo(block->own, Of(line), sign);
  if (!block->unsettled) {
    block->unsettled = true;
    block->index->unsettled.push_back(block);  // reserved when the block was made
  }
}

// Carries the changes of the blocks' own counts up to the root.
void Settle(LineIndex* index) {
  for (LineBlock* block : index->unsettled) {
    LineCounts change = block->own;
    AddTo(change, block->settled, -1);
    for (LineBlock* b = block; b; b = b->parent) AddTo(b->subtree, change);
    block->settled = block->own;
    block->unsettled = false;
  }
  index->unsettled.clear();
}

void Pull(LineBlock* block) {
  block->subtree = block->own;
  AddTo(block->subtree, SubtreeOf(block->left));
  AddTo(block->subtree, SubtreeOf(block->right));
}

// Puts `now` where `old` hung under the parent (at the root without one).
void ReplaceChild(LineIndex* index, LineBlock* parent, LineBlock* old, LineBlock* now) {
  if (!parent)
    index->root = now;
  else if (parent->left == old)
    parent->left = now;
  else
    parent->right = now;
}

// The block takes its parent's place in the tree, the order of the blocks
// staying as it is. The index is settled.
void RotateUp(LineIndex* index, LineBlock* block) {
  LineBlock* parent = block->parent;
  LineBlock* grand = parent->parent;
  if (parent->left == block) {
    parent->left = block->right;
    if (block->right) block->right->parent = parent;
    block->right = parent;
  } else {
    parent->right = block->left;
    if (block->left) block->left->parent = parent;
    block->left = parent;
  }
  parent->parent = block;
  block->parent = grand;
  ReplaceChild(index, grand, parent, block);
  Pull(parent);
  Pull(block);
}

LineIndex* IndexOf(Document* doc) {
  LineStore* store = doc ? doc->lineStore : nullptr;
  return store ? &store->index : nullptr;
}

std::uint32_t NextPriority(LineIndex* index) {
  // xorshift64*: any spread of priorities keeps the tree shallow.
  index->seed ^= index->seed >> 12;
  index->seed ^= index->seed << 25;
  index->seed ^= index->seed >> 27;
  return static_cast<std::uint32_t>((index->seed * 0x2545F4914F6CDD1Dull) >> 32);
}

// Room for `n` elements, grown by doubling: a room of exactly `n` each time
// would copy the whole vector for every block a load adds.
template <class T>
void ReserveFor(std::vector<T>& v, std::size_t n) {
  if (v.capacity() < n) v.reserve(std::max(n, 2 * v.capacity()));
}

// A new empty block right after `after` (the first block of an empty index
// when null); null when the heap is exhausted.
LineBlock* NewBlock(LineIndex* index, LineBlock* after) {
  auto* block = new (std::nothrow) LineBlock{};
  if (!block) return nullptr;
  block->index = index;
  try {
    if (index->byId.empty()) index->byId.push_back(nullptr);  // id 0 names no block
    ReserveFor(index->byId, index->byId.size() + 1);
    ReserveFor(index->freeIds, index->byId.size() + 1);    // DeleteBlock cannot fail
    ReserveFor(index->unsettled, index->byId.size() + 1);  // nor can Add
  } catch (const std::bad_alloc&) {
    delete block;
    return nullptr;
  }
  if (index->freeIds.empty()) {
    block->id = static_cast<std::uint32_t>(index->byId.size());
    index->byId.push_back(block);
  } else {
    block->id = index->freeIds.back();
    index->freeIds.pop_back();
    index->byId[block->id] = block;
  }
  block->priority = NextPriority(index);
  Settle(index);
  if (!after) {
    index->root = block;
  } else if (!after->right) {
    after->right = block;
    block->parent = after;
  } else {
    LineBlock* b = after->right;
    while (b->left) b = b->left;
    b->left = block;
    block->parent = b;
  }
  // Empty, it adds nothing to the totals of the blocks above it.
  while (block->parent && block->parent->priority < block->priority) RotateUp(index, block);
  return block;
}

// Takes out a block that has no lines left.
void DeleteBlock(LineBlock* block) {
  LineIndex* index = block->index;
  Settle(index);
  while (block->left && block->right)
    RotateUp(index, block->left->priority > block->right->priority ? block->left : block->right);
  LineBlock* child = block->left ? block->left : block->right;
  LineBlock* parent = block->parent;
  if (child) child->parent = parent;
  ReplaceChild(index, parent, block, child);
  index->byId[block->id] = nullptr;
  index->freeIds.push_back(block->id);
  delete block;
}

LineBlock* BlockOf(const Line* line) { return LineIndexBlockOf(line); }

// The block after this one in the order of the lines; null after the last.
const LineBlock* NextBlock(const LineBlock* block) {
  if (block->right) {
    block = block->right;
    while (block->left) block = block->left;
    return block;
  }
  while (block->parent && block->parent->right == block) block = block->parent;
  return block->parent;
}

// The counts of the blocks before this one. The index is settled.
LineCounts BlocksBefore(const LineBlock* block) {
  LineCounts n = SubtreeOf(block->left);
  for (; block->parent; block = block->parent) {
    if (block->parent->right != block) continue;
    AddTo(n, block->parent->own);
    AddTo(n, SubtreeOf(block->parent->left));
  }
  return n;
}

// The totals of the task's list.
LineCounts Totals(LineIndex* index) {
  Settle(index);
  return SubtreeOf(index->root);
}

// A full block gives its second half to a new block after it.
void Split(LineBlock* block) {
  LineIndex* index = block->index;
  LineBlock* second = NewBlock(index, block);
  if (!second) return;  // the block stays large; the counts are still right
  Line* l = block->first;
  for (long long i = 0; i < block->own.all / 2; ++i) l = LineNext(l);
  second->first = l;
  for (; l && l->block == block->id; l = LineNext(l)) {
    Add(block, l, -1);
    l->block = second->id;
    Add(second, l, 1);
  }
}

// The counts of the lines before the line, which is on the list.
LineCounts LinesBefore(const Line* line) {
  const LineBlock* block = BlockOf(line);
  Settle(block->index);
  LineCounts n = BlocksBefore(block);
  for (const Line* l = block->first; l && l != line; l = LineNext(l)) AddTo(n, Of(l));
  return n;
}

}  // namespace

LineBlock* LineIndexBlockOf(const Line* line) {
  return line && line->block ? LineStoreOf(line)->index.byId[line->block] : nullptr;
}

bool LineIndexInsert(Document* doc, Line* line) {
  LineIndex* index = IndexOf(doc);
  line->block = 0;
  if (!index) return false;
  LineBlock* block = BlockOf(LinePrev(line));
  if (!block) {
    block = BlockOf(LineNext(line));
    if (block) block->first = line;
  }
  if (!block) {
    block = NewBlock(index, nullptr);
    if (!block) return false;
    block->first = line;
  }
  line->block = block->id;
  Add(block, line, 1);
  if (block->own.all > kLineBlockMax) Split(block);
  return true;
}

void LineIndexRemove(Line* line) {
  LineBlock* block = BlockOf(line);
  if (!block) return;
  Add(block, line, -1);
  line->block = 0;
  if (block->first == line) {
    Line* next = LineNext(line);
    block->first = next && next->block == block->id ? next : nullptr;
  }
  if (block->own.all == 0) DeleteBlock(block);
}

void LineIndexClear(LineIndex* index) {
  if (!index) return;
  for (LineBlock* block : index->byId) delete block;
  *index = LineIndex{};
}

void LineIndexLeave(Line* line) {
  if (LineBlock* block = BlockOf(line)) Add(block, line, -1);
}

void LineIndexEnter(Line* line) {
  if (LineBlock* block = BlockOf(line)) Add(block, line, 1);
}

long long LineIndexDataOrdinal(const Line* line) {
  if (!BlockOf(line)) return 0;
  return LinesBefore(line).data + (line->type == LineType::Data ? 1 : 0);
}

long long LineIndexVisibleBefore(const Line* line) { return BlockOf(line) ? LinesBefore(line).visible : 0; }

long long LineIndexPlace(const Line* line) { return BlockOf(line) ? LinesBefore(line).all : -1; }

long long LineIndexVisibleCount(Document* doc) {
  LineIndex* index = IndexOf(doc);
  return index ? Totals(index).visible : 0;
}

Line* LineIndexDataLine(Document* doc, long long n) {
  LineIndex* index = IndexOf(doc);
  if (!index || n < 1 || n > Totals(index).data) return nullptr;
  const LineBlock* block = index->root;
  while (block) {
    const long long before = SubtreeOf(block->left).data;
    if (n <= before) {
      block = block->left;
      continue;
    }
    n -= before;
    if (n <= block->own.data) break;
    n -= block->own.data;
    block = block->right;
  }
  if (!block) return nullptr;
  for (Line* l = block->first; l && l->block == block->id; l = LineNext(l))
    if (l->type == LineType::Data && --n == 0) return l;
  return nullptr;
}

std::vector<Line*> LineIndexLinesWith(Document* doc, long long LineCounts::*count) {
  std::vector<Line*> lines;
  LineIndex* index = IndexOf(doc);
  if (!index || Totals(index).*count == 0) return lines;
  // In order through the subtrees that hold any.
  std::vector<const LineBlock*> path;
  const LineBlock* block = index->root;
  for (;;) {
    for (; block && block->subtree.*count > 0; block = block->left) path.push_back(block);
    if (path.empty()) break;
    block = path.back();
    path.pop_back();
    if (block->own.*count > 0)
      for (Line* l = block->first; l && l->block == block->id; l = LineNext(l))
        if (Of(l).*count) lines.push_back(l);
    block = block->right;
  }
  return lines;
}

std::string LineIndexCheck(Document* doc) {
  LineIndex* index = IndexOf(doc);
  if (!index) return "";
  Settle(index);
  // The tree: links both ways, priorities, and each subtree's totals.
  std::size_t blocks = 0;
  std::vector<const LineBlock*> todo;
  if (index->root) {
    if (index->root->parent) return "the root of the blocks has a parent";
    todo.push_back(index->root);
  }
  while (!todo.empty()) {
    const LineBlock* b = todo.back();
    todo.pop_back();
    ++blocks;
    if (b->id >= index->byId.size() || index->byId[b->id] != b) return "a block is not found by its id";
    LineCounts sum = b->own;
    for (const LineBlock* child : {b->left, b->right}) {
      if (!child) continue;
      if (child->parent != b) return "a block's parent does not hold it";
      if (child->priority > b->priority) return "a block outranks its parent";
      AddTo(sum, child->subtree);
      todo.push_back(child);
    }
    if (!(sum == b->subtree)) return "a block's totals differ from its subtree";
  }
  std::size_t ids = 0;
  for (const LineBlock* b : index->byId) ids += b ? 1 : 0;
  if (ids != blocks) return "the index holds blocks outside its tree";
  // The lines, against the blocks in order.
  const LineBlock* block = nullptr;
  const LineBlock* expected = index->root;
  while (expected && expected->left) expected = expected->left;
  LineCounts seen{}, all{};
  auto closeBlock = [&]() -> std::string {
    if (!block) return "";
    if (!(seen == block->own)) return "a block's counts differ from its lines";
    LineCounts before = all;
    AddTo(before, seen, -1);
    if (!(BlocksBefore(block) == before)) return "a block's counts of the lines before it are wrong";
    return "";
  };
  for (Line* l = DocFirstLine(doc); l; l = LineNext(l)) {
    LineBlock* of = BlockOf(l);
    if (!of) return "a line of the list belongs to no block";
    if (of != block) {
      if (std::string e = closeBlock(); !e.empty()) return e;
      if (of != expected) return "the blocks are not in the order of their lines";
      if (of->first != l) return "a block's first line is not the first of its lines";
      block = of;
      expected = NextBlock(of);
      seen = LineCounts{};
    }
    AddTo(seen, Of(l));
    AddTo(all, Of(l));
    if (LineIndexDataOrdinal(l) != all.data) return "a line's ordinal from the index is not its place";
  }
  if (std::string e = closeBlock(); !e.empty()) return e;
  if (expected) return "the index holds blocks without lines";
  return "";
}
