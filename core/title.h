// The main window's title and the key legend.
#pragma once

#include <string>
#include <string_view>

struct Session;

// Sets the main window's title: "LE" (with "[n]", the session's place in the
// registry, when several sessions run) for an empty text, which also names
// the session in the Window menus; any other text follows the prefix after
// two blanks.
void SessionSetTitle(Session* s, std::string_view text);
// Titles the window after a shown task: TaskTitleText of its name and
// directory, standing alone; it names the session in the Window menus too.
void SessionSetTaskTitle(Session* s, std::string_view name, std::string_view directory);
// "NAME (directory)"; the directory loses a trailing '/' unless it is the root.
std::string TaskTitleText(std::string_view name, std::string_view directory);
// Builds the legend naming the 3270-ENTER and carriage-return keys.
void KeyLegendBuild(Session* s);
