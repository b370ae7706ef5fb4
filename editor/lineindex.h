// The index over a task's line list: the list is cut into blocks of a few
// hundred consecutive lines, each knowing how many lines, data lines, visible
// lines and lines of an unconfirmed insertion it holds, so that an ordinal,
// the n-th data line or a line's place among the visible lines is found by
// adding up block counts instead of walking the file.
//
// Every line on the list belongs to exactly one block (Line::block, the
// block's id); lines off the list belong to none. The list edits of the task (TaskInsertLineBefore,
// TaskDeleteLine, the HEX rows, the load) keep the index, and the setters of
// a line's type, visibility and insert-pending mark keep its block's counts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Line;
struct Task;
struct LineIndex;

struct LineBlock {
  LineIndex* index = nullptr;
  Line* first = nullptr;
  std::uint32_t id = 0;  // its place in LineIndex::byId
  int position = 0;      // in LineIndex::blocks
  int all = 0, data = 0, visible = 0, pending = 0;
  // The same counts over the blocks before this one; current for the blocks
  // before LineIndex::validUpTo.
  long long allBefore = 0, dataBefore = 0, visibleBefore = 0;
};

struct LineIndex {
  std::vector<LineBlock*> blocks;  // in the order of their lines
  std::vector<LineBlock*> byId;    // by id (from 1); null where an id is free
  std::vector<std::uint32_t> freeIds;
  int validUpTo = 0;
};

// The block a line belongs to; null for a line off the list.
LineBlock* LineIndexBlockOf(const Line* line);

inline constexpr int kLineBlockMax = 512;  // a fuller block is split in two

// The line was linked into the task's list: it joins the block of the line
// before it (or after it). False when no block could be had.
bool LineIndexInsert(Task* task, Line* line);
// The line is about to be unlinked from the task's list.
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
// Totals over the task's list.
long long LineIndexVisibleCount(Task* task);
long long LineIndexPendingCount(Task* task);
// The n-th data line (from 1); null when there is none.
Line* LineIndexDataLine(Task* task, long long n);
// The lines of an unconfirmed insertion, in list order.
std::vector<Line*> LineIndexPendingLines(Task* task);
// "" when the index agrees with a walk of the list, else what is wrong.
std::string LineIndexCheck(Task* task);
