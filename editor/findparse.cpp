/*
 * Turns the operand text of a search command into the record task->find, and offers helpers for
 * picture characters, hexadecimal digits and the saved operands. A temporary Parser writes
 * straight into the record in three steps: Tokens splits the text and stores strings, labels and
 * keywords, Numbers then decides what the bare numbers mean, and Finish checks the whole, fills in
 * defaults and saves the operands. SELECTION and '*' are replaced by other text, which is then
 * parsed in their place. A refusal at any point empties the record and sets Error, and the later
 * steps run only while Error is 0.
 */
#include "editor/findparse.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "core/charset.h"
#include "core/message.h"
#include "core/session.h"
#include "core/text.h"
#include "document/fileprofile.h"
#include "editor/find.h"
#include "document/line.h"
#include "editor/selection.h"
#include "editor/task.h"

namespace {

// Star and Selection stand apart from the others: they bring in text to be parsed, where the rest
// set a field of the record.
enum class KeywordCode : int {
  None = 0, All, DupLines, Eol, First, Last, Next, Nx, Prefix, Prev, Quiet, Selection, Suffix, Word, X, Star,
};

struct KeywordRow {
  std::string_view word;
  KeywordCode code;
};

// Only whole words match, in upper case, so X alone is the filter for excluded lines while X'4142'
// falls through to the hexadecimal string. To search for one of these words it has to be quoted.
constexpr std::array<KeywordRow, 15> FindKeywordTable = {{
    {"ALL", KeywordCode::All},
    {"DUPLINES", KeywordCode::DupLines},
    {"EOL", KeywordCode::Eol},
    {"FIRST", KeywordCode::First},
    {"LAST", KeywordCode::Last},
    {"NEXT", KeywordCode::Next},
    {"NX", KeywordCode::Nx},
    {"PREFIX", KeywordCode::Prefix},
    {"PREV", KeywordCode::Prev},
    {"QUIET", KeywordCode::Quiet},
    {"SELECTION", KeywordCode::Selection},
    {"SUFFIX", KeywordCode::Suffix},
    {"WORD", KeywordCode::Word},
    {"X", KeywordCode::X},
    {"*", KeywordCode::Star},
}};

KeywordCode LookUp(std::string_view upper) {
  for (const KeywordRow& row : FindKeywordTable) {
    if (row.word == upper) return row.code;
  }
  return KeywordCode::None;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsQuote(char c) { return c == '\'' || c == '"'; }

// How a string was written.
enum class Form { Plain, Quoted, Exact, Hex, Picture };

// Holds the working state of one parse; the result lives in the task's record, which f_ refers to.
// Run is to be called once, since the counters and collected numbers are not reset.
class Parser {
 public:
  Parser(Task* task, int expected, int mode, int required)
      : task_(task), f_(task->find), expected_(expected), mode_(mode), required_(required) {}

  void Run(std::string_view operands);

 private:
  // Clears the record after the message, so fields filled by earlier tokens do not survive. A text
  // built from a field of the record, such as a label, must be complete before the call, as it is
  // when passed as a finished string.
  void Refuse(std::string_view text) {
    // A task of no session is a probe of the operands: it is told nothing.
    if (TaskGetSession(task_)) ShowMessage(TaskGetSession(task_), text, MessageIn::Box);
    f_ = FindOperands{};
    f_.Error = 1;
  }
  bool Failed() const { return f_.Error != 0; }

  void Tokens();
  void ApplyKeyword(KeywordCode code, std::size_t wordEnd);
  void Substitute(std::string_view replacement, std::size_t wordEnd);
  void Selection(std::size_t wordEnd);
  void Star(std::size_t wordEnd);
  void Label(std::size_t wordEnd);
  // The text of a quoted token from the quote at `quote`; the position moves past the closing quote.
  std::string_view Delimited(std::size_t quote);
  void AddString(std::string_view bytes, Form form);
  void Numbers();
  void Finish();

  Task* task_;
  FindOperands& f_;
  // expected_ is the least number of strings. A mode_ of 2 lets a bare number serve as string 2
  // and saves string 2 as well. A nonzero required_ refuses an empty string 1.
  int expected_, mode_, required_;
  // Views into this text become invalid when Substitute replaces it, so strings are copied into
  // the record at once.
  std::string text_;   // the parse copy, consumed token by token
  std::size_t pos_ = 0;
  // Starts as the operands as typed; Selection rewrites its own keyword here, while '*' stays as
  // it is.
  std::string saved_;  // becomes the saved operand text
  // Counts strings written, including empty ones such as '', so it can be 1 while Len1 is 0.
  int strings_ = 0;
  bool hex1_ = false, hex2_ = false;
  int labels_ = 0;
  int columns_ = 0;
  // Kept as digits rather than values, so that 007 keeps its zeros if it turns out to be a string.
  std::vector<std::string> numbers_;
};

void Parser::Run(std::string_view operands) {
  f_ = FindOperands{};
  if (static_cast<int>(operands.size()) > kFindStringMax) {
    Refuse("FIND/CHANGE/EXCLUDE parameter string too long, must be <= 255 characters.");
    return;
  }
  // Empty operands leave a zeroed record without an error, and the saved operands stay as they
  // were.
  if (operands.empty()) return;
  f_.Occurrence = kFindNext;
  text_ = std::string(operands);
  saved_ = text_;
  Tokens();
  if (!Failed()) Numbers();
  if (!Failed()) Finish();
}

// Takes one token per pass. Each branch must move the position on or refuse, otherwise the loop
// would not end. The order of the tests matters: keywords come first, then labels, prefixed and
// quoted strings, numbers, and last plain words.
void Parser::Tokens() {
  while (!Failed()) {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    if (pos_ >= text_.size()) return;
    std::size_t end = std::min(text_.find(' ', pos_), text_.size());
    // The word ends at the next blank even inside quotes. It serves only to recognise the kind of
    // token; Delimited reads a quoted string again from the text, blanks included.
    std::string_view word(text_.data() + pos_, end - pos_);
    const char c = word[0];
    if (!IsQuote(c)) {
      KeywordCode code = LookUp(TextUpper(word));
      if (code != KeywordCode::None) {
        ApplyKeyword(code, end);
        continue;
      }
    }
    const char next = word.size() > 1 ? word[1] : '\0';
    // A period on its own is not a label but a plain string to search for.
    if (c == '.' && next != '\0') {
      Label(end);
    } else if ((c == 'C' || c == 'c') && IsQuote(next)) {
      // Steps from the prefix letter to the quote, where Delimited expects to start.
      ++pos_;
      AddString(Delimited(pos_), Form::Exact);
    } else if ((c == 'X' || c == 'x') && IsQuote(next)) {
      ++pos_;
      std::string digits(Delimited(pos_));
      // Room for one byte per pair and one to spare: X'4142' gives a buffer of 3 and a length of
      // 2, to which it is then cut.
      std::string bytes(digits.size() / 2 + 1, '\0');
      int length = 0;
      if (HexPairsToBytes(digits, bytes.data(), &length) != 0) {
        Refuse("FIND/CHANGE bad or unpaired hex digit, valid range 0..F.");
        return;
      }
      bytes.resize(static_cast<std::size_t>(length));
      // The lines of an EBCDIC file are kept in the display set: so must the bytes be.
      if (TaskGetCharsetFile(task_) == static_cast<int>(Charset::Ebcdic) && length > 0) {
        CharsetTranslate(TaskGetSession(task_), Charset::Ebcdic, static_cast<Charset>(TaskGetCharsetDisplay(task_)),
                         bytes.data(), bytes.data(), length, TaskGetRecfm(task_));
      }
      AddString(bytes, Form::Hex);
    } else if ((c == 'P' || c == 'p') && IsQuote(next)) {
      ++pos_;
      AddString(Delimited(pos_), Form::Picture);
    } else if (IsQuote(c)) {
      AddString(Delimited(pos_), Form::Quoted);
    } else if (std::all_of(word.begin(), word.end(), IsDigit)) {
      // Numbers wait until all strings are known, so 10 ABC means the same as ABC 10: string ABC
      // at column 10.
      numbers_.emplace_back(word);
      pos_ = end;
    } else {
      std::string plain(word);
      pos_ = end;
      AddString(plain, Form::Plain);
    }
  }
}

// Keywords that set the same field override one another, and the last one wins: FIRST LAST
// searches for the last, WORD PREFIX matches prefixes.
void Parser::ApplyKeyword(KeywordCode code, std::size_t wordEnd) {
  switch (code) {
    case KeywordCode::All: f_.Occurrence = kFindAll; break;
    case KeywordCode::DupLines: f_.MatchKind = kMatchDupLines; break;
    case KeywordCode::Eol: f_.MatchKind = kMatchEol; break;
    case KeywordCode::First: f_.Occurrence = kFindFirst; break;
    case KeywordCode::Last: f_.Occurrence = kFindLast; break;
    case KeywordCode::Next: f_.Occurrence = kFindNext; break;
    case KeywordCode::Nx: f_.LineFilter = kFindShownOnly; break;
    case KeywordCode::Prefix: f_.MatchKind = kMatchPrefix; break;
    case KeywordCode::Prev: f_.Occurrence = kFindPrev; break;
    case KeywordCode::Quiet: f_.Quiet = 1; break;
    case KeywordCode::Suffix: f_.MatchKind = kMatchSuffix; break;
    case KeywordCode::Word: f_.MatchKind = kMatchWord; break;
    case KeywordCode::X: f_.LineFilter = kFindExcludedOnly; break;
    // Returns without moving to wordEnd: Substitute has put a new text in place and set the
    // position to its start, so the old offset no longer applies.
    case KeywordCode::Selection: Selection(wordEnd); return;
    case KeywordCode::Star: Star(wordEnd); return;
    case KeywordCode::None: break;
  }
  pos_ = wordEnd;
}

// The replacement and the rest of the operands after the word become the
// text to parse. A text that outgrows the operand limit is refused as a long
// operand would be, so no string can exceed its field.
void Parser::Substitute(std::string_view replacement, std::size_t wordEnd) {
  // What stood before the word is dropped, because its strings, labels and numbers are already
  // stored. With ABC * 10 and a saved string 2 of XYZ, the text becomes XYZ 10. The replacement is
  // split into tokens like typed text, so blanks in it separate words.
  std::string next(replacement);
  next.append(text_, wordEnd, std::string::npos);
  if (static_cast<int>(next.size()) > kFindStringMax) {
    Refuse("FIND/CHANGE/EXCLUDE parameter string too long, must be <= 255 characters.");
    return;
  }
  text_ = std::move(next);
  pos_ = 0;
}

void Parser::Selection(std::size_t wordEnd) {
  if (strings_ >= 1) {
    Refuse("FIND/CHANGE/EXCLUDE string one already set, can not set to current text selection.");
    return;
  }
  Line* line = task_->selStartLine;
  const int start = task_->selStartCol;
  const int end = task_->selEndCol;  // the column after the last selected one
  // The end line of the selection is the line after the last selected one, so a selection within
  // one line ends at LineNext of its start.
  if (!line || task_->selMode != kSelStream || task_->selEndLine != LineNext(line) ||
      start == end || start < 1) {
    Refuse("FIND/CHANGE/EXCLUDE text selection must be single line (or subset), command ignored.");
    return;
  }
  std::string_view text = LineView(line);
  // The columns are 1-based and may come in either order: 3 and 6, or 6 and 3, give offsets 2 to
  // 5, that is columns 3 to 5. The end is cut to the line's text, and a selection wholly beyond it
  // yields an empty replacement.
  const int from = std::min(start, end) - 1;
  const int to = std::min(std::max(start, end) - 1, static_cast<int>(text.size()));
  std::string selected(from < to ? text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from))
                                 : std::string_view());
  // A repetition searches the same text again through '*'.
  for (std::string_view name : {"selection", "SELECTION"}) {
    std::size_t at = saved_.find(name);
    if (at != std::string::npos) {
      // The blanks after the star are skipped when the saved text is parsed again.
      saved_.replace(at, name.size(), "*        ");
      break;
    }
  }
  SelClear(task_);
  Substitute(selected, wordEnd);
}

void Parser::Star(std::size_t wordEnd) {
  if (strings_ >= 2) {
    Refuse("FIND/CHANGE/EXCLUDE too many '*' specified.");
    return;
  }
  // A star in first place stands for saved string 1, one after a string for saved string 2.
  Substitute(TaskGetSavedString(task_, strings_ == 0 ? 1 : 2), wordEnd);
}

void Parser::Label(std::size_t wordEnd) {
  std::string_view word(text_.data() + pos_, wordEnd - pos_);
  pos_ = wordEnd;
  if (labels_ >= 2) {
    Refuse("FIND/CHANGE too many labels.");
    return;
  }
  // The length counts the period, so nine characters and the closing NUL exactly fill the label
  // field.
  if (static_cast<int>(word.size()) > kFindLabelMax) {
    Refuse("Label too long.");
    return;
  }
  char* label = labels_ == 0 ? f_.Label1 : f_.Label2;
  std::memcpy(label, word.data(), word.size());
  label[word.size()] = '\0';
  ++labels_;
}

// The string runs to the next quote of the same kind, so the other kind may appear inside. A
// doubled quote is no escape: 'it''s' gives the two strings it and s. Without a closing quote the
// string takes the rest of the operands. The result is a view into the parse text.
std::string_view Parser::Delimited(std::size_t quote) {
  const char q = text_[quote];
  std::size_t close = text_.find(q, quote + 1);
  std::size_t end = close == std::string::npos ? text_.size() : close;
  std::string_view inside(text_.data() + quote + 1, end - quote - 1);
  pos_ = close == std::string::npos ? text_.size() : close + 1;
  return inside;
}

void Parser::AddString(std::string_view bytes, Form form) {
  if (Failed()) return;
  if (strings_ >= 2) {
    Refuse("FIND/CHANGE too many strings.");
    return;
  }
  // The operands are at most 255 characters, so a string always fits.
  const std::size_t n = std::min<std::size_t>(bytes.size(), kFindStringMax);
  // The first string fills the fields of string 1, the second those of string 2. The lengths are
  // stored because a hexadecimal string may contain NULs.
  if (strings_ == 0) {
    std::memcpy(f_.String1, bytes.data(), n);
    f_.Len1 = static_cast<int>(n);
    if (form == Form::Exact || form == Form::Hex) f_.Exact1 = 1;
    if (form == Form::Hex) hex1_ = true;
    if (form == Form::Picture) f_.Picture1 = 1;
  } else {
    if (form == Form::Picture) {
      // These characters are refused in a picture string 2, while '=', '<' and '>' are accepted
      // there.
      for (char c : bytes) {
        if (std::string_view("#$-.@^").find(c) != std::string_view::npos) {
          Refuse(std::string("'") + c + "' not allowed in picture STRING2");
          return;
        }
      }
      f_.Picture2 = 1;
    }
    std::memcpy(f_.String2, bytes.data(), n);
    f_.Len2 = static_cast<int>(n);
    if (form == Form::Exact || form == Form::Quoted) f_.Quoted2 = 1;
    if (form == Form::Hex) hex2_ = true;
  }
  ++strings_;
}

// Numbers are strings while strings are missing, else columns: FIND 10 looks
// for 10, FIND ABC 10 for ABC starting in column 10.
void Parser::Numbers() {
  for (const std::string& number : numbers_) {
    // In mode 2, ABC 10 20 makes 10 string 2 and 20 the start column.
    if (strings_ == 0 || (mode_ == 2 && strings_ == 1)) {
      AddString(number, Form::Plain);
      if (Failed()) return;
      continue;
    }
    // Anything longer than a record is as good as the end of the record; the
    // range is limited to the record length below.
    long long value = 0;
    // The cap is applied after each digit, so a long row of digits cannot overflow, and the result
    // fits an int even after the string length is added in Finish.
    for (char c : number) value = std::min(value * 10 + (c - '0'), 1000000000LL);
    if (value == 0) {
      Refuse("FIND/CHANGE can't specify column 0.");
      return;
    }
    if (columns_ >= 2) {
      Refuse("FIND/CHANGE too many columns specified.");
      return;
    }
    (columns_ == 0 ? f_.ColStart : f_.ColEnd) = static_cast<int>(value);
    ++columns_;
  }
}

// The order of the steps counts: the column range needs the final Len1, labels are put in upper
// case before they are looked up, and the checks before the save leave the previously saved
// operands untouched when they refuse.
void Parser::Finish() {
  if (strings_ < expected_) {
    Refuse("Expected " + std::to_string(expected_) + " string parameters, got " + std::to_string(strings_) +
           " string parameters.\n\nIf you specified a string starting with a period, put it in quotes.");
    return;
  }
  f_.String1[f_.Len1] = '\0';
  f_.String2[f_.Len2] = '\0';
  // Both cases of string 1 are prepared once here; for C'..' and X'..' the two fields stay zero.
  if (!f_.Exact1 && !hex1_) {
    for (int i = 0; i < f_.Len1; ++i) {
      f_.Lower1[i] = TextLowerChar(f_.String1[i]);
      f_.Upper1[i] = TextUpperChar(f_.String1[i]);
    }
  }
  const FileProfile* profile = TaskGetFileProfile(task_);
  // Under a caps profile string 2 is put in upper case in the record itself; only a hexadecimal
  // one keeps its bytes.
  if (!hex2_ && profile && profile->caps) {
    for (int i = 0; i < f_.Len2; ++i) f_.String2[i] = TextUpperChar(f_.String2[i]);
  }
  auto blanks = [](const char* s, int n) { return n > 0 && std::all_of(s, s + n, [](char c) { return c == ' '; }); };
  f_.Blank1 = blanks(f_.String1, f_.Len1) ? 1 : 0;
  f_.Blank2 = blanks(f_.String2, f_.Len2) ? 1 : 0;
  // Equal lengths give each character of picture string 2 a partner in string 1. The test applies
  // only when both are pictures.
  if (f_.Picture1 && f_.Picture2 && f_.Len1 != f_.Len2) {
    Refuse("FIND/CHANGE picture STRING2 must be same length as picture STRING1");
    return;
  }

  if (columns_ == 0) {
    f_.ColStart = profile ? TaskGetBoundsLeft(task_) : 1;
    f_.ColEnd = profile ? TaskGetBoundsRight(task_) : 128;
  } else if (columns_ == 1) {
    // A single column fixes the place of the string: ABC 10 gives the range 10 to 12, which leaves
    // room for a match at column 10 only.
    f_.ColEnd = f_.ColStart + f_.Len1 - 1;
  }
  // A search pads short lines up to its range: the range never goes beyond
  // what a record can hold.
  const int maxRecLen = TaskGetMaxRecLen(task_);
  // With a record length of 80, columns 100 and 200 both become 80.
  f_.ColStart = std::min(f_.ColStart, maxRecLen);
  f_.ColEnd = std::min(f_.ColEnd, maxRecLen);
  for (char* label : {f_.Label1, f_.Label2}) {
    for (char* c = label; *c; ++c) *c = TextUpperChar(*c);
  }
  // Catches a string written as '', which the count of strings above lets pass.
  if (required_ && f_.Len1 == 0) {
    Refuse("FIND/CHANGE string length 0, may need to be enclosed in quotes");
    return;
  }

  // From here on a refusal, such as an unknown label, still clears the record, but the operands
  // have already been saved.
  TaskSetLastFindOperands(task_, saved_);
  TaskSaveSearchString(task_, 1);
  if (mode_ == 2) TaskSaveSearchString(task_, 2);

  Line* line1 = nullptr;
  Line* line2 = nullptr;
  // The lines found serve only to check that the labels exist and to compare their places; the
  // record keeps the names, not the lines.
  for (int k = 0; k < labels_; ++k) {
    const char* label = k == 0 ? f_.Label1 : f_.Label2;
    Line* line = FindLabelLine(task_, label);
    if (!line) {
      Refuse(std::string("Label '") + label + "' not found.");
      return;
    }
    (k == 0 ? line1 : line2) = line;
  }
  // With fewer than two labels line2 is null and nothing is exchanged. The whole fields are
  // copied, closing NUL included.
  if (line1 && line2 && !LineIsAtOrAfter(line1, line2)) {
    char first[kFindLabelMax + 1];
    std::memcpy(first, f_.Label1, sizeof first);
    std::memcpy(f_.Label1, f_.Label2, sizeof first);
    std::memcpy(f_.Label2, first, sizeof first);
  }

  const int kind = task_->search.CurrentSearchKind;
  // Depends on CurrentSearchKind being set before the parse. RFIND is not refused here, since it
  // may repeat a CHANGE and then reads operands with two strings.
  if ((kind == kSearchFind || kind == kSearchExclude) && f_.Len1 > 0 && f_.Len2 > 0) {
    Refuse("FIND, too many strings.");
  }
}

}  // namespace

void FindParseOperands(Session* s, std::string_view operands, int expectedStrings, int mode, int stringRequired) {
  Task* task = SessionGetCurrentTask(s);
  if (task) FindParseTaskOperands(task, operands, expectedStrings, mode, stringRequired);
}

// Works on a given task without going through a session's current task, so it also serves a task
// that has no session.
void FindParseTaskOperands(Task* task, std::string_view operands, int expectedStrings, int mode,
                           int stringRequired) {
  if (!task) return;
  Parser(task, expectedStrings, mode, stringRequired).Run(operands);
}

// Letters and digits are the ASCII ones only. The character is taken as unsigned, so bytes from
// 128 up count as '.', and also as '$', being neither blank, letter nor digit. A picture character
// without a special meaning stands for itself, letters in either case: a matches A.
int PictureCharMatches(char textChar, char pictureChar) {
  const auto t = static_cast<unsigned char>(textChar);
  const bool digit = t >= '0' && t <= '9';
  const bool letter = IsLetter(textChar);
  switch (pictureChar) {
    case '=': return 1;
    case '#': return digit;
    case '-': return !digit;
    case '@': return letter;
    case '<': return t >= 'a' && t <= 'z';
    case '>': return t >= 'A' && t <= 'Z';
    case '$': return t != ' ' && !letter && !digit;
    case '.': return t < 32 || t >= 127;
    case '^': return t != ' ';
    default:
      if (textChar == pictureChar) return 1;
      return letter && IsLetter(pictureChar) && TextUpperChar(textChar) == TextUpperChar(pictureChar);
  }
}

// The caller provides room for one byte per pair. 4A gives 4 * 16 + 10 = 74. An odd digit at the
// end or any other character, a blank included, returns -1, and outLen then holds the number of
// pairs converted before it. No digits at all give length 0 and success.
int HexPairsToBytes(std::string_view digits, char* out, int* outLen) {
  auto value = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  *outLen = 0;
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    int high = value(digits[i]);
    int low = i + 1 < digits.size() ? value(digits[i + 1]) : -1;
    if (high < 0 || low < 0) return -1;
    out[(*outLen)++] = static_cast<char>(high * 16 + low);
  }
  return 0;
}

// Rewrites operands so that they move on from the present place: ALL and FIRST become next, LAST
// becomes prev, and QUIET is dropped. ABC ALL QUIET becomes "ABC next " with its blanks kept.
std::string FindDirectionWord(std::string_view saved) {
  std::string out;
  std::size_t i = 0;
  while (i < saved.size()) {
    const char c = saved[i];
    if (c == ' ') {
      out += c;
      ++i;
      continue;
    }
    // Finds quoted strings by the same rule as the parser, with or without a prefix letter. They
    // are copied unchanged, so the word in 'last' or C'ALL' is not taken for a keyword.
    std::size_t quote = std::string_view::npos;
    if (IsQuote(c)) {
      quote = i;
    } else if (i + 1 < saved.size() && IsQuote(saved[i + 1]) &&
               std::string_view("CcXxPp").find(c) != std::string_view::npos) {
      quote = i + 1;
    }
    if (quote != std::string_view::npos) {
      std::size_t close = saved.find(saved[quote], quote + 1);
      // An unclosed quote takes the rest of the text, as it does in Delimited.
      std::size_t end = close == std::string_view::npos ? saved.size() : close + 1;
      out.append(saved.substr(i, end - i));
      i = end;
      continue;
    }
    std::size_t end = std::min(saved.find(' ', i), saved.size());
    std::string_view word = saved.substr(i, end - i);
    if (word == "all" || word == "ALL" || word == "first" || word == "FIRST")
      out += "next";
    else if (word == "last" || word == "LAST")
      out += "prev";
    else if (word != "quiet" && word != "QUIET")
      out.append(word);
    i = end;
  }
  return out;
}
