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
inline constexpr int kFindLabelMax = 7;

// Cleared to zeros by every parse.
struct FindOperands {
  FIXEDMEMPOOL* PendingPool;  // "CHGPEND" while CHANGE works on a line
  int Occurrence;
  int LineFilter;
  int MatchKind;
  int ColStart;
  int ColEnd;
  int Len1;
  int Len2;
  int Error;  // the operands were refused (a message has been given)
  int Quiet;
  int Picture1;
  int Picture2;
  int Exact1;  // written C'..' or X'..': compared byte for byte
  int Blank1;
  int Blank2;
  int Quoted2;
  char String1[kFindStringMax + 1];
  char String2[kFindStringMax + 1];
  char Lower1[kFindStringMax + 1];
  char Upper1[kFindStringMax + 1];
  char Label1[kFindLabelMax + 1];
  char Label2[kFindLabelMax + 1];
};
