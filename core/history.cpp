#include "core/history.h"

#include <algorithm>

#include "core/registry.h"
#include "core/session.h"
#include "core/text.h"

namespace {

bool Skipped(std::string_view text) {
  std::string word = TextUpper(text.substr(0, text.find_first_of(" ;")));
  return std::find(kHistorySkipWords.begin(), kHistorySkipWords.end(), word) != kHistorySkipWords.end();
}

}  // namespace

void HistoryAdd(Session* s, std::string_view text) {
  if (!s->registry || text.empty() || Skipped(text)) return;
  RegistryHistoryAdd(s->registry, text);
}

std::string HistoryOlder(Session* s) { return s->registry ? RegistryHistoryOlder(s->registry) : std::string(); }

std::string HistoryNewer(Session* s) { return s->registry ? RegistryHistoryNewer(s->registry) : std::string(); }
