#include "editor/editcmd.h"

#include <algorithm>
#include <string>

#include "core/charset.h"
#include "core/cmdtable.h"
#include "core/frames.h"
#include "core/interp.h"
#include "editor/fileopen.h"
#include "editor/layout.h"
#include "core/message.h"
#include "core/session.h"
#include "core/text.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"
#include "editor/change.h"
#include "editor/bounds.h"
#include "editor/clipboard.h"
#include "document/clr.h"
#include "document/colorize.h"
#include "editor/colorizeline.h"
#include "editor/commandids.h"
#include "editor/createreplace.h"
#include "editor/cursor.h"
#include "editor/edittable.h"
#include "editor/editwnd.h"
#include "editor/entercycle.h"
#include "editor/exportcmd.h"
#include "document/fileload.h"
#include "editor/taskload.h"
#include "document/fileprofile.h"
#include "editor/fpdialogs.h"
#include "editor/import.h"
#include "editor/filesave.h"
#include "editor/find.h"
#include "document/line.h"
#include "editor/linecmd.h"
#include "editor/linenumbers.h"
#include "editor/locate.h"
#include "editor/mergemsg.h"
#include "editor/printcmd.h"
#include "editor/lineops.h"
#include "editor/scroll.h"
#include "editor/selection.h"
#include "editor/sort.h"
#include "editor/tagfind.h"
#include "editor/template.h"
#include "editor/task.h"
#include "editor/typing.h"
#include "document/undo.h"
#include "editor/undocmd.h"
#include "filelist/filelist.h"
#include "platform/window.h"

namespace {

constexpr std::string_view kNotInEdit = "Not in file EDIT, command ignored.";

void Box(Session* s, std::string_view text) { ShowMessage(s, text, MessageIn::Box); }

// A line that takes a row of the screen.
// One command of the table as its handler gets it.
struct EditCall {
  Session* s;
  Task* t;
  std::string_view typedVerb;
  std::string operand;  // empty when none was given

  // The command as it came, for the messages that name it.
  std::string Text() const { return operand.empty() ? std::string(typedVerb) : std::string(typedVerb) + " " + operand; }
};


void FocusCommandField(Task* t) {
  t->focusPane = kFocusPaneCommand;
  Session* s = TaskGetSession(t);
  if (s && s->commandField) WinSetFocus(s->commandField);
}

// COPY, CUT and DELETE without operand act on the selection; with none there
// is nothing to act on unless the cursor is in the edit area.
bool SelectionTest(const EditCall& c) {
  if (TaskHasSelection(c.t) || c.t->cursorRow >= 1) return true;
  Box(c.s, "No selection");
  return false;
}

// ON or OFF of a switch: 1 or 0; the current value toggled when no operand
// was given; -1 for anything else.
int OnOff(std::string_view operand, int current) {
  if (operand.empty()) return current ? 0 : 1;
  std::string word = TextUpper(operand);
  if (word == "ON") return 1;
  if (word == "OFF") return 0;
  return -1;
}

void CancelCommand(const EditCall& c) {
  // END asks nothing of an unmodified task, so the changes go unsaved.
  c.t->modified = false;
  ExecuteEditCommand(c.s, "end");
}

void CapsCommand(const EditCall& c) {
  if (c.operand.empty()) {
    Box(c.s, "CAPS requires one parameter, ON or OFF.");
    return;
  }
  std::string word = TextUpper(c.operand);
  FileProfile* p = TaskGetFileProfile(c.t);
  if (word != "ON" && word != "OFF") {
    Box(c.s, "CAPS parameter must be ON or OFF");
    return;
  }
  if (!p) return;
  const bool on = word == "ON";
  p->CapsMode = on ? kCapsOn : kCapsOff;
  p->caps = on ? 1 : 0;
  WriteFileProfile(c.s, p, 1);
}

void ColormapCommand(const EditCall& c) {
  if (c.operand.empty()) {
    Box(c.s, "COLORMAP requires one parameter:  P1 = colorization-type");
    return;
  }
  std::string name = TextUpper(c.operand);
  FileProfile* p = TaskGetFileProfile(c.t);
  if (p) {
    ClrFree(p->colorization);
    p->colorization = nullptr;
  }
  if (name == "NONE") {
    // The profile keeps its Color: only this task goes without colours.
    if (p) WriteFileProfile(c.s, p, 1);
  } else if (static_cast<int>(name.size()) > kProfileTypeNameMax) {
    Box(c.s, "COLORMAP name too long.");
  } else if (p) {
    p->colorization = ClrRead(c.s, name);
    if (p->colorization) {
      p->Color = name;
      WriteFileProfile(c.s, p, 1);
    }
  }
  ColorizeAllLines(c.t);
  TaskSetRepaintPending(c.t, true);
}

void HexCommand(const EditCall& c) {
  Task* t = c.t;
  bool on = c.operand.empty() ? !t->hexMode : TextUpper(c.operand) == "ON";
  // The rows come and go around the cursor's line: the cursor stays on it.
  Line* cursorLine = LineOfHexRow(TaskGetCursorLine(t));
  if (on) {
    if (!TaskLoadAll(t)) return;
    t->hexMode = true;
    TaskHexRowsOff(t);  // rows a line command left behind go first
    TaskHexRowsOn(t);
  } else {
    t->hexMode = false;
    TaskHexRowsOff(t);
  }
  TaskFrameRebuild(t);
  if (cursorLine) {
    TaskScrollLineIntoFrame(t, cursorLine);
    TaskCursorRowTo(t, cursorLine);
  }
  TaskSetCaretPending(t, true);
  TaskSetRepaintPending(t, true);
  LayoutMainWindowResized(c.s);
}

void ProfileCommand(const EditCall& c) {
  std::string name(TaskFileProfileName(c.t));
  Box(c.s, "File Profile '" + name + "' is in use, you can view it but you can not modify it.");
  FPEditBegin(c.s, name);
}

void RulerCommand(const EditCall& c) {
  Task* t = c.t;
  int on = OnOff(c.operand, t->ruler);
  if (on < 0) {
    Box(c.s, "RULER has one optional parameter:  P1 = ON | OFF");
    return;
  }
  t->ruler = on;
  TaskSetFieldBar(t, on);  // lays the edit area out again
  TaskFrameRebuild(t);
  // The field bar takes a row: the cursor stays on a row that is shown.
  if (t->cursorRow > c.s->visibleRows) t->cursorRow = c.s->visibleRows;
  LayoutMainWindowResized(c.s);
  FieldbarRefresh(t);
  TaskSetRepaintPending(t, true);
  TaskSetCaretPending(t, true);
}

void ShowEolCommand(const EditCall& c) {
  int on = OnOff(c.operand, c.t->showEol);
  if (on < 0) {
    Box(c.s, "SHOWEOL parameter must be ON or OFF");
  } else {
    c.t->showEol = on;
  }
  TaskSetRepaintPending(c.t, true);
}

// CHARSET: the file is closed and opened again in the other character set.
// The path goes to the opening as it is, never through a command text, where
// a ';' or a quote in the name would change what runs.
void CharsetCommand(const EditCall& c) {
  Session* s = c.s;
  Task* t = c.t;
  Charset reopenAs = Charset::Iso8859;
  if (CharsetCommandCheck(s, c.operand, t->modified, TaskGetPath(t),
                          static_cast<Charset>(TaskGetCharsetFile(t)), static_cast<Charset>(TaskGetCharsetDisplay(t)),
                          &reopenAs) != 0) {
    return;
  }
  FileProfile* p = TaskGetFileProfile(t);
  if (!p) return;
  p->CharsetFile = static_cast<int>(reopenAs);
  const bool hex = t->hexMode;
  const bool browse = t->browse;
  const std::string path(TaskGetPath(t));
  WriteFileProfile(s, p, 0);
  if (!TaskIsAlive(s, t)) return;
  // The file comes back at once, in this session: the END of the last file
  // of a session started with file names must not close its window here.
  const bool startedWithArgs = s->startedWithArgs;
  s->startedWithArgs = false;
  ExecPrimaryCommand(s->mainWindow, "end");
  s->startedWithArgs = startedWithArgs;
  // A task kept (its END was cancelled) is not opened a second time.
  if (TaskIsAlive(s, t) || MsgLoopQuitting()) return;
  int rc = browse ? FileOpenBrowse(s, path) : FileOpenEdit(s, path);
  if (rc == 0 && hex) ExecuteEditCommand(s, "hex on");
  // When it cannot come back, the window goes on as after that END.
  if (rc != 0 && !SessionGetTopFrame(s)) FrameShowTopAgain(s);
}

void RunTableCommand(EditCall& c, EditCmd code) {
  Task* t = c.t;
  const std::string& op = c.operand;
  switch (code) {
    case EditCmd::Bottom: BottomCommand(t); break;
    case EditCmd::Bounds: BoundsCommand(t, op); break;
    case EditCmd::Cancel: CancelCommand(c); break;
    case EditCmd::Caps: CapsCommand(c); break;
    case EditCmd::Change: ChangeCommand(t, op); break;
    case EditCmd::Charset: CharsetCommand(c); break;
    case EditCmd::Colormap: ColormapCommand(c); break;
    case EditCmd::Copy:
      if (SelectionTest(c)) {
        CopyCommand(t);
        SelClear(t);
      }
      break;
    case EditCmd::Cut:
      if (SelectionTest(c)) CutCommand(t);
      break;
    case EditCmd::ColsCopy:
      ColsCopyCommand(t, op);
      SelClear(t);
      break;
    case EditCmd::ColsCut: ColsCutCommand(t, op); break;
    case EditCmd::ColsDelete: ColsDeleteCommand(t, op); break;
    case EditCmd::ColsInsert: ColsInsertCommand(t, op); break;
    case EditCmd::ColsPaste:
      SelClear(t);
      ColsPasteCommand(t, op);
      break;
    case EditCmd::Export: ExportCommand(t, op, ExportKind::Export); break;
    case EditCmd::Print: PrintPartCommand(t, op); break;
    case EditCmd::Paste: PasteCommand(t); break;
    case EditCmd::Select: SelectCommand(t, op); break;
    case EditCmd::StoLower: SelApplyWholeLine(t, 'L'); break;
    case EditCmd::StoUpper: SelApplyWholeLine(t, 'U'); break;
    case EditCmd::SXclude: SelApplyWholeLine(t, 'X'); break;
    case EditCmd::CopyL: CopyLCommand(t, op); break;
    case EditCmd::Create: CreateReplaceRun(t, op, kCreateMode); break;
    case EditCmd::Cursor: CursorToCommand(t); break;
    case EditCmd::CursorMove: CursorMoveCommand(t, op); break;
    case EditCmd::Data: DataCommand(t, op); break;
    case EditCmd::DataLine: DataLineCommand(t, op); break;
    case EditCmd::DelEol: DelEolCommand(t); break;
    case EditCmd::Delete:
      if (!op.empty()) {
        DeleteCommand(t, op);
      } else if (SelectionTest(c)) {
        SelDelete(t);
      }
      break;
    case EditCmd::Down: ScrollDown(t, op); break;
    case EditCmd::Enter: ProcessEnter(t); break;
    case EditCmd::Exclude: ExcludeCommand(t, op); break;
    case EditCmd::Find: FindCommand(t, op); break;
    case EditCmd::Flip: FlipCommand(t); break;
    case EditCmd::Hex: HexCommand(c); break;
    case EditCmd::HexIn: HexInCommand(t, op); break;
    case EditCmd::Import: ImportCommand(t, op); break;
    case EditCmd::Left: ScrollLeft(t, op); break;
    case EditCmd::Locate: LocateCommandEntry(t, op); break;
    case EditCmd::Match: MatchCommand(t); break;
    case EditCmd::MergeMsg: MergeMsgCommand(t, op); break;
    case EditCmd::NoteLine: NoteLineCommand(t, op); break;
    case EditCmd::Number: NumberCommand(t, op); break;
    case EditCmd::Profile: ProfileCommand(c); break;
    case EditCmd::RChange: RChangeCommand(t); break;
    case EditCmd::Renumber: NumberLines(t); break;
    case EditCmd::Replace: CreateReplaceRun(t, op, kReplaceMode); break;
    case EditCmd::Reset: ResetCommand(t, op); break;
    case EditCmd::RFind: RFindCommand(t, op); break;
    case EditCmd::Right: ScrollRight(t, op); break;
    case EditCmd::Recolor: RecolorCommand(t); break;
    case EditCmd::Ruler: RulerCommand(c); break;
    case EditCmd::Save: SaveCommand(t, op); break;
    case EditCmd::SaveAs: SaveAsCommand(t, op); break;
    case EditCmd::ShowEol: ShowEolCommand(c); break;
    case EditCmd::Sort: SortCommand(t, op); break;
    case EditCmd::TagFind: TagFindCommand(t, op); break;
    case EditCmd::Template: TemplateCommand(t, op); break;
    case EditCmd::Tabs:
      Box(c.s,
          "Edit does not support the TABS primary command.\n\nUse PROFILE command to view current file profile "
          "(see field 'TabKeyStopsAt').");
      break;
    case EditCmd::Top: TopCommand(t); break;
    case EditCmd::Undo: UndoCommand(t, op); break;
    case EditCmd::Unnumber: UnnumberLines(t, op); break;
    case EditCmd::Up: ScrollUp(t, op); break;
    case EditCmd::XKeyboard: WinPostCommand(c.s->mainWindow, 0, "DIALOG XKEYBRD"); break;
  }
}

// ":D" or ".A": a line command typed in the command field, for the cursor
// line (the top line when the cursor is not on one; the line a HEX row shows
// when it is on one of those), carried out at once.
void LineCommandFromField(Session* s, Task* t, std::string_view command) {
  if (!t) {
    Box(s, kNotInEdit);
    return;
  }
  // ':' only introduces the command; a '.' is the start of a label.
  command.remove_prefix(std::min(command.find_first_not_of(':'), command.size()));
  Line* line = TaskGetCursorLine(t);
  if (!line) line = TaskGetRowLine(t, 1);
  line = LineOfHexRow(line);
  if (!line) return;
  LineSetCommand(line, command);
  PendingLineCmdAdd(t, line);
  ProcessLineCommands(t);
  TaskSetRepaintPending(t, true);
}

// ":D" and ".A" are line commands; "./NAME" and "../NAME" name a macro by
// its path, as "/dir/NAME" does.
bool IsLineCommandText(std::string_view command) {
  if (command.starts_with("./") || command.starts_with("../")) return false;
  return command.front() == ':' || command.front() == '.';
}

// A verb of no edit command goes, with its operand, to the main window, whose
// global interpreter runs it (or the macro of that name) before the next
// stacked command. A macro named by its path goes exactly as typed: the case
// and the length of its directories count.
void PassOn(Session* s, std::string_view command, const EditCommandWords& w) {
  if (w.typedVerb.find('/') != std::string_view::npos) {
    WinSendCommand(s->mainWindow, 0, command);
    return;
  }
  std::string text = w.verb;
  if (!w.operand.empty()) {
    text += ' ';
    text += w.operand;
  }
  WinSendCommand(s->mainWindow, 0, text);
}

void RunOne(Session* s, Task* t, std::string_view command) {
  if (IsLineCommandText(command)) {
    LineCommandFromField(s, t, command);
    return;
  }
  EditCommandWords w = EditParseCommand(command);
  int row = LookupCommand(s, EditCommandTable, w.verb);
  if (row < 0) {
    PassOn(s, command, w);
    return;
  }
  if (!t) {
    Box(s, kNotInEdit);
    return;
  }
  const auto code = static_cast<EditCmd>(EditCommandTable[row].id);
  EditCall call{s, t, w.typedVerb, std::string(w.operand)};
  if (code == EditCmd::MergeMsg && !call.operand.empty()) call.operand = VarExpandDsn(s, call.operand);
  RunTableCommand(call, code);
}

// The screen is brought up to date once, after the last command: more of
// the file is read when the view came near the end of what is loaded.
void AfterCommands(Session* s, Task* t) {
  LoadNextChunk(t);
  if (t->renumberPending) TaskRenumberOrdinals(t);
  // The ruler follows the text when a command moved it sideways.
  if (t->repaintPending) FieldbarRefresh(t);
  EditServePending(s);
}

}  // namespace

void ExecuteEditCommand(Session* s, std::string_view text) {
  if (!s) return;
  SessionClearMessage(s);
  if (!EditCommandFits(s, text, kEditCommandTextMax)) return;
  // Everything of this call lives here: the commands it runs may call it again.
  const std::vector<std::string> commands = EditSplitCommands(text);
  Task* t = SessionGetCurrentTask(s);
  for (const std::string& command : commands) {
    // A close request dispatched under a message box ends the session: the
    // stacked commands after it run no more.
    if (MsgLoopQuitting()) return;
    RunOne(s, t, command);
    // The command may have ended the task or shown another one.
    t = SessionGetCurrentTask(s);
    if (t && t->renumberPending) TaskRenumberOrdinals(t);
  }
  if (!t || MsgLoopQuitting()) return;
  AfterCommands(s, t);
}

void EditRunCommand(Session* s, EditCmd code, std::string_view operand) {
  if (!s) return;
  SessionClearMessage(s);
  Task* t = SessionGetCurrentTask(s);
  if (!t || MsgLoopQuitting()) return;
  EditCall call{s, t, EditCommandTable[static_cast<int>(code)].name, std::string(operand)};
  RunTableCommand(call, code);
  // The command may have ended the task or shown another one.
  t = SessionGetCurrentTask(s);
  if (!t || MsgLoopQuitting()) return;
  if (t->renumberPending) TaskRenumberOrdinals(t);
  AfterCommands(s, t);
}

bool EditCommandFits(Session* s, std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return true;
  Box(s, "Command starting with '" + std::string(text.substr(0, 16)) +
             "...' exceeds max command string length allowed.");
  return false;
}

std::vector<std::string> EditSplitCommands(std::string_view text) {
  std::vector<std::string> out;
  std::size_t i = 0;
  const std::size_t n = text.size();
  for (;;) {
    while (i < n && (text[i] == ' ' || text[i] == ';')) ++i;
    if (i >= n) break;
    const std::size_t start = i;
    char quote = 0;
    for (; i < n; ++i) {
      const char c = text[i];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == ';') {
        break;
      }
    }
    out.emplace_back(text.substr(start, i - start));
  }
  return out;
}

EditCommandWords EditParseCommand(std::string_view command) {
  EditCommandWords w;
  const std::size_t cut = std::min({command.find(' '), command.size(), static_cast<std::size_t>(kCommandVerbMax)});
  w.typedVerb = command.substr(0, cut);
  w.verb = TextUpper(w.typedVerb);
  std::string_view rest = command.substr(cut);
  rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
  w.operand = rest;
  return w;
}

bool EditCommandIsReset(Session* s, std::string_view text) {
  const std::vector<std::string> commands = EditSplitCommands(text);
  if (commands.empty()) return false;
  const std::string& first = commands.front();
  if (IsLineCommandText(first)) return false;
  int row = LookupCommand(s, EditCommandTable, EditParseCommand(first).verb);
  return row >= 0 && static_cast<EditCmd>(EditCommandTable[row].id) == EditCmd::Reset;
}

void EditPlaceCursorAtColumn(Session* s, int column) {
  Task* task = SessionGetCurrentTask(s);
  if (!task || column < 1) return;
  task->cursorCol = task->prefixWidth + column;
  task->cursorRow = 1;
  task->focusPane = kFocusPaneEdit;
  TaskSetCaretPending(task, true);
  WinSetFocus(s->editWindow);
}

void TopCommand(Task* task) {
  if (!task) return;
  TaskSetTopLine(task, TaskGetFirstLine(task));
  FocusCommandField(task);
  TaskSetRepaintPending(task, true);
}

void BottomCommand(Task* task) {
  if (!task || !TaskLoadAll(task)) return;
  Session* s = TaskGetSession(task);
  int rows = s ? s->visibleRows : 0;
  if (task->hexMode) rows /= task->hexRows + 1;
  // The bottom-of-file line goes to the last row: the lines before it fill
  // the rows above, as many steps up from the first row would bring them.
  Line* top = TaskGetLastLine(task);
  for (int i = 1; top && i < rows; ++i) {
    Line* prev = LinePrev(top);
    while (prev && !LineIsShown(prev)) prev = LinePrev(prev);
    if (!prev) break;
    top = prev;
  }
  TaskSetTopLine(task, top);
  task->cursorRow = 1;
  FocusCommandField(task);
  TaskSetRepaintPending(task, true);
  TaskSetCaretPending(task, true);
}
