// The Session: the record of this process and its one main window. Every other
// module reaches the state it shares through it.
//
// Fields are read and written directly under the names their accessors carry
// (visibleCols for SessionGetVisibleCols); the few accessors that do more than
// that are functions below.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/lists.h"
#include "platform/canvas.h"
#include "platform/mounts.h"
#include "platform/window.h"

struct Task;
struct FileListView;
struct VarStore;
struct TextBufMgr;
struct SessionRegistry;
struct FIXEDMEMPOOL;
struct Menu;
struct Project;
struct FileProfileCache;
class ReplacementBatch;

// The marker in window word 0 of the main window, each file-list window and the
// progress window; word 1 holds the Session.
inline constexpr std::uint32_t kSessionMarker = 0x4B4F562A;  // 'K','O','V','*'
enum : int { kWordMarker = 0, kWordSession = 1 };

// Where print jobs go: a printer of the spooler, or a PDF file (printer "";
// without a file name the job asks for one).
struct PrintSetup {
  std::string printer, file;
  int copies = 1;
};

// A font: in character cells every font is one cell wide and one cell high;
// what remains is its description, for printing and the desktop window.
struct FontSpec {
  std::string face;
  int points = 0;
  bool bold = false;
  bool oem = false;  // drawn with the CP437 glyphs ("Terminal")
  bool operator==(const FontSpec&) const = default;
};

// A fixed-pitch face the font dialog offers, in the session's fontList.
struct FontFaceNode {
  SListLink link;
  std::string name;
};

struct ColorPair {
  int fg = 0, bg = 0;
};

struct Session {
  Session() = default;
  // Frees what the session owns: the dialog cache, the alias lists, the
  // popup menu, the frame pool, the text buffers and the variables. Windows
  // are the layer's: they go with LayerTerm, before or after.
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Lists.
  ListHeader fileListViews;  // FileListView records; head is the current one
  SListHeader frameStack;    // DLGSTACKFRAME records; head is the top frame
  SListHeader taskList;      // Task records; head is the current task
  SListHeader cmdAliasList;
  SListHeader profileAliasList;
  SListHeader fontList;      // FontFaceNode records, in ascending byte order
  std::vector<DriveEntry> driveList;  // the drive list's file systems, kept until marked stale
  std::shared_ptr<Project> project;  // the open project (filelist/project.h), null when none
  FIXEDMEMPOOL* framePool = nullptr;

  // Window procedures the command bar's controls had before they were subclassed.
  WindowProc commandFieldProc = nullptr;
  WindowProc enterButtonProc = nullptr;
  WindowProc endButtonProc = nullptr;

  SessionRegistry* registry = nullptr;
  VarStore* varStore = nullptr;
  void* dialog = nullptr;        // DLGCACHE of the dialog system
  void (*dialogFree)(Session*) = nullptr;  // set by the dialog system with its cache
  void* macroContext = nullptr;  // the macro interpreter's context
  void (*macroFree)(Session*) = nullptr;  // set by the macro interpreter with its context
  // The colorization dialogs' type being edited and word set, kept by the
  // editor; freed with the session.
  std::shared_ptr<void> clrEditing;
  // The file profile the profile editor has read for editing, kept by the
  // editor until its sheet has been applied; freed with the session.
  std::shared_ptr<void> profileEditing;
  // The help table of contents' search: its string in capitals, and the line
  // of its last hit (-1 when none).
  std::string helpTocFind;
  int helpTocHit = -1;
  TextBufMgr* textBufMgr = nullptr;
  // While a file list CHANGE runs: the batch its saves hand their files to
  // (platform/filereplace.h). Every message first lets it put its files in
  // place, so that what a save reports comes before anything after it.
  ReplacementBatch* replacements = nullptr;
  // While a file list FIND or CHANGE works on a file: the file profiles its
  // run has read (document/fileprofile.h), so that each is read once a run.
  FileProfileCache* profileCache = nullptr;

  // The printer set-up: made by the first DIALOG PRNSETUP that is not
  // cancelled, kept for every later print job.
  std::optional<PrintSetup> printSetup;

  // Fonts.
  FontSpec dialogFont, boldFont, editFont, pfKeyFont, printFont;

  // Windows.
  WinId mainWindow = 0;
  WinId progressWindow = 0;
  WinId progressText = 0;
  Menu* popupMenu = nullptr;  // the edit area's popup menu
  WinId clientWindow = 0, toolbar = 0, commandBar = 0, commandLabel = 0, commandField = 0;
  WinId enterButton = 0, endButton = 0, fieldbarWindow = 0, editWindow = 0;
  WinId hScrollBar = 0, vScrollBar = 0, cornerStatic = 0, messageWindow = 0, statusWindow = 0;
  WinId pfShowWindow = 0;
  std::array<WinId, 48> pfButtons{};

  int number = 0;  // the session number the registry gave
  int visibleCols = 0, visibleRows = 0;
  int clientX = 0, clientY = 0;  // last reported position of the client area
  int clientWidth = 0, clientHeight = 0;
  int windowX = 0, windowY = 0, windowWidth = 0, windowHeight = 0;  // placement
  int toolbarHeight = 0, commandBarHeight = 0, fieldbarHeight = 0;
  int smallTextHeight = 0, hScrollHeight = 0, infoBarHeight = 0;
  int messageWidth = 0;
  int pfRowHeight = 0, pfRows = 0;
  int editBottom = 0;
  std::array<Rgb, 16> palette{};
  std::array<ColorPair, 18> colorPairs{};

  // Flags.
  bool cooperation = false;
  bool stockEditFont = false;
  bool insertMode = false;
  bool showLineNumbers = false;
  bool quiet = false;
  // Files are loaded without reporting (the hidden tasks of a file list FIND
  // or CHANGE); one loaded for editing stays open and locked, for the save
  // that follows at once.
  bool quietLoad = false;
  bool undoEnabled = false;
  bool winStyleEnter = false;
  bool minimized = false;
  bool maximized = false;
  bool progressShown = false;
  // A close of the main window came while a macro ran: the session ends once
  // the outermost macro has returned.
  bool closeAfterMacro = false;
  bool ibmPcDisplay = false;
  // The screen draws text in the edit font (a desktop window). A terminal
  // shows both display sets whatever its font.
  bool editFontDrawn = false;
  bool driveListStale = false;
  bool messageShowing = false;
  // A message given while a dialog's frame was on top, whose line that dialog
  // hides when it comes back: the dialog's name, and the text it shows.
  std::string dialogMessageFor, dialogMessage;
  bool startedWithArgs = false;
  bool keepWindow = false;
  bool started = false;
  bool clrWordBeforeSetShown = false;  // shown once per run: a colorization word before its word set
  bool profileSave = false;

  char substChar = 0;
  // Each substituting code-page translator takes substChar at its first use
  // and keeps it for the run; the warning names the character actually put
  // into the text. The warning is given once per file in a row.
  char ebcdicToIsoSubst = '\0';
  char isoToEbcdicSubst = '\0';
  bool ebcdicPcFixedForm = false;  // the EBCDIC/IBM-PC pair's form chosen last
  std::string charsetWarnedFile;  // the file the last warning was about
  std::string pathSeparator = "/";
  std::string installDrive = "/";   // the default directory for file names
  std::string enterKeyName;         // Z3270ENTERSIGNAL, at most 15 characters
  std::string newlineKeyName;       // ZCARRIAGERETURNSIGNAL, at most 15 characters
  std::string titleText;            // the key legend, at most 256 characters
};

// The Session of any window of the program: the nearest marked ancestor's, else
// the process's own.
Session* SessionFromWindow(WinId win);
void ProcessSetSession(Session* session);
Session* ProcessGetSession();
// Writes the marker and the Session into a window's words.
void SessionMarkWindow(WinId win, Session* session);


Menu* SessionGetMenu(const Session* s);
Task* SessionGetCurrentTask(const Session* s);
bool SessionHasTask(const Session* s, const Task* task);
int SessionGetTaskCount(const Session* s);
void SessionSetEnterKeyName(Session* s, std::string_view name);
void SessionSetNewlineKeyName(Session* s, std::string_view name);
// Clears the message line when it shows a message.
void SessionClearMessage(Session* s);
