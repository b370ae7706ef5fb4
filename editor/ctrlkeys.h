// Ctrl+letter keys and the commands they are mapped to.
#pragma once

#include <string>

#include "platform/window.h"

struct Session;

// The command of a Ctrl+letter key (code 1 for Ctrl+A): the value of ZCTRL.<letter>,
// with the command field's text as its operand (the field is then cleared), or
// "" after a message when the key has no mapping. commandField may be 0.
std::string CtrlKeyMap(Session* s, int code, WinId commandField);
