// The index over a document's line list: the list is cut into blocks of a few
// hundred consecutive lines, each knowing how many lines, data lines, visible
// lines and lines of an unconfirmed insertion it holds, so that an ordinal,
// the n-th data line or a line's place among the visible lines is found by
// adding up block counts instead of walking the file.
//
// The blocks are the nodes of a balanced search tree in the order of their
// lines (a treap: a random priority per block keeps it shallow), each node
// holding the totals of its subtree, so that every query and every update is
// a walk between one block and the root: a few dozen steps on the largest
// files, whatever the number of blocks.
//
// Every line on the list belongs to exactly one block (Line::block, the
// block's id); lines off the list belong to none. The list edits of the document (DocInsertLineBefore,
// DocDeleteLine, the HEX rows, the load) keep the index, and the setters of
// a line's type, visibility, insert-pending mark, FIND mark and padding keep
// its block's counts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Line;
struct Document;
struct LineIndex;

struct LineCounts {
  long long all = 0, data = 0, visible = 0, pending = 0;
  long long marked = 0, padded = 0;  // lines with a FIND mark, lines padded with blanks
};

struct LineBlock {
  LineIndex* index = nullptr;
  Line* first = nullptr;
  std::uint32_t id = 0;        // its place in LineIndex::byId
  std::uint32_t priority = 0;  // no child has a higher one
  LineBlock* parent = nullptr;
  LineBlock* left = nullptr;   // the blocks before it in its subtree
  LineBlock* right = nullptr;  // the blocks after it
  LineCounts own;              // its lines
  // Its subtree's lines, short of what changed in `own` since the block went
  // onto LineIndex::unsettled: a line's change costs one count, and a block's
  // changes reach the root once, when the index is next asked.
  LineCounts subtree;
  LineCounts settled;  // `own` as far as `subtree` and the ancestors hold it
  bool unsettled = false;
};

struct LineIndex {
  LineBlock* root = nullptr;
  std::vector<LineBlock*> byId;  // by id (from 1); null where an id is free
  std::vector<std::uint32_t> freeIds;
  std::vector<LineBlock*> unsettled;  // blocks whose changes have not reached the root
  std::uint64_t seed = 0x9E3779B97F4A7C15ull;  // for the priorities
};

// The block a line belongs to; null for a line off the list.
LineBlock* LineIndexBlockOf(const Line* line);

inline constexpr int kLineBlockMax = 512;  // a fuller block is split in two

// The line was linked into the document's list: it joins the block of the line
// before it (or after it). False when no block could be had.
bool LineIndexInsert(Document* doc, Line* line);
// The line is about to be unlinked from the document's list.
void LineIndexRemove(Line* line);
// Frees every block (the lines keep a stale block pointer: they are going).
void LineIndexClear(LineIndex* index);
// What a line adds to its block's counts is about to change (Leave) or has
// changed (Enter).
void LineIndexLeave(Line* line);
void LineIndexEnter(Line* line);

// The data lines before the line, plus one when it is a data line itself.
long long LineIndexDataOrdinal(const Line* line);
// The visible lines before the line.
long long LineIndexVisibleBefore(const Line* line);
// The lines before the line on the list, whatever their kind; -1 for a line
// off the list.
long long LineIndexPlace(const Line* line);
// The visible lines of the document's list.
long long LineIndexVisibleCount(Document* doc);
// The n-th data line (from 1); null when there is none.
Line* LineIndexDataLine(Document* doc, long long n);
// The lines a count of LineCounts counts (&LineCounts::pending: those of an
// unconfirmed insertion; marked; padded), in list order: only the blocks
// that hold any are walked.
std::vector<Line*> LineIndexLinesWith(Document* doc, long long LineCounts::*count);
// "" when the index agrees with a walk of the list, else what is wrong.
std::string LineIndexCheck(Document* doc);
