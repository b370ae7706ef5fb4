// What a terminal's keys and mouse mean as input events. Pure functions over
// what ncurses hands over, so that they can be tried without a terminal.
#pragma once

#include <string_view>

#include "platform/backend/backend.h"

// How the terminal numbers the function keys past F12. xterm and its followers
// give Shift+F1 as F13, Ctrl+F1 as F25 and so on in blocks of twelve; the VT220
// family (the Linux console, rxvt) gives Shift+F3 as F13, F11 and F12 doubling
// as Shift+F1 and Shift+F2.
enum class FunctionKeyScheme { Xterm, Vt220 };

// One keystroke: a character (isKeyCode false) or an ncurses key code. name is
// ncurses' name of a key code it defined at run time from the terminal's
// description ("kLFT5"), empty for the others. alt: the key came after an ESC
// of its own. False when the keystroke means nothing to the editor.
bool TerminalTranslateKey(int code, bool isKeyCode, std::string_view name, bool alt,
                          FunctionKeyScheme scheme, InputEvent& ev);

// An escape sequence ncurses did not know, without its ESC: "[1;5A", "OP",
// "[3;2~". Lets modified keys work when the terminal's description is thinner
// than the terminal; unknown sequences are dropped, never typed.
bool TerminalTranslateSequence(std::string_view seq, InputEvent& ev);

// One ncurses mouse report. buttonsDown holds a bit per button held (bit 0 for
// button 1) and is updated; movement is reported only while a button is held.
bool TerminalTranslateMouse(unsigned long bstate, int row, int col, unsigned& buttonsDown,
                            InputEvent& ev);
