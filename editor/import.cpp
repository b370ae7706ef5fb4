/*
 * Puts new lines into an open task: one line of typed text as data or as a note, or a range of
 * records read from a file. COPYL only settles the place from a pending A or B, moves the cursor
 * there and hands over to ImportCommand. That one works out the insertion line, the file, the
 * range and the ASNOTES choice, then ImportFile draws records from a RecordReader, fits them to
 * the profile and inserts them in turn. Without an operand the import dialog runs first and passes
 * its answer back as an operand string in ZIMPORTPARMS, which has to be emptied before the dialog
 * shows and read after it ends.
 */
#include "editor/import.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/frames.h"
#include "core/interp.h"
#include "core/message.h"
#include "core/paths.h"
#include "core/session.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"
#include "document/colorize.h"
#include "editor/cursor.h"
#include "document/fileload.h"
#include "editor/taskload.h"
#include "document/fileprofile.h"
#include "document/line.h"
#include "editor/linecmd.h"
#include "editor/task.h"
#include "filelist/compdir.h"
#include "platform/heldfile.h"
#include "platform/window.h"

// Finds the line that new lines go above, starting from the cursor. On the top-of-file line it
// moves on to the next one, scrolling it into view and taking the cursor along, so a call can
// change what the screen shows. Callers treat null as having no place to insert.
Line* InsertionLine(Task* task) {
  // A HEX row stands for the line it shows; nothing goes above the top line,
  // even when the line below it is not on the screen.
  Line* line = LineOfHexRow(TaskGetCursorLine(task));
  if (line && LineGetType(line) == LineType::TopOfFile) {
    // The next row on the screen is tried first; only when there is none does the search follow
    // the line chain, passing over HEX rows.
    Line* below = CursorNextRowLine(line);
    if (!below) {
      below = LineNext(line);
      while (below && LineIsHexRow(below)) below = LineNext(below);
    }
    if (below) {
      TaskScrollLineIntoFrame(task, below);
      TaskCursorRowTo(task, below);
      line = below;
    }
  }
  return LineOfHexRow(line);
}

namespace {

void Box(Task* task, std::string_view text) { ShowMessage(TaskGetSession(task), text, MessageIn::Box); }

// A new line of the type before the insertion line, with its HEX rows in HEX
// display.
Line* InsertBefore(Task* task, Line* before, std::string_view text, LineType type) {
  Line* line = LineNew(task, text.data(), static_cast<int>(text.size()));
  if (!line) return nullptr;
  LineSetType(line, type);
  TaskInsertLineBefore(task, before, line);
  // The new line now stands directly above the insertion line, so LineNext(line) is the spot just
  // below it, where its HEX rows belong.
  if (task->hexMode) TaskInsertHexRows(task, LineNext(line));
  return line;
}

// Shared by the data and note commands; kind only completes the message texts, while type decides
// about clipping, the modified mark and the undo level.
void InsertTextLine(Task* task, std::string_view operand, std::string_view kind, LineType type) {
  if (operand.empty()) {
    Box(task, std::string(kind) + "LINE reqires one parameter:  P1 = line text");
    return;
  }
  Line* before = InsertionLine(task);
  if (!before) {
    Box(task, std::string(kind) + "LINE must be in data area, command ignored.");
    return;
  }
  std::string_view text = operand;
  // A quoted text ends at the next quote of the same kind, and whatever follows is dropped: 'ab'cd
  // gives ab. Without a closing quote find returns npos, so the whole rest is taken.
  if (text[0] == '"' || text[0] == '\'') {
    text.remove_prefix(1);
    text = text.substr(0, text.find(operand[0]));
  }
  // A record never holds more than the record length.
  if (type == LineType::Data) text = text.substr(0, static_cast<std::size_t>(std::max(TaskGetMaxRecLen(task), 0)));
  // A note must not make the file count as changed, so the mark is saved before the insert and put
  // back after it. For the same reason only a data line steps the undo level.
  const int modified = task->modified;
  InsertBefore(task, before, text, type);
  if (type == LineType::Note) task->modified = modified;
  if (type == LineType::Data) TaskIncUndoLevel(task);
  task->leftOffset = 0;
  task->cursorCol = 1;
  TaskFrameRebuild(task);
  TaskSetCaretPending(task, true);
  TaskSetRepaintPending(task, true);
}

// True for a file without lines of its own, where the top line is followed at once by the bottom
// one. Both IMPORT and COPYL then insert above the bottom line without needing a cursor line or an
// A or B.
bool OnlyTopAndBottom(Task* task) {
  Line* first = TaskGetFirstLine(task);
  return first && LineGetType(LineNext(first)) == LineType::BottomOfFile;
}

// The words of IMPORT's operand: quoted words keep their blanks.
std::vector<std::string> ImportWords(std::string_view operand) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < operand.size()) {
    while (i < operand.size() && operand[i] == ' ') ++i;
    if (i >= operand.size()) break;
    // Example: "a ""b" 5 gives two words, the first being "a "b with its opening quote kept and
    // its closing one dropped, the second 5. A word whose quote is never closed runs to the end of
    // the operand.
    const char quote = operand[i];
    if (quote == '\'' || quote == '"') {
      // The opening quote stays on the word: it is a file name whatever it
      // holds. A quote doubled inside stands for one.
      std::string word(1, quote);
      for (++i; i < operand.size(); ++i) {
        if (operand[i] != quote) {
          word += operand[i];
        } else if (i + 1 < operand.size() && operand[i + 1] == quote) {
          word += quote;
          ++i;
        } else {
          break;
        }
      }
      words.push_back(std::move(word));
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < operand.size() && operand[i] != ' ') ++i;
    words.emplace_back(operand.substr(start, i - start));
  }
  return words;
}

// Expands the TABs of a record to the multiples of width, to at most limit characters.
std::string ExpandTabs(std::string_view record, int width, int limit) {
  std::string out;
  const auto cap = static_cast<std::size_t>(limit);
  for (char c : record) {
    if (out.size() >= cap) break;
    if (c == '\t') {
      // With width 8, a TAB after two characters goes to (2 / 8 + 1) * 8 = 8, so six blanks are
      // added; a TAB already at 8 goes on to 16. The width must be above zero, which the caller
      // checks. The loop test keeps out shorter than cap here, so the subtraction below cannot
      // wrap.
      const std::size_t next = (out.size() / static_cast<std::size_t>(width) + 1) * static_cast<std::size_t>(width);
      out.append(std::min(next, cap) - out.size(), ' ');
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// The records of the file, read one by one.
class RecordReader {
 public:
  RecordReader(HeldFile& file, char recfm, int recordLength)
      : file_(file), fixed_(recfm == 'F'), length_(recordLength) {}

  // The next record into out: 1, 0 at the end, -1 on a read error.
  int Next(std::string& out) {
    out.clear();
    if (fixed_) {
      for (;;) {
        // Running out of bytes with part of a record collected still yields that part as a short
        // last record; the next call then finds nothing and returns 0. A read error drops the
        // part.
        if (!Fill()) return error_ ? -1 : out.empty() ? 0 : 1;
        const std::size_t take = std::min(buffer_.size() - pos_, static_cast<std::size_t>(length_) - out.size());
        out.append(buffer_, pos_, take);
        pos_ += take;
        if (out.size() == static_cast<std::size_t>(length_)) return 1;
      }
    }
    // A line is read in pieces shorter than four record lengths, each a record.
    const std::size_t piece = static_cast<std::size_t>(std::min(4 * length_ - 1, 63999));
    for (;;) {
      if (!Fill()) return error_ ? -1 : out.empty() ? 0 : 1;
      const std::size_t nl = buffer_.find('\n', pos_);
      const std::size_t end = nl == std::string::npos ? buffer_.size() : nl;
      const std::size_t take = std::min(end - pos_, piece - out.size());
      out.append(buffer_, pos_, take);
      pos_ += take;
      // Tested before the piece size, so that a line exactly one piece long takes its newline with
      // it. When no newline was found nl is npos, which pos_ cannot equal.
      if (pos_ == nl) {
        ++pos_;
        if (!out.empty() && out.back() == '\r') out.pop_back();
        return 1;
      }
      if (out.size() == piece) return 1;
    }
  }

 private:
  // Makes sure at least one unread byte is in the buffer, reading the next block only once the old
  // one is used up. False means the end or a failure, and error_ tells the two apart.
  bool Fill() {
    if (pos_ < buffer_.size()) return true;
    buffer_.resize(65536);
    std::ptrdiff_t n = file_.Read(buffer_.data(), buffer_.size());
    if (n < 0) error_ = true;
    buffer_.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    pos_ = 0;
    return n > 0;
  }

  HeldFile& file_;
  bool fixed_;
  int length_;
  bool error_ = false;
  std::string buffer_;
  std::size_t pos_ = 0;
};

// What a record longer than the record length comes to: false when the
// import ends there (the reason was shown).
bool FitLongRecord(Task* task, std::string& record) {
  FileProfile* p = TaskGetFileProfile(task);
  const int length = static_cast<int>(record.size());
  // Length counts a TAB as one character, since the caller expands TABs only after this check.
  if (!p || length <= p->MaxRecLen) return true;
  Session* s = TaskGetSession(task);
  // Raising the maximum is tried before truncating, so with both options on nothing is cut. The
  // new length is written to the stored profile and outlasts the import.
  if (p->BOOLautoincreasereclen) {
    // A right bound that sat at the old maximum moves with it: with both at 80, a record of 100
    // sets both to 100. A bound set lower, say 72, stays.
    if (p->BoundsRight == p->MaxRecLen) p->BoundsRight = length;
    p->MaxRecLen = length;
    WriteFileProfile(s, p, 1);
    if (p->BOOLautoincreasenotify) {
      Box(task, "File '" + std::string(TaskGetPath(task)) +
                    "' has record which exceeds 'MaxRecordLength'.\n\nIncreased 'MaxRecordLength' to " +
                    std::to_string(length) + " in file profile " + p->name + ".");
    }
    return true;
  }
  if (p->BOOLtruncate) {
    record.resize(static_cast<std::size_t>(p->MaxRecLen));
    return true;
  }
  Box(task, "Import file contains a record which exceeds maxiumum record length, import terminated.");
  return false;
}

// Reads the file's records from start to end and inserts them before the line.
void ImportFile(Task* task, Line* before, const std::string& path, long long start, long long end, bool asNotes) {
  HeldFile file;
  if (!file.Open(path, HeldFileMode::Read, false)) {
    Box(task, "Unable to open for read '" + path + "'");
    return;
  }
  FileProfile* p = TaskGetFileProfile(task);
  const char recfm = TaskGetRecfm(task);
  // Remembered before inserting: lines put above the top line of the screen would be out of sight,
  // so the view is moved to the first new one afterwards.
  const bool wasTop = before == TaskGetTopLine(task);
  RecordReader reader(file, recfm, TaskGetMaxRecLen(task));
  Line* firstNew = nullptr;
  long long number = 0;
  std::string record;
  int rc = 0;
  // Records before start are still read, because only reading them counts them: 3 to 5 reads five
  // records and inserts the last three. The end is tested first, so nothing beyond it is read and
  // rc stays positive.
  while (number < end && (rc = reader.Next(record)) > 0) {
    ++number;
    if (number < start) continue;
    if (recfm == 'F' && static_cast<int>(record.size()) < TaskGetMaxRecLen(task)) {
      // A short last record is filled out as the load fills it.
      record.resize(static_cast<std::size_t>(TaskGetMaxRecLen(task)), ' ');
    }
    if (recfm != 'F') {
      if (!FitLongRecord(task, record)) break;
      if (p && p->TabsIn > 0 && record.find('\t') != std::string::npos)
        record = ExpandTabs(record, p->TabsIn, TaskGetMaxRecLen(task));
    }
    if (!asNotes && p && p->BOOLpadblanks && static_cast<int>(record.size()) < p->MaxRecLen)
      record.resize(static_cast<std::size_t>(p->MaxRecLen), ' ');
    // The line in before stays put, and each record goes directly above it, which keeps the file's
    // order.
    Line* line = InsertBefore(task, before, record, asNotes ? LineType::Note : LineType::Data);
    if (!line) break;
    if (!asNotes) ColorizeLine(task, line);
    if (!firstNew) firstNew = line;
  }
  if (rc < 0) Box(task, "Unable to read '" + path + "', import ended.");
  // One step for the whole import, however many lines came in.
  if (firstNew) TaskIncUndoLevel(task);
  // A file of 10 records with start 12 leaves number at 10. After a read error the count says
  // nothing about the file's size, hence the test of rc.
  if (rc >= 0 && number < start) {
    Box(task, "Start line number is not in file.");
  } else if (wasTop && firstNew) {
    TaskSetTopLine(task, firstNew);
  }
  TaskFrameRebuild(task);
  TaskSetRepaintPending(task, true);
}

}  // namespace

void DataLineCommand(Task* task, std::string_view operand) {
  if (task) InsertTextLine(task, operand, "DATA", LineType::Data);
}

void NoteLineCommand(Task* task, std::string_view operand) {
  if (task) InsertTextLine(task, operand, "NOTE", LineType::Note);
}

void ImportCommand(Task* task, std::string_view operand) {
  if (!task) return;
  Session* s = TaskGetSession(task);
  if (task->browse) {
    Box(task, "In BROWSE, no modify allowed");
    return;
  }
  if (!TaskLoadAll(task)) return;
  Line* before = nullptr;
  if (!TaskGetCursorLine(task)) {
    if (!OnlyTopAndBottom(task)) {
      Box(task, "Put cursor on data line where lines are to be inserted.");
      return;
    }
    before = TaskGetLastLine(task);
  }
  std::string fromDialog;
  if (operand.empty()) {
    if (s) WinSendCommand(s->mainWindow, 0, "DIALOG IMPORT");
    // The task may be closed while the dialog is up, so it must not be touched before this check.
    if (!TaskIsAlive(s, task)) return;
    // Copied into a string declared outside the block because operand is only a view and is used
    // further down.
    fromDialog = std::string(VarGetValue(s, "ZIMPORTPARMS"));
    operand = fromDialog;
    if (operand.empty()) return;
  }
  // Looked up only once there is an operand, since InsertionLine can scroll and move the cursor; a
  // cancelled dialog leaves the screen as it was.
  if (!before) before = InsertionLine(task);
  if (!before) return;

  bool asNotes = false;
  long long start = 1;
  // Without an end the rest of the file comes in, however long it is.
  long long end = -1;
  int numbers = 0;
  std::string name;
  for (const std::string& word : ImportWords(operand)) {
    if (word == "ASNOTES" || word == "asnotes") {
      asNotes = true;
    } else if (word.find_first_not_of("0123456789") == std::string::npos) {
      long long n = 0;
      // Capping at each digit keeps n * 10 within range for a number of any length.
      for (char c : word) n = std::min(n * 10 + (c - '0'), 1000000000000LL);
      if (n == 0) {
        Box(task, "Start/end line number must be >= 1.");
        return;
      }
      (numbers++ == 0 ? start : end) = n;
    } else if (word[0] == '\'' || word[0] == '"') {
      name = word.substr(1);
    } else {
      name = word;
    }
  }
  if (end < 0) end = 1000000000000LL;
  if (end < start) {
    Box(task, "End line number must be >= start line number.");
    return;
  }
  const std::string path = PathResolve(s, TaskDirectory(task), name);
  const PathProbe probe = PathProbeFor(path);
  if (probe != PathProbe::Present) {
    Box(task, "'" + path + "' does not exist or is not accessible.");
    return;
  }
  struct stat sb{};
  if (::stat(path.c_str(), &sb) != 0) {
    Box(task, "Unable to get status for '" + path + "'");
    return;
  }
  if (S_ISDIR(sb.st_mode)) {
    Box(task, "Not allowed to specify directory only.");
    return;
  }
  ImportFile(task, before, path, start, end, asNotes);
}

void CopyLCommand(Task* task, std::string_view operand) {
  if (!task || !TaskLoadAll(task)) return;
  BlockEnds& d = task->blockEnds[static_cast<std::size_t>(BlockKind::Destination)];
  Line* at = nullptr;
  // The A or B stops being pending: COPYL takes it.
  auto take = [task](Line* line) {
    // The loop is left right after the removal, so the links of the removed entry are not
    // followed.
    for (PendingLineCommand* e = TaskGetFirstPendingLineCmd(task); e;
         e = static_cast<PendingLineCommand*>(e->links.next)) {
      if (e->line == line) {
        PendingLineCmdRemove(task, e);
        break;
      }
    }
    LineSetCommand(line, "");
  };
  if (d.first) {
    Line* a = d.first;
    take(a);
    d.first = nullptr;
    task->blockCounts[static_cast<std::size_t>(BlockCount::A)] = 0;
    // ImportCommand inserts above the cursor line, so A has to become the line after it, while B
    // below is used as it stands. After a placeholder that is the next shown line, and HEX rows of
    // the A line are passed over.
    at = LineIsPlaceholder(a) ? LineFirstShownAfter(a) : LineNext(a);
    while (LineIsHexRow(at)) at = LineNext(at);
  } else if (d.second) {
    at = d.second;
    take(at);
    d.second = nullptr;
    task->blockCounts[static_cast<std::size_t>(BlockCount::B)] = 0;
  } else if (OnlyTopAndBottom(task)) {
    at = TaskGetLastLine(task);
  }
  if (!at) {
    Box(task, "Use A or B line command to set destination for COPYL.");
    return;
  }
  // The cursor is the only way the place reaches ImportCommand, so the line is brought onto the
  // screen before the cursor is set to it.
  if (!TaskRowOfLine(task, at)) TaskSetTopLine(task, at);
  TaskCursorRowTo(task, at);
  TaskSetCaretPending(task, true);
  ImportCommand(task, operand);
}

// ---------------------------------------------------------------------------
// The import dialog: IMPORT without operands asks for them here.

std::string ImportOperand(std::string_view file, std::string_view from, std::string_view to, bool asNotes) {
  std::string operand;
  // A name that already starts with a quote is passed on as typed. Otherwise a "b".txt with 5 and
  // 10 becomes "a ""b"".txt" 5 10, which ImportWords splits back into the name and two numbers.
  if (file.starts_with('\'') || file.starts_with('"')) {
    operand = file;
  } else {
    // One word however it is spelled: a quote in the name is doubled.
    operand = "\"";
    for (char c : file) operand += c == '"' ? std::string("\"\"") : std::string(1, c);
    operand += '"';
  }
  // An end without a start is left out, because ImportCommand would read a lone number as the
  // start.
  if (!from.empty()) {
    operand += " " + std::string(from);
    if (!to.empty()) operand += " " + std::string(to);
  }
  if (asNotes) operand += " ASNOTES";
  return operand;
}

namespace {

// Drops the current frame and runs the dialog anew. Callers return straight after it, since the
// new run leaves its own result in ZIMPORTPARMS.
void ImportShowAgain(Session* s) {
  FrameDrop(s);
  WinSendCommand(s->mainWindow, 0, "DIALOG IMPORT");
}

void DlgImportReply(Session* s) {
  const std::string file(VarGetValue(s, "Import.Filespec"));
  if (VarGetValue(s, "Import.BtnPushed") == "...") {
    std::string directory, type;
    if (file.empty()) {
      directory = VarGetValue(s, "ZDSNPATH");
      if (directory.empty()) directory = "/";
      type = VarGetValue(s, "ZDSNTYPE");
      if (type.empty()) type = "*.*";
    } else {
      PathSplitDirAndType(s, directory, type, file);
    }
    std::string chosen;
    if (OpenFileDialog(s, "Navigate to directory, specify import file name (ESC to cancel)", directory, type,
                       chosen, nullptr, nullptr, false) == kOpenFileChosen) {
      VarSetValue(s, "Import.Filespec", chosen);
    }
    ImportShowAgain(s);
    return;
  }
  if (file.empty()) {
    ImportShowAgain(s);
    return;
  }
  const std::string operand = ImportOperand(file, VarGetValue(s, "Import.FromLineNumber"),
                                            std::string(VarGetValue(s, "Import.ToLineNumber")),
                                            VarIsTrue(s, "Import.AsNotes"));
  FramePop(s);
  // Set only on this path, so a dialog that is cancelled leaves the variable empty and
  // ImportCommand stops.
  VarSetValue(s, "ZIMPORTPARMS", operand);
}

}  // namespace

// IMPORT reads ZIMPORTPARMS after the dialog: it must never find an operand
// that this dialog did not leave there.
void DlgImportShow(Session* s) {
  VarSetValue(s, "ZIMPORTPARMS", "");
  // The range and the notes choice start afresh at each showing, but Import.Filespec is left
  // alone, so a file picked with the "..." button is there when the dialog comes up again.
  VarSetValue(s, "Import.FromLineNumber", "");
  VarSetValue(s, "Import.ToLineNumber", "");
  VarSetValue(s, "Import.AsNotes", "FALSE");
  if (DlgReplied(s, DlgShow(s, "import"))) DlgImportReply(s);
}

namespace {

// Registered during static initialization, under the name that the DIALOG IMPORT commands above
// use.
[[maybe_unused]] const bool kRegistered = DialogRegister({"IMPORT", DlgImportShow});

}  // namespace
