// The message service: every message the program gives the user goes through
// ShowMessage, to the message line or to a message box.
#pragma once

#include <string_view>

#include "core/messagein.h"
#include "platform/msgbox.h"

struct Session;
struct Task;

int ShowMessage(Session* s, std::string_view text, MessageIn in);
// A question in a message box over the main window; the observer sees it as a box.
MsgBoxResult AskQuestion(Session* s, std::string_view text, MsgBoxButtons buttons);
void MessageSound(Session* s);
void CooperationOffMessage(Session* s, std::string_view command);
// Whether the session cooperates with the others; when it does not, the
// command is refused with the notice above.
bool CooperationOn(Session* s, std::string_view command);

// Tests watch the messages through this hook; it sees every text shown, with
// its MessageIn as a number (1 a box).
void MessageSetObserver(void (*observer)(std::string_view text, int popup));

// Tells the user in a message box: "<what> is not available in this version yet."
void ShowNotAvailable(Session* s, std::string_view what);
// The same for a dialog, named in capitals: "Dialog 'FIND' is not available ...".
void DlgNotAvailable(Session* s, std::string_view name);
