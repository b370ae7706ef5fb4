/*
 * Carries out the NUMBER and UNNUMBER commands and writes the sequence numbers into the lines.
 * NumberCommand turns its operand into a row of fixed settings, copies the row into the task's
 * file profile and saves it, then has NumberLines fill the columns the profile now names.
 * UnnumberLines goes the other way: it blanks those columns and ends by running NumberCommand with
 * OFF, which resets them in the profile. Each path loads the rest of the file first, because the
 * work covers all of its data lines.
 */
#include "core/text.h"
#include "editor/linenumbers.h"

#include <cstring>
#include <string>

#include "core/lists.h"
#include "core/message.h"
#include "document/fileload.h"
#include "editor/taskload.h"
#include "document/fileprofile.h"
#include "document/line.h"
#include "editor/task.h"

namespace {

Line* FirstLine(Task* task) { return static_cast<Line*>(ListFirst(&task->lines)); }

void ShowBox(Task* task, const std::string& text) { ShowMessage(task->session, text, MessageIn::Box); }

// One row of NUMBER's settings. A right bound of 0 is the record length.
struct NumberSetting {
  const char* names[2];
  int type;
  int autoMode;
  int start, increment;
  int colStart, colEnd;
  int boundsLeft, boundsRight;
  int offset;
};

// Each row lists the short and the long spelling of a type. The bounds keep the text clear of the
// number columns: STANDARD numbers in 73 to 80 and bounds the text at 72.
constexpr NumberSetting kNumberSettings[] = {
    {{"COB", "COBOL"}, kNumberCobol, kNumberAutoIncr, 100, 100, 1, 6, 7, 0, 6},
    {{"STD", "STANDARD"}, kNumberStandard, kNumberAutoIncr, 100, 100, 73, 80, 1, 72, 0},
    {{"COB+STD", "COB+STD"}, kNumberCobStd, kNumberAutoIncr, 100, 100, 1, 6, 7, 72, 6},
    {{"OFF", "OFF"}, kNumberNone, kNumberAutoNone, 0, 0, 0, 0, 1, 0, 0},
};

}  // namespace

void NumberCommand(Task* task, std::string_view operand) {
  if (!task || !task->profile) return;
  if (operand.empty()) {
    ShowBox(task, "NUMBER requires one parameter: P1 = COBOL | STANDARD | COB+STD | OFF");
    return;
  }
  std::string mode = TextUpper(operand);
  // An operand of blanks only becomes empty here, matches no row and ends in the message below.
  mode.erase(0, mode.find_first_not_of(' '));
  // ON is optional: "on cob" ends up as "COB". ON alone leaves nothing to match and is refused.
  if (mode.starts_with("ON")) {
    mode.erase(0, 2);
    mode.erase(0, mode.find_first_not_of(' '));
  }
  const NumberSetting* row = nullptr;
  for (const NumberSetting& r : kNumberSettings)
    if (mode == r.names[0] || mode == r.names[1]) row = &r;
  if (!row) {
    // OTHER is a valid type, but its columns come from the profile and no row can supply them.
    ShowBox(task, mode == "OTHER" ? "Use menu OPTIONS, item FILE PROFILES to set line number type OTHER."
                                  : "NUMBER parameter must be one of COBOL | STANDARD | COB+STD | OFF");
    return;
  }
  // The rest of the file is read first: its load checks the numbers of the
  // profile as it is, not numbers that are only about to be written.
  if (!TaskLoadAll(task)) return;
  FileProfile* p = task->profile;
  // Tested before the first profile field is written, so a refusal leaves the old settings whole.
  if ((row->type == kNumberStandard || row->type == kNumberCobStd) && p->MaxRecLen != 80) {
    ShowBox(task, std::string("File profile record length must be 80 before setting number type to ") +
                      (row->type == kNumberStandard ? "STANDARD." : "COB+STD."));
    return;
  }
  p->NumberType = row->type;
  p->NumberAuto = row->autoMode;
  p->NumberStart = row->start;
  p->NumberIncrement = row->increment;
  p->NumberColStart = row->colStart;
  p->NumberColEnd = row->colEnd;
  p->BoundsLeft = row->boundsLeft;
  // Only the COBOL row leaves the right bound open: numbers at the front of the record let the
  // text run to its end.
  p->BoundsRight = row->boundsRight != 0 ? row->boundsRight : p->MaxRecLen;
  p->Offset = row->offset;
  WriteFileProfile(task->session, p, 1);
  task->leftOffset = p->Offset;
  task->repaintPending = true;
  if (row->type == kNumberNone)
    task->renumberPending = true;  // only the ordinals are numbered again
  else
    NumberLines(task);
}

int NumberLines(Task* task) {
  if (!task) return 0;
  // The check below needs the full count of data lines, so lines not yet loaded would make the
  // last number come out too low.
  TaskLoadAll(task, LoadStop::Never);
  FileProfile* p = task->profile;
  if (!p || p->NumberType == kNumberNone) return 0;
  const int start = p->NumberColStart, end = p->NumberColEnd;
  // Keeps the copy into the line at start - 1 from beginning before the text or having a negative
  // length.
  if (start < 1 || end < start) return 0;
  const int width = end - start + 1;
  // At other widths the lines are still padded to the last number column, but no digits go in.
  const bool written = width >= 4 && width <= 8;

  // A number cut to its field would break the rising order (and could repeat
  // an earlier one): when the last number does not fit, nothing is numbered.
  if (written) {
    long long lines = 0;
    for (Line* line = FirstLine(task); line; line = LineNext(line)) lines += line->type == LineType::Data;
    // In six columns, from 100 by 100, 9999 lines end at 999900; one more would need 1000000,
    // which has seven digits. The start is tested as well, since with a negative increment the
    // first number is the largest.
    long long last = p->NumberStart + (lines - 1) * static_cast<long long>(p->NumberIncrement);
    auto fits = [width](long long value) { return !SeqNumberText(value, width).empty(); };
    if (lines > 0 && (!fits(last) || !fits(p->NumberStart))) {
      ShowBox(task, "Line number " + std::to_string(last) + " does not fit in columns " + std::to_string(start) +
                        " to " + std::to_string(end) + ", lines not numbered.");
      return -1;
    }
  }

  long long value = p->NumberStart;
  for (Line* line = FirstLine(task); line; line = LineNext(line)) {
    if (line->type != LineType::Data) continue;
    if (line->length < end) LinePad(task, line, end);
    const std::string digits = written ? SeqNumberText(value, width) : std::string();
    // The length is tested again after padding: a line that still does not reach the last number
    // column is not written to.
    if (!digits.empty() && line->length >= end) {
      std::memcpy(line->text + start - 1, digits.data(), static_cast<std::size_t>(width));
      line->numberChecked = 1;
    }
    // Advances for each data line, written or not, so the final number is the one checked
    // beforehand.
    value += p->NumberIncrement;
  }
  task->repaintPending = true;
  task->modified = true;
  return 0;
}

bool NumberTypeIsCobol(int type) { return type == kNumberCobol || type == kNumberCobStd; }

void UnnumberLines(Task* task, std::string_view operand) {
  // A load that does not complete stops the command, as the lines not loaded would keep their
  // numbers while the profile says OFF.
  if (!task || !task->profile || !TaskLoadAll(task)) return;
  FileProfile* p = task->profile;
  if (operand.empty()) {
    if (p->NumberType == kNumberNone) {
      ShowBox(task,
              "Line numbering is currently off, specify line number type or set line numbering on in File "
              "Profile.");
      return;
    }
  } else {
    // The type named only confirms the command: the profile's columns are cleared.
    static constexpr std::string_view kTypes[] = {"COB", "COBOL", "STD", "STANDARD", "COB+STD", "OTHER"};
    std::string type = TextUpper(operand);
    bool known = false;
    for (std::string_view t : kTypes) known = known || type == t;
    if (!known) {
      ShowBox(task, "Unknown line number type, unnumber command ignored.");
      return;
    }
  }
  // A profile without number columns leaves nothing to blank, even when the operand named a valid
  // type.
  const int start = p->NumberColStart, end = p->NumberColEnd;
  if (start == 0 || end == 0) return;
  for (Line* line = FirstLine(task); line; line = LineNext(line)) {
    // A line that ends inside the number columns is left as it is, not partly blanked: with
    // columns 73 to 80, a line of 75 keeps its text.
    if (line->type != LineType::Data || line->length < end || start < 1 || end < start) continue;
    std::memset(line->text + start - 1, ' ', static_cast<std::size_t>(end - start + 1));
    line->numberChecked = 0;
    task->modified = true;
  }
  task->repaintPending = true;
  ShowBox(task, "Columns " + std::to_string(start) + " to " + std::to_string(end) +
                    " cleared, line numbers now OFF for file type " + p->name + ".");
  // Has to come last, because the OFF row sets the profile's number columns to 0 and the blanking
  // needs them.
  NumberCommand(task, "OFF");
}
