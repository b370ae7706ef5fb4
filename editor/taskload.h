// The editor's side of loading a task's file (the reading itself is the
// document's, document/fileload.h): opening it with the view's offset and
// CAPS decided, loading the rest with a progress window and ESC, and loading
// ahead while the program is idle.
#pragma once

struct Session;
struct Task;

// Opens the task's file and loads it (its first chunk under virtual load): 0,
// or -1 when the file cannot be used (the message has been shown and the file
// is closed).
int OpenTaskFile(Task* task);
// Loads the rest of the file. Once it takes a while, a progress window shows
// how far it got; ESC stops it (unless stop says Never) with the lines read
// kept and the rest loadable later, says so, and the result is false: the
// command that needed the whole file is not to go on. True when the file is
// loaded whole (or nothing was left to load, or a read error ended it).
enum class LoadStop { OnEscape, Never };
bool TaskLoadAll(Task* task, LoadStop stop = LoadStop::OnEscape);
// One step of loading ahead while the program is idle: a few chunks of the
// first task whose file is not loaded whole, for a few milliseconds, so that
// a key waits no longer than that. False once every file is whole.
bool LoadAheadStep(Session* s);
