// The file compare: an old and a new text file read whole into records, the
// longest block of records that both still hold removed again and again, and
// what is left over reported as deleted (old) and inserted (new) records.
//
// The options come from the ZCOMP.* variables (a flag counts only when it is
// exactly "TRUE"): ZCOMP.MODE "Quick" shows where the files first differ in a
// message box, "Full" writes compare.txt with every deleted and inserted
// record, anything else ("Summary") writes compare.txt with the counts only.
//
// The matcher's choice of blocks is a contract: the report of two files is
// always the same. Each search takes the first old record not yet found to
// begin no usable block, measures every block it begins against the new
// records in order, and removes the longest (the first of equal ones). Equal
// records are found through hash indexes of the new file's compared columns
// and of those of each record with the next, so a search costs what the
// blocks of two or more records that its old record begins cost, not the
// whole new file nor every record equal to its old record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct Session;

// One record of a file: its first toColumn bytes, as read, lie in the file's
// bytes, and are taken as padded with the blank character.
struct COMPREC {
  std::size_t textAt = 0;  // the bytes read, at most toColumn, in the list's text
  std::size_t keyAt = 0;   // the compared columns under the options, in the list's keys
  std::uint32_t textLength = 0, keyLength = 0;
  // The slot of its key in the new records' index: records of the two files
  // are equal exactly when their slots are; none for a key no new record has.
  std::uint32_t keySlot = static_cast<std::uint32_t>(-1);
  bool present = true;      // still in its list: neither matched nor dropped as blank
  bool exhausted = false;   // an old record found to begin no usable block
  bool blank = false;       // every one of its toColumn bytes is the blank character
};

// The records of one file, in the order read: record i is number i + 1. A
// record's text is the bytes read followed by `pad` up to toColumn bytes (the
// blank character for lines, zero after a short last fixed-length record).
// Keys are kept without their trailing pad bytes where that cannot change
// which keys are equal, so that neither store grows with toColumn; compared as
// read, they are the records' own bytes, and only a key the ignore options
// change is built in `keys`.
struct CompareList {
  std::string_view text;  // the file's bytes, which must outlive the list
  std::string keys;
  bool keysInText = true;  // the keys lie in `text`, not in `keys`
  std::vector<COMPREC> records;
  char pad = ' ';
  std::size_t first = 0;       // no open record (present, not exhausted) lies before this one
  std::size_t end = static_cast<std::size_t>(-1);  // nor any present record at or after this one
};

// A key of an index of the new records: the record whose compared columns it
// is (or that begins the pair of records), and the first record of its chain
// still to be searched. Records are counted in 32 bits: a file of more would
// not fit in memory anyway.
inline constexpr std::uint32_t kCompareNone = static_cast<std::uint32_t>(-1);
struct CompareKeySlot {
  std::uint32_t key = kCompareNone;  // none: a free slot
  std::uint32_t head = kCompareNone;
};

// The settings and counters of one run.
struct CompareState {
  int fromColumn = 1, toColumn = 255;
  char blank = ' ';
  bool ebcdic = false, terminators = true;
  bool ignoreWhitespace = false, ignoreEmptyLines = false, ignoreCase = false;
  std::string mode;
  int deletedCount = 0, insertedCount = 0, matchedCount = 0;
  bool aborted = false;
  CompareList oldList, newList;
  // The new records by their compared columns: the first of each key, and
  // from each record the next one of the same key, in file order. Matched
  // records are unlinked from their chain as it is next searched. The keys
  // are found by their hash in an open table of a power of two slots, at
  // most half of them taken.
  std::vector<CompareKeySlot> newIndex;
  std::vector<std::uint32_t> nextSameKey;
  // The same by the keys of a record and the one after it, which every
  // block of two or more records begins with: a search measures only the
  // blocks that can be longer than one record, however many records share
  // its first key.
  std::vector<CompareKeySlot> pairIndex;
  std::vector<std::uint32_t> nextSamePair;
  // The compared columns are too wide for the ignore options: the first
  // comparison aborts the run.
  bool tooWide = false;
};

// A decimal number as the settings and dialog fields give it: leading blanks,
// a sign, digits; 0 without digits, clamped to +-1,000,000.
int CompareNumber(std::string_view text);

// Runs a compare of the two files with the options of ZCOMP.*: 0 when it ended
// normally (the Quick result shown, or the report written), -1 after a failure
// that has been reported in a message box. The caller has checked that
// fromColumn >= 1 and toColumn >= fromColumn.
int CompareFiles(Session* s, std::string_view oldPath, std::string_view newPath, int fromColumn, int toColumn);

// Splits a file's bytes into records (lines, or fixed-length records of `max`
// bytes), once the state's columns, blank and mode are set. The list keeps
// pointing into the bytes.
void CompareReadRecords(const CompareState& st, std::string_view bytes, int max, CompareList& list);
// Drops the blank records of both lists and builds the index of the new list;
// called once the lists are read and the options set.
void ComparePrepare(CompareState& st);
// Finds the longest block, removes it from both lists, adds its length to
// matchedCount and returns 0; 1 when no block is left to remove.
int MatchLongestBlock(Session* s, CompareState& st);
// 1 when the two records are equal in the compared columns under the options.
int CompareRecordsEqual(const CompareState& st, const CompareList& a, std::size_t i, const CompareList& b,
                        std::size_t j);
// Removes the leading and trailing blank characters and tabs in place (the
// rest moved to the front) and returns the new length.
int CompareTrimBlanks(char* text, int length, char blank);
// The text of compare.txt for a state whose matching has ended; counts the
// records left in deletedCount and insertedCount.
std::string CompareReportText(Session* s, CompareState& st, std::string_view oldPath, std::string_view newPath);

// The first `width` bytes of a record's text, padded as read.
std::string CompareRecordText(const CompareList& list, std::size_t i, std::size_t width);
