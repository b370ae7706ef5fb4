// SPLITF, SPLITH and SPLITV: another session of the program, started as a new
// process, beside this one.
#pragma once

struct Session;

// Writes the main profile, so that the new session starts with the current
// settings, and starts the program again with no arguments: 0 when it was
// started, -1 (after a message) when it could not be.
int SplitFCommand(Session* s);
// A new session below (SPLITH) or beside (SPLITV) this one; with more than one
// session running already, it says so and starts one as SPLITF does.
void SplitHCommand(Session* s);
void SplitVCommand(Session* s);
