// Control files: small named objects (print styles ".pstl", user commands
// ".ucmd") kept as text files of lines "keyword=value", found along a
// search-path variable. The layout is positional: line i belongs to slot i,
// whatever its keyword says; the keywords travel with the values so that a
// caller can show or check them.
//
// Reading takes the first directory of the path that holds the file; writing
// always goes to the first directory, so an object that ships with the
// installation is saved into the user's directory the first time it changes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct Session;

inline constexpr std::size_t kPObjLineMax = 254;    // characters of a line that are read
inline constexpr std::size_t kPObjKeywordMax = 15;
inline constexpr std::size_t kPObjValueMax = 199;

// ---------------------------------------------------------------------------
// The text of a control file

enum class PObjFault { None, KeywordTooLong, ValueTooLong };

struct PObjText {
  std::vector<std::string> keywords, values;  // n slots each
  PObjFault fault = PObjFault::None;
  std::string faultKeyword;  // the keyword of the line refused
};

// The first n lines of a control file's text in n slots. A line is cut at
// its line feed (a CR before it is dropped) and read up to kPObjLineMax
// characters; its keyword is the text before the first '=', its value the
// text after it (a line without '=' is all keyword). Slots past the last line
// stay "". Reading stops at the first keyword or value over its limit: the
// slots before that line keep their texts, the rest stay "".
PObjText PObjParse(std::string_view text, int n);

// The value of the first line that begins with the keyword immediately
// followed by '=' (case matters); "" when no line does.
std::string PObjFindValue(std::string_view text, std::string_view keyword);

// n lines "keyword=value", each ended by a line feed (a slot missing from a
// short list reads as "").
std::string PObjFormat(int n, const std::vector<std::string>& keywords, const std::vector<std::string>& values);

// ---------------------------------------------------------------------------
// Control files along a search path. The file is the base name followed by the
// extension (which includes its dot); the path variable names a store variable
// holding a ';'-separated directory list.

// Reads the first n lines into the slots, which are made n long. 0, or -1
// after a message box: the file is missing or unreadable, or a line's keyword
// or value is too long. n < 1: 0 and nothing else happens.
int PObjRead(Session* s, std::string_view pathVariable, std::string_view baseName, std::string_view extension,
             int n, std::vector<std::string>& keywords, std::vector<std::string>& values);

// The value of the keyword's line ("" when the file or the line is missing).
// Never shows a message.
std::string PObjGetValue(Session* s, std::string_view pathVariable, std::string_view baseName,
                         std::string_view extension, std::string_view keyword);

// Writes n lines into the first directory of the path, replacing the file
// there as a whole: a failure leaves the old file as it was. 0, or -1 after a
// message box (slots shorter than n, or the file could not be written).
// n < 1: 0, and no file is written.
int PObjWrite(Session* s, std::string_view pathVariable, std::string_view baseName, std::string_view extension,
              int n, const std::vector<std::string>& keywords, const std::vector<std::string>& values);
