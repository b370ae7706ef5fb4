// Loading a document's file, and the formats of the edited files.
//
// Record format V: records end with CR LF, LF or CR (mixed as they come); the
// first terminator met is the one a save writes. A CR followed by a form feed,
// and a CR as the last byte, end a record without naming the terminator. A
// terminator at the end adds no empty record. A record longer than 64,000
// bytes continues as a further record. With BOOLeofread the byte 0x1A ends the
// file. TABs are expanded to the multiples of TabsIn; trailing blanks go with
// BOOLstripblanks; lines are padded to MaxRecLen with BOOLpadblanks.
//
// Record format F: records of exactly MaxRecLen bytes, nothing between them; a
// short last record is padded (0x40 in an EBCDIC file, else a blank).
//
// EBCDIC files are translated into the display character set; ASCII files are
// taken as they are. Records longer than MaxRecLen raise MaxRecLen in the
// profile, are truncated, or are folded into further lines, each as the
// profile says; every record changed so is counted and reported.
//
// Files are read in chunks of at least 120 records; with ZEDITVIRTUALLOAD
// "TRUE" only the first chunk is read when the file is opened, and everything
// that needs the whole file calls LoadNextChunk until it returns 0 (the
// editor's TaskLoadAll, editor/taskload.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/heldfile.h"

struct Document;

inline constexpr int kLoadChunkRecords = 120;
inline constexpr int kLoadRecordMax = 64000;   // a longer record continues as the next one
inline constexpr int kLoadReadBuffer = 65536;  // bytes read at once in RECFM V
inline constexpr int kLoadBlockMin = 4096;     // RECFM F blocks
inline constexpr int kLoadBlockMax = 65536;

// The reader state of a document's file.
struct TaskFile {
  HeldFile stream;  // closed while the document does not hold the file
  std::vector<char> buffer;  // RECFM V: the read buffer; RECFM F: the block
  int filled = 0;            // bytes in the buffer from the last read
  int consumed = 0;          // bytes of the buffer already delivered (RECFM V)
  int bufferSize = 0;
  std::int64_t savedTime = 0;  // modification time after the last save, 0 when none
  FileIdentity identity;       // of the file as it was loaded (or last saved)
  std::uint64_t bytesRead = 0;  // from the file so far
  int records = 0;             // records taken so far; a new line's ordinal
  int endReached = 0;          // the end of the file was met (or 0x1A, or a new file)
  int tabSeen = 0;             // the current record holds a TAB
  int readError = 0;           // the load stopped on a read error
  std::string terminator;      // "CR+LF", "LF", "CR", or "" when none was seen

  std::string record;  // the record being read
  std::string work1, work2;  // translation and tab expansion
};

// Opens the document's file and loads it (its first chunk under virtual
// load): 0, or -1 when the file cannot be used (the message has been shown and
// the file is closed) or the document's holder ended it under a message.
int DocOpenFile(Document* doc);
// Loads the next chunk: 1 while records remain, 0 once the end was reached
// (or when the document has no open file or profile).
int LoadNextChunk(Document* doc);
// Whether the document's file is open with records left to read.
bool DocCanLoad(const Document* doc);
// The next byte of the file through the read buffer; at the end (or on a read
// error) the end-reached flag is set and 0 is returned.
int TaskFileReadByte(Document* doc);
// Turns one RECFM V record into data lines and appends them.
void AddLoadedRecord(Document* doc, const char* record, int length, int cobol);
// Closes the file when it is open; the rest of the reader state stays.
void TaskFileClose(Document* doc);
// Frees the reader state (closing the file).
void TaskFileFree(Document* doc);
