// TAGFIND: from the word under the cursor to its definition, through a tag
// index written by universal-ctags (ZCTAGSFILE). A definition in the edited
// file is brought into view; one in another file is opened in a new session
// of the program, started with an argument vector.
//
// A line of the index: the key, the file name, the pattern as /^text$/ and,
// after ;", the kind letter (or kind:letter). Fields are separated by tabs
// (then a file name may hold blanks) or by blanks; '/' and '\' within the
// pattern come escaped with a '\'; a long pattern may lack its '$'.
#pragma once

#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct Task;

// The longest key looked up.
inline constexpr std::size_t kTagKeyMax = 64;

// The word of the text around the 0-based index: from after the nearest
// delimiter before it to the next delimiter, at most kTagKeyMax characters.
// hyphenInNames: '-' is part of a word, not a delimiter.
std::string TagFindKey(std::string_view text, std::size_t index, bool hyphenInNames = false);

// What a line that starts with the key holds.
struct TagLine {
  std::string file;
  std::string pattern;  // unescaped, without ^ and $
  bool complete = false;  // the pattern and its terminator were there
  char kind = 0;          // 0 when none was given
};
// The line read for the key; nothing when it does not start with the key
// followed by a blank or a tab.
std::optional<TagLine> TagLineParse(std::string_view line, std::string_view key);

enum class TagLookup { Found, KeyNotFound, NoPattern, NoSelector };
struct TagMatch {
  TagLookup result = TagLookup::KeyNotFound;
  std::string file, pattern;
};
// The first line of the index for the key with a complete pattern and a kind
// letter that is the selector (compared in upper case).
TagMatch TagFindLookup(std::istream& index, std::string_view key, char selector);

// The pattern as one FIND string, exact: C'...' or C"..." with a quote it
// does not hold, or its bytes in hex when it holds both.
std::string TagFindSearchString(std::string_view pattern);

// The arguments of the new session on the definition's file: the program,
// the file (-B directly before it for browse), and -S with the start-up commands
// that find the pattern, label the line found, bring it to the top and put
// the cursor in the command field.
std::vector<std::string> TagFindArguments(std::string_view program, std::string_view file, std::string_view pattern,
                                          bool browse);

// Starts a new session of the program with the argument vector (the
// program's path first); false when it could not be started.
using TagFindStarter = std::function<bool(const std::vector<std::string>& argv)>;
// In tmux a new window, else with a display a new terminal emulator, else false.
bool TagFindStart(const std::vector<std::string>& argv);

// The TAGFIND primary command; the operand is the selector.
void TagFindCommand(Task* task, std::string_view operand, const TagFindStarter& start = TagFindStart);
