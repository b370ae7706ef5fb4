#include "platform/background.h"

#include <algorithm>
#include <deque>
#include <pthread.h>
#include <thread>

namespace {

void Run(OsTask& task) {
  task.work();
  task.work = nullptr;  // what it captured goes now, not with the last owner
  std::lock_guard<std::mutex> hold(task.lock);
  task.done = true;
  task.finished.notify_all();
}

// One helper for each processor beside the calling thread's, seven at most:
// the kernel answers directory reads and file status on every processor at
// once.
struct Helpers {
  std::mutex lock;
  std::condition_variable queued;
  std::deque<std::shared_ptr<OsTask>> tasks;
  unsigned count = std::min(7u, std::max(1u, std::thread::hardware_concurrency()) - 1);

  Helpers() {
    for (unsigned i = 0; i < count; ++i) std::thread([this] { Serve(); }).detach();
  }
  void Serve() {
    pthread_setname_np(pthread_self(), "kov-helper");  // told apart in profiles and debuggers
    for (;;) {
      std::shared_ptr<OsTask> task;
      {
        std::unique_lock<std::mutex> hold(lock);
        queued.wait(hold, [this] { return !tasks.empty(); });
        task = std::move(tasks.front());
        tasks.pop_front();
      }
      if (!task->taken.exchange(true)) Run(*task);
    }
  }
};

// The helpers serve until the process ends, so they are never torn down.
Helpers& TheHelpers() {
  static Helpers* helpers = new Helpers;
  return *helpers;
}

}  // namespace

std::shared_ptr<OsTask> OsTaskStart(std::function<void()> work) {
  auto task = std::make_shared<OsTask>();
  task->work = std::move(work);
  Helpers& h = TheHelpers();
  if (h.count == 0) return task;  // one processor: the task waits for its finish
  {
    std::lock_guard<std::mutex> hold(h.lock);
    h.tasks.push_back(task);
  }
  h.queued.notify_one();
  return task;
}

void OsTaskFinish(OsTask& task) {
  if (!task.taken.exchange(true)) {
    Run(task);
    return;
  }
  std::unique_lock<std::mutex> hold(task.lock);
  task.finished.wait(hold, [&] { return task.done; });
}
