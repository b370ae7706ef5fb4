// The search record of a task: the parsed operands of its last FIND, CHANGE
// or EXCLUDE, read by the search engine, CHANGE and the Find and Change dialogs.
#pragma once

struct FIXEDMEMPOOL;

enum : int { kFindFirst = 0, kFindLast = 1, kFindPrev = 2, kFindNext = 3, kFindAll = 4 };
enum : int { kFindAnyLine = 0, kFindExcludedOnly = 1, kFindShownOnly = 2 };
enum : int {
  kMatchAny = 0, kMatchDupLines = 1, kMatchEol = 2, kMatchPrefix = 3, kMatchSuffix = 4, kMatchWord = 5,
};

inline constexpr int kFindStringMax = 255;
// A label is '.' and up to eight letters, as the label area of a line holds it.
inline constexpr int kFindLabelMax = 9;

// Which search command of the task is running.
enum : int {
  kSearchIdle = 0, kSearchFind = 1, kSearchRFind = 2, kSearchChange = 3, kSearchRChange = 4, kSearchExclude = 5,
};

// The task's search in progress and how its RFIND repeats.
struct FindSearchState {
  int CurrentSearchKind = kSearchIdle;
  // The last RFIND that carried an operand repeated a CHANGE: a later RFIND
  // without operand reads the saved operands with two strings.
  bool RepeatAsChange = false;
};

// Cleared to zeros by every parse; after a refused parse it holds zeros and
// Error 1.
struct FindOperands {
  FIXEDMEMPOOL* PendingPool;  // "CHGPEND" while CHANGE works on a line
  int Occurrence;  // kFindFirst .. kFindAll
  int LineFilter;  // kFindAnyLine, kFindExcludedOnly (X), kFindShownOnly (NX)
  int MatchKind;   // kMatchAny .. kMatchWord
  int ColStart;    // the search range, 1-based, never beyond the record length
  int ColEnd;
  int Len1;  // bytes of String1 and String2 (a hexadecimal string may hold NULs)
  int Len2;
  int Error;  // the operands were refused (a message has been given)
  int Quiet;
  int Picture1;
  int Picture2;
  int Exact1;  // written C'..' or X'..': compared byte for byte
  int Blank1;  // not empty and blanks only
  int Blank2;
  int Quoted2;  // string 2 was written in quotes or as C'..'
  char String1[kFindStringMax + 1];
  char String2[kFindStringMax + 1];
  char Lower1[kFindStringMax + 1];  // only when string 1 is compared without regard to case
  char Upper1[kFindStringMax + 1];
  char Label1[kFindLabelMax + 1];  // upper case with the '.', "" when none
  char Label2[kFindLabelMax + 1];
};
