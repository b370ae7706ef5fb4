// The progress window: a captioned window across the top of the main window's
// client area that long operations show, fill with a line of text and hide.
// The user cannot close it; keys are not its business, so a long operation
// still finds ESC in the queue (WinStopRequested) to stop on.
#pragma once

#include <string_view>

struct Session;

// Creates the window on first use; shows it with the title.
void ProgressShow(Session* s, std::string_view title);
// Sets the line of text and paints it at once. Nothing without a window.
void ProgressSetText(Session* s, std::string_view text);
// Hides the window (it is kept for the next show). Nothing without a window.
void ProgressHide(Session* s);
