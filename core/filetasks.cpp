#include "core/filetasks.h"

namespace {
// Filled as the program loads, from another file's namespace-scope initialiser.
FileTasks& Registered() {
  static FileTasks tasks;
  return tasks;
}
}  // namespace

bool FileTasksRegister(const FileTasks& tasks) {
  Registered() = tasks;
  return true;
}

const FileTasks& FileTasksRegistered() { return Registered(); }
