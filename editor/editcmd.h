// The edit interpreter: the primary commands of the current edit or browse
// task. A command text may hold several commands stacked with ';'; each verb
// is looked up in the edit command table (edittable.h), and a verb the table
// does not know goes on to the global interpreter, which runs it or a macro
// of that name. The screen is brought up to date once, after the last command.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct Session;
struct Task;
enum class EditCmd : int;

// The longest command text the interpreter takes.
inline constexpr std::size_t kEditCommandTextMax = 1023;

// Runs a command text (commands stacked with ';') for the session's current
// task. It may be re-entered by the commands it runs.
void ExecuteEditCommand(Session* s, std::string_view text);
// A command text longer than the limit is refused whole, never run cut:
// "Command starting with '...' exceeds max command string length allowed."
// in a message box, and false.
bool EditCommandFits(Session* s, std::string_view text, std::size_t limit);
// Runs one command of the edit table for the current task, as a text naming
// it with that operand would run (the message line cleared first, the screen
// brought up to date after), for the ids and keys that stand for the command
// itself: there is no text to read, and an alias cannot stand in for it.
void EditRunCommand(Session* s, EditCmd code, std::string_view operand = {});
// Runs one command id of the edit area for the current task (commandids.h);
// always 0. mods are the modifier keys of the key that sent the id: a cursor
// step with Shift extends the selection.
long EditExecuteCommandId(Session* s, int id, std::string_view text, unsigned mods = 0);
// Puts the cursor of the current task on its first row, in this data column.
void EditPlaceCursorAtColumn(Session* s, int column);

// The commands stacked in a text: each ends at a ';' that stands outside
// quotes (a '"' or an apostrophe opens a quoted part that runs to the next
// one of the same kind, or to the end). Blanks and ';' before a command are
// passed over; blanks at its end stay.
std::vector<std::string> EditSplitCommands(std::string_view text);

// One command read as the interpreter reads it: the verb up to the first
// blank, at most 31 characters (what is longer begins the operand), and the
// operand after the blanks that follow it, as typed; empty when there is none.
struct EditCommandWords {
  std::string verb;            // upper case
  std::string_view typedVerb;  // as typed
  std::string_view operand;
};
EditCommandWords EditParseCommand(std::string_view command);

// True when the first command of the text is RESET, in any case or through an
// alias: RESET decides itself what it clears, so ENTER does not carry out the
// pending line commands before it.
bool EditCommandIsReset(Session* s, std::string_view text);

// TOP and BOTTOM.
void TopCommand(Task* task);
void BottomCommand(Task* task);
