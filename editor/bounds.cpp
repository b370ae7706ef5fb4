/*
 * Sets the left and right columns of the BOUNDS command in the file profile. With no operand the
 * columns come from the record length and the profile's line-number columns; otherwise two
 * blank-separated words are parsed and checked. Nothing is stored until every check has passed, so
 * a refused command leaves the old bounds standing. Accepted bounds are written with the profile,
 * and then each bounds line in the file is redrawn.
 */
#include "editor/bounds.h"

#include <string>

#include "core/message.h"
#include "document/fileprofile.h"
#include "document/line.h"
#include "editor/task.h"

namespace {

// A bound word: a number (at most a few digits past any record length) or
// * for the current value. False for anything else.
bool BoundWord(std::string_view word, int current, int& out) {
  if (word == "*") {
    out = current;
    return true;
  }
  if (word.empty() || word.find_first_not_of("0123456789") != std::string_view::npos) return false;
  long long n = 0;
  // Capping at every digit keeps a word of any length from overflowing, and the result fits an
  // int.
  for (char c : word) n = std::min(n * 10 + (c - '0'), 1000000000LL);
  out = static_cast<int>(n);
  return true;
}

}  // namespace

int BoundsCommand(Task* task, std::string_view operand) {
  FileProfile* p = task ? TaskGetFileProfile(task) : nullptr;
  if (!p) return -1;
  Session* s = TaskGetSession(task);
  int left = 1, right = p->MaxRecLen;
  if (operand.empty()) {
    if (p->NumberType == kNumberCobStd) {
      left = 7;
      right = 72;
    } else if (p->NumberType == kNumberCobol || p->NumberType == kNumberStandard) {
      // Numbers in columns 1 to 6 give a left bound of 7; numbers starting in 73 give a right
      // bound of 72.
      if (p->NumberColStart == 1) {
        left = p->NumberColEnd + 1;
      } else {
        right = p->NumberColStart - 1;
      }
    }
  } else {
    // A missing blank gives npos, which min turns into the operand's end; the second word is then
    // empty and refused below.
    const std::size_t cut = std::min(operand.find(' '), operand.size());
    std::string_view first = operand.substr(0, cut);
    std::string_view rest = operand.substr(cut);
    rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
    std::string_view second = rest.substr(0, std::min(rest.find(' '), rest.size()));
    if (!BoundWord(first, p->BoundsLeft, left)) {
      ShowMessage(s, "BOUNDS: parm one must be number or asterisk.", MessageIn::Box);
      return -1;
    }
    if (left == 0) {
      ShowMessage(s, "BOUNDS: left bound may not be 0", MessageIn::Box);
      return -1;
    }
    if (!BoundWord(second, p->BoundsRight, right)) {
      ShowMessage(s, "BOUNDS: parm two must be number or asterisk.", MessageIn::Box);
      return -1;
    }
    // Searches and changes pad lines out to the right bound: it never goes
    // past the record length.
    right = std::min(right, p->MaxRecLen);
  }
  // This also catches a left bound past the record length: with 80, "90 100" becomes 90 and 80.
  if (right < left) {
    ShowMessage(s, "BOUNDS: right bound must greater or equal to left bound", MessageIn::Box);
    return -1;
  }
  p->BoundsLeft = left;
  p->BoundsRight = right;
  WriteFileProfile(s, p, 1);
  for (Line* l = TaskGetFirstLine(task); l; l = LineNext(l)) {
    if (LineGetType(l) != LineType::Bnds) continue;
    std::string text(static_cast<std::size_t>(right), ' ');
    text[static_cast<std::size_t>(left - 1)] = '<';
    // Written second, so equal bounds show only '>'.
    text[static_cast<std::size_t>(right - 1)] = '>';
    LineReplaceText(task, l, text);
  }
  TaskSetRepaintPending(task, true);
  return 0;
}
