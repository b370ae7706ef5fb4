// The message service: every message the program gives the user goes through
// ShowMessage, to the message line or to a message box.
#pragma once

#include <string_view>

struct Session;
struct Task;

int ShowMessage(Session* s, std::string_view text, int popup);
int TaskMessage(Task* task, std::string_view text, int popup, int kind);
void MessageSound(Session* s);
void CooperationOffMessage(Session* s, std::string_view command);

// Tests watch the messages through this hook; it sees every text shown.
void MessageSetObserver(void (*observer)(std::string_view text, int popup));
