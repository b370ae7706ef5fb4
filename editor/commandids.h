// The command ids of the edit area (core/commandids.h). Every key, click,
// wheel notch, scroll-bar action, menu item, toolbar button and popup entry of
// the edit area becomes an id that EditExecuteCommandId (editcmd.h) runs for
// the current task: 1 to 17 move the cursor and type, 104 to 185 run their
// command of the table, 241 to 252 the user entries of the popup menu, 342 a
// command typed in the command field. After each id the rows are repainted and
// the caret placed as the routines asked.
#pragma once

#include <string>
#include <string_view>

#include "core/commandids.h"
#include "platform/window.h"

struct Session;
struct Task;

// The longest command the command field takes, from its Enter key and
// button, the edit area's ENTER and the Ctrl keys alike: a longer text is
// refused, never run cut.
inline constexpr std::size_t kFieldTextMax = 254;

// The command text the edit area runs for an id ("" for an id without one).
// UP, DOWN, LEFT and RIGHT take their amount from EditScrollCommand.
std::string_view EditCommandIdText(int id);
// The command of a scroll id (121, 151, 170, 183): by one ("DOWN 1"), or by
// the amount typed in the command field ("DOWN 5"; fieldUsed is then set),
// else by the default amount ("DOWN").
std::string EditScrollCommand(int id, bool byOne, std::string_view fieldText, bool& fieldUsed);

// Runs the repaint and the caret placement the current task asked for.
void EditServePending(Session* s);
// What an empty command-field text does when it is submitted.
enum class EmptyFieldText {
  ProcessEnter,  // ENTER for the task at once; the cursor stays in the field
  PostEnterKey,  // command id 128 is posted to the edit window
  EnterKey,      // the ENTER key's action at once (id 128 itself)
};
// Submits the command field's text for the task: an empty text as `empty`
// says; a text longer than kFieldTextMax is refused and stays in the field;
// a text beginning with '&' runs without it and stays in the field, so
// that it can be run again; any other text is cleared from the field, whose
// list is filled again from the command history. What runs is recorded in
// the history, and runs only when there is a task.
void SubmitFieldText(Session* s, Task* task, std::string_view text, EmptyFieldText empty);
// The command field's text submitted from the edit area (an empty text posts
// the ENTER key).
void RunFieldCommand(WinId field, Task* task, std::string_view text);
// Runs the value of "ZEDIT.POPUP.<n>" as an edit command, when it has one.
void EditRunPopupEntry(Session* s, int n);
// The text of the session's command field, whole.
std::string CommandFieldText(Session* s);
// Posts a scroll id to a window: by one when byOne is set, else by the amount
// typed in the command field or the setting's.
void EditPostScroll(WinId win, CommandId id, bool byOne);
