// The commands that act on the whole session (PFSHOW, RETURN, DEFAULTS).
#pragma once

struct Session;

// Ends every task (a modified one is saved without a question) and every file
// list, leaving the session running with nothing shown.
void SessionEndAll(Session* s);
