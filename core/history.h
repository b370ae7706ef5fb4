// The primary-command history that all cooperating sessions share (kept by
// the session registry): what is recorded, and the stepping through it for
// RETRIEVE.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/window.h"

struct Session;

// Commands whose first word is one of these are not recorded.
inline constexpr std::array<std::string_view, 16> kHistorySkipWords = {
    "COPY", "CUT", "DELETE", "DOWN", "END", "HELP", "LEFT", "PASTE",
    "RCHANGE", "RETRIEVE", "RETURN", "RFIND", "RIGHT", "SPLITH", "SWAP", "UP",
};

// Hands a command, as typed, to the shared history unless its first word (up
// to a blank or ';', in capitals) is a skip word.
void HistoryAdd(Session* s, std::string_view text);
// The next older (newer) entry from this process's retrieve position.
std::string HistoryOlder(Session* s);
std::string HistoryNewer(Session* s);
// Fills a command combo box's list from the shared command history, from the
// retrieve position on to older entries, and empties its field.
void HistoryFillCombo(Session* s, WinId combo);
