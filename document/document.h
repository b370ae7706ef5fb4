// A document: one file's records as lines, with what belongs to the text
// itself (its profile, the open file, the load counts, the modified state,
// the UNDO journal, SORT's state and the special lines).
//
// It knows nothing of the screen. A task of the editor is a document plus its
// view and its pending commands; the editor gives each of its documents a
// DocumentView, through which the view hears of lines coming and going, and
// gives the library one function for what it has to tell the user.
//
// Lines enter and leave a document only through DocInsertLineBefore and
// DocDeleteLine (besides the load, which links them with DocLinkLine).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <unordered_set>

#include "core/lists.h"
#include "core/messagein.h"

struct Session;
struct FileProfile;
struct FIXEDMEMPOOL;
struct VARMEMPOOL;
struct Line;
struct LineStore;
struct TextArena;
struct TaskFile;
struct Document;

// What the view of a document does when its lines change under it. Each
// entry may be null.
struct DocumentView {
  // The line was linked in before `before` (null: at the end).
  void (*inserted)(Document* doc, Line* before, Line* line) = nullptr;
  // The line is about to leave the list; next is the line after it. Nothing
  // of the view or the pending commands may point at it afterwards.
  void (*leaving)(Document* doc, Line* line, Line* next) = nullptr;
  // Lines were taken out and the caller asked for the screen to follow now.
  void (*removed)(Document* doc) = nullptr;
  // UNDO put a deleted line back: what the view shows with a line comes too.
  void (*returned)(Document* doc, Line* line) = nullptr;
  // UNDO gave the line back its old text, changed with the cursor in the
  // data column.
  void (*restored)(Document* doc, Line* line, int dataColumn) = nullptr;
  // The data column of the cursor (the first one shown when it is in the
  // prefix area); 0 without a view.
  int (*cursorColumn)(Document* doc) = nullptr;
  // Whether the holder of the document ended it under a message the library
  // showed (a message box dispatches everything while it is up): the
  // document's memory is still there, but nothing more is to be done with it.
  bool (*ended)(Document* doc) = nullptr;
};

// What the library has to tell the user goes here; the editor sets it at
// start-up. Without it the messages go nowhere.
using DocumentMessageFn = int (*)(Session* s, std::string_view text, MessageIn in);
void DocumentSetMessages(DocumentMessageFn fn);
int DocumentMessage(Session* s, std::string_view text, MessageIn in);

struct Document {
  Session* session = nullptr;
  const DocumentView* view = nullptr;  // null for a document nothing shows

  std::string path;
  std::string directory;    // the path up to and including its last '/'
  std::string displayName;  // the path after its last '/'
  FileProfile* profile = nullptr;
  TaskFile* file = nullptr;
  ListHeader lines;  // top of file, the loaded lines, the bottom of file once the end was read
  LineStore* lineStore = nullptr;  // the records and loaded texts of its lines
  TextArena* undoTexts = nullptr;    // the old texts of the journal's changed lines
  int paddedCount = 0;     // RECFM F records of the load padded to the record length
  int foldedCount = 0;     // pieces of long records cut off into further lines
  int truncatedCount = 0;  // records of the load cut to the record length
  int keystrokes = 0;
  int changeCount = 0;
  bool writeLock = false;
  bool showEorType = false;
  bool browse = false;
  bool saveEnabled = false;
  bool paddedLines = false;  // some line was padded by LinePad
  bool findMarks = false;    // some line may carry a find mark (none while false)
  bool modified = false;
  bool newFile = false;
  bool newFileSaved = false;
  bool renumberPending = false;
  bool shiftIncompleteShown = false;  // "Data shift incomplete." shown during the current block shift
  bool ClrNulWarned = false;          // the lines with X'00' were named once
  SListHeader undoJournal;
  FIXEDMEMPOOL* undoPool = nullptr;  // "UNDOBLK" while UNDO keeps a journal for the document
  int undoLevel = 0;
  void* sortTree = nullptr;
  VARMEMPOOL* sortVarPool = nullptr;
  FIXEDMEMPOOL* sortFixedPool = nullptr;
  std::array<int, 6> sortState{};
  bool sortRunning = false;
  Line* bndsLine = nullptr;
  Line* maskLine = nullptr;
  Line* tabsLine = nullptr;
  bool bndsEdited = false, maskEdited = false, tabsEdited = false;
};

// The document's file becomes the path: its directory is the path up to and
// including its last '/', its display name the rest (the whole path when it
// has no '/').
void DocSetPath(Document* doc, std::string_view path);
// The document belongs to the session, and takes the session's settings for
// its files (ZSHOWEORTYPE, ZEDITWRITELOCK).
void DocSetSession(Document* doc, Session* s);
// Links the top-of-file line into the empty list; null without memory.
Line* DocAddTopLine(Document* doc);
// Opens the file at path as a document of the session that nothing shows: its
// line store, the profile the path resolves to, the top of file and the load
// (document/fileload.h). 0, or -1 when the file cannot be used (the message
// was given); the document is to be released with DocRelease either way.
int DocOpen(Document* doc, Session* s, std::string_view path);
// Gives back everything the document holds: its profile, the UNDO journal
// (with the deleted lines it keeps), its lines and their store, the reader
// state of its file.
void DocRelease(Document* doc);
// The first broken invariant of the line list in words; empty when all hold:
// the list is linked both ways and holds as many lines as it counts, the top
// of file first and the bottom of file (when read) last; each line is of the
// document's store and its length lies within its buffer; HEX rows come as
// high, low and separator rows right after their line; no two lines carry the
// same label; the line index agrees with the list; the special lines are
// lines of the list. The lines found are added to live when it is given.
std::string DocCheckInvariants(Document* doc, std::unordered_set<const Line*>* live = nullptr);

Line* DocFirstLine(const Document* doc);

// Links the line into the list before `before` (null: at the end) and into the
// line index, and no more (the load, the HEX rows); DocUnlinkLine takes it out.
void DocLinkLine(Document* doc, Line* before, Line* line);
void DocUnlinkLine(Document* doc, Line* line);
// Inserts the line before `before`, marking the document modified; a data line
// marks the ordinals stale and is journalled. Nothing goes above the top of
// file.
void DocInsertLineBefore(Document* doc, Line* before, Line* line);
// What becomes of the lines DocDeleteLine takes out: freed (except those the
// UNDO journal keeps), or kept by the caller, who links them elsewhere.
enum class DeletedLines { Free, Keep };
// Whether the screen follows at once, or is left for the caller.
enum class Repaint { Now, Later };
// Deletes up to count lines from the line on, keeping the modified flag, the
// ordinals and the UNDO journal right (and, through the view, whatever points
// at them).
void DocDeleteLine(Document* doc, Line* line, int count, DeletedLines lines, Repaint repaint);
