// Work done beside the calling thread: a few helper threads, started once for
// the life of the process, run queued tasks in the order they were queued.
// The thread that needs a task's result finishes it: it runs the task itself
// when no helper has begun it yet, else waits for the helper. A task must not
// touch anything the calling thread changes meanwhile (the session, the
// windows, the program's pools): it works on what it was given and keeps its
// result in what it captured.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

struct OsTask {
  std::function<void()> work;
  std::atomic<bool> taken{false};  // a thread has begun it
  std::mutex lock;
  std::condition_variable finished;
  bool done = false;
};

// Queues work for the helper threads.
std::shared_ptr<OsTask> OsTaskStart(std::function<void()> work);
// Returns when the task has run (on this thread, when no helper took it).
void OsTaskFinish(OsTask& task);
