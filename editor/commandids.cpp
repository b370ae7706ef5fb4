#include "editor/commandids.h"

#include "core/history.h"
#include "core/session.h"
#include "core/varstore.h"
#include "editor/cursor.h"
#include "editor/editcmd.h"
#include "editor/edittable.h"
#include "editor/editwnd.h"
#include "editor/entercycle.h"
#include "editor/taskwindows.h"
#include "editor/task.h"
#include "editor/typing.h"
#include "platform/combobox.h"

namespace {

// A cursor step with Shift held extends the selection: as a stream from the
// text, as whole lines from the line-command area.
int SelectMode(Task* t, unsigned mods) {
  if (!(mods & ModShift)) return kSelectModeNone;
  return t->cursorCol > t->prefixWidth ? kSelectModeStream : kSelectModeWholeLine;
}

// RESET decides itself what it clears, so the pending line commands do not
// run before it, however it is spelt.
void RunTypedCommand(Session* s, Task* t, std::string_view text) {
  if (!EditCommandIsReset(s, text)) ProcessEnter(t);
  ExecuteEditCommand(s, text);
}

void RunCursorId(Task* t, CommandId id, unsigned mods) {
  switch (id) {
    case CommandId::CursorUp: CursorUp(t, SelectMode(t, mods)); break;
    case CommandId::CursorDown: CursorDown(t, SelectMode(t, mods)); break;
    case CommandId::CursorLeft: CursorLeft(t, SelectMode(t, mods)); break;
    case CommandId::CursorRight: CursorRight(t, SelectMode(t, mods)); break;
    case CommandId::CursorFirstRow: CursorToFirstRow(t); break;
    case CommandId::CursorLastRow: CursorToLastRow(t); break;
    case CommandId::WordLeft: CursorWordLeft(t, SelectMode(t, mods)); break;
    case CommandId::WordRight: CursorWordRight(t, SelectMode(t, mods)); break;
    case CommandId::Backspace: BackspaceAtCursor(t); break;
    case CommandId::BackTab: TabBackward(t); break;
    case CommandId::DelEol: DelEolCommand(t); break;
    case CommandId::DeleteChar: DeleteAtCursor(t); break;
    case CommandId::LineEnd: CursorToLineEnd(t); break;
    case CommandId::NewLine: NewLineKey(t); break;
    case CommandId::Tab: TabForward(t); break;
    default: break;  // 12 and 15 have no action
  }
}

// The ids that name a command of the edit table: it runs without a text.
// The scroll commands take an amount.
struct NamedCommand {
  CommandId id;
  EditCmd code;
  bool scrolls;
};
constexpr NamedCommand kNamedCommands[] = {
    {CommandId::Up, EditCmd::Up, true},       {CommandId::Down, EditCmd::Down, true},
    {CommandId::Left, EditCmd::Left, true},   {CommandId::Right, EditCmd::Right, true},
    {CommandId::Top, EditCmd::Top, false},    {CommandId::Bottom, EditCmd::Bottom, false},
};

const NamedCommand* NamedCommandOf(CommandId id) {
  for (const NamedCommand& c : kNamedCommands) {
    if (c.id == id) return &c;
  }
  return nullptr;
}

// A scroll goes by one, by the amount typed in the command field or by the
// setting's. UP and DOWN by the field's amount run as the command line the
// field makes with the verb, stacked commands and all, as if it had been
// typed; the field is emptied.
void RunNamedCommand(Session* s, const NamedCommand& c, bool byOne) {
  if (!c.scrolls) {
    EditRunCommand(s, c.code);
    return;
  }
  const std::string field = CommandFieldText(s);
  if (!EditCommandFits(s, field, kFieldTextMax)) return;
  bool fieldUsed = false;
  const std::string command = EditScrollCommand(IdNumber(c.id), byOne, field, fieldUsed);
  if (fieldUsed) {
    ComboSetText(s->commandField, "");
    ExecuteEditCommand(s, command);
  } else {
    EditRunCommand(s, c.code, byOne ? "1" : "");
  }
}

void RunId(Session* s, Task* t, int number, std::string_view text, unsigned mods) {
  const auto id = static_cast<CommandId>(number);
  if (IdInRange(number, CommandId::CursorUp, CommandId::Tab)) {
    RunCursorId(t, id, mods);
  } else if (const NamedCommand* named = NamedCommandOf(id)) {
    RunNamedCommand(s, *named, !text.empty());
  } else if (id == CommandId::EnterKey) {
    SubmitFieldText(s, t, CommandFieldText(s), EmptyFieldText::EnterKey);
  } else if (IdInRange(number, CommandId::PopupFirst, CommandId::PopupLast)) {
    EditRunPopupEntry(s, number - (IdNumber(CommandId::PopupFirst) - 1));
  } else if (id == CommandId::TypedCommand) {
    RunTypedCommand(s, t, text);
  } else if (std::string_view command = EditCommandIdText(number); !command.empty()) {
    ExecuteEditCommand(s, command);
  }
}

}  // namespace

std::string_view EditCommandIdText(int id) {
  const CommandRow* row = CommandFind(id);
  return row ? row->edit : std::string_view{};
}

std::string EditScrollCommand(int id, bool byOne, std::string_view fieldText, bool& fieldUsed) {
  std::string command(EditCommandIdText(id));
  fieldUsed = false;
  if (byOne) return command + " 1";
  if ((id == IdNumber(CommandId::Down) || id == IdNumber(CommandId::Up)) && !fieldText.empty()) {
    fieldUsed = true;
    return command + " " + std::string(fieldText);
  }
  return command;
}

long EditExecuteCommandId(Session* s, int id, std::string_view text, unsigned mods) {
  if (!s) return 0;
  Task* t = SessionGetCurrentTask(s);
  if (!t) return 0;
  RunId(s, t, id, text, mods);
  EditServePending(s);
  return 0;
}

void EditServePending(Session* s) {
  // The command may have ended the task or shown another.
  Task* t = SessionGetCurrentTask(s);
  if (!t) return;
  if (t->repaintPending) {
    EditInvalidateRows(t, 1, s->visibleRows, 0);
    TaskSetRepaintPending(t, false);
  }
  if (t->caretPending) {
    TaskSetCaretPending(t, false);
    CaretUpdate(s);
  }
}

void SubmitFieldText(Session* s, Task* task, std::string_view text, EmptyFieldText empty) {
  if (!s) return;
  if (text.empty()) {
    switch (empty) {
      case EmptyFieldText::ProcessEnter:
        if (!task) break;
        ProcessEnter(task);
        EditServePending(s);
        break;
      case EmptyFieldText::PostEnterKey: WinPostCommand(s->editWindow, IdNumber(CommandId::EnterKey)); break;
      case EmptyFieldText::EnterKey:
        if (task) EnterKeyAction(task);
        break;
    }
    return;
  }
  if (!EditCommandFits(s, text, kFieldTextMax)) return;
  const bool keep = text.front() == '&';
  const std::string command(keep ? text.substr(1) : text);
  HistoryAdd(s, command);
  // The field is emptied before the command runs, so that what the command
  // puts there (RETRIEVE) stays.
  if (!keep) HistoryFillCombo(s, s->commandField);
  if (task) EditExecuteCommandId(s, IdNumber(CommandId::TypedCommand), command);
}

void RunFieldCommand(WinId field, Task* task, std::string_view text) {
  SubmitFieldText(SessionFromWindow(field), task, text, EmptyFieldText::PostEnterKey);
}

void EditRunPopupEntry(Session* s, int n) {
  std::string_view command = VarGetValue(s, "ZEDIT.POPUP." + std::to_string(n));
  if (!command.empty()) ExecuteEditCommand(s, std::string(command));
}

std::string CommandFieldText(Session* s) { return ComboGetText(s->commandField); }

void EditPostScroll(WinId win, CommandId id, bool byOne) {
  WinPostCommand(win, IdNumber(id), byOne ? "1" : "");
}
