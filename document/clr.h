// Colorization types: the record a `.clr` file is read into, reading and
// writing those files, and the word table the painter looks words up in.
//
// A type either colours fixed column ranges (fields) or colours the words,
// literals and comments it finds in the text. Every colour is a slot of the
// session palette, 0 to 15; an attribute byte is foreground * 16 + background.
// For literals, comments and word sets a pair whose foreground equals its
// background switches the feature off.
//
// The reader is pure (ClrParse: text in, record and messages out) so tests
// and the fuzzer call it directly; ClrRead is the thin part that finds the
// file along ZPATH.COLORIZATION and shows the messages in boxes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct Session;

inline constexpr int kClrFieldsMax = 8;
inline constexpr int kClrFieldNameMax = 63;
inline constexpr int kClrWordSetsMax = 8;
inline constexpr int kClrWordMax = 31;
inline constexpr int kClrMarkerMax = 3;
inline constexpr int kClrDelimitersMax = 30;
inline constexpr int kClrTypeNameMax = 7;
// Words one type may hold in all its sets; more are refused with a message,
// so a runaway file cannot grow the table without end.
inline constexpr int kClrWordsPerTypeMax = 20000;

struct ClrFieldEntry {
  int from = 0, to = 0;  // 1-based columns, inclusive
  int fg = 0, bg = 0;
  std::string name;  // at most kClrFieldNameMax characters
};

struct ClrWord {
  std::uint8_t length = 0;  // 1 to kClrWordMax
  char text[kClrWordMax] = {};
  std::string_view View() const { return {text, length}; }
};

// The words of one set, in 256 buckets by first byte (upper-cased in a type
// that is not case-sensitive), each bucket in ascending order of length: a
// lookup reads one bucket and stops at the first longer word.
struct ClrWordSet {
  std::array<std::vector<ClrWord>, 256> buckets;
  int fg = 0, bg = 0;
  bool hasWords = false;  // a word that is not all digits was offered to it
};

struct ClrDef {
  std::array<ClrFieldEntry, kClrFieldsMax> fields;
  std::array<ClrWordSet, kClrWordSetsMax> sets;
  int literalFg = 0, literalBg = 0;
  int begEndFg = 0, begEndBg = 0;
  int toEndFg = 0, toEndBg = 0;
  int colToEndFg = 0, colToEndBg = 0;
  int colToEndColumn = 0;  // 1-based column where a column-to-end comment must start
  int fieldCount = 0;      // above 0: a field colorization
  bool blankIsDelimiter = true;
  bool caseSense = false;        // false: words are stored and compared in upper case
  bool singleLetterWord = false;  // a one-letter alphabetic word is in some set
  // Comment markers, each at most kClrMarkerMax characters; empty: absent.
  std::string beginMarker, endMarker, toEndMarker, colToEndMarker;
  std::string delimiters;  // at most kClrDelimitersMax bytes, each one delimiter
  std::array<bool, 256> isDelimiter{};  // the same bytes as a table (kept by ClrSetDelimiters)
  std::string typeName;  // upper case, at most kClrTypeNameMax characters
  int wordCount = 0;     // words in all sets
  // For each byte, 1 + the set holding it as a one-character word; 0: none.
  std::array<std::uint8_t, 256> oneCharWordSet{};
};

// A new record: the type name copied (cut to its limit) and upper-cased,
// blank-is-delimiter on, everything else empty.
ClrDef* ClrAlloc(std::string_view typeName);
// Frees the record and its words; null is ignored.
void ClrFree(ClrDef* def);
// Replaces the delimiter list (cut to its limit) and its table.
void ClrSetDelimiters(ClrDef& def, std::string_view delimiters);

// Copies one character from *src to *dst, decoding an escape \dNNN (one to
// three decimal digits of a value 1 to 255) into its byte, and advances both. A backslash
// in any other position stands for itself. src must not be at end.
void ClrDecodeChar(std::string& dst, std::string_view& src);

// What reading a type gives: the record, or none when a fault rejects the whole
// type; and the messages to show (also for the words dropped on the way).
struct ClrParseResult {
  std::unique_ptr<ClrDef, void (*)(ClrDef*)> def{nullptr, ClrFree};
  std::vector<std::string> messages;
};

// Reads the text of a colorization file. typeName names the record;
// fileName stands in the messages. *wordBeforeSetShown is the flag of the
// message for a word before the first word set: shown once per program run.
ClrParseResult ClrParse(std::string_view typeName, std::string_view fileName, std::string_view text,
                        bool* wordBeforeSetShown);

// Adds the blank-separated words of the text to the set (none: the words are
// dropped with a message, once per run). Messages for refused words are
// appended to `messages`.
void ClrAddWord(ClrDef& def, ClrWordSet* set, std::string_view text, bool caseSense,
                std::vector<std::string>& messages, bool* wordBeforeSetShown);

// Takes the word (as stored: upper case in a type that is not case-sensitive)
// out of the set; false when the set does not hold it.
bool ClrDeleteWord(ClrDef& def, ClrWordSet& set, std::string_view word);

// The text of the record as its `.clr` file holds it, lines ended by LF.
std::string ClrFormat(const ClrDef& def);

// Reads the type `<typeName>.clr` along ZPATH.COLORIZATION (its name found
// without regard to case). None for an empty name, a missing file, or a
// fault, which is shown in a message box.
ClrDef* ClrRead(Session* s, std::string_view typeName);
// Writes the record to `<TYPENAME>.clr` in the first directory of
// ZPATH.COLORIZATION, through a temporary file put in place only when whole.
// "Unable to open '%s' for write." when that fails; null is ignored.
void ClrWrite(Session* s, const ClrDef* def);
