// Text flow: the words of a paragraph are filled again into lines no longer
// than the width, keeping the paragraph's indentation and the hanging
// indentation of a list item.
#include "editor/textflow.h"

#include <cctype>
#include <string>
#include <vector>

#include "core/message.h"
#include "core/session.h"
#include "core/varstore.h"
#include "document/colorize.h"
#include "document/fileload.h"
#include "editor/taskload.h"
#include "document/line.h"
#include "editor/task.h"

namespace {

int LeadingBlanks(std::string_view text) {
  const std::size_t n = text.find_first_not_of(' ');
  return static_cast<int>(n == std::string_view::npos ? text.size() : n);
}

// The length of a list marker at the start of the text and the blanks after
// it; 0 when the first word is none: a run of '*' and '-', or a run of digits
// or of letters ended by '.' or ')', followed by a blank.
int HangingIndent(std::string_view text) {
  std::size_t i = 0;
  auto run = [&](auto pred) {
    while (i < text.size() && pred(static_cast<unsigned char>(text[i]))) ++i;
  };
  if (text.empty()) return 0;
  const auto c = static_cast<unsigned char>(text[0]);
  if (c == '*' || c == '-') {
    run([](unsigned char ch) { return ch == '*' || ch == '-'; });
  } else if (std::isdigit(c) || std::isalpha(c)) {
    if (std::isdigit(c))
      run([](unsigned char ch) { return std::isdigit(ch) != 0; });
    else
      run([](unsigned char ch) { return std::isalpha(ch) != 0; });
    if (i >= text.size() || (text[i] != '.' && text[i] != ')')) return 0;
    ++i;
  } else {
    return 0;
  }
  if (i >= text.size() || text[i] != ' ') return 0;
  while (i < text.size() && text[i] == ' ') ++i;
  return static_cast<int>(i);
}

std::vector<std::string> Words(const std::vector<std::string>& lines) {
  std::vector<std::string> words;
  for (const std::string& text : lines) {
    std::size_t i = 0;
    while (i < text.size()) {
      while (i < text.size() && text[i] == ' ') ++i;
      const std::size_t start = i;
      while (i < text.size() && text[i] != ' ') ++i;
      if (i > start) words.push_back(text.substr(start, i - start));
    }
  }
  return words;
}

}  // namespace

void LineExecTextFlow(Task* task, Line* line, int width) {
  if (!task || !line) return;
  Session* s = TaskGetSession(task);
  if (width <= 0) width = (s ? s->visibleCols : 0) - task->prefixWidth - 1;
  if (!TaskLoadAll(task)) return;
  const bool fullStop = VarGetValue(s, "ZCHECKFULLSTOP") == "TRUE";
  std::string_view text = LineView(line);
  if (text.empty()) {
    task->cursorCol = 1;
    ShowMessage(s, "Can not start text flow on empty line.", MessageIn::Box);
    return;
  }
  if (text.substr(0, static_cast<std::size_t>(std::max(width, 0))).find_first_not_of(' ') == std::string_view::npos) {
    task->cursorCol = 1;
    ShowMessage(s,
                static_cast<int>(text.size()) <= width ? "Can not start text flow on blank line."
                                                       : "Line is blank up to text flow column, can not flow.",
                MessageIn::Box);
    return;
  }
  // The paragraph's lines are told by their own indentation; the new lines
  // start no further left than the left bound.
  const int lead = LeadingBlanks(text);
  int indent = std::max(lead, TaskGetBoundsLeft(task) - 1);
  width = std::min(width, TaskGetBoundsRight(task));
  task->leftOffset = 0;
  task->cursorCol = 1;
  int hanging = HangingIndent(text.substr(static_cast<std::size_t>(lead)));

  std::vector<std::string> held;
  Line* after = line;  // the first line after the paragraph
  for (Line* l = line; l; l = after) {
    std::string_view t = LineView(l);
    if (!LineIsData(l) || t.empty()) break;
    const int blanks = LeadingBlanks(t);
    if (l != line) {
      const char first = blanks < static_cast<int>(t.size()) ? t[static_cast<std::size_t>(blanks)] : ' ';
      if (first == '<' || first == ':' || first == '.') break;
    }
    if (blanks != (l == line ? lead : lead + hanging)) break;
    if (LineHasCommand(l)) {
      ShowMessage(s, "TF ended by line with pending line command.", MessageIn::Box);
      break;
    }
    held.emplace_back(t);
    after = LineNext(l);
    TaskDeleteLine(task, l, 1, DeletedLines::Free, Repaint::Later);
  }
  if (held.empty()) return;
  Line* before = after ? after : TaskGetLastLine(task);

  Line* firstNew = nullptr;
  int produced = 0;
  auto emit = [&](const std::string& out) {
    Line* n = LineNew(task, out.data(), static_cast<int>(out.size()));
    if (!n) return;
    LineSetType(n, LineType::Data);
    TaskInsertLineBefore(task, before, n);
    ColorizeLine(task, n);
    if (!firstNew) firstNew = n;
    ++produced;
  };
  std::string out(static_cast<std::size_t>(indent), ' ');
  bool lineStart = true;
  int wordInLine = 0;
  for (const std::string& word : Words(held)) {
    if (lineStart) {
      out += word;
      lineStart = false;
      wordInLine = 1;
      continue;
    }
    const char last = out.empty() ? ' ' : out.back();
    const std::size_t sep = fullStop && (last == '.' || last == '!' || last == '?') ? 2 : 1;
    if (static_cast<int>(out.size() + sep + word.size()) > width) {
      emit(out);
      indent += hanging;
      hanging = 0;
      out.assign(static_cast<std::size_t>(indent), ' ');
      out += word;
      wordInLine = 1;
      continue;
    }
    if (wordInLine == 1 && hanging > 0) {
      // The second word of a list item's first line stands where the
      // following lines start.
      out.resize(std::max(out.size() + sep, static_cast<std::size_t>(indent + hanging)), ' ');
    } else {
      out.append(sep, ' ');
    }
    out += word;
    ++wordInLine;
  }
  if (!lineStart && out.find_first_not_of(' ') != std::string::npos) emit(out);
  TaskIncUndoLevel(task);
  TaskFrameRebuild(task);
  TaskSetRepaintPending(task, true);
  if (produced > 1 && firstNew) {
    TaskScrollLineIntoFrame(task, firstNew);
    TaskCursorRowTo(task, firstNew);
  }
  TaskSetCaretPending(task, true);
}
