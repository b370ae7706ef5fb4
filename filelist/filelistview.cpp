// The file-list view: its making from the ZFLIST variables, the building of
// its listing, its window (class KOVFileList) with the command bar, the
// column headers, the rows, the scroll bars and the status line, their
// layout, and its end.
//
// The window draws the headers, the rows and the status line itself: a row is
// its line-command field (three cells), a blank, the name cell and the
// property cell, which scroll sideways with hOffset.
#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "core/frames.h"
#include "core/history.h"
#include "core/interp.h"
#include "core/message.h"
#include "core/pfkeys.h"
#include "core/registry.h"
#include "core/session.h"
#include "core/title.h"
#include "core/varstore.h"
#include "filelist/filelist.h"
#include "filelist/filelistrows.h"
#include "platform/canvas.h"
#include "platform/combobox.h"
#include "platform/controls.h"
#include "platform/scrollbar.h"

namespace {

constexpr const char* kFileListClass = "KOVFileList";

enum : int { kIdCommandField = 3, kIdButton = 4, kIdVScroll = 5, kIdHScroll = 6, kIdLabel = 8, kIdCorner = 9, kIdClose = 10 };
enum : int { kWordView = 2 };

// The command bar, as the task's: the label, the field, then Enter and x at the right end.
constexpr int kLabelCols = 8, kEnterCols = 7, kCloseCols = 3;
// Cells left of the name column: the line-command field and a blank.
constexpr int kLineCommandCols = 3, kNameCol = kLineCommandCols + 1;

// Colours of the rows: grey cells, directories in dark blue, files in black;
// selected entries white on blue.
constexpr int kRowBg = ClrLightGrey, kDirFg = ClrBlue, kFileFg = ClrBlack;
constexpr int kSelectedFg = ClrWhite, kSelectedBg = ClrBlue;
constexpr int kFieldFg = ClrBlack, kFieldBg = ClrWhite;
constexpr int kHeaderFg = ClrWhite, kHeaderBg = ClrCyan;

int IntValue(Session* s, std::string_view name, int fallback) {
  std::string_view text = VarGetValue(s, name);
  int n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  return ec == std::errc() ? n : fallback;
}

std::string ValueOr(Session* s, std::string_view name, std::string_view fallback) {
  std::string_view v = VarGetValue(s, name);
  return std::string(v.empty() ? fallback : v);
}

FileListView* ViewOf(WinId win) { return reinterpret_cast<FileListView*>(WinGetData(win, kWordView)); }

// The width of the property columns without any directory behind them.
int PropertyColumnsWidth(const FileListView* v) {
  return v->sizeWidth + v->dateWidth + v->attrWidth + v->actionWidth + 8;
}

int PropertyCol(const FileListView* v) { return kNameCol + FileListNameCellWidth(v); }

void PaintHeaders(const FileListView* v, Canvas& c) {
  const int right = v->width - 1;
  c.Fill(Rect{1, 0, 1, v->width}, kHeaderFg, kHeaderBg);
  c.Text(1, kNameCol, "Name", kHeaderFg, kHeaderBg);
  if (v->extSeparate) c.Text(1, kNameCol + v->nameWidth + 1, "Ext", kHeaderFg, kHeaderBg);
  const int base = PropertyCol(v) - v->hOffset;
  struct Header {
    int at;
    std::string_view text;
  };
  const int date = v->sizeWidth + 2, attr = date + v->dateWidth + 2, action = attr + v->attrWidth + 2;
  const Header headers[] = {{v->sizeWidth - 4, "Size"}, {date, "Date"}, {attr, "Attr"}, {action, "Action"},
                            {PropertyColumnsWidth(v), v->dirList && v->dirList->hasPaths ? "Path" : ""}};
  for (const Header& h : headers) {
    for (size_t i = 0; i < h.text.size(); ++i) {
      const int col = base + h.at + static_cast<int>(i);
      if (col >= PropertyCol(v) && col < right) c.Put(1, col, static_cast<unsigned char>(h.text[i]), kHeaderFg, kHeaderBg);
    }
  }
}

void PaintRows(const FileListView* v, Canvas& c) {
  const int propertyCol = PropertyCol(v);
  const int right = v->width - 1;  // the vertical scroll bar's column
  for (int r = 0; r < v->rows; ++r) {
    const int row = v->rowsTop + r;
    const DIRLISTENTRY* e = v->rowEntries[static_cast<size_t>(r)];
    const int fg = e && e->selected ? kSelectedFg : e && e->isDirectory ? kDirFg : kFileFg;
    const int bg = e && e->selected ? kSelectedBg : kRowBg;
    std::string field = v->lineCommandText[static_cast<size_t>(r)].substr(0, kLineCommandCols);
    field.resize(kLineCommandCols, ' ');
    c.Text(row, 0, field, kFieldFg, kFieldBg);
    c.Put(row, kLineCommandCols, U' ', kFileFg, kRowBg);
    std::string name = FileListNameText(v, e);
    name.resize(static_cast<size_t>(std::max(0, std::min(propertyCol, right) - kNameCol)), ' ');
    c.Text(row, kNameCol, name, fg, bg);
    if (propertyCol < right) {
      std::string properties = FileListPropertyText(v, e);
      properties.resize(static_cast<size_t>(right - propertyCol), ' ');
      c.Text(row, propertyCol, properties, fg, bg);
    }
  }
}

// A click on the headers sorts by the column under it: ascending, or
// descending when the list is sorted ascending by it already.
void OnHeaderClick(Session* s, FileListView* v, int col) {
  const int base = PropertyCol(v) - v->hOffset;
  const int date = base + v->sizeWidth + 2, attr = date + v->dateWidth + 2, action = attr + v->attrWidth + 2;
  std::string field;
  if (col < PropertyCol(v)) {
    field = v->extSeparate && col >= kNameCol + v->nameWidth + 1 ? "EXT" : "NAME";
  } else {
    field = col < date ? "SIZE" : col < attr ? "DATE" : col < action ? "ATTR"
            : col < base + PropertyColumnsWidth(v) || !v->dirList->hasPaths ? "ACTION" : "PATH";
  }
  const bool descending = v->dirList->sortField == field && v->dirList->sortDirection == 'A';
  FileListPostCommand(s, "PCMDFILELIST SORT " + field + (descending ? " DESCENDING" : " ASCENDING"));
}

void OnMouseDown(Session* s, FileListView* v, const Msg& m) {
  if (!v->dirList) return;
  if (m.row == 1 && m.button == 1) {
    OnHeaderClick(s, v, m.col);
    return;
  }
  const int row = m.row - v->rowsTop;
  if (row < 0 || row >= v->rows || m.col >= v->width - 1) return;
  if (m.button == 3) return FileListPopupMenu(s, m.row, m.col);
  if (m.col < kLineCommandCols) {
    FileListFocusRow(s, row);
  } else if (m.button == 1 && v->clickReady && m.col >= kNameCol) {
    FileListMouseSelect(s, row, m.mods);
  }
}

void OnScroll(Session* s, FileListView* v, const Msg& m) {
  const ScrollCode code = ScrollMsgCode(m);
  const bool vertical = ScrollMsgVertical(m);
  if (code == ScrollCode::ThumbTrack) {
    const int pos = static_cast<int>(m.param);
    if (vertical) {
      const int top = static_cast<int>(static_cast<long long>(v->maxTop) * pos / 100);
      if (top == v->topIndex) return;
      v->topIndex = top;
    } else {
      v->hOffset = std::clamp(v->propertiesWidth * pos / 100, 0, v->propertiesWidth - 1);
    }
    FileListRedraw(s);
    FileListUpdateHScroll(s);
    return;
  }
  const char* command = nullptr;
  switch (code) {
    case ScrollCode::LineUp: command = vertical ? "UP 1" : "LEFT 1"; break;
    case ScrollCode::LineDown: command = vertical ? "DOWN 1" : "RIGHT 1"; break;
    case ScrollCode::PageUp: command = vertical ? "UP" : "LEFT"; break;
    case ScrollCode::PageDown: command = vertical ? "DOWN" : "RIGHT"; break;
    default: return;
  }
  FileListCommand(s, command);
}

WinId Child(std::string_view cls, std::string_view text, unsigned style, WinId parent, int id) {
  return WinCreate(cls, text, WsChild | WsVisible | style, Rect{}, parent, id);
}

// Keys the command field would take for itself but which are the list's: Up
// and Down go to the rows (as in a task's command field) instead of stepping
// through the field's list of earlier commands, which Alt+Down still opens;
// Home only keeps the focus in the field, and Insert cannot switch the field
// to overtype. The field passes every other key it does not use on to the list.
long CommandFieldProc(WinId win, Msg& m) {
  // The field lies in the combo box, which lies in the list's window.
  const FileListView* v = ViewOf(WinParent(WinParent(win)));
  if (!v || !v->commandFieldProc) return WinDefaultProc(win, m);
  const bool listKey = m.key == Key::Up || m.key == Key::Down || m.key == Key::Home || m.key == Key::Insert;
  Session* s = SessionFromWindow(win);
  if (m.kind == MsgKind::KeyDown && listKey && !(m.mods & ModAlt) && s && FileListKeyDown(s, m)) return 0;
  return WinCallProc(v->commandFieldProc, win, m);
}

// The window and its controls; false after the message when one could not be made.
bool CreateWindows(Session* s, FileListView* v) {
  v->window = WinCreate(kFileListClass, "", WsChild | WsVisible, WinClientRect(s->mainWindow), s->mainWindow);
  if (!v->window) {
    ShowMessage(s, "Unable to create window for file list.", MessageIn::Box);
    return false;
  }
  SessionMarkWindow(v->window, s);
  WinSetData(v->window, kWordView, reinterpret_cast<std::intptr_t>(v));
  v->commandLabel = Child(kStaticClass, "Command", 0, v->window, kIdLabel);
  v->commandField = Child(kComboBoxClass, "", WsTabStop | EsAutoHScroll | CbsDropDown, v->window, kIdCommandField);
  if (WinId field = v->commandField ? ComboGetEdit(v->commandField) : 0)
    v->commandFieldProc = WinSetProc(field, CommandFieldProc);
  v->enterButton = Child(kButtonClass, "Enter", 0, v->window, kIdButton);
  v->endButton = Child(kButtonClass, "x", 0, v->window, kIdClose);
  v->vScroll = Child(kScrollBarClass, "", SbsVert, v->window, kIdVScroll);
  v->hScroll = Child(kScrollBarClass, "", 0, v->window, kIdHScroll);
  v->cornerBox = Child(kStaticClass, "", 0, v->window, kIdCorner);
  for (WinId w : {v->commandLabel, v->commandField, v->enterButton, v->endButton, v->vScroll, v->hScroll, v->cornerBox}) {
    if (!w) {
      ShowMessage(s, "Unable to create windows for file list.", MessageIn::Box);
      return false;
    }
  }
  ScrollBarSetRange(v->vScroll, 0, 100);
  ScrollBarSetRange(v->hScroll, 0, 100);
  return true;
}

// Calls fn on the current view, when there is one.
template <typename F>
void OnView(Session* s, F fn) {
  if (FileListView* v = SessionGetFileList(s)) fn(v);
}

}  // namespace

// ---------------------------------------------------------------------------
// Making, building and ending a list

void FileListArrange(Session* s, FileListView* v) {
  FileListPrepareRows(s, v);
  FileListLayout(s);
  FileListLayoutColumns(s);
  FileListCount(v);
  FileListPlaceControls(s);
  FileListPlaceHeaders(s);
  FileListFocusCommand(s);
}

int FileListCreate(Session* s, int pathCount) {
  auto* v = new FileListView;
  v->clickReady = true;
  v->extSeparate = VarIsTrue(s, "ZFLIST.EXTSEPARATE");
  v->maxNameWidth = IntValue(s, "ZFLIST.MAXWIDTHNAME", 30);
  if (v->extSeparate) v->maxExtWidth = IntValue(s, "ZFLIST.MAXWIDTHEXT", 6);
  if (pathCount <= 1) {
    v->paths.emplace_back(VarGetValue(s, "ZFLIST.PATH"));
  } else {
    for (int n = 1; n <= pathCount; ++n) v->paths.emplace_back(VarGetValue(s, "ZMULT.PATH." + std::to_string(n)));
  }
  v->mask = ValueOr(s, "ZFLIST.TYPE", "*.*");
  if (FramePush(s, "filelist", "FLIST") != 0) {
    delete v;
    return -1;
  }
  SessionPushFileList(s, v);
  v->showDirs = VarIsTrue(s, "ZFLIST.SHOW.DIRS");
  v->showFiles = VarIsTrue(s, "ZFLIST.SHOW.FILES");
  if (FileListBuild(s) != 0) {
    FileListEnd(s);
    return -1;
  }
  DirListSort(s, v->dirList, ValueOr(s, "ZFLIST.SORT", "NAME ASCENDING"));
  if (!CreateWindows(s, v)) {
    FileListEnd(s);
    return -1;
  }
  v->repaintFrame = false;
  v->popupVerb = 0;
  FileListArrange(s, v);
  if (v->recursive) v->locked = true;
  FileListSetTitle(s);
  FileListUpdateVScroll(s);
  FileListUpdateHScroll(s);
  HistoryFillCombo(s, v->commandField);
  return 0;
}

int FileListBuild(Session* s) {
  FileListView* v = SessionGetFileList(s);
  if (!v) return -1;
  DirListFree(v->dirList);
  v->dirList = nullptr;
  v->pendingCommands.clear();
  v->recursive = VarIsTrue(s, "ZFLIST.RECURS");
  const bool keepPath = v->recursive || v->paths.size() > 1;
  DirListProgressReset();
  // Each call adds to the list so far; a rejected path leaves it whole, and
  // whatever was built belongs to the view, which frees it when it ends.
  auto add = [&](std::string_view path, std::string_view mask, int kinds, bool keep, bool recursive,
                 std::string_view readAhead = {}) {
    DirList* list = DirListBuild(s, v->dirList, path, mask, kinds, keep, recursive, readAhead);
    if (!list) return false;
    v->dirList = list;
    return !list->cancelled;
  };
  const std::vector<std::string> masks = FileMaskWords(v->mask);
  if (v->showDirs || v->recursive) {
    // A recursive walk has the files of the directories it finds read
    // meanwhile, for the lists of their files below.
    std::string_view readAhead;
    if (v->recursive && v->showFiles && masks.size() == 1) readAhead = masks.front();
    for (const std::string& path : v->paths) {
      for (const std::string& mask : FileMaskWords(ValueOr(s, "ZFLIST.DIRMASK", "*.*"))) {
        if (!add(path, mask, kDirListDirectories, keepPath, v->recursive, readAhead)) return -1;
      }
    }
  }
  if (v->showFiles) {
    if (!v->recursive) {
      for (const std::string& path : v->paths) {
        for (const std::string& mask : masks) {
          if (!add(path, mask, kDirListFiles, keepPath, false)) return -1;
        }
      }
    } else {
      // Blanks separate masks as ';' does, so either makes a compound mask.
      if (masks.size() > 1) {
        ShowMessage(s, "Not allowed to specify compound file type in recursive File List.", MessageIn::Box);
        return -1;
      }
      for (const std::string& path : v->paths) {
        if (!add(path, masks.front(), kDirListFiles, true, false)) return -1;
      }
      // The files of every directory the walk found, in the directories' order;
      // ESC stops here too, as reading them takes the longest.
      for (void* p = v->dirList ? ListFirst(&v->dirList->directories) : nullptr; p; p = ListNext(p)) {
        auto* d = static_cast<DIRLISTENTRY*>(p);
        if (d->excluded) continue;
        if (DirListEscapeCancels(s, v->dirList)) return -1;
        if (!add(std::string(d->dirPath) + d->name, masks.front(), kDirListFiles, true, false)) return -1;
        if (!v->showDirs) d->excluded = true;
      }
    }
  }
  if (!v->dirList) {
    // Nothing asked for: an empty list of the first path.
    v->dirList = DirListBuild(s, nullptr, v->paths.empty() ? "" : v->paths.front(), v->mask, 0, keepPath, false);
    if (!v->dirList) return -1;
  }
  // Each directory the files were read from became the list's directory in
  // turn: a recursive list is the list of the directory it was opened on.
  if (v->recursive && !v->paths.empty()) {
    std::string& base = v->dirList->baseDirectory;
    base = v->paths.front();
    if (!base.ends_with('/')) base += '/';
  }
  return 0;
}

void FileListDestroy(FileListView* view) {
  if (!view) return;
  if (view->window && WinExists(view->window)) WinDestroy(view->window);
  // Code further up the stack (the window's own procedure) may still hold the
  // view: it goes when the outermost loop is back at the top.
  LayerFreeAtTop([view] {
    DirListFree(view->dirList);
    delete view;
  });
}

void FileListRemoveEntry(Session* s, DIRLISTENTRY* entry) {
  FileListView* v = SessionGetFileList(s);
  if (!v || !v->dirList || !entry) return;
  DirListUnlink(v->dirList, entry);
  std::erase(v->pendingCommands, entry);
  v->repaintFrame = false;
  v->popupVerb = 0;
  FileListCount(v);
  v->topIndex = std::min(v->topIndex, v->maxTop);
  FileListPlaceControls(s);
  FileListPlaceHeaders(s);
  FileListFocusCommand(s);
  FileListRedraw(s);
}

void FileListPostCommand(Session* s, std::string_view text) {
  if (s && s->mainWindow) WinPostCommand(s->mainWindow, 0, text);
}

// ---------------------------------------------------------------------------
// Layout, title and painting

void FileListLayout(Session* s) {
  OnView(s, [s](FileListView* v) {
    FileListColumnWidths(v);
    const Rect client = s->mainWindow ? WinClientRect(s->mainWindow) : Rect{};
    const int w = client.cols, h = client.rows;
    v->width = w;
    v->height = h;
    const int buttons = kEnterCols + kCloseCols;
    v->labelRect = {0, 0, 1, std::min(kLabelCols, w)};
    // A window too narrow for a useful field gives it no width.
    const int field = w < 22 ? 0 : std::max(0, w - kLabelCols - buttons);
    v->fieldRect = {0, kLabelCols, 1 + kHistoryEntries + 2, field};
    v->enterRect = {0, std::max(0, w - buttons), 1, kEnterCols};
    v->closeRect = {0, std::max(0, w - kCloseCols), 1, kCloseCols};
    v->wide = (v->dirList && v->dirList->hasPaths) || PropertyCol(v) + PropertyColumnsWidth(v) > w - 1;
    v->rowsTop = 2;
    v->statusRow = std::max(h - 1, v->rowsTop);
    v->rows = std::clamp(v->statusRow - v->rowsTop - (v->wide ? 1 : 0), 0, kFileListMaxRows);
    v->vScrollRect = {v->rowsTop, w - 1, v->rows, 1};
    v->hScrollRect = v->wide ? Rect{v->rowsTop + v->rows, 0, 1, w - 1} : Rect{};
    v->cornerRect = v->wide ? Rect{v->rowsTop + v->rows, w - 1, 1, 1} : Rect{};
  });
}

void FileListLayoutColumns(Session* s) {
  OnView(s, [](FileListView* v) { v->hOffset = std::clamp(v->hOffset, 0, std::max(v->propertiesWidth - 1, 0)); });
}

void FileListPlaceControls(Session* s) {
  OnView(s, [s](FileListView* v) {
    if (s->mainWindow) WinMove(v->window, WinClientRect(s->mainWindow));
    WinMove(v->commandLabel, v->labelRect);
    WinMove(v->commandField, v->fieldRect);
    WinMove(v->enterButton, v->enterRect);
    WinMove(v->endButton, v->closeRect);
    WinMove(v->vScroll, v->vScrollRect);
    WinMove(v->hScroll, v->hScrollRect);
    WinMove(v->cornerBox, v->cornerRect);
  });
}

void FileListPlaceHeaders(Session* s) {
  OnView(s, [](FileListView* v) {
    if (!v->window) return;
    Rect headers{1, 0, 1, v->width};
    WinInvalidate(v->window, &headers);
  });
}

void FileListFocusCommand(Session* s) {
  OnView(s, [](FileListView* v) {
    v->focusRow = -1;
    if (v->commandField) WinSetFocus(ComboGetEdit(v->commandField) ? ComboGetEdit(v->commandField) : v->commandField);
  });
}

void FileListInvalidate(Session* s) {
  OnView(s, [](FileListView* v) {
    if (v->window) WinInvalidate(v->window);
  });
}

void FileListSetTitle(Session* s) {
  OnView(s, [s](FileListView* v) {
    FileListFillRows(v);
    // The fields show the line commands still waiting on the shown entries.
    for (int r = 0; r < kFileListMaxRows; ++r) {
      const DIRLISTENTRY* e = v->rowEntries[static_cast<size_t>(r)];
      v->lineCommandText[static_cast<size_t>(r)] = e ? e->pendingCommand : std::string();
    }
    SessionSetTitle(s, FileListTitleText(s, v));
  });
}

void FileListRedraw(Session* s) {
  FileListSetTitle(s);
  FileListInvalidate(s);
  FileListUpdateVScroll(s);
}

void FileListUpdateVScroll(Session* s) {
  OnView(s, [](FileListView* v) {
    int pos = v->topIndex < 2 ? 0 : v->topIndex >= v->maxTop - 1 ? 100 : static_cast<int>(static_cast<long long>(v->topIndex) * 100 / v->maxTop);
    ScrollBarSetPos(v->vScroll, pos);
  });
}

void FileListUpdateHScroll(Session* s) {
  OnView(s, [](FileListView* v) {
    int pos = v->hOffset == 0 ? 0 : v->hOffset == v->propertiesWidth - 1 ? 100 : v->hOffset * 100 / v->propertiesWidth;
    ScrollBarSetPos(v->hScroll, pos);
  });
}

void FileListUpdateActionTexts(Session* s) {
  OnView(s, [s](FileListView* v) { FileListWriteActionWords(s, v); });
}

bool FileListRegisterClass() { return WinRegisterClass({kFileListClass, FileListWndProc, ClrLightGrey, true}); }

long FileListWndProc(WinId win, Msg& msg) {
  Session* s = SessionFromWindow(win);
  FileListView* v = ViewOf(win);
  if (!s || !v) return WinDefaultProc(win, msg);
  switch (msg.kind) {
    case MsgKind::Paint: {
      Canvas& c = *msg.canvas;
      c.Fill(WinClientRect(win), kFileFg, ClrLightGrey);
      PaintHeaders(v, c);
      PaintRows(v, c);
      std::string status = v->statusText;
      status.resize(static_cast<size_t>(std::max(v->width - 1, 0)), ' ');
      c.Text(v->statusRow, 0, status, kFileFg, ClrLightGrey);
      return 0;
    }
    case MsgKind::Scroll: OnScroll(s, v, msg); return 0;
    case MsgKind::Command:
      if (msg.param != NotifyClicked) return 0;
      if (msg.id == kIdButton) FileListEnter(s);
      if (msg.id == kIdClose) FileListPostCommand(s, "END");
      return 0;
    case MsgKind::KeyDown:
      if (FileListKeyDown(s, msg)) return 0;
      [[fallthrough]];
    case MsgKind::SysKeyDown:
      // Function keys, Ctrl keys and the menu are the main window's.
      return s->mainWindow ? WinSend(s->mainWindow, msg) : 0;
    case MsgKind::KeyUp: FileListKeyUp(s, msg); break;
    case MsgKind::Close: FunctionKeyPress(s, Key::F3, 0); return 0;
    case MsgKind::MouseDown: OnMouseDown(s, v, msg); return 0;
    case MsgKind::MouseDouble:
      // The first click selected the row: open it by the default action.
      if (msg.row >= v->rowsTop && msg.row < v->rowsTop + v->rows && msg.col >= kNameCol) FileListEnter(s);
      return 0;
    case MsgKind::MouseWheel:
      if (msg.delta != 0) FileListCommand(s, (msg.delta > 0 ? "UP " : "DOWN ") + std::to_string(std::abs(msg.delta)));
      return 0;
    default: break;
  }
  return WinDefaultProc(win, msg);
}
