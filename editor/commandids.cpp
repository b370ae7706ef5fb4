#include "editor/commandids.h"

#include <array>

#include "core/history.h"
#include "core/session.h"
#include "editor/taskwindows.h"
#include "core/varstore.h"
#include "editor/cursor.h"
#include "editor/editcmd.h"
#include "editor/editwnd.h"
#include "editor/entercycle.h"
#include "editor/task.h"
#include "editor/typing.h"
#include "platform/combobox.h"

namespace {

struct IdText {
  int id;
  std::string_view text;
};

// The ids that run a fixed command text. Commands the edit interpreter does
// not know (END, NEW, OPEN, HELP, VARS, USERCMD, ...) go on from there to the
// global interpreter or run as macros.
constexpr std::array<IdText, 40> kIdTexts = {{
    {104, "BOTTOM"},    {105, "CANCEL"},          {106, "CHANGE"},     {111, "COLSPASTE"},
    {114, "USERCMD COMPILE"}, {116, "COPY"},      {117, "CUT"},        {118, "DBLCLICK"},
    {119, "DELETE"},    {121, "DOWN"},            {127, "END"},        {129, "EXCLUDE"},
    {132, "EXPORT"},    {133, "OPEN"},            {136, "FIND"},       {143, "HELP"},
    {144, "IMPORT"},    {151, "LEFT"},            {152, "LOCATE"},     {153, "MATCH"},
    {155, "NEW"},       {156, "PASTE"},           {158, "PRIMOPT"},    {159, "PRINT"},
    {164, "RCHANGE"},   {166, "REPEAT"},          {167, "RESET"},      {169, "RFIND"},
    {170, "RIGHT"},     {171, "USERCMD RUN"},     {172, "SAVE"},       {173, "SAVEAS"},
    {174, "SELECT ALL"}, {175, "SELECT EOL"},     {176, "SLOPTIONS"},  {177, "SPLIT"},
    {181, "TOP"},       {182, "UNDO"},            {183, "UP"},         {185, "VARS"},
}};

bool IsScrollId(int id) { return id == kIdDown || id == kIdLeft || id == kIdRight || id == kIdUp; }

// A cursor step with Shift held extends the selection: as a stream from the
// text, as whole lines from the line-command area.
int SelectMode(Task* t, unsigned mods) {
  if (!(mods & ModShift)) return kSelectModeNone;
  return TaskGetCursorCol(t) > TaskGetPrefixWidth(t) ? kSelectModeStream : kSelectModeWholeLine;
}

// RESET decides itself what it clears, so the pending line commands do not
// run before it, however it is spelt.
void RunTypedCommand(Session* s, Task* t, std::string_view text) {
  if (!EditCommandIsReset(s, text)) ProcessEnter(t);
  ExecuteEditCommand(s, text);
}

void RunDirect(Task* t, int id, unsigned mods) {
  switch (id) {
    case 1: CursorUp(t, SelectMode(t, mods)); break;
    case 2: CursorDown(t, SelectMode(t, mods)); break;
    case 3: CursorLeft(t, SelectMode(t, mods)); break;
    case 4: CursorRight(t, SelectMode(t, mods)); break;
    case 5: CursorToFirstRow(t); break;
    case 6: CursorToLastRow(t); break;
    case 7: CursorWordLeft(t, SelectMode(t, mods)); break;
    case 8: CursorWordRight(t, SelectMode(t, mods)); break;
    case 9: BackspaceAtCursor(t); break;
    case 10: TabBackward(t); break;
    case 11: DelEolCommand(t); break;
    case 13: DeleteAtCursor(t); break;
    case 14: CursorToLineEnd(t); break;
    case kIdNewLine: NewLineKey(t); break;
    case 17: TabForward(t); break;
    default: break;  // 12 and 15 have no action
  }
}

void RunId(Session* s, Task* t, int id, std::string_view text, unsigned mods) {
  if (id >= 1 && id <= 17) {
    RunDirect(t, id, mods);
  } else if (IsScrollId(id)) {
    bool fieldUsed = false;
    const std::string field = CommandFieldText(s);
    if (!EditCommandFits(s, field, kFieldTextMax)) return;
    std::string command = EditScrollCommand(id, !text.empty(), field, fieldUsed);
    if (fieldUsed) ComboSetText(s->commandField, "");
    ExecuteEditCommand(s, command);
  } else if (id == kIdEnterKey) {
    SubmitFieldText(s, t, CommandFieldText(s), EmptyFieldText::EnterKey);
  } else if (id >= kIdPopupFirst && id <= kIdPopupLast) {
    EditRunPopupEntry(s, id - (kIdPopupFirst - 1));
  } else if (id == kIdTypedCommand) {
    RunTypedCommand(s, t, text);
  } else if (std::string_view command = EditCommandIdText(id); !command.empty()) {
    ExecuteEditCommand(s, command);
  }
}

}  // namespace

std::string_view EditCommandIdText(int id) {
  for (const IdText& e : kIdTexts) {
    if (e.id == id) return e.text;
  }
  return {};
}

std::string EditScrollCommand(int id, bool byOne, std::string_view fieldText, bool& fieldUsed) {
  std::string command(EditCommandIdText(id));
  fieldUsed = false;
  if (byOne) return command + " 1";
  if ((id == kIdDown || id == kIdUp) && !fieldText.empty()) {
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
  if (TaskIsRepaintPending(t)) {
    EditInvalidateRows(t, 1, s->visibleRows, 0);
    TaskSetRepaintPending(t, 0);
  }
  if (TaskIsCaretPending(t)) {
    TaskSetCaretPending(t, 0);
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
      case EmptyFieldText::PostEnterKey: WinPostCommand(s->editWindow, kIdEnterKey); break;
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
  if (task) EditExecuteCommandId(s, kIdTypedCommand, command);
}

void RunFieldCommand(WinId field, Task* task, std::string_view text) {
  SubmitFieldText(SessionFromWindow(field), task, text, EmptyFieldText::PostEnterKey);
}

void EditRunPopupEntry(Session* s, int n) {
  std::string_view command = VarGetValue(s, "ZEDIT.POPUP." + std::to_string(n));
  if (!command.empty()) ExecuteEditCommand(s, std::string(command));
}

std::string CommandFieldText(Session* s) { return ComboGetText(s->commandField); }

void EditPostId(WinId win, int id, std::string_view text, unsigned mods) {
  Msg m;
  m.kind = MsgKind::Command;
  m.id = id;
  m.text = std::string(text);
  m.mods = mods;
  WinPost(win, std::move(m));
}
