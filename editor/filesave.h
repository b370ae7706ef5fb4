// Saving a task's file: SAVE, SAVEAS, and the save END makes of a modified
// task.
//
// A save writes the task's data lines in the file's own format (the
// document's record writing, document/recordwrite.h) and the end-of-file
// character with BOOLeofwrite. It runs the exit macro first, refuses to write
// over a file that another program changed since it was loaded or last saved,
// and keeps the backup the settings ask for (named <file>.bak, or in a backup
// directory): the old file itself where the file system allows, else a copy.
//
// The file is replaced as a whole (FileReplacement): the new contents are
// written and synced beside it and then renamed over it, so that a failure (a
// full disk, a kill) leaves the old file as it was; a file with other links or
// an owner a new file could not keep is written in place after a synced copy.
// Only then is the file reported saved and the task's modified flag cleared.
// The quiet END of a file list CHANGE hands the written file to the session's
// ReplacementBatch instead, which syncs it while the next files are written
// and reports a failure as this save would have.
#pragma once

#include <string_view>

struct Task;

// Why a task is saved: SAVE and SAVEAS, or END ending it.
enum class SaveFor { Save, End };
// Writes the task's lines back to its file. 0 when saved; otherwise -1, and a
// refusal or failure that END must not pass over clears the task's may-end
// flag. While a save runs (its exit macro may run commands) the task can be
// neither ended nor saved again: a save asked for then returns 0 at once, the
// running one writing the file.
int SaveTask(Task* task, SaveFor why);

// SAVE: refuses an operand, else saves the task (not ending). 0 when saved.
int SaveCommand(Task* task, std::string_view operand);
// SAVEAS name: the task takes the new name (of the same file type) and is
// saved under it; a browse task becomes an edit task. 0 when saved.
int SaveAsCommand(Task* task, std::string_view operand);
