/*
 * Builds the task pane's window tree under the main window, once, and records each handle in the
 * Session. Windows are made parent first; a parent that failed is 0 and makes its children 0 too,
 * so CreateTaskWindows can go on and check the handles together near the end. They start without a
 * size, and LayoutEditArea is called only when the checks have passed. Toolbar buttons carry their
 * command's id, which lets a tooltip request find its text in the command registry.
 */
#include "editor/taskwindows.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "core/commandids.h"
#include "core/history.h"
#include "core/registry.h"
#include "core/session.h"
#include "core/varstore.h"
#include "editor/cmdfield.h"
#include "editor/layout.h"
#include "platform/combobox.h"
#include "platform/controls.h"
#include "platform/menu.h"
#include "platform/scrollbar.h"
#include "platform/toolbar.h"

namespace {

// Control ids of the pane's windows.
enum : int {
  // An id has to be distinct only among the children of one parent: the toolbar and the corner
  // share 1002, the one in the container and the other in the edit window.
  kIdContainer = 4095, kIdToolbar = 1002, kIdCommandBar = 1007, kIdCommandLabel = 1008,
  kIdCommandField = 1009, kIdEnterButton = 1010, kIdCloseButton = 1011, kIdFieldbar = 1005,
  kIdEditWindow = 1004, kIdVertBar = 1019, kIdHorizBar = 1006, kIdCorner = 1002,
  kIdMessageLine = 1015, kIdStatusLine = 1017, kIdPfBar = 4094,
};

// One below the first popup command, so that entry n, counted from 1, gets base + n: entry 1 is
// PopupFirst itself and entry 12 is PopupFirst + 11.
constexpr int kPopupIdBase = IdNumber(CommandId::PopupFirst) - 1;
constexpr int kPopupEntries = 12;

// A scroll bar is as thick as a line of small text: one cell.
constexpr int kSmallTextHeight = 1;

// The toolbar's buttons, left to right, with None for a separator; each
// button's glyph and tooltip are its command's.
constexpr std::array kToolbar = {
    CommandId::New,  CommandId::Open,       CommandId::Save,   CommandId::Print,        CommandId::None,
    CommandId::Cut,  CommandId::Copy,       CommandId::Paste,  CommandId::Delete,       CommandId::None,
    CommandId::Find, CommandId::RepeatFind, CommandId::Change, CommandId::RepeatChange, CommandId::None,
    CommandId::UserCompile, CommandId::UserRun,
};

WinId Child(std::string_view cls, std::string_view text, unsigned style, WinId parent, int id) {
  return parent ? WinCreate(cls, text, WsChild | WsVisible | style, Rect{}, parent, id) : 0;
}

// Gives a control a procedure of ours in front of its own, which is kept.
void Subclass(WinId win, WindowProc proc, WindowProc& previous) {
  if (win) previous = WinSetProc(win, proc);
}

}  // namespace

int CreateTaskWindows(Session* s) {
  s->clientWindow = Child("KOVClient", "", 0, s->mainWindow, kIdContainer);
  if (!s->clientWindow) return -1;
  ToolbarCreate(s);

  s->commandBar = Child(kStaticClass, "", 0, s->clientWindow, kIdCommandBar);
  if (s->commandBar) {
    s->commandLabel = Child(kStaticClass, "Command", 0, s->commandBar, kIdCommandLabel);
    s->commandField = Child(kComboBoxClass, "", WsTabStop | EsAutoHScroll | CbsDropDown, s->commandBar, kIdCommandField);
    // The edit control inside the combo box is what takes the typing, so the procedure goes on
    // that and not on the combo box.
    Subclass(ComboGetEdit(s->commandField), CmdFieldProc, s->commandFieldProc);
    s->enterButton = Child(kButtonClass, "Enter", 0, s->commandBar, kIdEnterButton);
    Subclass(s->enterButton, EnterButtonProc, s->enterButtonProc);
    s->endButton = Child(kButtonClass, "x", 0, s->commandBar, kIdCloseButton);
    Subclass(s->endButton, CloseButtonProc, s->endButtonProc);
  }

  s->fieldbarWindow = Child("KOVFieldbar", "", 0, s->clientWindow, kIdFieldbar);
  s->editWindow = Child("KOVEdit", "", 0, s->clientWindow, kIdEditWindow);
  if (s->editWindow) {
    s->vScrollBar = Child(kScrollBarClass, "", SbsVert, s->editWindow, kIdVertBar);
    s->hScrollBar = Child(kScrollBarClass, "", 0, s->editWindow, kIdHorizBar);
    s->cornerStatic = Child(kStaticClass, "", 0, s->editWindow, kIdCorner);
    s->messageWindow = Child(kStaticClass, "", 0, s->editWindow, kIdMessageLine);
    s->statusWindow = Child(kStaticClass, "", 0, s->editWindow, kIdStatusLine);
    s->pfShowWindow = Child("KOVPFShow", "", 0, s->clientWindow, kIdPfBar);
    s->pfKeyFont = s->dialogFont;
    // Button i runs key i + 1 (PfShowWndProc); the layout places and labels them.
    for (size_t i = 0; i < s->pfButtons.size(); ++i) {
      s->pfButtons[i] = Child(kButtonClass, "", 0, s->pfShowWindow, static_cast<int>(i));
    }
  }

  // The toolbar, the Enter and close buttons and the PF buttons are not in this list: without them
  // the pane still comes up.
  for (WinId w : {s->commandBar, s->commandLabel, s->commandField, s->fieldbarWindow, s->editWindow, s->vScrollBar,
                  s->hScrollBar, s->cornerStatic, s->messageWindow, s->statusWindow, s->pfShowWindow}) {
    if (!w) return -1;
  }

  // The heights are stored before LayoutEditArea runs, so that the first layout already finds
  // them.
  s->smallTextHeight = kSmallTextHeight;
  s->hScrollHeight = kSmallTextHeight;
  LayoutEditArea(s);
  for (int n = 1; n <= kPopupEntries; ++n) EditPopupAddItem(s, n);
  HistoryFillCombo(s, s->commandField);
  return 0;
}

void ToolbarCreate(Session* s) {
  s->toolbar = Child(kToolbarClass, "", 0, s->clientWindow, kIdToolbar);
  if (!s->toolbar) return;
  // The tooltips come from the container (ToolbarTooltipText).
  for (CommandId id : kToolbar) {
    if (id == CommandId::None) {
      ToolbarAddSeparator(s->toolbar);
    } else {
      // An id in kToolbar other than None needs a row in the command registry, because the result
      // of CommandFind is used here without a check for null.
      ToolbarAddButton(s->toolbar, IdNumber(id), CommandFind(id)->glyph);
    }
  }
}

int ToolbarTooltipText(WinId, Msg& request) {
  if (request.kind != MsgKind::Notify || request.id != NotifyTooltipNeedText) return 0;
  // Only a button's id is answered: the commands with a tooltip are the buttons.
  const CommandRow* row = std::in_range<int>(request.param) ? CommandFind(static_cast<int>(request.param)) : nullptr;
  if (!row || row->tooltip.empty()) return 0;
  request.text = std::string(row->tooltip);
  return 1;
}

void EditPopupAddItem(Session* s, int n) {
  std::string value(VarGetValue(s, "ZEDIT.POPUP." + std::to_string(n)));
  // An empty variable leaves its number unused rather than moving the later entries up: with only
  // entries 1 and 3 set, they keep base + 1 and base + 3.
  if (!value.empty() && s->popupMenu) MenuAppend(s->popupMenu, kPopupIdBase + n, value);
}
