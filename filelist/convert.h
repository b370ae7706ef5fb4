// The file conversions of the convert wizard: record terminators (CR LF and
// LF), variable to fixed records, a change of fixed record length, fixed to
// variable records, and the character set of a whole file.
//
// Each reads the old file and writes a new one; the old file is never
// changed. The new file is created under its name only when the conversion
// has succeeded (it is written beside it under a temporary name and renamed
// into place, never over a file that has appeared meanwhile), so a failure
// leaves nothing under the new name. Files stream through fixed buffers:
// any size converts in constant memory.
//
// Each returns 0 on success and -1 on failure, after telling the user why in
// a message box; a cancelled question returns -1 with no message.
#pragma once

#include <string_view>

struct Session;
class FileReplacement;

// The longest record the terminator conversions take.
inline constexpr int kConvertRecordLimit = 4094;
// Fixed record lengths the conversions take: 1 to this.
inline constexpr int kConvertLreclMax = 64000;

int ConvertCrLfToLf(Session* s, std::string_view oldPath, std::string_view newPath, int recordLimit);
int ConvertLfToCrLf(Session* s, std::string_view oldPath, std::string_view newPath, int recordLimit);
// Records separated by the old terminator (one or two characters) are written
// followed by the new one; the new file always ends with a terminator. With a
// two-character terminator, a first character not followed by the second is
// kept as data.
int ConvertTerminators(Session* s, std::string_view oldPath, std::string_view newPath,
                       std::string_view oldTerminator, std::string_view newTerminator, int recordLimit);
// Lines (ended by LF or CR LF) become records of newLrecl bytes, padded with
// the pad byte (a blank: ' ' in ASCII, X'40' in EBCDIC).
int ConvertVarToFixed(Session* s, std::string_view oldPath, std::string_view newPath, int recordLimit,
                      int newLrecl, char pad);
// Fixed records of oldLrecl bytes are cut or padded to newLrecl, after the
// user agreed to it; a short last record is cut or padded from its own bytes.
int ConvertChangeLrecl(Session* s, std::string_view oldPath, std::string_view newPath, int oldLrecl,
                       int newLrecl, char pad);
// Fixed records of oldLrecl bytes become lines ended by the terminator, with
// or without their trailing pad bytes.
int ConvertFixedToVar(Session* s, std::string_view oldPath, std::string_view newPath,
                      std::string_view terminator, int oldLrecl, bool deleteTrailing, char pad);
// Every byte translated: 1 EBCDIC to ASCII-IBMPC, 2 ASCII-IBMPC to EBCDIC,
// 3 EBCDIC to ASCII-ISO8859, 4 ASCII-ISO8859 to EBCDIC, 5 ASCII-IBMPC to
// ASCII-ISO8859, 6 ASCII-ISO8859 to ASCII-IBMPC. Codes with no counterpart
// are substituted and the user is warned once per file.
int ConvertCharset(Session* s, std::string_view oldPath, std::string_view newPath, int code);

// Writes the record's bytes, then the terminator. 0, or 1 when a write failed.
int ConvertWriteRecord(const char* record, std::string_view terminator, FileReplacement& out,
                       std::size_t length);
