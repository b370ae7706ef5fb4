// The global primary-command interpreter: window, session, file-opening and
// utility commands, one command per call.
#pragma once

#include <string_view>

#include "platform/window.h"

// Runs one command text on behalf of a window of the program.
int ExecPrimaryCommand(WinId win, std::string_view text);
