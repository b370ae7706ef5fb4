/*
 * Checks colour pairs before they enter the session's colorPairs and reads them back by kind. The
 * kind indexes that array directly, so both functions test it with KindValid first. A refused pair
 * leaves the stored one unchanged.
 */
#include "core/colors.h"

#include <string>

#include "core/message.h"
#include "core/session.h"

namespace {
bool KindValid(int kind) { return kind >= 0 && kind < kColorPairCount; }
}  // namespace

int SessionSetColorPair(Session* s, int kind, int fg, int bg) {
  // No message here, because an invalid kind has no name to show.
  if (!KindValid(kind)) return -1;
  const std::string name(kColorPairNames[static_cast<std::size_t>(kind)]);
  if (fg < 0 || fg > 15) {
    ShowMessage(s, "'" + name + "' foreground color must be between 0 and 15.", MessageIn::Box);
    return -1;
  }
  if (bg < 0 || bg > 15) {
    ShowMessage(s, "'" + name + "' background color must be between 0 and 15.", MessageIn::Box);
    return -1;
  }
  if (fg == bg) {
    ShowMessage(s, "'" + name + "' foreground color must be different than background color.", MessageIn::Box);
    return -1;
  }
  s->colorPairs[static_cast<std::size_t>(kind)] = {fg, bg};
  return 0;
}

void SessionGetColorPair(const Session* s, int kind, int* fg, int* bg) {
  // The outputs keep whatever the caller put there.
  if (!KindValid(kind)) return;
  const ColorPair& pair = s->colorPairs[static_cast<std::size_t>(kind)];
  if (fg) *fg = pair.fg;
  if (bg) *bg = pair.bg;
}
