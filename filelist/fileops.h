// The file operations behind the file list's line commands: copy, move,
// delete, rename and properties of one file or directory given by its full
// path, with the Copy, Rename and Property dialogs. Copy, move and delete work
// on whole directory trees.
//
// Nothing here loses a byte the user did not ask to remove: a tree copy stops
// at the first failure at any depth and reports it, and a move deletes its
// source only after its copy was complete; a copy never goes into its own
// source, never onto the file itself (through links neither), and never
// replaces anything unless OVERWRITE is checked; tree walks never follow a
// symbolic link, so a delete never leaves its tree.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct Session;

// C, D, I, M and R on a full path: 0 done, -1 not done (after the message).
int FileLineOperation(Session* s, std::string_view path, char letter);

int FileLineCopy(Session* s, std::string_view path);
int FileLineMove(Session* s, std::string_view path);
int FileLineDelete(Session* s, std::string_view path);
int DlgRenameShow(Session* s, std::string_view path);
int DlgPropertyShow(Session* s, std::string_view path);

// How a reply of the Copy dialog ended.
enum class CopyReply {
  Copied,   // the copy was made; the dialog's frame is dropped
  Stopped,  // nothing (more) to do: the browse was cancelled, or the copy of a
            // tree was stopped part way; the frame is dropped
  Again,    // after the message: the dialog is to be shown again
};
// Copies Copy.From1 and Copy.From2 to what ZCOPY.TO names (with the browse
// dialog first when Copy.BtnPushed is "...").
CopyReply DlgCopyReply(Session* s);
// 0 renamed (or nothing to rename), 1 after the message.
int DlgRenameReply(Session* s);
// 0 the attributes were set, 1 after the message.
int DlgPropertyReply(Session* s);

// Copies the contents of the source directory (of its top level, the
// entries that match the pattern) into the target directory, depth first; an
// existing file is replaced only with ZCOPY.OVERWRITE "TRUE". 0, -1 after
// reporting the first failure at any depth, or 1 when stopped part way by ESC
// (after a word) or the program being ended; what was copied before stays,
// each file whole.
int FileCopyTree(Session* s, const std::string& source, const std::string& target, std::string_view pattern = "*");
// Deletes a directory with everything in it, never through a symbolic link.
// 0, or -1 after reporting the first failure or when stopped part way by ESC
// (after a word) or the program being ended (what was deleted stays deleted).
int FileDeleteTree(Session* s, const std::string& directory);

// "<path>, <word> error." in a message box, with what the system said when
// error is not 0.
void FileOpError(Session* s, std::string_view path, std::string_view word, int error = 0);
// A time (seconds since 1970) in local time, in the form ZFLIST.FORMAT.DATE
// names; "\????  ??:??:??" after "Unknown date form." for any other form.
std::string FileFormatTime(Session* s, std::int64_t time);
