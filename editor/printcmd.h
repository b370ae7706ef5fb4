// PRINT: the whole task or its selected lines on the session's printer set-up.
#pragma once

#include <istream>
#include <string_view>
#include <vector>

#include "filelist/print.h"

struct FileProfile;
struct Session;
struct Task;

// PRINT [X | NX | PART]: X prints only the excluded lines, NX only the shown
// ones, PART tells how to print a part; with a selection only its lines print.
// The selection is cleared afterwards.
void PrintPartCommand(Task* task, std::string_view operand);

// The records of a file as its profile divides them for printing it whole:
// RECFM F in records of exactly MaxRecLen bytes (the last one may be short),
// RECFM V at each LF (a CR before it dropped, a line longer than MaxRecLen
// going on as further records, no empty record after the last LF). An EBCDIC
// file's records are translated into the display set as the editor shows
// them; codes without a counterpart are reported once for the path.
std::vector<PrintLine> FilePrintRecords(Session* s, std::istream& in, const FileProfile& profile,
                                        std::string_view path);
