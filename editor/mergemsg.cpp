/*
 * Turns the bytes of a message file into NOTE lines in the edited task. MergeMsgRead cuts the
 * bytes into records and feeds them to a Reader, which settles the file's form from the first
 * record that tells it and keeps that form to the end. Records naming the source become entries;
 * others are passed over. MergeMsgCommand then finds the line of each entry and inserts its note.
 * Reading touches no task, so a scan is complete, or ended by an error, before the first line is
 * inserted.
 */
#include "editor/mergemsg.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <optional>

#include "core/message.h"
#include "core/session.h"
#include "core/text.h"
#include "core/varstore.h"
#include "editor/editcmd.h"
#include "document/fileload.h"
#include "editor/taskload.h"
#include "editor/find.h"
#include "document/line.h"
#include "editor/locate.h"
#include "editor/task.h"
#include "document/undo.h"

namespace {

// Records are read in pieces of at most this many bytes, each ending after a
// line feed or at this length.
constexpr std::size_t kRecordMax = 255;
// A line number beyond every file: a longer run of digits is not read further.
constexpr int kLineNumberCap = 1000000000;

enum class Family { Unknown, Listing, Header, Compiler };

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The digits from pos on as a number (capped), pos moved past them.
int Number(std::string_view text, std::size_t& pos) {
  long long n = 0;
  // Capping at every digit keeps n * 10 far inside long long, and pos still passes the whole run:
  // 99999999999 gives 1000000000 with pos after its last digit.
  for (; pos < text.size() && IsDigit(text[pos]); ++pos) n = std::min<long long>(n * 10 + (text[pos] - '0'), kLineNumberCap);
  return static_cast<int>(n);
}

std::string_view CutAtLineEnd(std::string_view text) { return text.substr(0, text.find_first_of("\r\n")); }

std::string_view SkipAll(std::string_view text, std::string_view chars) {
  // When the text holds nothing but these characters the search gives npos, and the minimum turns
  // that into the whole length, leaving an empty view.
  text.remove_prefix(std::min(text.find_first_not_of(chars), text.size()));
  return text;
}

// A listing record: the fixed columns that make it one.
bool IsListingRecord(std::string_view r) {
  return r.size() >= 84 && IsDigit(r[73]) && r[79] == ' ' && IsDigit(r[80]) && r[83] == ':';
}

// A header: a full path (a drive path, or one beginning with '/') after blanks.
// A compiler's own lines may begin with a path too ("/src/a.c: In function"):
// a path header holds neither a '(' nor ": ".
bool IsHeader(std::string_view r) {
  r = SkipAll(r, " ");
  if (!r.empty() && r[0] == '/') return r.find('(') == std::string_view::npos && r.find(": ") == std::string_view::npos;
  return r.size() >= 3 && std::isalpha(static_cast<unsigned char>(r[0])) && r[1] == ':' && r[2] == '\\';
}

std::string NoteText(std::optional<int> column, std::string_view message, int maxRecLen) {
  // The column is optional so that a reported 0 still shows as "(Col 0)". The limit counts this
  // prefix too: with maxRecLen 20, column 12 and "undefined name" the note is "(Col 12) undefined
  // n".
  std::string text = column ? "(Col " + std::to_string(*column) + ") " : "";
  text += CutAtLineEnd(message);
  if (text.size() > static_cast<std::size_t>(std::max(maxRecLen, 0))) text.resize(static_cast<std::size_t>(std::max(maxRecLen, 0)));
  return text;
}

// "name:line[:column]: message": the name, line, column and message; nothing
// when the record is not of that form (a compiler's context lines are not).
struct CompilerRecord {
  // Both views point into the record, so they hold only as long as the file's bytes do.
  std::string_view name;
  int line = 0;
  std::optional<int> column;
  std::string_view message;
};
std::optional<CompilerRecord> ReadCompilerRecord(std::string_view r) {
  for (std::size_t colon = r.find(':'); colon != std::string_view::npos; colon = r.find(':', colon + 1)) {
    std::size_t pos = colon + 1;
    if (colon == 0 || pos >= r.size() || !IsDigit(r[pos])) continue;
    CompilerRecord rec;
    rec.name = r.substr(0, colon);
    rec.line = Number(r, pos);
    if (pos >= r.size() || r[pos] != ':') continue;
    ++pos;
    if (pos < r.size() && IsDigit(r[pos])) {
      rec.column = Number(r, pos);
      if (pos >= r.size() || r[pos] != ':') continue;
      ++pos;
    }
    if (pos >= r.size() || r[pos] != ' ') continue;
    rec.message = SkipAll(r.substr(pos), " ");
    if (rec.message.empty()) continue;
    return rec;
  }
  return std::nullopt;
}

class Reader {
 public:
  Reader(std::string_view operandName, std::string_view editedName, int maxRecLen)
      : operandName_(operandName), editedName_(editedName), maxRecLen_(maxRecLen) {}

  // Handles one record; false when the reading ends here.
  bool Record(std::string_view raw) {
    // The order of the tests matters: "C:\a.c:12: error" would also pass IsHeader, so the compiler
    // form is tried first. A listing or compiler record that settles the form goes on to the
    // switch below, as it may hold a message itself; a header holds none and returns.
    if (family_ == Family::Unknown) {
      if (IsListingRecord(raw)) {
        family_ = Family::Listing;
        source_ = MergeMsgName(operandName_);
      } else {
        const std::string_view r = CutAtLineEnd(raw);
        if (ReadCompilerRecord(r)) {
          family_ = Family::Compiler;
          source_ = MergeMsgName(editedName_);
        } else if (IsHeader(r)) {
          family_ = Family::Header;
          source_ = MergeMsgName(r);
          headerLast_ = true;
          return true;
        } else {
          return true;  // not telling yet
        }
      }
    }
    // Any record after the header clears this, even one for another file, so End reports only a
    // file that stops right at its header.
    headerLast_ = false;
    switch (family_) {
      case Family::Listing: return ListingRecord(raw);
      case Family::Header: return HeaderRecord(CutAtLineEnd(raw));
      case Family::Compiler: return CompilerRecordOf(CutAtLineEnd(raw));
      case Family::Unknown: break;
    }
    return true;
  }

  // After the last record.
  void End() {
    if (headerLast_ && scan.error.empty()) scan.error = "MERGEMSG: no error messages.";
  }

  MergeMsgScan scan;

 private:
  bool Add(int line, std::optional<int> column, std::string_view message) {
    // A false return ends the reading, but the entries added before it stay in the scan.
    if (line < 1) {
      scan.error = "MERGEMSG: line number must be greater than 0.";
      return false;
    }
    scan.entries.push_back({line, NoteText(column, message, maxRecLen_)});
    return true;
  }

  bool ListingRecord(std::string_view r) {
    // The record is a name ended by a blank, further text up to a NUL, then after the NULs a line
    // number, a second number, a colon and the message. A record for another source is passed over
    // before its format is checked.
    const std::size_t nul = r.find('\0');
    const std::string_view textPart = r.substr(0, nul);
    const std::size_t blank = textPart.find(' ');
    if (blank == std::string_view::npos || MergeMsgName(textPart.substr(0, blank)) != source_) return true;
    // The length is given because a literal "\0" alone would make an empty set. Without a NUL the
    // rest is empty and ends in the format error below.
    std::string_view rest = nul == std::string_view::npos ? std::string_view() : SkipAll(r.substr(nul), std::string_view("\0", 1));
    std::size_t pos = 0;
    while (pos < rest.size() && !IsDigit(rest[pos])) ++pos;
    if (pos >= rest.size()) {
      scan.error = "MERGEMSG: message file not in correct format";
      return false;
    }
    // From "12 034: bad name" this takes 12; the steps below drop the blank, 034, the colon and
    // the next blank, leaving "bad name".
    const int line = Number(rest, pos);
    rest = SkipAll(rest.substr(pos), " ");
    rest = SkipAll(rest, "0123456789");
    rest = SkipAll(rest, ":");
    rest = SkipAll(rest, " ");
    return Add(line, std::nullopt, rest.substr(0, rest.find('\0')));
  }

  bool HeaderRecord(std::string_view r) {
    const std::size_t open = r.find('(');
    if (open == std::string_view::npos || MergeMsgName(r.substr(0, open)) != source_) return true;
    std::size_t pos = open + 1;
    std::optional<int> column;
    int line = 0;
    bool ok = pos < r.size() && IsDigit(r[pos]);
    if (ok) {
      line = Number(r, pos);
      if (pos < r.size() && r[pos] == ',' && pos + 1 < r.size() && IsDigit(r[pos + 1])) {
        ++pos;
        column = Number(r, pos);
      }
      ok = pos < r.size() && r[pos] == ')';
    }
    if (!ok) {
      scan.error = "MERGEMSG: message file not in format: file-name(line-number) : ...msg...";
      return false;
    }
    std::string_view message = SkipAll(r.substr(pos + 1), " ");
    message = SkipAll(SkipAll(message, ":"), " ");
    return Add(line, column, message);
  }

  bool CompilerRecordOf(std::string_view r) {
    const std::optional<CompilerRecord> rec = ReadCompilerRecord(r);
    if (!rec || MergeMsgName(rec->name) != source_) return true;
    return Add(rec->line, rec->column, rec->message);
  }

  // Views of the caller's strings, which must outlive the Reader.
  std::string_view operandName_, editedName_;
  int maxRecLen_;
  Family family_ = Family::Unknown;
  std::string source_;
  bool headerLast_ = false;  // the header was the last record read
};

void Box(Task* task, std::string_view text) { ShowMessage(TaskGetSession(task), text, MessageIn::Box); }

// The operand without the quotes it may come in (the -R start-up option quotes it).
std::string_view Unquoted(std::string_view operand) {
  // The length test keeps a lone quote from counting as both the opening and the closing one.
  if (operand.size() >= 2 && (operand[0] == '"' || operand[0] == '\'') && operand.back() == operand[0])
    return operand.substr(1, operand.size() - 2);
  return operand;
}

}  // namespace

std::string MergeMsgName(std::string_view name) {
  // The directory goes first, so that a dot in it does not end the name: "/src.d/prog.cbl" gives
  // PROG.
  const std::size_t sep = name.find_last_of("/\\:");
  if (sep != std::string_view::npos) name.remove_prefix(sep + 1);
  return TextUpper(name.substr(0, name.find('.')));
}

MergeMsgScan MergeMsgRead(std::string_view bytes, std::string_view operandName, std::string_view editedName,
                          int maxRecLen) {
  Reader reader(operandName, editedName, maxRecLen);
  while (!bytes.empty()) {
    // The 1 is added after the minimum, so npos cannot wrap to 0. A line feed at index 10 gives 11
    // bytes, none within reach gives 255; the rest of a longer line is then read as a record of
    // its own.
    std::size_t end = std::min(bytes.find('\n'), kRecordMax - 1) + 1;
    end = std::min(end, bytes.size());
    if (!reader.Record(bytes.substr(0, end))) return std::move(reader.scan);
    bytes.remove_prefix(end);
  }
  reader.End();
  return std::move(reader.scan);
}

void MergeMsgCommand(Task* task, std::string_view operand) {
  if (!task || !TaskLoadAll(task)) return;
  operand = Unquoted(operand);
  if (operand.empty()) {
    Box(task, "MERGEMSG: command requires file name.");
    return;
  }
  // Kept from before the inserts and put back at the end, so that merging notes leaves the task's
  // modified state as it was.
  const int modified = task->modified;
  Session* s = TaskGetSession(task);
  std::string path(operand);
  if (operand.find('/') == std::string_view::npos) {
    std::string dir(VarGetValue(s, "ZDSNPATH"));
    if (dir.empty()) dir = TaskDirectory(task);
    path = dir + (dir.ends_with('/') ? "" : "/") + path;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Box(task, "Unable to open error message file '" + path + "'");
    return;
  }
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const MergeMsgScan scan = MergeMsgRead(bytes, operand, TaskGetPath(task), TaskGetMaxRecLen(task));

  int inserted = 0;
  // A scan that ended early still has its entries merged; its error is shown after them.
  std::string error = scan.error;
  for (const MergeMsgEntry& e : scan.entries) {
    // A number with no data line falls back to the last line, so its message is not lost. Messages
    // for the same line keep the file's order, as each goes directly before the target and so
    // after the earlier notes.
    Line* target = TaskGetDataLine(task, e.line);
    if (!target) target = TaskGetLastLine(task);
    if (!target) {
      error = "MERGEMSG: unable to locate error line.";
      break;
    }
    // An excluded line is shown, as LOCATE shows it.
    if (!LineIsVisible(target)) {
      LineSetVisible(target, 1);
      RebuildExcludedPlaceholders(task);
    }
    Line* note = LineNew(task, e.text.data(), static_cast<int>(e.text.size()));
    if (!note) break;
    LineSetType(note, LineType::Note);
    TaskInsertLineBefore(task, target, note);
    // The notes are one step of UNDO, which takes them all back.
    UndoRecordInsert(task, note);
    ++inserted;
  }
  if (!error.empty()) Box(task, error);
  if (inserted > 0) {
    TaskIncUndoLevel(task);
    TaskFrameRebuild(task);
    TopCommand(task);
    LocateCommand(task, "SPECIAL");
    task->modified = modified;
  } else {
    // This also follows the error box when the reading failed before its first entry.
    Box(task,
        "MERGEMSG: no error message lines qualified for merge.\n\nMake sure file is in Micro Focus or Microsoft error "
        "message format.");
  }
  TaskSetRepaintPending(task, true);
}
