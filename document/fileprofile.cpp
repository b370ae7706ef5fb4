/*
 * Turns a file's extension into a profile name, reads that profile's .fp text of keyword and value
 * lines into a FileProfile, and writes a changed profile back as the same kind of text. Reading
 * passes each line through a keyword table, then fills in missing settings and cuts the ones that
 * depend on the record length. A length given by ZMAXRECLEN is applied last, with the file's own
 * lengths kept beside it so that writing can put them back. With a session cache, resolved names
 * and parsed profiles are reused until a write empties it, and callers receive copies.
 */
#include "core/text.h"
#include "core/searchpath.h"
#include "document/fileprofile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "core/alias.h"
#include "core/charset.h"
#include "core/session.h"
#include "core/varstore.h"
#include "document/clr.h"
#include "document/document.h"

namespace {

constexpr std::string_view kPathVariable = "ZPATH.FILEPROFILES";
// Stored with its closing NUL in the profiles read here; FileProfileFree compares all of it before
// it releases anything.
constexpr char kTag[] = "FILEPROF";
constexpr int kLineMax = 511;  // characters of one .fp line; the rest reads as a line of its own
constexpr int kTabColumnMax = 2000;
// Nine digits, so a value within the limit fits an int.
constexpr int kNumberMax = 999999999;

// An empty text is not a number here. ResolveProfileName uses this to send an extension such as
// "001" to the NUMBER profile.
bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A profile name becomes a file name in the profile directories: it must not
// lead out of them.
bool UsableName(std::string_view name) {
  return !name.empty() && name.size() <= kProfileNameMax && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

// A number: digits, then nothing but blanks.
bool ParseNumber(std::string_view text, int& out) {
  // The result is assigned only on success, so a caller's variable keeps its value after a bad
  // text.
  std::size_t i = 0;
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Tested after every digit, so a long run of digits is refused at the tenth significant one,
    // well before the long long could overflow.
    if (value > kNumberMax) return false;
  }
  // No digit at all covers empty text, a sign and a leading blank. "80  " is accepted, "80,5" and
  // "80x" are not.
  if (i == 0 || text.find_first_not_of(' ', i) != std::string_view::npos) return false;
  out = static_cast<int>(value);
  return true;
}

// Both limits are inclusive. The field is written only when the value passes, so an invalid line
// leaves the earlier setting in place.
bool Number(std::string_view text, int low, int high, int& field) {
  int value = 0;
  if (!ParseNumber(text, value) || value < low || value > high) return false;
  field = value;
  return true;
}

// Splits a list of numbers separated by ',' or blanks; empty pieces are skipped.
std::vector<std::string_view> ListItems(std::string_view text) {
  // The pieces are views into the caller's text and must not outlive it. "1,,80" and "1 80" both
  // give "1" and "80".
  std::vector<std::string_view> items;
  std::size_t pos = 0;
  while ((pos = text.find_first_not_of(", ", pos)) != std::string_view::npos) {
    std::size_t end = text.find_first_of(", ", pos);
    if (end == std::string_view::npos) end = text.size();
    items.push_back(text.substr(pos, end - pos));
    pos = end;
  }
  return items;
}

// A text over the limit is refused, not cut. An empty value is accepted and clears the field.
bool Text(std::string_view text, std::size_t max, std::string& field) {
  if (text.size() > max) return false;
  field = text;
  return true;
}

// Only the exact upper-case words count; "true" or "1" makes the line invalid.
bool Switch(std::string_view text, int& field) {
  if (text == "TRUE")
    field = 1;
  else if (text == "FALSE")
    field = 0;
  else
    return false;
  return true;
}

// One word of a fixed set, compared exactly; its code goes into the field.
struct Word {
  std::string_view word;
  int code;
};

// The array length is deduced from the table passed in. Without a match the field stays as it was.
template <std::size_t N>
bool OneOf(std::string_view text, const Word (&words)[N], int& field) {
  for (const Word& w : words) {
    if (text == w.word) {
      field = w.code;
      return true;
    }
  }
  return false;
}

constexpr Word kCapsWords[] = {{"ON", kCapsOn}, {"OFF", kCapsOff}, {"AUTO", kCapsAuto}};
constexpr Word kNumberAutoWords[] = {{"Full", kNumberAutoFull}, {"Incr", kNumberAutoIncr}, {"None", kNumberAutoNone}};
// Upper case only, because the table's entry for NumberType upper-cases the value first; that is
// how the "None" written by ProfileText finds "NONE" again.
constexpr Word kNumberTypeWords[] = {{"COB", kNumberCobol},      {"COBOL", kNumberCobol},  {"STD", kNumberStandard},
                                     {"STANDARD", kNumberStandard}, {"COB+STD", kNumberCobStd}, {"OTHER", kNumberOther},
                                     {"NONE", kNumberNone}};

// Any other character set is taken as ASCII-ISO8859, without a message.
bool SetCharsetFile(FileProfile& p, std::string_view v) {
  Charset cs = v == "ASCII-IBMPC" ? Charset::IbmPc : v == "EBCDIC" ? Charset::Ebcdic : Charset::Iso8859;
  p.CharsetFile = static_cast<int>(cs);
  return true;
}

// EBCDIC is no display set here: that word, like any other unknown one, gives ISO8859 and is not
// reported.
bool SetCharsetDisplay(FileProfile& p, std::string_view v) {
  p.CharsetDisplay = static_cast<int>(v == "ASCII-IBMPC" ? Charset::IbmPc : Charset::Iso8859);
  return true;
}

// Keywords may come in any order, so MaxRecLen may not be known yet; the bounds are checked
// against the largest length only and CompleteProfile fits them to the record. The left bound is
// the lower limit of the right one: "10,10" passes, "10,5" fails, and a failure changes neither
// field.
bool SetBounds(FileProfile& p, std::string_view v) {
  std::vector<std::string_view> items = ListItems(v);
  int left = 0, right = 0;
  if (items.size() != 2 || !Number(items[0], 1, kMaxRecLenMax, left) || !Number(items[1], left, kMaxRecLenMax, right))
    return false;
  p.BoundsLeft = left;
  p.BoundsRight = right;
  return true;
}

// Stops strictly increasing, 1 to 2,000, at most 30; a 0 ends the list. The
// stops before a bad one are kept.
bool SetTabs(FileProfile& p, std::string_view v) {
  // A later Tabs line replaces the list instead of adding to it. With "5,10,8" the stops 5 and 10
  // stay, but the false returned for 8 also ends the reading of the profile.
  p.tabStops.fill(0);
  int slot = 0;
  for (std::string_view item : ListItems(v)) {
    int column = 0;
    if (!ParseNumber(item, column)) return false;
    // This makes "Tabs=0", which ProfileText writes for an empty list, read back as no stops.
    if (column == 0) return true;
    // The full list is detected before the slot is written, and slot > 0 guards the look at the
    // stop before.
    if (column > kTabColumnMax || slot == kTabStopsUsed || (slot > 0 && column <= p.tabStops[slot - 1])) return false;
    p.tabStops[slot++] = column;
  }
  return true;
}

// The quotes protect leading blanks, which ReadProfileLine would otherwise skip. The mask runs
// from the first quote to the next, or to the end of the value if there is no second; without an
// opening quote it is empty.
bool SetMaskLine(FileProfile& p, std::string_view v) {
  std::size_t open = v.find('\'');
  std::string_view mask;
  if (open != std::string_view::npos) {
    mask = v.substr(open + 1);
    mask = mask.substr(0, mask.find('\''));
  }
  return Text(mask, kProfileMaskMax, p.MaskLine);
}

bool SetRecfm(FileProfile& p, std::string_view v) {
  if (v == "Variable")
    p.Recfm = 'V';
  else if (v == "Fixed")
    p.Recfm = 'F';
  else
    return false;
  return true;
}

bool SetTerminator(FileProfile& p, std::string_view v) {
  if (v != "CR" && v != "CR+LF" && v != "LF") return false;
  p.NewFileRecordTerminator = v;
  return true;
}

// The setter returns false for an invalid value. Entries without captures convert to this plain
// function pointer, so the table can be constexpr.
struct Keyword {
  std::string_view name;
  bool (*set)(FileProfile& p, std::string_view value);
};

// Looked up in this order; Charset is a second name of CharsetFile.
constexpr Keyword kKeywords[] = {
    {"BackupPath", [](FileProfile& p, std::string_view v) { return Text(v, kProfileBackupPathMax, p.BackupPath); }},
    {"Bounds", SetBounds},
    {"CapsMode", [](FileProfile& p, std::string_view v) { return OneOf(v, kCapsWords, p.CapsMode); }},
    {"Charset", SetCharsetFile},
    {"CharsetFile", SetCharsetFile},
    {"CharsetDisplay", SetCharsetDisplay},
    {"Color", [](FileProfile& p, std::string_view v) { return Text(v, kProfileTypeNameMax, p.Color); }},
    {"Imacro", [](FileProfile& p, std::string_view v) { return Text(v, kProfileMacroMax, p.Imacro); }},
    {"MaskLine", SetMaskLine},
    {"MaxRecLen", [](FileProfile& p, std::string_view v) { return Number(v, kMaxRecLenMin, kMaxRecLenMax, p.MaxRecLen); }},
    {"NewFileRecordTerminator", SetTerminator},
    {"NumberAuto", [](FileProfile& p, std::string_view v) { return OneOf(v, kNumberAutoWords, p.NumberAuto); }},
    {"NumberColEnd", [](FileProfile& p, std::string_view v) { return Number(v, 1, kNumberMax, p.NumberColEnd); }},
    {"NumberColStart", [](FileProfile& p, std::string_view v) { return Number(v, 1, kNumberMax, p.NumberColStart); }},
    {"NumberIncrement", [](FileProfile& p, std::string_view v) { return Number(v, 0, 10000, p.NumberIncrement); }},
    {"NumberStart", [](FileProfile& p, std::string_view v) { return Number(v, 1, kNumberMax, p.NumberStart); }},
    {"NumberType", [](FileProfile& p, std::string_view v) { return OneOf(TextUpper(v), kNumberTypeWords, p.NumberType); }},
    {"Offset", [](FileProfile& p, std::string_view v) { return Number(v, 0, kMaxRecLenMax - 1, p.Offset); }},
    {"PromptKeystrokeLimit",
     [](FileProfile& p, std::string_view v) { return Number(v, 0, kNumberMax, p.PromptKeystrokeLimit); }},
    {"Recfm", SetRecfm},
    {"Tabs", SetTabs},
    {"TabsIn", [](FileProfile& p, std::string_view v) { return Number(v, 0, 9, p.TabsIn); }},
    {"TabsOut", [](FileProfile& p, std::string_view v) { return Number(v, 0, 9, p.TabsOut); }},
    {"Template", [](FileProfile& p, std::string_view v) { return Text(v, kProfileTypeNameMax, p.Template); }},
    {"Xmacro", [](FileProfile& p, std::string_view v) { return Text(v, kProfileMacroMax, p.Xmacro); }},
    {"BOOLautosave",
     [](FileProfile&, std::string_view v) {
       // The value is checked but stored nowhere: TRUE and FALSE pass, and anything else is still
       // reported and ends the read.
       int ignored = 0;
       return Switch(v, ignored);
     }},
    {"BOOLautoincreasereclen", [](FileProfile& p, std::string_view v) { return Switch(v, p.BOOLautoincreasereclen); }},
    {"BOOLautoincreasenotify", [](FileProfile& p, std::string_view v) { return Switch(v, p.BOOLautoincreasenotify); }},
    {"BOOLbackup", [](FileProfile& p, std::string_view v) { return Switch(v, p.BOOLbackup); }},
    {"BOOLeofread", [](FileProfile& p, std::string_view v) { return Switch(v, p.BOOLeofread); }},
    {"BOOLeofwrite", [](FileProfile& p, std::string_view v) { return Switch(v, p.BOOLeofwrite); }},
    {"BOOLlock", [](FileProfile& p, std::string_view v) { return Switch(v, p.BOOLlock); }},
    {"BOOLpadblanks", [](FileProfile& p, std::string_view v) { return Switch(v, p.BOOLpadblanks); }},
    {"BOOLstripblanks", [](FileProfile& p, std::string_view v) { return Switch(v, p.BOOLstripblanks); }},
    {"BOOLtruncate", [](FileProfile& p, std::string_view v) { return Switch(v, p.BOOLtruncate); }},
};
// Adding or removing a keyword means changing this count as well.
static_assert(std::size(kKeywords) == 35);

// One line of a .fp file. False when its value is invalid (reported).
bool ReadProfileLine(Session* s, FileProfile& p, std::string_view line) {
  std::size_t start = line.find_first_not_of(' ');
  if (start == std::string_view::npos) return true;
  line.remove_prefix(start);
  if (line.starts_with("//")) return true;
  // A blank or an equals sign ends the keyword, and any run of them is skipped before the value.
  // "MaxRecLen = 80", "MaxRecLen=80" and "MaxRecLen 80" therefore read alike.
  std::size_t end = line.find_first_of(" =");
  std::string_view keyword = line.substr(0, end);
  // Stays empty when nothing follows the keyword; text settings are then cleared, while numbers
  // and switches are invalid.
  std::string_view value;
  if (end != std::string_view::npos) {
    std::size_t from = line.find_first_not_of(" =", end);
    if (from != std::string_view::npos) value = line.substr(from);
  }
  for (const Keyword& k : kKeywords) {
    // The comparison is case-sensitive, so a keyword in other case counts as unknown.
    if (keyword != k.name) continue;
    if (k.set(p, value)) return true;
    DocumentMessage(s, "Invalid file profile keyword or value:   " + std::string(keyword) + "=" + std::string(value), MessageIn::Box);
    return false;
  }
  return true;  // an unknown keyword is passed over
}

// The carriage returns before a line's LF: a value cannot end in one, since
// it would not survive being written and read again.
void TrimLineEnd(std::string& line) {
  while (line.ends_with('\r')) line.pop_back();
}

// Reads the lines up to the end or the first invalid value. False when the
// file was not read whole.
bool ReadProfileLines(Session* s, FileProfile& p, std::FILE* f) {
  std::string line;
  // An int, since a char could not tell EOF from the byte 0xFF.
  int c;
  while ((c = std::getc(f)) != EOF) {
    if (c == '\n') {
      TrimLineEnd(line);
      if (!ReadProfileLine(s, p, line)) return false;
      line.clear();
      continue;
    }
    line += static_cast<char>(c);
    // The full buffer is handled at once, without waiting for the LF. If the LF comes next, it
    // only yields an empty line, which is passed over.
    if (static_cast<int>(line.size()) == kLineMax) {
      if (!ReadProfileLine(s, p, line)) return false;
      line.clear();
    }
  }
  // The last line may lack its LF. When the file does end in one, the line is empty here and has
  // no effect.
  TrimLineEnd(line);
  if (!ReadProfileLine(s, p, line)) return false;
  // getc returns EOF for a read error too; only ferror tells the two apart, and an error marks the
  // profile as incomplete.
  return !std::ferror(f);
}

// Settings every profile needs, for those the file did not give, then the
// values that follow from NumberType and MaxRecLen.
void CompleteProfile(FileProfile& p) {
  // Zero or empty stands for "not given". The length must be settled before the right bound, which
  // takes its value from it.
  if (p.Recfm == 0) p.Recfm = 'V';
  if (p.MaxRecLen == 0) p.MaxRecLen = 255;
  if (p.BoundsRight == 0) p.BoundsRight = p.MaxRecLen;
  // Files written here end their records with LF unless the profile says otherwise.
  if (p.NewFileRecordTerminator.empty()) p.NewFileRecordTerminator = "LF";

  switch (p.NumberType) {
    case kNumberNone:
      p.NumberAuto = kNumberAutoNone;
      // Without numbering, values the file gave for these settings are dropped, the offset
      // included.
      p.NumberStart = p.NumberIncrement = p.NumberColStart = p.NumberColEnd = 0;
      p.Offset = 0;
      break;
    case kNumberCobol:
    case kNumberCobStd:
    case kNumberStandard:
      // The increment comes first because the start may copy it: with neither given both are 100,
      // with only an increment of 10 the start is 10 too.
      if (p.NumberIncrement == 0) p.NumberIncrement = 100;
      if (p.NumberStart == 0) p.NumberStart = p.NumberIncrement;
      // These types have fixed columns, 73 to 80 or 1 to 6, which replace whatever the file said.
      // Type OTHER keeps the file's columns.
      p.NumberColStart = p.NumberType == kNumberStandard ? 73 : 1;
      p.NumberColEnd = p.NumberType == kNumberStandard ? 80 : 6;
      break;
    default:
      break;
  }

  // The offset is cut to the record first, so that the bounds raised past it
  // still lie within the record and the left bound never passes the right.
  int last = p.MaxRecLen - 1;
  // For MaxRecLen 80, Offset 100 and Bounds 90,95 the offset becomes 79, the left bound first 1
  // and then 80, the right bound 80.
  p.Offset = std::min(p.Offset, last);
  if (p.BoundsLeft > p.MaxRecLen) p.BoundsLeft = 1;
  if (p.BoundsRight > p.MaxRecLen) p.BoundsRight = p.MaxRecLen;
  // This also supplies a left bound that was not given: 0 with offset 0 becomes 1.
  if (p.BoundsLeft <= p.Offset) p.BoundsLeft = p.Offset + 1;
  // Reached when the offset pushed the left bound past the right: with MaxRecLen 80, Offset 20 and
  // Bounds 5,10 the result is 21 to 80.
  if (p.BoundsRight < p.BoundsLeft) p.BoundsRight = p.MaxRecLen;
  p.TabsIn = std::min(p.TabsIn, last);
  p.TabsOut = std::min(p.TabsOut, last);
  // Stops past the record are cut to its end; the list must stay increasing to
  // be read again, so a stop the cut brings onto the one before ends it.
  for (int i = 0; i < kTabStopWords - 1; ++i) {
    // With MaxRecLen 8 the stops 2,4,6,8,10 become 2,4,6,7 and the rest 0. The zero after a normal
    // list also meets the test below and ends the loop there.
    p.tabStops[i] = std::min(p.tabStops[i], last);
    if (i > 0 && p.tabStops[i] <= p.tabStops[i - 1]) {
      std::fill(p.tabStops.begin() + i, p.tabStops.end() - 1, 0);
      break;
    }
  }
}

// A snapshot of the settings that depend on the record length. The values are given by position,
// so their order must follow the members of ProfileLengths.
ProfileLengths LengthsOf(const FileProfile& p) {
  return {p.MaxRecLen, p.Offset, p.BoundsLeft, p.BoundsRight, p.TabsIn, p.TabsOut, p.tabStops};
}

// A record length from the command line: ZMAXRECLEN when it holds one from 8 to
// 64,000, else 0.
int ForcedRecLen(Session* s) {
  // Without a session, or with an unusable value, the number check fails and 0 means no override.
  std::string_view value = s ? VarGetValue(s, "ZMAXRECLEN") : std::string_view();
  int n = 0;
  return Number(value, kMaxRecLenMin, kMaxRecLenMax, n) ? n : 0;
}

// The profile as `read` gave it, before completion, with the record length
// ZMAXRECLEN gives; the settings cut to the record are cut to that one.
void ForceRecLen(FileProfile& p, const FileProfile& read, int length) {
  // Taken while the profile is still completed for its own length; these are the values a later
  // save returns to the file.
  ProfileLengths file = LengthsOf(p);
  // Completion has to start again from the uncompleted values. A file with MaxRecLen 80 and no
  // Bounds already has a right bound of 80 by now, which would wrongly stay 80 under a forced
  // length of 200.
  p = read;
  p.MaxRecLen = length;
  CompleteProfile(p);
  // The assignment above replaced the whole profile, so the override's bookkeeping can only be set
  // after it.
  p.recLenForced = true;
  p.fileLengths = file;
  p.forcedLengths = LengthsOf(p);
}

// What the file gets of the settings an override changed: its own values,
// except those the document changed since. A record length raised past the file's
// (a longer record met at load) is kept.
ProfileLengths WrittenLengths(const FileProfile& p) {
  ProfileLengths now = LengthsOf(p);
  if (!p.recLenForced) return now;
  const ProfileLengths& file = p.fileLengths;
  const ProfileLengths& forced = p.forcedLengths;
  // A value still equal to the forced one was not edited. With 80 in the file and 200 forced, a
  // right bound still at 200 is written as 80, but one set to 72 is written as 72.
  auto pick = [](const auto& now, const auto& forced, const auto& file) { return now == forced ? file : now; };
  ProfileLengths out;
  // A changed length never shrinks the file's: forced to 100 and raised to 120, a file value of
  // 255 stays 255, while 80 becomes 120.
  out.MaxRecLen = now.MaxRecLen == forced.MaxRecLen ? file.MaxRecLen : std::max(now.MaxRecLen, file.MaxRecLen);
  out.Offset = pick(now.Offset, forced.Offset, file.Offset);
  out.BoundsLeft = pick(now.BoundsLeft, forced.BoundsLeft, file.BoundsLeft);
  out.BoundsRight = pick(now.BoundsRight, forced.BoundsRight, file.BoundsRight);
  out.TabsIn = pick(now.TabsIn, forced.TabsIn, file.TabsIn);
  out.TabsOut = pick(now.TabsOut, forced.TabsOut, file.TabsOut);
  out.tabStops = pick(now.tabStops, forced.tabStops, file.tabStops);
  return out;
}

// Used when neither the named profile nor DEFAULT.fp can be opened; CompleteProfile still runs on
// the result.
void BuiltInValues(FileProfile& p) {
  p.Recfm = 'V';
  p.MaxRecLen = 255;
  p.BoundsLeft = 1;
  p.BoundsRight = 255;
  p.CharsetFile = p.CharsetDisplay = static_cast<int>(Charset::Iso8859);
  p.TabsIn = 2;
  p.TabsOut = 0;
  p.BOOLbackup = 1;
  // Stops at columns 2, 4, 6 and so on up to 20.
  for (int i = 0; i < 10; ++i) p.tabStops[i] = 2 * (i + 1);
  p.NewFileRecordTerminator = "LF";
}

const char* TrueFalse(int flag) { return flag ? "TRUE" : "FALSE"; }

// Builds the whole text in memory in the form ReadProfileLine accepts. A setting left out here
// reads back as not given and gets its default from CompleteProfile where there is one.
std::string ProfileText(Session* s, const FileProfile& p) {
  std::string out;
  auto line = [&out](std::string_view keyword, std::string_view value) {
    out.append(keyword).append("=").append(value).append("\n");
  };
  auto number = [&line](std::string_view keyword, int value) { line(keyword, std::to_string(value)); };
  // Terminator, tab expansion and several switches are written for variable records only, so
  // saving a fixed profile drops them from its file.
  bool variable = p.Recfm != 'F';
  const ProfileLengths lengths = WrittenLengths(p);

  line("Recfm", variable ? "Variable" : "Fixed");
  if (variable) line("NewFileRecordTerminator", p.NewFileRecordTerminator);
  number("MaxRecLen", lengths.MaxRecLen);
  number("Offset", lengths.Offset);
  line("Bounds", std::to_string(lengths.BoundsLeft) + "," + std::to_string(lengths.BoundsRight));
  if (variable) {
    number("TabsIn", lengths.TabsIn);
    number("TabsOut", lengths.TabsOut);
  }
  std::string tabs;
  for (int i = 0; i < kTabStopsUsed && lengths.tabStops[i] != 0; ++i) {
    if (!tabs.empty()) tabs += ',';
    tabs += std::to_string(lengths.tabStops[i]);
  }
  line("Tabs", tabs.empty() ? "0" : tabs);
  if (p.PromptKeystrokeLimit != 0) number("PromptKeystrokeLimit", p.PromptKeystrokeLimit);
  line("CharsetFile", p.CharsetFile == static_cast<int>(Charset::IbmPc)    ? "ASCII-IBMPC"
                      : p.CharsetFile == static_cast<int>(Charset::Ebcdic) ? "EBCDIC"
                                                                           : "ASCII-ISO8859");
  line("CharsetDisplay", p.CharsetDisplay == 0 ? "ASCII-ISO8859" : "ASCII-IBMPC");
  // Indexed by the NumberType code, so the order must match the codes; a code out of range is
  // written as None.
  static constexpr const char* kNumberTypes[] = {"None", "COBOL", "STANDARD", "COB+STD", "OTHER"};
  int type = p.NumberType >= kNumberNone && p.NumberType <= kNumberOther ? p.NumberType : kNumberNone;
  line("NumberType", kNumberTypes[type]);
  if (type != kNumberNone) {
    static constexpr const char* kAuto[] = {"None", "Full", "Incr"};
    line("NumberAuto", kAuto[p.NumberAuto >= 0 && p.NumberAuto <= 2 ? p.NumberAuto : 0]);
    // Zero means unset and must not be written for the start and the columns: their setters accept
    // values from 1, so a 0 would end the next read as invalid.
    if (p.NumberStart != 0) number("NumberStart", p.NumberStart);
    if (p.NumberIncrement != 0) number("NumberIncrement", p.NumberIncrement);
    if (p.NumberColStart != 0) number("NumberColStart", p.NumberColStart);
    if (p.NumberColEnd != 0) number("NumberColEnd", p.NumberColEnd);
  }
  static constexpr const char* kCaps[] = {"OFF", "ON", "AUTO"};
  line("CapsMode", kCaps[p.CapsMode >= 0 && p.CapsMode <= 2 ? p.CapsMode : 0]);
  if (!p.Color.empty()) line("Color", p.Color);
  if (!p.Imacro.empty()) line("Imacro", p.Imacro);
  if (!p.Xmacro.empty()) line("Xmacro", p.Xmacro);
  if (!p.Template.empty()) line("Template", p.Template);
  if (!p.MaskLine.empty()) {
    // SetMaskLine ends the mask at the next quote, so such a mask could not be read back; it is
    // left out and the other settings are still written.
    if (p.MaskLine.find('\'') != std::string::npos)
      DocumentMessage(s, "Can not write mask line with embedded quote.", MessageIn::Box);
    else if (p.MaskLine.find_first_of("\r\n") == std::string::npos)  // a line break would end it early
      line("MaskLine", "'" + p.MaskLine + "'");
  }
  if (!p.BackupPath.empty()) line("BackupPath", p.BackupPath);
  line("BOOLbackup", TrueFalse(p.BOOLbackup));
  line("BOOLlock", TrueFalse(p.BOOLlock));
  if (variable) {
    line("BOOLautoincreasereclen", TrueFalse(p.BOOLautoincreasereclen));
    line("BOOLautoincreasenotify", TrueFalse(p.BOOLautoincreasenotify));
    line("BOOLeofread", TrueFalse(p.BOOLeofread));
    line("BOOLeofwrite", TrueFalse(p.BOOLeofwrite));
    line("BOOLpadblanks", TrueFalse(p.BOOLpadblanks));
    line("BOOLstripblanks", TrueFalse(p.BOOLstripblanks));
    line("BOOLtruncate", TrueFalse(p.BOOLtruncate));
  }
  return out;
}

// The name is checked first, so an unusable one never reaches the path search.
bool ProfileFileExists(Session* s, const std::string& name) {
  return UsableName(name) && !FindFileOnPath(s, kPathVariable, name + ".fp").empty();
}

// The profile file itself, as ReadFileProfile describes.
FileProfile* ReadProfileFile(Session* s, std::string_view name) {
  auto* p = new FileProfile;
  std::memcpy(p->tag, kTag, sizeof kTag);
  // The profile keeps the requested name even when its settings come from DEFAULT.fp or the
  // built-in values, so a later save goes to a file of its own and not to DEFAULT.fp.
  p->name = TextUpper(name.substr(0, kProfileNameMax));

  PathFile file;
  if (UsableName(name)) file = FileOpenByPath(s, kPathVariable, std::string(name) + ".fp", "r");
  if (!file) file = FileOpenByPath(s, kPathVariable, "DEFAULT.fp", "r");
  if (!file) {
    BuiltInValues(*p);
  } else {
    // A file read only in part still gets a usable record format, length and
    // bounds, but is not written back by the automatic changes: that would
    // lose the lines not read.
    if (!ReadProfileLines(s, *p, file.get())) p->readIncomplete = true;
    file.Close();
    // A profile read only in part goes without its colorization.
    if (!p->readIncomplete && !p->Color.empty()) p->colorization = ClrRead(s, p->Color);
  }
  // Kept for ForceRecLen, which needs the settings before any default or cut was applied.
  const FileProfile read = *p;
  CompleteProfile(*p);
  if (int forced = ForcedRecLen(s)) ForceRecLen(*p, read, forced);
  return p;
}

// A profile of its own, colorization included.
FileProfile* CopyOf(const FileProfile& p) {
  // The copy constructor takes over the colorization pointer as it is. It is replaced with a new
  // ClrDef, because otherwise freeing one profile would leave the other pointing at released
  // memory.
  auto* copy = new FileProfile(p);
  if (p.colorization) copy->colorization = new ClrDef(*p.colorization);
  return copy;
}

}  // namespace

// The caller owns the result and ends it with FileProfileFree. The cached original stays in the
// cache, so edits to the result do not reach later readers.
FileProfile* ReadFileProfile(Session* s, std::string_view name) {
  FileProfile* p = nullptr;
  if (FileProfileCache* cache = s ? s->profileCache : nullptr) {
    auto it = cache->profiles.find(name);
    if (it == cache->profiles.end()) it = cache->profiles.emplace(name, ReadProfileFile(s, name)).first;
    p = CopyOf(*it->second);
  } else {
    p = ReadProfileFile(s, name);
  }
  // Set for cached profiles too, so the session follows the profile read last.
  if (s) s->ibmPcDisplay = p->CharsetFile == static_cast<int>(Charset::IbmPc);
  return p;
}

// Returns 0 when the profile was written or deliberately skipped, -1 on failure. A nonzero
// skipIfLocked leaves locked and partly read profiles alone; with 0 both are written.
int WriteFileProfile(Session* s, FileProfile* profile, int skipIfLocked) {
  if (!profile) return -1;
  if (skipIfLocked && (profile->BOOLlock || profile->readIncomplete)) return 0;
  if (profile->name.empty()) return 0;
  if (!UsableName(profile->name)) return -1;
  // Resolved names go along with the profiles, since a file created now can change what
  // ResolveProfileName finds for an extension.
  if (s && s->profileCache) *s->profileCache = {};
  PathFile file = FileOpenByPath(s, kPathVariable, profile->name + ".fp", "w");
  if (!file) return -1;
  std::string text = ProfileText(s, *profile);
  bool ok = std::fwrite(text.data(), 1, text.size(), file.get()) == text.size();
  // Close stands first so that it runs even after a short write; its result counts because
  // buffered data may fail to reach the disk only then.
  ok = file.Close() && ok;
  return ok ? 0 : -1;
}

std::string ResolveProfileName(Session* s, std::string_view path) {
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the file name.
  const std::string_view file = path.substr(path.rfind('/') + 1);
  // The last dot counts: "a.tar.gz" gives "gz" and ".profile" gives "profile".
  const std::size_t dot = file.rfind('.');
  const std::string_view extension = dot == std::string_view::npos ? std::string_view() : file.substr(dot + 1);
  FileProfileCache* cache = s ? s->profileCache : nullptr;
  if (cache) {
    // Keyed by the extension as spelled in the path, so "txt" and "TXT" have separate entries with
    // the same answer.
    if (auto it = cache->names.find(extension); it != cache->names.end()) return it->second;
  }
  std::string name;
  // ZPROFILE overrides the extension for every file and bypasses the aliases, but must still name
  // an existing profile below.
  std::string_view forced = VarGetValue(s, "ZPROFILE");
  if (!forced.empty()) {
    name = TextUpper(forced);
  } else {
    name = TextUpper(extension);
    if (!name.empty() && s) {
      if (const AliasNode* alias = AliasFind(s, &s->profileAliasList, name)) name = alias->actual;
    }
  }
  if (!name.empty()) {
    if (name == "PRN") {
      name = "TXT";
      // Static, so the notice appears once per run of the program, not once per session.
      static bool shown = false;
      if (!shown) {
        shown = true;
        DocumentMessage(s,
                    "File profile PRN automatically aliased to TXT to avoid collision with reserved system name. To "
                    "set a different alias, click menu OPTIONS, item ALIAS PROFILES.",
                    MessageIn::Box);
      }
    }
    // With no profile of that name, "001" becomes NUMBER and "XYZ" becomes TXT. Those two are not
    // looked up here; if missing, ReadProfileFile falls back to DEFAULT.fp.
    if (!ProfileFileExists(s, name)) name = AllDigits(name) ? "NUMBER" : "TXT";
  }
  // Covers a file without an extension and one whose name ends in a dot.
  if (name.empty()) name = "NOTYPE";
  if (cache) cache->names.emplace(extension, name);
  return name;
}

void FileProfileFree(Session*, FileProfile* profile) {
  // Null, or a block that does not carry the tag, is left untouched.
  if (!profile || std::memcmp(profile->tag, kTag, sizeof kTag) != 0) return;
  profile->tag[0] = '\0';
  ClrFree(profile->colorization);
  delete profile;
}

// Returns the index of the slot filled, or -1 when nothing was added: no profile, a full list, or
// column 0, which clears the list. After 5 and 10, adding 15 returns 2. The order is not checked,
// so callers must add stops in ascending order.
int FileProfileAddTabStop(FileProfile* profile, int column) {
  if (!profile) return -1;
  if (column == 0) {
    std::fill(profile->tabStops.begin(), profile->tabStops.end() - 1, 0);
    return -1;
  }
  for (int i = 0; i < kTabStopsUsed; ++i) {
    if (profile->tabStops[i] == 0) {
      profile->tabStops[i] = column;
      return i;
    }
  }
  return -1;
}

// The getters accept null and then answer with basic values such as bounds 1 to 255 and format V.
int FileProfileGetBoundsLeft(const FileProfile* p) { return p ? p->BoundsLeft : 1; }
int FileProfileGetBoundsRight(const FileProfile* p) { return p ? p->BoundsRight : 255; }
int FileProfileGetCharsetDisplay(const FileProfile* p) { return p ? p->CharsetDisplay : 0; }
int FileProfileGetCharsetFile(const FileProfile* p) { return p ? p->CharsetFile : 0; }
// The profile keeps ownership; the pointer is good only until the profile is freed.
ClrDef* FileProfileGetColorization(const FileProfile* p) { return p ? p->colorization : nullptr; }
int FileProfileGetMaxRecLen(const FileProfile* p) { return p ? p->MaxRecLen : 255; }
int FileProfileGetNumberType(const FileProfile* p) { return p ? p->NumberType : 0; }
int FileProfileGetOffset(const FileProfile* p) { return p ? p->Offset : 0; }
char FileProfileGetRecfm(const FileProfile* p) { return p ? p->Recfm : 'V'; }
// Points into the profile itself, so writes through it change the stops directly, without the
// checks of SetTabs.
int* FileProfileGetTabStops(FileProfile* p) { return p ? p->tabStops.data() : nullptr; }
// Stored as given, as in the setter for the right bound: neither checks the other bound, the
// offset or the record length, so the caller has to keep them consistent.
void FileProfileSetBoundsLeft(FileProfile* p, int column) {
  if (p) p->BoundsLeft = column;
}
void FileProfileSetBoundsRight(FileProfile* p, int column) {
  if (p) p->BoundsRight = column;
}
