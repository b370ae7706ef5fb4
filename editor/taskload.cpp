/*
 * Opens a task's file and reads its records in chunks, to the end on demand or in short time
 * slices. Opening also settles CAPS, which can force the full load. Both ways of loading ask
 * DocCanLoad first and continue while LoadNextChunk returns 1, so a slice can begin a load that a
 * later full load completes.
 */
#include "editor/taskload.h"

#include <chrono>
#include <string>

#include "core/lists.h"
#include "core/message.h"
#include "core/progress.h"
#include "core/session.h"
#include "document/fileload.h"
#include "document/fileprofile.h"
#include "document/line.h"
#include "editor/commandids.h"
#include "editor/task.h"
#include "platform/window.h"

namespace {

// CAPS AUTO: CAPS goes on for a file whose letters are all capitals.
void DecideCaps(Task* task) {
  FileProfile* p = task->profile;
  switch (p->CapsMode) {
    case kCapsOn: p->caps = 1; return;
    case kCapsAuto: break;
    default: p->caps = 0; return;
  }
  // Off is the starting value, so each early return below leaves CAPS off.
  p->caps = 0;
  if (task->session->quiet || task->browse) return;
  // The whole file is needed, since its last record may hold the only small letter.
  TaskLoadAll(task, LoadStop::Never);
  bool letter = false;
  for (auto* line = static_cast<Line*>(ListFirst(&task->lines)); line; line = LineNext(line)) {
    if (line->type != LineType::Data) continue;
    for (char c : LineView(line)) {
      // One small letter settles it: "ABc" leaves CAPS off, "AB 12" turns it on, and "123" has no
      // letter and leaves it off.
      if (c >= 'a' && c <= 'z') return;
      if (c >= 'A' && c <= 'Z') letter = true;
    }
  }
  if (!letter) return;
  p->caps = 1;
  ShowMessage(task->session, "All alpha characters are upcase, CAPS set ON.", MessageIn::Line);
}

}  // namespace

int OpenTaskFile(Task* task) {
  if (!task || !task->profile) return -1;
  task->leftOffset = task->profile->Offset;
  if (DocOpenFile(task) != 0) return -1;
  DecideCaps(task);
  // Messages during the load may have let the task end, so success is reported only while the
  // session still has it.
  return TaskIsAlive(task->session, task) ? 0 : -1;
}

namespace {

using LoadClock = std::chrono::steady_clock;
constexpr auto kLoadEscapeEvery = std::chrono::milliseconds(20);
constexpr auto kLoadProgressEvery = std::chrono::milliseconds(100);
constexpr auto kLoadAheadStep = std::chrono::milliseconds(20);

bool Interactive(const Session* s) { return s && !s->quiet && s->mainWindow; }

}  // namespace

bool TaskLoadAll(Task* task, LoadStop stop) {
  if (!DocCanLoad(task)) return true;
  Session* s = task->session;
  const bool interactive = Interactive(s);
  auto nextLook = LoadClock::now() + kLoadEscapeEvery;
  auto nextShow = LoadClock::now() + kLoadProgressEvery;
  bool shown = false;
  StopRequest stopped = StopRequest::None;
  while (LoadNextChunk(task) == 1) {
    if (!interactive) continue;
    const auto now = LoadClock::now();
    // The stop request is polled at most every 20 ms, and progress is updated only on such a pass
    // once 100 ms are over. A load done in 60 ms therefore shows no progress at all.
    if (now < nextLook) continue;
    nextLook = now + kLoadEscapeEvery;
    if (stop == LoadStop::OnEscape && (stopped = WinStopRequested()) != StopRequest::None) break;
    if (now < nextShow) continue;
    nextShow = now + kLoadProgressEvery;
    if (!shown) ProgressShow(s, "Loading " + task->displayName);
    shown = true;
    ProgressSetText(s, std::to_string(task->file->records) + " records loaded" +
                           (stop == LoadStop::OnEscape ? ", ESC stops." : "."));
  }
  if (shown) ProgressHide(s);
  if (stopped == StopRequest::None) return true;
  // The program being ended says nothing: it keeps the edits and goes.
  if (stopped == StopRequest::Escape) {
    ShowMessage(s, "Load stopped via ESC key after " + std::to_string(task->file->records) +
                       " records, command not done.",
                MessageIn::Line);
  }
  return false;
}

bool LoadAheadStep(Session* s) {
  Task* task = nullptr;
  for (void* t = s ? s->taskList.head : nullptr; t && !task; t = static_cast<SListLink*>(t)->next) {
    // The cast from a list node works because the link is the first part of a task.
    if (DocCanLoad(static_cast<Task*>(t))) task = static_cast<Task*>(t);
  }
  if (!task) return false;
  // Time is checked between chunks only, so a slow chunk can overrun the 20 ms.
  const auto end = LoadClock::now() + kLoadAheadStep;
  bool more = true;
  while (more && LoadClock::now() < end) more = LoadNextChunk(task) == 1;
  // The new lines move the thumb, and show when the end of the loaded part is
  // on the screen.
  if (Interactive(s) && SessionHasTask(s, task) && task == SessionGetCurrentTask(s)) {
    task->repaintPending = true;
    task->caretPending = true;
    EditServePending(s);
  }
  // True means a task was worked on, even if this step finished its load; the next call finds out
  // that nothing is left.
  return true;
}

