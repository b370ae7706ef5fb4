// Controls: each a window class with a model that tests can read and drive.
#pragma once

#include <string>
#include <string_view>

#include "platform/window.h"

// Class names.
inline constexpr std::string_view kStaticClass = "Static";
inline constexpr std::string_view kButtonClass = "Button";
inline constexpr std::string_view kStatusClass = "Status";

// Notify codes a control sends to its parent as Command messages (id = the
// control's id, param = the code).
enum : long { NotifyClicked = 0 };

void ControlsRegister();

// Static text: '&' marks a mnemonic (shown underlined), "&&" is a plain '&'.
// Push buttons draw as "[ text ]", the default button as "[<text>]".
// The status line shows its text on one row.


