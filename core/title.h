// The main window's title and the key legend.
#pragma once

#include <string_view>

struct Session;

void SessionSetTitle(Session* s, std::string_view text);
void KeyLegendBuild(Session* s);
