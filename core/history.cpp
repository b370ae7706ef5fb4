/*
 * Passes commands to the registry's shared history and reads them back; without a registry, adding
 * does nothing and stepping gives an empty string.
 */
#include "core/history.h"

#include <algorithm>

#include "core/registry.h"
#include "core/session.h"
#include "core/text.h"
#include "platform/combobox.h"

namespace {

bool Skipped(std::string_view text) {
  // "end;save" yields END, which is skipped.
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

void HistoryFillCombo(Session* s, WinId combo) {
  ComboReset(combo);
  int position = HistoryPosition(s->registry);
  if (position < 0 || position >= kHistoryEntries) position = 0;
  // The entries are read as a ring: from position 3 they run to the last slot, then 0, 1 and 2, so
  // each is added once.
  for (int i = 0; i < kHistoryEntries; ++i) ComboAdd(combo, HistoryEntry(s->registry, (position + i) % kHistoryEntries));
  ComboSetSel(combo, 0);
  ComboSetText(combo, "");
}
