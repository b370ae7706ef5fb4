// The clipboard: plain text. Inside the program it is bytes of a display code
// page with CR LF line ends; outside it is UTF-8.
//
// The process keeps its own copy; the backend adds the clipboard of the world
// outside. In the terminal that is a per-user file in the private runtime
// directory that every session of the user shares, the terminal's own
// clipboard (OSC 52, which reaches the desktop through ssh and tmux), and the
// desktop's clipboard through wl-copy/wl-paste or xclip when one of them is
// installed and a display is set. The tools run without a shell.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/codepage.h"

// Text read from outside is taken up to this size; more is no text at all.
inline constexpr std::size_t kClipboardReadMax = 256u * 1024u * 1024u;

// Puts the text on the clipboard: false, with the clipboard unchanged, when
// the backend's outside clipboard could not take it.
bool ClipboardSetText(std::string_view text, CodePage cp);
// The clipboard's text in the code page; nullopt when it holds none.
std::optional<std::string> ClipboardGetText(CodePage cp);

// Conversions between the code page (control codes kept as they are) and
// UTF-8; characters the code page lacks become '?'.
std::string ClipboardToUtf8(std::string_view text, CodePage cp);
std::string ClipboardFromUtf8(std::string_view utf8, CodePage cp);

// The terminal's stores.
// The per-user clipboard file; "" when there is no private runtime directory.
std::string ClipboardFilePath();
// Written whole or not at all (mode 0600); false with errno set.
bool ClipboardFileWrite(const std::string& path, std::string_view utf8);
std::optional<std::string> ClipboardFileRead(const std::string& path);
// The sequence that gives the terminal the text for its clipboard. Terminals
// take a limited amount this way: larger texts are not sent.
inline constexpr std::size_t kClipboardOsc52Max = 1'000'000;
std::string ClipboardOsc52(std::string_view utf8);
// The desktop's clipboard through its tools: false / nullopt when no display
// is set, no tool is installed or the tool failed.
bool SystemClipboardWrite(std::string_view utf8);
std::optional<std::string> SystemClipboardRead();
