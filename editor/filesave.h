// Saving a task's file: SAVE, SAVEAS, and the save END makes of a modified
// task.
//
// A save writes the task's data lines in the file's own format (record format
// V with the file's terminator after every record, or F with records of
// exactly MaxRecLen bytes; EBCDIC files translated back; blanks compressed
// into TABs with TabsOut; the end-of-file character with BOOLeofwrite). It
// runs the exit macro first, refuses to write over a file that another
// program changed since it was loaded or last saved, and keeps the backup the
// settings ask for (named <file>.bak, or in a backup directory): the old file
// itself where the file system allows, else a copy.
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

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/filereplace.h"

struct Task;
struct FileProfile;

// The file being written by a save.
struct SaveFile {
  FileReplacement file;
  std::string terminator;    // the bytes that end each RECFM V record
  std::int64_t written = 0;  // bytes handed to the file so far
  int error = 0;             // errno of the write that failed
};

// Why a task is saved: SAVE and SAVEAS, or END ending it.
enum class SaveFor { Save, End };
// Writes the task's lines back to its file. 0 when saved; otherwise -1, and a
// refusal or failure that END must not pass over clears the task's may-end
// flag. While a save runs (its exit macro may run commands) the task can be
// neither ended nor saved again: a save asked for then returns 0 at once, the
// running one writing the file.
int SaveTask(Task* task, SaveFor why);

// Writes the data and, for RECFM V, the terminator: 0, or -1 when a write failed.
int SaveWriteTerminator(const FileProfile* profile, SaveFile* file, const char* data, int length);
// The bytes that end each RECFM V record the task writes: those its file was
// read with, else those of the profile's NewFileRecordTerminator.
std::string TaskRecordTerminator(Task* task);
// 0 when all the bytes were taken, -1 otherwise.
int SaveWrite(SaveFile* file, const char* data, int length);
// The blank compression of TabsOut: each run of two or more blanks that
// reaches a multiple of width becomes one TAB (columns counted from 0).
void TabsCompress(std::string& out, std::string_view in, int width);

// SAVE: refuses an operand, else saves the task (not ending). 0 when saved.
int SaveCommand(Task* task, std::string_view operand);
// SAVEAS name: the task takes the new name (of the same file type) and is
// saved under it; a browse task becomes an edit task. 0 when saved.
int SaveAsCommand(Task* task, std::string_view operand);

// For tests: called before every write of a save with the bytes written so
// far and the length about to be written; a result other than 0 makes the
// write fail as a full disk would. Null removes the hook.
void SaveSetWriteHook(int (*hook)(std::int64_t written, std::size_t length));
