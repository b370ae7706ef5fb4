// EXPORT: the selected lines written to a file, also the writer of CREATE
// and REPLACE.
//
// Every data line from the first selected line to the last is written whole,
// whatever columns were selected: RECFM V records with the file's record
// terminator (padded with blanks to the record length with BOOLpadblanks),
// RECFM F records of exactly the record length, back to back. The file is
// written beside its place and renamed into it once it is complete, so that
// a failure leaves what was there before.
#pragma once

#include <string>
#include <string_view>

struct Line;
struct Task;

enum class ExportKind : int { Create = 1, Replace = 2, Export = 3 };

// Writes the selection to the named file (none: the file dialog asks for the
// name); kinds differ in what they do with an existing file. 0 when written,
// -1 otherwise (the reason was shown, or the user cancelled).
int ExportCommand(Task* task, std::string_view fileName, ExportKind kind);
// Writes the data lines from first to last (the hidden ones between them
// included) to the file at path. An existing file is refused by CREATE, and by
// REPLACE while a task holds it for edit; otherwise it is replaced once the
// new one is complete. 0 when written, -1 after a message.
int ExportLines(Task* task, const std::string& path, ExportKind kind, Line* first, Line* last);
