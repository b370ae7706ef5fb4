// What a terminal's keys and mouse mean as input events. Pure functions over
// what ncurses hands over, so that they can be tried without a terminal.
#pragma once

#include <string_view>
#include <vector>

#include "platform/backend/backend.h"

// How the terminal numbers the function keys past F12, which stand for F1 to
// F12 with modifiers: every function key becomes F1 to F12 with Shift, Ctrl
// and Alt as the modifiers say. xterm and its followers give Shift+F1 as F13,
// Ctrl+F1 as F25, Ctrl+Shift+F1 as F37, Alt+F1 as F49 and Alt+Shift+F1 as
// F61, in blocks of twelve; the VT220 family (the Linux console, rxvt) gives
// Shift+F3 as F13, F11 and F12 doubling as Shift+F1 and Shift+F2, and rxvt
// goes on with Shift+F11 as F21, Ctrl+F1 as F23 and Ctrl+Shift+F3 as F35.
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
//
// Terminals with a fuller keyboard report send more: the kitty keyboard
// protocol's key reports ("[13;5u" Ctrl+Enter, "[57414u" keypad Enter,
// "[57448;5u" the right-hand Ctrl, "[97;;97u" a typed a, an event type after
// the modifiers: "[57448;1:3u" the right-hand Ctrl let go), and xterm's
// modifyOtherKeys reports ("[27;5;13~" Ctrl+Enter). Key releases are reported
// for the keys that are not typed characters.
//
// Function keys come in every form a terminal sends: xterm's "[1;5P" and
// "[15;2~" (the modifier parameter), the VT220's F13 to F20 ("[25~" is
// Shift+F3), rxvt's last bytes for the modifiers ("[11^" Ctrl+F1, "[23$"
// Shift+F11, "[25@" Ctrl+Shift+F3), and kitty's own numbers for F13 to F35
// ("[57376u" F13, which is Shift+F1 as in xterm's blocks).
//
// Every event a sequence stands for, in order (a kitty report can carry more
// than one typed character); none when it means nothing to the editor.
std::vector<InputEvent> TerminalSequenceEvents(std::string_view seq);

// Whether an escape sequence read so far (without its ESC: "[15;2", "[15;2~")
// is complete: its last byte has come.
bool TerminalSequenceComplete(std::string_view seq);

// What a terminal must speak to report a key as itself: Ctrl+Enter comes with
// the kitty keyboard protocol or xterm's modifyOtherKeys, a Ctrl key alone
// (the right-hand one) only with the kitty protocol; any terminal reports the
// rest.
enum class KeyReport { Plain, OtherKeys, Kitty };
KeyReport KeyReportNeeded(Key key, unsigned mods);

// What the terminal answered to the questions it is asked at start (without
// the ESC): its kitty keyboard flags ("[?0u"), which only a terminal that has
// the protocol sends, and its device attributes ("[?62;22c"), which every
// terminal sends after the other answer.
enum class TerminalReply { None, KeyboardFlags, DeviceAttributes };
TerminalReply TerminalParseReply(std::string_view seq);

// The questions, and the requests that turn the keyboard reports on and off.
// kitty: disambiguated keys, event types, alternate keys, every key as a
// report, with its text. modifyOtherKeys, level 1: the keys that would else
// send what another key sends (Ctrl+Enter).
inline constexpr std::string_view kTerminalQueryKeyboard = "\033[?u\033[c";
inline constexpr std::string_view kTerminalKittyOn = "\033[>31u";
inline constexpr std::string_view kTerminalKittyOff = "\033[<u";
inline constexpr std::string_view kTerminalModifyOtherKeysOn = "\033[>4;1m";
inline constexpr std::string_view kTerminalModifyOtherKeysOff = "\033[>4m";

// A mouse report in xterm's SGR form, as it comes after ESC: "[<b;col;rowM" for
// a press or a move, "[<b;col;rowm" for a release (col and row from 1). Gives
// the ncurses button state it stands for and the 0-based cell; false for
// anything else. ncurses reads these itself only where the terminal's
// description says the terminal sends them; the program asks every terminal.
bool TerminalSgrMouse(std::string_view seq, unsigned long& bstate, int& row, int& col);

// One ncurses mouse report. buttonsDown holds a bit per button held (bit 0 for
// button 1) and is updated; movement is reported only while a button is held.
bool TerminalTranslateMouse(unsigned long bstate, int row, int col, unsigned& buttonsDown,
                            InputEvent& ev);
