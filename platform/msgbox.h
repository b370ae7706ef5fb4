// Message boxes: a text with a caption, OK, OK/Cancel, Yes/No or Yes/No/Cancel
// buttons and an icon kind, run in a nested loop that keeps dispatching.
#pragma once

#include <string_view>

#include "platform/window.h"

enum class MsgBoxButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgBoxIcon { None, Information, Question, Warning, Error };
enum class MsgBoxResult { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

MsgBoxResult MessageBoxRun(WinId owner, std::string_view text, std::string_view caption,
                           MsgBoxButtons buttons, MsgBoxIcon icon = MsgBoxIcon::None);
