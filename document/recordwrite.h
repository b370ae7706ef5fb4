// Writing a document's lines as the records of its file's format: record
// format V with the file's terminator after every record, or F with records of
// exactly MaxRecLen bytes; EBCDIC files translated back; blanks compressed
// into TABs with TabsOut. What is written goes to a SaveFile, whose
// FileReplacement puts it in place (editor/filesave.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/filereplace.h"

struct Document;
struct FileProfile;

// The file being written by a save.
struct SaveFile {
  FileReplacement file;
  std::string terminator;    // the bytes that end each RECFM V record
  std::int64_t written = 0;  // bytes handed to the file so far
  int error = 0;             // errno of the write that failed
};

enum class Written { All, LineFailed, TooLong };
// Writes every data line as a record of the file's format. `tooLong` gets the
// number of the data line that holds text past the record length.
Written DocWriteRecords(Document* doc, SaveFile* out, int* tooLong);

// Writes the data and, for RECFM V, the terminator: 0, or -1 when a write failed.
int SaveWriteTerminator(const FileProfile* profile, SaveFile* file, const char* data, int length);
// The bytes that end each RECFM V record the document writes: those its file
// was read with, else those of the profile's NewFileRecordTerminator.
std::string DocRecordTerminator(Document* doc);
// 0 when all the bytes were taken, -1 otherwise.
int SaveWrite(SaveFile* file, const char* data, int length);
// The blank compression of TabsOut: each run of two or more blanks that
// reaches a multiple of width becomes one TAB (columns counted from 0).
void TabsCompress(std::string& out, std::string_view in, int width);

// For tests: called before every write of a save with the bytes written so
// far and the length about to be written; a result other than 0 makes the
// write fail as a full disk would. Null removes the hook.
void SaveSetWriteHook(int (*hook)(std::int64_t written, std::size_t length));
