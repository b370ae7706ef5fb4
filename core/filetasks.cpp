#include "core/filetasks.h"

#include <algorithm>
#include <cstring>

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

bool BytesHoldEitherCase(std::string_view bytes, std::string_view upper, std::string_view lower) {
  const size_t n = upper.size();
  if (n == 0 || lower.size() != n || bytes.size() < n) return false;
  const char* data = bytes.data();
  const char* end = data + bytes.size() - n + 1;  // the last place a match may start, plus one
  // The next place of the first byte in each case, looked for again only
  // once the search has passed it.
  auto next = [end](const char* from, char c) {
    const void* p = std::memchr(from, c, static_cast<size_t>(end - from));
    return p ? static_cast<const char*>(p) : end;
  };
  const char* nextUpper = next(data, upper[0]);
  const char* nextLower = upper[0] == lower[0] ? end : next(data, lower[0]);
  for (;;) {
    const char* c = std::min(nextUpper, nextLower);
    if (c == end) return false;
    size_t i = 1;
    while (i < n && (c[i] == upper[i] || c[i] == lower[i])) ++i;
    if (i == n) return true;
    if (nextUpper == c) nextUpper = next(c + 1, upper[0]);
    if (nextLower == c) nextLower = next(c + 1, lower[0]);
  }
}
