/*
 * Finds the definition of the name under the cursor in a CTAGS index and brings the user to it.
 * The command takes the name out of the cursor's line, scans the index for a tag of that name and
 * of the wanted kind, and resolves the tag's file against the index's directory. If that file is
 * the one being edited, a FIND runs in place; otherwise the program is started again on the file
 * with the FIND among its arguments. The parsing and text-building steps are free functions that
 * need no task, so they can be called by themselves.
 */
#include "editor/tagfind.h"


#include <cctype>
#include <filesystem>
#include <fstream>

#include "core/message.h"
#include "core/session.h"
#include "core/varstore.h"
#include "document/clr.h"
#include "editor/edittable.h"
#include "editor/editcmd.h"
#include "document/line.h"
#include "editor/task.h"
#include "platform/os.h"
#include "platform/termwindows.h"

extern char** environ;

namespace {

// '_' is absent on purpose of the scan: it stays inside a name, while '-' ends one unless the
// caller says otherwise.
constexpr std::string_view kDelimiters = "~`!@#$%^&*()-+={}[]|:;<>,.?/\\ ";

// Control characters, tabs among them, end a name too. The cast keeps bytes from 0x80 up from
// turning negative where char is signed, which would make them count as control characters.
bool IsDelimiter(char c, bool hyphenInNames) {
  if (c == '-' && hyphenInNames) return false;
  return static_cast<unsigned char>(c) < ' ' || kDelimiters.find(c) != std::string_view::npos;
}

bool IsSeparator(char c) { return c == ' ' || c == '\t'; }

void Box(Task* task, std::string_view text) { ShowMessage(TaskGetSession(task), text, MessageIn::Box); }

// The next field of a tag line from pos: up to the next tab when the line
// has tabs, else up to the next blank; pos moved past the separators after it.
std::string_view Field(std::string_view line, std::size_t& pos, bool tabs) {
  const std::size_t end = std::min(line.find(tabs ? std::string_view("\t") : std::string_view(" "), pos), line.size());
  std::string_view field = line.substr(pos, end - pos);
  pos = end;
  while (pos < line.size() && IsSeparator(line[pos])) ++pos;
  return field;
}

// The tag's file as a path: a relative name is relative to the index's directory.
std::string TagFilePath(std::string_view indexPath, std::string_view file) {
  std::filesystem::path p(file);
  if (p.is_relative()) p = std::filesystem::path(indexPath).parent_path() / p;
  std::error_code ec;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(p, ec);
  // When the path cannot be resolved on disk, the unresolved one is still tidied of "." and ".."
  // parts and used.
  return (ec ? p : canonical).lexically_normal().string();
}

// The first test sees through links and differing spellings but needs files that exist; the
// comparison of the normalized texts covers the rest.
bool SameFile(std::string_view a, std::string_view b) {
  std::error_code ec;
  if (std::filesystem::equivalent(a, b, ec)) return true;
  return std::filesystem::path(a).lexically_normal() == std::filesystem::path(b).lexically_normal();
}

}  // namespace

// The scan back begins at the character under the cursor. In "a = foo(x)", index 5 gives "foo";
// index 7, the '(', stops the scan at once and gives the name after it, "x". The result is empty
// when a delimiter or the end of the text follows as well, and is cut at kTagKeyMax characters.
std::string TagFindKey(std::string_view text, std::size_t index, bool hyphenInNames) {
  if (index >= text.size()) return {};
  std::size_t start = index + 1;
  while (start > 0 && !IsDelimiter(text[start - 1], hyphenInNames)) --start;
  std::size_t end = start;
  while (end < text.size() && !IsDelimiter(text[end], hyphenInNames) && end - start < kTagKeyMax) ++end;
  return std::string(text.substr(start, end - start));
}

// Nothing is returned unless the key is the whole first field, so "foo" does not match a line for
// "foobar". A line of the right key without a usable pattern is returned with complete unset,
// which lets the lookup report that case separately. With tabs between the fields, main, src/a.c,
// /^int main()$/;" and f give the file src/a.c, the pattern "int main()" and the kind 'f'.
std::optional<TagLine> TagLineParse(std::string_view line, std::string_view key) {
  if (!line.starts_with(key) || line.size() <= key.size() || !IsSeparator(line[key.size()])) return std::nullopt;
  // One tab anywhere makes tabs the only field ends, so a file name may then hold blanks.
  const bool tabs = line.find('\t') != std::string_view::npos;
  std::size_t pos = key.size();
  while (pos < line.size() && IsSeparator(line[pos])) ++pos;
  TagLine tag;
  tag.file = Field(line, pos, tabs);
  if (line.substr(pos, 2) != "/^") return tag;
  pos += 2;
  bool closed = false;
  for (; pos < line.size(); ++pos) {
    const char c = line[pos];
    // Only an escaped slash or backslash loses its escape: a\/b becomes a/b, and a backslash
    // before anything else stays as text. This also keeps an escaped slash from closing the
    // pattern.
    if (c == '\\' && pos + 1 < line.size() && (line[pos + 1] == '/' || line[pos + 1] == '\\')) {
      tag.pattern += line[++pos];
    } else if (c == '/') {
      closed = true;
      ++pos;
      break;
    } else {
      tag.pattern += c;
    }
  }
  if (!closed || line.substr(pos, 2) != ";\"") return tag;
  // A '$' written last anchors the pattern at the line's end; it is not text.
  if (tag.pattern.ends_with('$') && !tag.pattern.ends_with("\\$")) tag.pattern.pop_back();
  tag.complete = true;
  pos += 2;
  while (pos < line.size() && IsSeparator(line[pos])) ++pos;
  // The kind is the first extension field of one letter, or kind:letter.
  while (pos < line.size()) {
    std::string_view field = Field(line, pos, true);
    if (field.starts_with("kind:")) field.remove_prefix(5);
    if (field.size() == 1) {
      tag.kind = field[0];
      break;
    }
    // A longer field with a colon, such as line:12, is passed over; one without a colon ends the
    // search and leaves the kind unset.
    if (field.find(':') == std::string_view::npos) break;
  }
  return tag;
}

// Reads from the stream's current position and takes the first complete tag whose kind matches,
// ignoring case. Lines of other keys are skipped without ending the scan, so the index need not be
// sorted.
TagMatch TagFindLookup(std::istream& index, std::string_view key, char selector) {
  TagMatch match;
  bool keyFound = false, patternFound = false;
  selector = static_cast<char>(std::toupper(static_cast<unsigned char>(selector)));
  for (std::string line; std::getline(index, line);) {
    // The command opens the index in binary mode, so the CR of a CRLF line end can still be there
    // and would otherwise join the last field.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::optional<TagLine> tag = TagLineParse(line, key);
    if (!tag) continue;
    keyFound = true;
    if (!tag->complete) continue;
    patternFound = true;
    if (std::toupper(static_cast<unsigned char>(tag->kind)) != static_cast<unsigned char>(selector) || !tag->kind)
      continue;
    match.result = TagLookup::Found;
    match.file = tag->file;
    match.pattern = tag->pattern;
    return match;
  }
  // The failure reported is the furthest stage that some line reached: key, then pattern, then
  // kind.
  match.result = patternFound ? TagLookup::NoSelector : keyFound ? TagLookup::NoPattern : TagLookup::KeyNotFound;
  return match;
}

// The quote character must not occur in the pattern, so single quotes are tried first, then double
// ones. A pattern holding both is written in hex: the two characters '" become X'2722'.
std::string TagFindSearchString(std::string_view pattern) {
  if (pattern.find('\'') == std::string_view::npos) return "C'" + std::string(pattern) + "'";
  if (pattern.find('"') == std::string_view::npos) return "C\"" + std::string(pattern) + "\"";
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string hex = "X'";
  for (unsigned char c : pattern) {
    hex += kHex[c >> 4];
    hex += kHex[c & 15];
  }
  return hex + "'";
}

std::vector<std::string> TagFindArguments(std::string_view program, std::string_view file, std::string_view pattern,
                                          bool browse) {
  std::vector<std::string> args{std::string(program)};
  // -B written directly before the name browses that file only; alone it
  // would set the whole session to browse.
  args.push_back(browse ? "-B" + std::string(file) : std::string(file));
  args.emplace_back("-S");
  args.push_back("FIND " + TagFindSearchString(pattern) + ";.ctags;locate .ctags;reset;reset label;cursor");
  return args;
}

bool TagFindStart(const std::vector<std::string>& argv) {
  return !argv.empty() && SessionWindowStart(argv, NewSessionPlace::OwnWindow);
}

// Each check ends the command with its own message, and no command runs or session starts before
// all have passed. The launch goes through start, so a caller can put its own starter in place.
void TagFindCommand(Task* task, std::string_view operand, const TagFindStarter& start) {
  if (!task) return;
  Session* s = TaskGetSession(task);
  const std::string action(VarGetValue(s, "ZCTAGSACTION"));
  const std::string indexPath(VarGetValue(s, "ZCTAGSFILE"));
  if (action.empty()) {
    Box(task, "TAGFIND: variable ZCTAGSACTION must be set to 'browse' or 'edit' before using TAGFIND.");
    return;
  }
  if (indexPath.empty()) {
    Box(task,
        "TAGFIND: variable ZCTAGSFILE must be set to fully qualified name of CTAGS index file before using TAGFIND.");
    return;
  }
  const std::size_t first = operand.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    Box(task, "TAGFIND: missing required parameter, correct form:  TAGFIND  selector");
    return;
  }
  // The selector is a single character: a second nonblank one is refused, whether it follows
  // directly or after blanks.
  if (operand.find_first_not_of(' ', first + 1) != std::string_view::npos) {
    Box(task, "TAGFIND: too many parameters, correct form:  TAGFIND  selector");
    return;
  }
  const char selector = static_cast<char>(std::toupper(static_cast<unsigned char>(operand[first])));

  const int row = task->cursorRow;
  Line* line = row >= 1 ? TaskGetRowLine(task, row) : nullptr;
  if (!line || task->cursorCol <= task->prefixWidth) {
    Box(task, "TAGFIND: cursor must be in data area.");
    return;
  }
  if (!LineIsData(line)) {
    Box(task, "TAGFIND: cursor must be on text line.");
    return;
  }
  const std::string_view text = LineView(line);
  const int column = TaskGetCursorColumn(task);
  // Columns count from 1, so the last character's column equals the text's size; this check makes
  // column - 1 a valid index below.
  if (column < 1 || static_cast<std::size_t>(column) > text.size()) {
    Box(task, "TAGFIND: cursor beyond end of line.");
    return;
  }
  // COBOL's names (and those of any language whose colorization does not
  // break words at '-') hold hyphens: WRITE-RECORD is one name, not WRITE.
  const ClrDef* clr = TaskGetColorization(task);
  // Without a colorization '-' splits names.
  const bool hyphenInNames = clr && !clr->isDelimiter[static_cast<unsigned char>('-')];
  const std::string key = TagFindKey(text, static_cast<std::size_t>(column - 1), hyphenInNames);

  std::ifstream index(indexPath, std::ios::binary);
  if (!index) {
    Box(task, "TAGFIND: unable to open CTAGS database '" + indexPath + "'");
    return;
  }
  const TagMatch match = TagFindLookup(index, key, selector);
  index.close();
  switch (match.result) {
    case TagLookup::KeyNotFound: Box(task, "TAGFIND: key '" + key + "' not found."); return;
    case TagLookup::NoPattern: Box(task, "TAGFIND: found key but did not find 'exact match' string."); return;
    case TagLookup::NoSelector: Box(task, "TAGFIND: found key, but did not find selector."); return;
    case TagLookup::Found: break;
  }

  const std::string file = TagFilePath(indexPath, match.file);
  if (SameFile(TaskGetPath(task), file)) {
    // The pattern goes to FIND as its operand, never through a command text
    // that a ';' in it could split.
    ExecuteEditCommand(s, "TOP");
    // TOP has run first because the target may lie above the cursor.
    EditRunCommand(s, EditCmd::Find, TagFindSearchString(match.pattern));
    ExecuteEditCommand(s, "RESET;CURSOR");
    ShowMessage(s, "Target key in current file.", MessageIn::Line);
    return;
  }
  // Only the first letter counts: any value not starting with b or B opens the file for edit.
  const bool browse = action[0] == 'b' || action[0] == 'B';
  if (!start(TagFindArguments(OsProgramPath(), file, match.pattern, browse)))
    Box(task, "TAGFIND: unable launch process for browse/edit of source file.");
}
