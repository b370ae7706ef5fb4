// Moving around a file list and giving it work: scrolling by rows, pages,
// characters and columns; the line commands typed on the rows, their checks,
// blocks and order; the selection made with the mouse; the keys; and ENTER.
#include <algorithm>
#include <cctype>

#include "core/frames.h"
#include "core/history.h"
#include "core/interp.h"
#include "core/message.h"
#include "core/pfkeys.h"
#include "core/session.h"
#include "core/text.h"
#include "core/varstore.h"
#include "filelist/filelist.h"
#include "filelist/filelistrows.h"
#include "platform/combobox.h"

namespace {

void ShowBox(Session* s, std::string_view text) { ShowMessage(s, text, MessageIn::Box); }

// Calls fn for each entry of one header, excluded ones included. fn may take its own entry off the
// list but not the one after it, which is already held for the next step.
template <typename F>
void ForEntries(const ListHeader* l, F fn) {
  for (void* p = ListFirst(l); p;) {
    auto* e = static_cast<DIRLISTENTRY*>(p);
    p = ListNext(p);  // taken first: the command may take the entry off the list
    fn(e);
  }
}

// The entry after this one in list order: after the last directory, the first file.
DIRLISTENTRY* NextInList(const DirList* list, DIRLISTENTRY* e) {
  // Null after the last file, and after the last directory when there are no files. The entry must
  // still be linked, so callers ask for the next one before they run a command on this one.
  if (void* p = ListNext(e)) return static_cast<DIRLISTENTRY*>(p);
  return e->isDirectory ? static_cast<DIRLISTENTRY*>(ListFirst(&list->files)) : nullptr;
}

// The place of an entry in list order: directories first, then files.
long ListPlace(const DirList* list, const DIRLISTENTRY* entry) {
  // Counts excluded entries too, unlike FileListEntryIndex, since this is used for ordering and
  // not for screen rows. With 3 directories the first file is at 3. An entry that is not on the
  // list gets the total count and so sorts last.
  long at = 0;
  for (const ListHeader* l : {&list->directories, &list->files}) {
    for (void* p = ListFirst(l); p; p = ListNext(p), ++at) {
      if (p == entry) return at;
    }
  }
  return at;
}

std::string FullPath(const FileListView* v, const DIRLISTENTRY* e) {
  // The two parts are joined without a separator, so the directory has to bring its own closing
  // slash.
  return std::string(DirEntryDirectory(v->dirList, e)) + e->name;
}

char DefaultOpen(Session* s) { return VarIsTrue(s, "ZBROWSE") ? 'B' : 'E'; }

bool Confirm(Session* s, const std::string& question) {
  // An answer other than Yes, such as closing the box, counts as a refusal.
  return AskQuestion(s, question, MsgBoxButtons::YesNo) == MsgBoxResult::Yes;
}

// An open put off until the other commands have run. It holds a bare pointer, so the entry must
// still exist when FileListRunLineCommands works through the requests.
struct OpenRequest {
  DIRLISTENTRY* entry;
  char letter;
};

// One entry's command in a run: opens wait for the end of the run, a delete
// needs its confirmation, an exclusion takes the entry out of the counts.
int RunOne(Session* s, FileListView* v, DIRLISTENTRY* e, std::vector<OpenRequest>& opens, bool confirmed, char letter) {
  switch (letter) {
    case 'B':
    case 'E':
    case 'S': opens.push_back({e, letter}); return 0;
    // A delete that was refused returns 0, not an error, so the rest of the run goes on.
    case 'D': return confirmed ? FileListLineCommand(s, e, letter) : 0;
    case 'X':
      // Without this test a second X on the same entry would lower the counts twice.
      if (!e->excluded) {
        e->excluded = true;
        if (e->isDirectory) {
          --v->dirsShown;
        } else {
          --v->filesShown;
          v->bytesShown -= e->size;
        }
        // One shown entry fewer moves the furthest top position up by one. topIndex follows so
        // that it does not point past the end.
        v->maxTop = std::max(0, v->maxTop - 1);
        v->topIndex = std::min(v->topIndex, v->maxTop);
      }
      return 0;
    default: return FileListLineCommand(s, e, letter);
  }
}

// Takes the first pending entry off the queue.
DIRLISTENTRY* TakePending(FileListView* v) {
  // The queue must not be empty; both callers in RunPending check that first.
  DIRLISTENTRY* e = v->pendingCommands.front();
  v->pendingCommands.erase(v->pendingCommands.begin());
  return e;
}

// Runs the queued commands in list order; false when one failed or a block
// was wrong, which stops the run.
bool RunPending(Session* s, FileListView* v, std::vector<OpenRequest>& opens, bool confirmDelete) {
  DirList* list = v->dirList;
  // Commands are queued in the order typed, but a block needs its upper end first. Typing DD on
  // row 9 and then on row 3 still gives the block from 3 to 9.
  std::stable_sort(v->pendingCommands.begin(), v->pendingCommands.end(),
                   [list](const DIRLISTENTRY* a, const DIRLISTENTRY* b) { return ListPlace(list, a) < ListPlace(list, b); });
  while (!v->pendingCommands.empty()) {
    // The entry leaves the queue and its text is cleared before the command runs, so a delete
    // cannot leave a dangling pointer in the queue. After a failure the commands behind it stay
    // queued.
    DIRLISTENTRY* first = TakePending(v);
    const std::string text = first->pendingCommand;
    first->pendingCommand.clear();
    // The same letter twice marks one end of a block, whatever the case: "dd", "DD" and "dD" are
    // equal.
    const bool block = text.size() == 2 && std::toupper(static_cast<unsigned char>(text[0])) ==
                                               std::toupper(static_cast<unsigned char>(text[1]));
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text.empty() ? ' ' : text[0])));
    if (!block) {
      first->selected = false;
      bool confirmed = true;
      // For a single D this question is asked for files only; directories go straight on to
      // FileListLineCommand.
      if (letter == 'D' && confirmDelete && !first->isDirectory) confirmed = Confirm(s, "OK to delete " + first->name + "?");
      if (RunOne(s, v, first, opens, confirmed, letter) < 0) return false;
      continue;
    }
    if (v->pendingCommands.empty()) {
      ShowBox(s, "End of block for line command '" + text + "' not found, can not continue.");
      return false;
    }
    // Thanks to the sort, the next entry in the queue must be the other end. DD on row 3, X on row
    // 5 and DD on row 9 is a conflict, because the X lies inside the block.
    DIRLISTENTRY* last = v->pendingCommands.front();
    if (TextUpper(last->pendingCommand) != TextUpper(text)) {
      ShowBox(s, "Block line command '" + text + "' has conflict, can not continue.");
      return false;
    }
    TakePending(v);
    last->pendingCommand.clear();
    bool confirmed = true;
    // One question covers the whole block, and its answer is used for every entry in it.
    if (letter == 'D' && confirmDelete && !first->isDirectory) confirmed = Confirm(s, "OK to delete all files in DD block?");
    for (DIRLISTENTRY* e = first; e;) {
      // The next entry is taken first: the command may take this one off the list.
      DIRLISTENTRY* next = e == last ? nullptr : NextInList(list, e);
      // Handled by the block already, so RunSelection must not apply a second command to the same
      // entry.
      e->selected = false;
      e->pendingCommand.clear();
      // Excluded entries inside the block are passed over, so a DD does not delete files the user
      // cannot see.
      if (!e->excluded && RunOne(s, v, e, opens, confirmed, letter) < 0) return false;
      e = next;
    }
  }
  return true;
}

// Applies the popup verb, or the default open, to the selected entries.
bool RunSelection(Session* s, FileListView* v, std::vector<OpenRequest>& opens, bool confirmDelete) {
  DirList* list = v->dirList;
  const char letter = v->popupVerb ? v->popupVerb : DefaultOpen(s);
  // Cleared right after reading, so the verb works for one run and does not come back with the
  // next ENTER.
  v->popupVerb = 0;
  bool asked = false, confirmed = true, ok = true;
  for (const ListHeader* l : {&list->directories, &list->files}) {
    // The selected entries are collected before any command runs, so a command that unlinks its
    // own entry does not disturb the walk over the list.
    std::vector<DIRLISTENTRY*> selected;
    ForEntries(l, [&](DIRLISTENTRY* e) {
      if (e->selected) selected.push_back(e);
    });
    for (DIRLISTENTRY* e : selected) {
      if (!ok) break;
      // Asked once, at the first selected file. On refusal the remaining files are passed over
      // too, while directories are let through by the isDirectory test in the call below.
      if (letter == 'D' && confirmDelete && !e->isDirectory && !asked) {
        asked = true;
        confirmed = Confirm(s, "OK to delete all files in selection?");
      }
      if (RunOne(s, v, e, opens, e->isDirectory || confirmed, letter) < 0) ok = false;
    }
  }
  // The selection goes even when a command failed, so the next ENTER starts without it.
  FileListSelectClear(s);
  return ok;
}

}  // namespace

// ---------------------------------------------------------------------------
// Scrolling

void FileListScrollUp(Session* s, int n) {
  FileListView* v = SessionGetFileList(s);
  if (!v || v->topIndex < 1) return;
  // Counts below 1 are raised to 1 and the top stops at 0: from 10, UP 30 gives 0.
  v->topIndex = std::max(0, v->topIndex - std::max(n, 1));
  // The focused row moves one down, whatever n is, as long as it stays on the screen, so after a
  // scroll by one the focus is still on the same entry.
  if (v->focusRow >= 0 && v->focusRow < v->rows - 1) ++v->focusRow;
  FileListRedraw(s);
}

void FileListScrollDown(Session* s, int n) {
  FileListView* v = SessionGetFileList(s);
  if (!v || v->topIndex >= v->maxTop) return;
  // Added up as long, because an oversized operand arrives as 0x7fffffff and adding topIndex to
  // that would overflow an int.
  v->topIndex = static_cast<int>(std::min<long>(static_cast<long>(v->topIndex) + std::max(n, 1), v->maxTop));
  if (v->focusRow >= 1) --v->focusRow;
  FileListRedraw(s);
}

void FileListPageUp(Session* s) {
  FileListView* v = SessionGetFileList(s);
  if (!v) return;
  // With 20 rows, 25 becomes 5 and 15 becomes 0.
  v->topIndex = v->topIndex > v->rows ? v->topIndex - v->rows : 0;
  FileListRedraw(s);
  FileListFocusCommand(s);
}

void FileListPageDown(Session* s) {
  FileListView* v = SessionGetFileList(s);
  if (!v) return;
  // Unlike BOTTOM this may go as far as maxTop: from 90 with 20 rows and maxTop 99 it stops at 99,
  // with the last entry on the first row.
  v->topIndex = std::min(v->topIndex + v->rows, v->maxTop);
  FileListRedraw(s);
  FileListFocusCommand(s);
}

namespace {

// The common end of every sideways move. hOffset must be set before the call, since columns,
// headers, rows and scroll bar are brought up to date here.
void HorizontalMoved(Session* s) {
  FileListLayoutColumns(s);
  FileListPlaceHeaders(s);
  FileListRedraw(s);
  FileListUpdateHScroll(s);
}

}  // namespace

void FileListScrollLeft(Session* s, int n) {
  FileListView* v = SessionGetFileList(s);
  if (!v) return;
  v->hOffset = std::max(0, v->hOffset - std::max(n, 1));
  HorizontalMoved(s);
}

void FileListScrollRight(Session* s, int n) {
  FileListView* v = SessionGetFileList(s);
  if (!v) return;
  // The limit leaves at least one character of the property text in view: a width of 60 allows
  // offsets up to 59. The sum is made in long for the same reason as in FileListScrollDown.
  v->hOffset = static_cast<int>(std::min<long>(static_cast<long>(v->hOffset) + std::max(n, 1), std::max(v->propertiesWidth - 1, 0)));
  HorizontalMoved(s);
}

namespace {

// The 1-based starts of the date, attribute and action columns and of what
// follows them in the property text.
std::array<int, 4> ColumnStarts(const FileListView* v) {
  // Two blanks separate the columns. Widths of 10, 16, 10 and 8 give the starts 13, 31, 43 and 53:
  // the size takes 1 to 10, the blanks 11 and 12, and the date begins at 13.
  const int b1 = v->sizeWidth + 3, b2 = b1 + v->dateWidth + 2, b3 = b2 + v->attrWidth + 2, b4 = b3 + v->actionWidth + 2;
  return {b1, b2, b3, b4};
}

}  // namespace

void FileListColumnLeft(Session* s) {
  FileListView* v = SessionGetFileList(s);
  if (!v) return;
  // hOffset counts from 0 and the column starts from 1, so 1 is added here and taken off again
  // when a start is stored.
  const int p = v->hOffset + 1;
  if (p < 2) return;
  int to = 0;
  for (int b : ColumnStarts(v)) {
    // The starts ascend, so the last one below p wins. With starts 13, 31, 43 and 53, an offset of
    // 35 goes to 30, the next step to 12 and the one after that to 0.
    if (p > b) to = b - 1;
  }
  v->hOffset = to;
  HorizontalMoved(s);
}

void FileListColumnRight(Session* s) {
  FileListView* v = SessionGetFileList(s);
  if (!v) return;
  const int p = v->hOffset + 1;
  // The fallback beyond the last column start is a move of one character. Otherwise the first
  // start to the right is taken: offset 0 goes to 12 when the date begins at 13.
  int to = v->hOffset + 1;
  for (int b : ColumnStarts(v)) {
    if (p < b) {
      to = b - 1;
      break;
    }
  }
  v->hOffset = std::min(to, std::max(v->propertiesWidth - 1, 0));
  HorizontalMoved(s);
}

void FileListShowAll(Session* s) {
  FileListView* v = SessionGetFileList(s);
  if (!v || !v->dirList) return;
  v->topIndex = 0;
  ForEntries(&v->dirList->directories, [](DIRLISTENTRY* e) { e->excluded = false; });
  // The counts are taken again after the flags have changed and before the redraw that relies on
  // them.
  FileListCount(v);
  FileListRedraw(s);
  FileListPlaceControls(s);
  FileListFocusCommand(s);
}

// ---------------------------------------------------------------------------
// Line commands

void FileListDropCommand(Session* s, DIRLISTENTRY* entry) {
  FileListView* v = SessionGetFileList(s);
  if (!v || !entry) return;
  entry->pendingCommand.clear();
  std::erase(v->pendingCommands, entry);
}

bool FileListTypeLineCommand(Session* s, int row, std::string_view text) {
  FileListView* v = SessionGetFileList(s);
  if (!v || row < 0 || row >= v->rows) return false;
  // Null for a row below the end of the list. Text typed there is kept for display, but nothing is
  // queued.
  DIRLISTENTRY* e = v->rowEntries[static_cast<size_t>(row)];
  text = text.substr(0, 2);
  // Stored before the checks, so the row shows what was typed even when it is refused below.
  v->lineCommandText[static_cast<size_t>(row)] = std::string(text);
  if (!e) return true;
  // The earlier command is dropped first, so an entry is in the queue at most once however often
  // its text changes. Empty or blank text therefore cancels the command.
  FileListDropCommand(s, e);
  // " d" counts as "d". With nothing but blanks the min removes the whole text.
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  if (text.empty()) return true;
  if (!std::all_of(text.begin(), text.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; })) {
    ShowBox(s, "Line command must be alpha character (a..z).");
    return false;
  }
  // The case is kept as typed, for the messages; RunPending converts to upper case when it
  // compares.
  e->pendingCommand = std::string(text);
  v->pendingCommands.push_back(e);
  return true;
}

int FileListEntryIndex(Session* s, const DIRLISTENTRY* entry) {
  FileListView* v = SessionGetFileList(s);
  if (!v || !v->dirList) return 0;
  const bool showDirs = VarIsTrue(s, "ZFLIST.SHOW.DIRS");
  int index = 0;
  for (const ListHeader* l : {&v->dirList->directories, &v->dirList->files}) {
    // With directories hidden the files start at row 0, so the directories must not be counted. A
    // directory looked up in that state gives 0.
    if (l == &v->dirList->directories && !showDirs) continue;
    for (void* p = ListFirst(l); p; p = ListNext(p)) {
      // The index is the number of shown entries before this one. Past maxTop, or when the entry
      // is not found, the answer is 0, so the result can be used as topIndex as it is.
      if (p == entry) return index > v->maxTop ? 0 : index;
      if (!static_cast<DIRLISTENTRY*>(p)->excluded) ++index;
    }
  }
  return 0;
}

int FileListLineCommand(Session* s, DIRLISTENTRY* entry, char letter) {
  FileListView* v = SessionGetFileList(s);
  if (!v || !v->dirList || !entry) return -1;
  // Kept for the message, which quotes the letter as the user typed it, before case and S are
  // converted.
  const char typed = letter;
  letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  if (letter == 'S') letter = DefaultOpen(s);
  const std::string path = FullPath(v, entry);
  // Opening a directory means listing it. The new list is posted rather than run here, since
  // callers go on using the view and its entries after this returns.
  if (entry->isDirectory && (letter == 'E' || letter == 'B')) {
    v->topIndex = FileListEntryIndex(s, entry);
    VarSetValue(s, "ZFLIST.PATH", path);
    FileListPostCommand(s, "FILELIST NEW");
    return 0;
  }
  // S has become B or E by now, and RunOne deals with X itself, so neither letter is in this set.
  if (std::string_view("BCDEIMPRU").find(letter) == std::string_view::npos) {
    ShowBox(s, std::string("'") + typed + "' unknown line command.");
    FileListFocusRow(s, 0);
    return -1;
  }
  if (letter == 'P' && entry->isDirectory) {
    ShowBox(s, "Print not available for directories.");
    FileListFocusRow(s, 0);
    return -1;
  }
  // The entry is brought to the top of the screen, except after D, M and R, where the scroll
  // position is left alone.
  if (letter != 'D' && letter != 'M' && letter != 'R') v->topIndex = FileListEntryIndex(s, entry);
  return DoFileLineCommand(s, path, letter);
}

void FileListRunLineCommands(Session* s) {
  // Both settings are read before any command runs, so a command that changes them does not affect
  // this run.
  const bool dismiss = VarGetValue(s, "ZNEWEDITS") == "StartNewSession" && VarIsTrue(s, "ZFLIST.DISMISS");
  const bool confirmDelete = VarIsTrue(s, "ZFLIST.CONFIRMDELETE");
  // Emptied first so that a value left by an earlier run does not carry over into this one.
  VarSetValue(s, "ZCOPY.OVERWRITE", "");
  VarSetValue(s, "ZCOPY.YESTOALL", "");
  FileListView* v = SessionGetFileList(s);
  if (!v || !v->dirList) return;
  // Cleared before the run and tested after it, so a refresh at the end comes from something done
  // in between.
  v->refreshNeeded = false;
  std::vector<OpenRequest> opens;
  // Noted now because RunPending empties the queue; the message about a verb without a selection
  // is meant for a run that had no line commands.
  const bool hadPending = !v->pendingCommands.empty();
  bool ok = RunPending(s, v, opens, confirmDelete);
  // The selection has its turn only after every queued command went through.
  if (ok && v->pendingCommands.empty() && v->dirList->selectionActive) {
    ok = RunSelection(s, v, opens, confirmDelete);
  } else if (ok && !hadPending && v->popupVerb) {
    ShowBox(s, "You need to select one or more files before applying a popup menu verb.");
    v->popupVerb = 0;
  }
  // The message waits until the list has been redrawn at the end.
  std::string_view later;
  bool openedFile = false;
  if (ok) {
    bool openedDirectory = false;
    for (const OpenRequest& r : opens) {
      // After one directory, a second directory or a file ends the loop: opening directories A and
      // B lists A and then shows the message. Files on their own can be opened in any number.
      if (r.entry->isDirectory && openedDirectory) {
        later = "Only allowed to open one sub-directory at a time.";
        break;
      }
      if (!r.entry->isDirectory && openedDirectory) {
        later = "You can open a sub-directory or file, but not both.";
        break;
      }
      openedDirectory = r.entry->isDirectory;
      if (FileListLineCommand(s, r.entry, r.letter) < 0) break;
      openedFile = openedFile || !r.entry->isDirectory;
    }
  }
  // Fetched again because the commands may have ended the list, which would leave the old pointer
  // dangling.
  v = SessionGetFileList(s);
  if (dismiss && openedFile && v) {
    const DLGSTACKFRAME* below = SessionGetPrevFrame(s);
    if (FrameKindIs(below, "task")) {
      FileListEnd(s);
      // Null, so that the redraw below does not touch a view that is gone.
      v = nullptr;
    } else if (FrameKindIs(below, "dialog") && std::string_view(below->argument) == "FLSTOPEN") {
      // Opened from that dialog: the frame below the dialog shows again.
      SessionPopFileList(s);
      FileListDestroy(v);
      FrameDrop(s);
      FramePop(s);
      v = nullptr;
    }
  }
  // After an open another frame may lie on top, and then the list must not draw or take the focus.
  if (v && FrameKindIs(SessionGetTopFrame(s), "filelist")) {
    if (!v->locked && v->refreshNeeded) {
      // A rebuild already redraws, so the lighter update in the other branch is for a locked list
      // or one that nothing has changed.
      FileListCommand(s, "REFRESH");
    } else {
      FileListUpdateActionTexts(s);
      FileListRedraw(s);
      FileListFocusCommand(s);
    }
  }
  if (!later.empty()) ShowBox(s, later);
}

// ---------------------------------------------------------------------------
// The selection

void FileListSelectAdd(Session* s, DIRLISTENTRY* entry) {
  FileListView* v = SessionGetFileList(s);
  if (!v || !v->dirList || !entry) return;
  // FileListSelectClear returns early without this flag, so it must be set whenever an entry is
  // marked, or the mark could not be cleared.
  v->dirList->selectionActive = true;
  entry->selected = true;
}

void FileListSelectClear(Session* s) {
  FileListView* v = SessionGetFileList(s);
  if (!v || !v->dirList || !v->dirList->selectionActive) return;
  v->dirList->selectionActive = false;
  for (const ListHeader* l : {&v->dirList->directories, &v->dirList->files}) {
    ForEntries(l, [](DIRLISTENTRY* e) { e->selected = false; });
  }
}

void FileListSelectRange(Session* s, DIRLISTENTRY* entry) {
  FileListView* v = SessionGetFileList(s);
  if (!v || !v->dirList || !entry) return;
  // With nothing selected there is no other end for a range, so the click selects just this entry.
  if (!v->dirList->selectionActive) {
    FileListSelectAdd(s, entry);
    return;
  }
  bool directorySelected = false;
  ForEntries(&v->dirList->directories, [&](DIRLISTENTRY* e) { directorySelected = directorySelected || e->selected; });
  if (directorySelected) {
    ShowBox(s, "Not allowed to select more than one directory.");
    return;
  }
  std::vector<DIRLISTENTRY*> files;
  ForEntries(&v->dirList->files, [&](DIRLISTENTRY* e) { files.push_back(e); });
  const auto clicked = std::find(files.begin(), files.end(), entry);
  // An entry that is not among the files, such as a directory, changes nothing.
  if (clicked == files.end()) return;
  auto from = clicked, to = clicked;
  // The first selected file above the click is the start, even if others lie nearer: with 2 and 5
  // selected, a click on 7 marks 2 to 7. If there is none above, the first one below is the end:
  // with 8 selected, a click on 4 marks 4 to 8.
  const auto before = std::find_if(files.begin(), clicked, [](const DIRLISTENTRY* e) { return e->selected; });
  if (before != clicked) {
    from = before;
  } else {
    const auto after = std::find_if(clicked + 1, files.end(), [](const DIRLISTENTRY* e) { return e->selected; });
    to = after == files.end() ? files.end() - 1 : after;
  }
  for (auto it = from; it <= to; ++it) {
    if (!(*it)->excluded) (*it)->selected = true;
  }
}

void FileListMouseSelect(Session* s, int row, unsigned mods) {
  FileListView* v = SessionGetFileList(s);
  if (!v || row < 0 || row >= v->rows) return;
  DIRLISTENTRY* e = v->rowEntries[static_cast<size_t>(row)];
  if (!e) return;
  // Shift is tested before Ctrl, so both together extend a range. A plain click on an unselected
  // entry makes it the only one selected; on a selected entry it clears the whole selection.
  if (mods & ModShift) {
    if (e->isDirectory) {
      ShowBox(s, "Not allowed to select more than one directory.");
    } else {
      FileListSelectRange(s, e);
    }
  } else if (mods & ModCtrl) {
    FileListSelectAdd(s, e);
  } else if (!e->selected) {
    FileListSelectClear(s);
    FileListSelectAdd(s, e);
  } else {
    FileListSelectClear(s);
  }
  FileListInvalidate(s);
}

// ---------------------------------------------------------------------------
// Focus, keys and ENTER

void FileListFocusRow(Session* s, int row) {
  FileListView* v = SessionGetFileList(s);
  if (!v) return;
  // A row outside the screen, usually given as -1, stands for the command field.
  if (row < 0 || row >= v->rows) {
    v->focusRow = -1;
    FileListFocusCommand(s);
  } else {
    v->focusRow = row;
    const std::string& text = v->lineCommandText[static_cast<size_t>(row)];
    WinSetFocus(v->window);
    // The caret goes behind the text already typed, at column 0, 1 or 2.
    CaretSet(v->window, v->rowsTop + row, static_cast<int>(std::min<size_t>(text.size(), 2)), CaretShape::Quarter);
    CaretShow(v->window, true);
  }
  FileListInvalidate(s);
}

void FileListFocusNext(Session* s) {
  FileListView* v = SessionGetFileList(s);
  if (!v) return;
  // The command field is one stop in the circle: with 20 rows, 19 leads to -1 and -1 to 0.
  // FileListFocusPrev runs the same circle backwards.
  FileListFocusRow(s, v->focusRow + 1 >= v->rows ? -1 : v->focusRow + 1);
}

void FileListFocusPrev(Session* s) {
  FileListView* v = SessionGetFileList(s);
  if (!v) return;
  FileListFocusRow(s, v->focusRow < 0 ? v->rows - 1 : v->focusRow - 1);
}

void FileListEnter(Session* s) {
  FileListView* v = SessionGetFileList(s);
  if (!v) return;
  std::string text = v->commandField ? ComboGetText(v->commandField).substr(0, 255) : std::string();
  if (text == "..") text = "PARENT";
  // The field is emptied before the command is posted, so it is free when the command runs.
  if (v->commandField) ComboSetText(v->commandField, "");
  if (!text.empty()) {
    HistoryAdd(s, text);
    if (v->commandField) HistoryFillCombo(s, v->commandField);
    FileListPostCommand(s, "PCMDFILELIST " + text);
    return;
  }
  // With an empty command field, ENTER asks for the work given on the rows and the selection
  // instead.
  FileListPostCommand(s, "FILELIST OPEN");
}

bool FileListKeyDown(Session* s, const Msg& m) {
  FileListView* v = SessionGetFileList(s);
  if (!v) return false;
  if (RightCtrlKeyDown(v->window, s, m)) return true;
  const bool ctrl = (m.mods & ModCtrl) != 0;
  const std::string field = v->commandField ? ComboGetText(v->commandField) : std::string();
  // A scroll by the number typed in the command field, which it then clears.
  auto scroll = [&](std::string_view verb) {
    std::string command(verb);
    // The field counts as an operand only while the focus is in it: with "5" typed there, Page Up
    // runs "UP 5". With the focus on a row the text stays untouched.
    if (!field.empty() && v->focusRow < 0) {
      command += " " + field;
      ComboSetText(v->commandField, "");
    }
    FileListCommand(s, command);
  };
  switch (m.key) {
    case Key::Tab: (m.mods & ModShift) ? FileListFocusPrev(s) : FileListFocusNext(s); return true;
    case Key::Enter:
    case Key::KeypadEnter: {
      const bool idle = field.empty() && v->pendingCommands.empty();
      // The key names may be empty strings, so their first character is read only after that test,
      // and '\0' stands for no name.
      switch (EditEnterAction(s->winStyleEnter, idle, s->enterKeyName.empty() ? '\0' : s->enterKeyName[0],
                              s->newlineKeyName.empty() ? '\0' : s->newlineKeyName[0], m.key == Key::KeypadEnter, ctrl)) {
        case EnterAction::Submit: FileListEnter(s); break;
        case EnterAction::NewLine: FileListFocusNext(s); break;
        case EnterAction::Nothing: break;
      }
      return true;
    }
    case Key::PageUp:
      if (ctrl) {
        FileListCommand(s, "TOP");
      } else {
        scroll("UP");
      }
      return true;
    case Key::PageDown:
      if (ctrl) {
        FileListCommand(s, "BOTTOM");
      } else {
        scroll("DOWN");
      }
      return true;
    case Key::Home: FileListFocusRow(s, -1); return true;
    case Key::Up:
      if (v->focusRow > 0) {
        FileListFocusRow(s, v->focusRow - 1);
      } else if (v->focusRow == 0 && v->topIndex != 0) {
        FileListCommand(s, "UP 1");
        // The UP command ends by moving the focus to the command field, so it has to be set back
        // to the first row.
        FileListFocusRow(s, 0);
      } else {
        FileListFocusPrev(s);
      }
      return true;
    case Key::Down:
      // On the last row the list moves under the focus until maxTop; after that the focus goes on
      // to the command field.
      if (v->focusRow >= 0 && v->focusRow == v->rows - 1 && v->topIndex != v->maxTop) {
        FileListCommand(s, "DOWN 1");
        FileListFocusRow(s, v->rows - 1);
      } else {
        FileListFocusNext(s);
      }
      return true;
    case Key::Insert: ShowBox(s, "Overtype mode not supported in this field."); return true;
    case Key::Delete:
      // False leaves the key unhandled here, so that Delete can work on the text of the command
      // field.
      if (v->focusRow < 0) return false;
      FileListTypeLineCommand(s, v->focusRow, "");
      FileListFocusRow(s, v->focusRow);
      return true;
    default: break;
  }
  if (v->focusRow < 0) return false;
  // Typing in a row's line-command field.
  std::string text = v->lineCommandText[static_cast<size_t>(v->focusRow)];
  if (m.key == Key::Backspace) {
    if (!text.empty()) text.pop_back();
  } else if (m.ch >= ' ' && m.ch != 127 && !(m.mods & (ModCtrl | ModAlt))) {
    // A third character is swallowed, not passed on, since a line command has at most two.
    if (text.size() >= 2) return true;
    text += static_cast<char>(m.ch);
  } else {
    return false;
  }
  // The whole text is handed over at each keystroke, so the queue follows the typing: "d" queues a
  // single command, and a second "d" replaces it with the block command.
  FileListTypeLineCommand(s, v->focusRow, text);
  FileListFocusRow(s, v->focusRow);
  return true;
}
