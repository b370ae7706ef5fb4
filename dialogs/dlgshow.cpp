// Running a dialog by name: the cache of parsed definitions, the frame, the
// layout, the modal run and its outcome.
#include <algorithm>
#include <cctype>

#include "core/frames.h"
#include "core/message.h"
#include "core/searchpath.h"
#include "core/text.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"
#include "dialogs/dlglayout.h"
#include "dialogs/dlgrun.h"

namespace {

DLGCACHE* CacheGet(Session* s) {
  if (!s->dialog) {
    s->dialog = new DLGCACHE;
    s->dialogFree = DlgCacheDestroy;
  }
  return DlgCacheOf(s);
}

bool IsRunning(const DLGCACHE* cache, const DLGDEF* def) {
  return cache && std::find(cache->running.begin(), cache->running.end(), def) != cache->running.end();
}

bool IsRunningName(const DLGCACHE* cache, std::string_view name) {
  return cache && std::any_of(cache->running.begin(), cache->running.end(),
                              [&](const DLGDEF* d) { return d->name == name; });
}

bool InCache(DLGCACHE* cache, const DLGDEF* def) {
  for (void* p = ListFirst(&cache->definitions); p; p = ListNext(p))
    if (p == def) return true;
  return false;
}

// Takes a definition out of the cache and frees it; one that is running is
// freed by its run when it ends.
void Drop(Session* s, DLGCACHE* cache, DLGDEF* def) {
  ListRemove(&cache->definitions, def);
  if (!IsRunning(cache, def)) DlgFree(s, def);
}

DLGDEF* Cached(DLGCACHE* cache, std::string_view name) {
  for (void* p = ListFirst(&cache->definitions); p; p = ListNext(p)) {
    auto* def = static_cast<DLGDEF*>(p);
    if (def->name == name) return def;
  }
  return nullptr;
}

// The dialogs whose F4 cannot hand RETURN on while they run.
bool KeepsReturn(std::string_view name) {
  for (std::string_view n : {"PROPSHEET", "PSBOOL", "PSCHOICE", "PSNUMBER", "PSSTRING"})
    if (name == n) return true;
  return false;
}

}  // namespace

int DlgShow(Session* s, std::string_view rawName) {
  const std::string name = TextUpper(rawName.substr(0, kDlgNameMax));
  const bool legacy = VarGetValue(s, "ZMENUSTYLE") == "Legacy KOV";
  DLGCACHE* cache = CacheGet(s);

  // The frame comes first, so that whatever follows fails, the caller pops
  // this dialog's frame and no other. A dialog shown again over itself (a
  // command posted while it runs) gets a frame of its own.
  const DLGSTACKFRAME* top = SessionGetTopFrame(s);
  const bool onTop = FrameKindIs(top, "dialog") && std::string_view(top->argument) == std::string_view(name).substr(0, kFrameTextMax);
  if (!onTop || IsRunningName(cache, name)) FramePush(s, "dialog", name);

  // A running definition is never reused, replaced or freed here.
  DLGDEF* def = Cached(cache, name);
  if (def && IsRunning(cache, def)) {
    def = nullptr;
  } else if (def && !(VarIsTrue(s, "ZCACHE.DIALOGS") && !legacy)) {
    Drop(s, cache, def);
    def = nullptr;
  }
  if (!def) {
    std::unique_ptr<DLGDEF> parsed = DlgDefLoad(s, name);
    if (!parsed) return kDlgFailed;
    def = parsed.release();
    int minWidth = 0, minHeight = 0;
    if (legacy && s->mainWindow) {
      // As large as the main window inside a dialog's frame.
      Rect main = WinRect(s->mainWindow);
      minWidth = std::max(0, main.cols - 2) * 4;
      minHeight = std::max(0, main.rows - 2) * 16;
    }
    DlgLayout(*def, 1, 1, minWidth, minHeight);  // a character of the dialog font is a cell
    ListAppend(&cache->definitions, def);
  }
  def->current = nullptr;
  def->closed = def->help = def->returned = false;

  // A message given about this dialog as it ended (a value refused) would be
  // hidden under it: it shows it, once.
  std::string message;
  if (!s->dialogMessage.empty() && s->dialogMessageFor == std::string_view(name).substr(0, kFrameTextMax)) {
    message = std::move(s->dialogMessage);
    s->dialogMessage.clear();
    s->dialogMessageFor.clear();
  }

  cache->current = def;
  cache->running.push_back(def);
  int result;
  if (cache->scripted) {
    result = DlgScriptRun(s, *def);
  } else {
    DlgRun run{s, def, {}};
    result = DialogRun(s->mainWindow, DlgBuildTemplate(s, *def, message), DlgRunProc, &run);
  }
  def->window = 0;
  cache->running.erase(std::find(cache->running.begin(), cache->running.end(), def));
  cache->current = cache->running.empty() ? def : cache->running.back();

  // Dropped from the cache while it ran: this run owned it last.
  const bool dropped = !InCache(cache, def);
  const bool help = def->help, returned = def->returned, closed = def->closed;
  if (result == DialogFailed) {
    ShowMessage(s, "DialogBoxIndirect failed for dialog " + name, MessageIn::Box);
    if (!dropped) ListRemove(&cache->definitions, def);
    DlgFree(s, def);
    return kDlgFailed;
  }
  if (dropped) DlgFree(s, def);
  if (result == DialogTooSmall) return kDlgFailed;  // the user has been told
  if (help) return kDlgHelp;
  if (returned) {
    if (KeepsReturn(name)) {
      ShowMessage(s, "Apply RETURN again after this dialog terminates.", MessageIn::Box);
    } else {
      WinPostCommand(s->mainWindow, 0, "RETURN");
    }
    return kDlgReturn;
  }
  // Ended by the loop (the program is closing) is closing it too.
  if (closed || result != DialogOk) return kDlgClosed;
  return kDlgEnded;
}

void DlgStartAt(Session* s, std::string_view var) { CacheGet(s)->startAt = std::string(var); }

bool DlgShowDefinition(Session* s, std::string_view name) {
  // A dialog's name is a word: it never reaches outside the dialogs' directories.
  if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; }))
    return false;
  if (FindFileOnPath(s, "ZPATH.DIALOGS", TextUpper(name) + ".dlg").empty()) return false;
  switch (DlgShow(s, name)) {
    case kDlgHelp: WinPostCommand(s->mainWindow, 0, "HELP"); break;
    case kDlgReturn: break;
    default: FramePop(s); break;
  }
  return true;
}

// ---------------------------------------------------------------------------
// The cache

void DlgCacheDrop(Session* s, std::string_view name) {
  DLGCACHE* cache = DlgCacheOf(s);
  if (!cache) return;
  if (DLGDEF* def = Cached(cache, TextUpper(name))) Drop(s, cache, def);
}

void DlgCacheClear(Session* s) {
  DLGCACHE* cache = DlgCacheOf(s);
  if (!cache) return;
  while (auto* def = static_cast<DLGDEF*>(ListFirst(&cache->definitions))) Drop(s, cache, def);
}

void DlgCacheDestroy(Session* s) {
  DLGCACHE* cache = DlgCacheOf(s);
  if (!cache) return;
  DlgCacheClear(s);
  s->dialog = nullptr;
  s->dialogFree = nullptr;
  delete cache;
}

// ---------------------------------------------------------------------------
// The scripted run

void DlgScriptInstall(Session* s, std::vector<DlgReply> replies) {
  DLGCACHE* cache = CacheGet(s);
  cache->scripted = true;
  cache->replies = std::move(replies);
  cache->scriptShown.clear();
  cache->scriptStart.clear();
}

void DlgScriptRemove(Session* s) {
  if (DLGCACHE* cache = DlgCacheOf(s)) {
    cache->scripted = false;
    cache->replies.clear();
  }
}

int DlgScriptPending(const Session* s) {
  const DLGCACHE* cache = DlgCacheOf(s);
  return cache ? static_cast<int>(cache->replies.size()) : 0;
}
