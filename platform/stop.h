// Why long work is to stop (see WinStopRequested in platform/window.h): a
// header of its own, for code that passes the answer on without the windows.
#pragma once

enum class StopRequest { None, Escape, End };
