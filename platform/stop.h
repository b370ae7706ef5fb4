// Why long work is to stop (see WinStopRequested in platform/window.h): a
// header of its own, for code that passes the answer on without the windows.
#pragma once

#include <functional>

enum class StopRequest { None, Escape, End };

// Asked between the steps of long work: anything but None stops it there.
using StopAsk = std::function<StopRequest()>;
