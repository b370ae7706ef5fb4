/*
 * Turns the text of a colorization file into a ClrDef record, turns a record back into such text,
 * and keeps the record's word table. ClrParse runs a Parser that cuts the text into lines, picks a
 * branch with Keyword and reads the operands from a view the helpers shorten as they go. A fault
 * drops the record, and its absence ends the line loop; a refused word only adds a message. YES/NO
 * settings must come before words, and words after a set, so ClrFormat writes them in that order.
 * Delimiters and words are unescaped by ClrDecodeChar on reading and escaped by AppendEscaped on
 * writing.
 */
#include "document/clr.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/text.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Only the space counts as a blank; a tab stays in the text and can become part of a word. Text of
// blanks alone gives an empty view.
std::string_view SkipBlanks(std::string_view t) {
  std::size_t i = t.find_first_not_of(' ');
  return i == std::string_view::npos ? std::string_view() : t.substr(i);
}

// A keyword starts the line in capitals or in lower case; whatever follows it
// up to the first blank is skipped, and the operands start after the blanks.
bool Keyword(std::string_view line, std::string_view keyword, std::string_view* operands) {
  if (line.size() < keyword.size()) return false;
  bool upper = true, lower = true;
  // Both flags must hold over the whole keyword, so COLOR_WORD and color_word match but Color_Word
  // does not. The underscore is the same in both forms.
  for (std::size_t i = 0; i < keyword.size(); ++i) {
    char k = keyword[i];
    char lk = k >= 'A' && k <= 'Z' ? static_cast<char>(k - 'A' + 'a') : k;
    upper = upper && line[i] == k;
    lower = lower && line[i] == lk;
  }
  if (!upper && !lower) return false;
  // The search starts behind the keyword, so "COLOR_WORDS A B" also matches COLOR_WORD, with the
  // operands "A B". A keyword that begins another one must therefore be tested after the longer
  // one.
  std::size_t end = line.find(' ', keyword.size());
  *operands = end == std::string_view::npos ? std::string_view() : SkipBlanks(line.substr(end));
  return true;
}

// A decimal number: leading blanks, a sign, digits up to the first other
// character; none gives 0. Past the first comma after it lies the next operand.
int Number(std::string_view& t) {
  t = SkipBlanks(t);
  bool negative = false;
  if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
    negative = t[0] == '-';
    t.remove_prefix(1);
  }
  long long value = 0;
  while (!t.empty() && IsDigit(t[0])) {
    if (value < 1'000'000'000) value = value * 10 + (t[0] - '0');
    t.remove_prefix(1);
  }
  // For "12 x,7" the digits end at the blank, 12 is returned and t becomes "7". Without a comma t
  // becomes empty, so a further Number on it gives 0.
  std::size_t comma = t.find(',');
  t = comma == std::string_view::npos ? std::string_view() : t.substr(comma + 1);
  return static_cast<int>(negative ? -value : value);
}

// The text up to the next comma; t is left after the comma.
std::string_view UpToComma(std::string_view& t) {
  std::size_t comma = t.find(',');
  std::string_view part = t.substr(0, comma);
  t = comma == std::string_view::npos ? std::string_view() : t.substr(comma + 1);
  return part;
}

// Puts a in place of the first %s; the inserted text is not searched again. A pattern without %s
// comes back unchanged.
std::string Format(std::string_view pattern, std::string_view a) {
  std::string out;
  std::size_t at = pattern.find("%s");
  out.append(pattern.substr(0, at));
  if (at != std::string_view::npos) {
    out.append(a);
    out.append(pattern.substr(at + 2));
  }
  return out;
}

// True for an empty word as well, so the caller sorts those out first.
bool AllDigits(std::string_view w) {
  return std::all_of(w.begin(), w.end(), [](char c) { return IsDigit(c); });
}

// A byte a line could not carry as itself (a blank splits words, control
// characters end lines, a backslash could start an escape with what follows)
// is written in its escape form.
void AppendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    auto b = static_cast<unsigned char>(c);
    if (b <= ' ' || c == '\\') {
      char escape[8];
      // Three digits are written even for small values: a tab followed by "5" becomes "\d0095",
      // which reads back as the same two characters. The result takes five characters and the
      // closing zero, within the buffer.
      std::snprintf(escape, sizeof escape, "\\d%03d", b);
      out += escape;
    } else {
      out += c;
    }
  }
}

// Reads one text into one record and is then spent, because Run moves the result out. It keeps the
// file name and the shown flag by reference, so both must outlive it.
class Parser {
 public:
  Parser(std::string_view typeName, std::string_view fileName, bool* wordBeforeSetShown)
      : fileName_(fileName), shown_(wordBeforeSetShown) {
    result_.def.reset(ClrAlloc(typeName));
  }

  ClrParseResult Run(std::string_view text) {
    // The second condition stops at the first fault: once the record is gone, Line has nothing to
    // write into.
    while (!text.empty() && result_.def) {
      std::size_t lf = text.find('\n');
      std::string_view line = text.substr(0, lf);
      text = lf == std::string_view::npos ? std::string_view() : text.substr(lf + 1);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      Line(SkipBlanks(line));
    }
    // The result is a member, so it is not moved by itself on return, and its unique_ptr cannot be
    // copied.
    return std::move(result_);
  }

 private:
  ClrDef& Def() { return *result_.def; }

  // Rejects the whole type: queues the message and frees the record. References and pointers into
  // the record are dead afterwards, so callers must stop using them at once.
  void Fail(std::string_view pattern) {
    result_.messages.push_back(Format(pattern, fileName_));
    result_.def.reset();
  }

  // A colour pair; false (with the type rejected) for a colour outside the palette.
  bool Pair(std::string_view& t, std::string_view keyword, int* fg, int* bg) {
    int f = Number(t);
    int b = Number(t);
    if (f < 0 || f > 15 || b < 0 || b > 15) {
      Fail("Colorization file %s, " + std::string(keyword) + ", colors must be 0 to 15.");
      return false;
    }
    *fg = f;
    *bg = b;
    return true;
  }

  bool Marker(std::string_view text, std::string_view keyword, std::string* marker) {
    if (text.size() > kClrMarkerMax) {
      Fail("Colorization file %s, " + std::string(keyword) + ", marker longer than 3 characters.");
      return false;
    }
    // An empty marker is accepted and means that the feature is absent; ClrFormat leaves out a
    // line whose first marker is empty.
    marker->assign(text);
    return true;
  }

  // YES or NO; false with the type rejected otherwise.
  bool YesNo(std::string_view t, std::string_view keyword, bool* value) {
    // Words are put into upper case or left alone as they are added, so a later change of case
    // sensitivity would not fit the words already stored.
    if (wordLines_ > 0) {
      Fail("Colorization file %s, " + std::string(keyword) + ", must precede words.");
      return false;
    }
    // Only the start of the operand is compared, so trailing text does no harm, but a mixed form
    // such as "Yes" is rejected.
    if (t.substr(0, 3) == "YES" || t.substr(0, 3) == "yes") {
      *value = true;
    } else if (t.substr(0, 2) == "NO" || t.substr(0, 2) == "no") {
      *value = false;
    } else {
      Fail("Colorization file %s, " + std::string(keyword) + ", must be YES or NO.");
      return false;
    }
    return true;
  }

  void Line(std::string_view line) {
    // Empty lines and lines that match no keyword, such as the "//" headings ClrFormat writes,
    // pass without a message.
    if (line.empty()) return;
    // This reference dies when a helper rejects the type, which is why the branches below do
    // nothing more with the record after a failed call.
    ClrDef& d = Def();
    std::string_view t;
    if (Keyword(line, "COLOR_ALIAS", &t)) {
      result_.messages.emplace_back("COLOR_ALIAS no longer supported.");
      result_.def.reset();
    } else if (Keyword(line, "COLOR_DELIMITERS", &t)) {
      std::string list;
      while (!t.empty() && static_cast<int>(list.size()) < kClrDelimitersMax) {
        // Only raw blanks and zero bytes are skipped. A blank written as \d032 goes through
        // ClrDecodeChar and does become a delimiter.
        if (t[0] == ' ' || t[0] == '\0') {
          t.remove_prefix(1);
        } else {
          ClrDecodeChar(list, t);
        }
      }
      if (list.empty()) return Fail("Colorization file %s, COLOR_DELIMITERS, no delimiter specified.");
      ClrSetDelimiters(d, list);
    } else if (Keyword(line, "COLOR_BLANK_IS_DELIMITER", &t)) {
      YesNo(t, "COLOR_BLANK_IS_DELIMITER", &d.blankIsDelimiter);
    } else if (Keyword(line, "COLOR_CASE_SENSE", &t)) {
      YesNo(t, "COLOR_CASE_SENSE", &d.caseSense);
    } else if (Keyword(line, "COLOR_LITERALS", &t)) {
      Pair(t, "COLOR_LITERALS", &d.literalFg, &d.literalBg);
    } else if (Keyword(line, "COLOR_BEGEND", &t)) {
      if (!Pair(t, "COLOR_BEGEND", &d.begEndFg, &d.begEndBg)) return;
      // UpToComma takes the begin marker and leaves t at the end marker, which is the whole rest
      // of the line, any trailing blanks included.
      if (Marker(UpToComma(t), "COLOR_BEGEND", &d.beginMarker)) Marker(t, "COLOR_BEGEND", &d.endMarker);
    } else if (Keyword(line, "COLOR_TO_END", &t)) {
      if (Pair(t, "COLOR_TO_END", &d.toEndFg, &d.toEndBg)) Marker(t, "COLOR_TO_END", &d.toEndMarker);
    } else if (Keyword(line, "COLOR_COL_TO_END", &t)) {
      if (!Pair(t, "COLOR_COL_TO_END", &d.colToEndFg, &d.colToEndBg)) return;
      if (Marker(UpToComma(t), "COLOR_COL_TO_END", &d.colToEndMarker)) d.colToEndColumn = Number(t);
    } else if (Keyword(line, "COLOR_WORD_SET", &t)) {
      // From the ninth set on the eighth stays current.
      if (setCounter_ + 1 < kClrWordSetsMax) {
        // The counter starts at -1, so the first set gets index 0 and the eighth index 7. The
        // colours of a ninth set are not read, and its words join the eighth.
        ++setCounter_;
        current_ = &d.sets[static_cast<std::size_t>(setCounter_)];
        Pair(t, "COLOR_WORD_SET", &current_->fg, &current_->bg);
      }
    } else if (Keyword(line, "COLOR_FIELD", &t)) {
      if (d.fieldCount >= kClrFieldsMax) return Fail("Colorization file %s, COLOR_FIELD, at most 8 fields.");
      ClrFieldEntry& f = d.fields[static_cast<std::size_t>(d.fieldCount)];
      if (!Pair(t, "COLOR_FIELD", &f.fg, &f.bg)) return;
      // For "2,0,1,8,NAME" Pair has taken 2 and 0; from becomes 1, to becomes 8, and the rest is
      // the name, which may itself contain commas.
      f.from = Number(t);
      f.to = Number(t);
      f.name.assign(t.substr(0, kClrFieldNameMax));
      ++d.fieldCount;
    } else if (Keyword(line, "COLOR_WORD", &t)) {
      // Tested after COLOR_WORD_SET, which Keyword would accept as COLOR_WORD too. The line counts
      // even when no set is open yet, so YES/NO settings are refused from here on.
      ++wordLines_;
      ClrAddWord(d, current_, t, d.caseSense, result_.messages, shown_);
    }
  }

  std::string_view fileName_;
  bool* shown_;
  ClrParseResult result_;
  // Null until the first COLOR_WORD_SET, which makes ClrAddWord drop the words; later it points
  // into the sets of the record.
  ClrWordSet* current_ = nullptr;
  int setCounter_ = -1;
  int wordLines_ = 0;
};

}  // namespace

// The caller owns the record and releases it with ClrFree. A name such as "ABCDEFGHI" is kept as
// "ABCDEFG".
ClrDef* ClrAlloc(std::string_view typeName) {
  auto* def = new ClrDef;
  def->typeName.assign(typeName.substr(0, kClrTypeNameMax));
  for (char& c : def->typeName) c = TextUpperChar(c);
  return def;
}

void ClrFree(ClrDef* def) { delete def; }

void ClrSetDelimiters(ClrDef& def, std::string_view delimiters) {
  def.delimiters.assign(delimiters.substr(0, kClrDelimitersMax));
  // The old table is cleared first, then filled from the cut list, so that list and table agree.
  // The cast keeps bytes above 127 from giving a negative index.
  def.isDelimiter.fill(false);
  for (char c : def.delimiters) def.isDelimiter[static_cast<unsigned char>(c)] = true;
}

void ClrDecodeChar(std::string& dst, std::string_view& src) {
  if (src.size() >= 3 && src[0] == '\\' && (src[1] == 'd' || src[1] == 'D') && IsDigit(src[2])) {
    std::size_t i = 2;
    int value = 0;
    // At most three digits: an escape written before a digit stays apart from it.
    while (i < src.size() && i < 5 && IsDigit(src[i])) {
      value = value * 10 + (src[i] - '0');
      ++i;
    }
    // Values outside 1 to 255 are no escape: for "\d300" just the backslash is copied, and the
    // next calls deliver "d300" as plain characters.
    if (value >= 1 && value <= 255) {
      dst += static_cast<char>(value);
      src.remove_prefix(i);
      return;
    }
  }
  dst += src[0];
  src.remove_prefix(1);
}

void ClrAddWord(ClrDef& def, ClrWordSet* set, std::string_view text, bool caseSense,
                std::vector<std::string>& messages, bool* wordBeforeSetShown) {
  if (!set) {
    // With a null flag the words are dropped without a message.
    if (wordBeforeSetShown && !*wordBeforeSetShown) {
      *wordBeforeSetShown = true;
      messages.emplace_back("COLOR_WORD_SET must be specified before COLOR_WORD.");
    }
    return;
  }
  while (!text.empty()) {
    text = SkipBlanks(text);
    std::string_view raw = text.substr(0, text.find(' '));
    text.remove_prefix(raw.size());
    std::string word;
    if (raw.find('\\') != std::string_view::npos) {
      while (!raw.empty()) ClrDecodeChar(word, raw);
    } else {
      word.assign(raw);
    }
    // A word holding X'00' could never be met (such lines are not coloured)
    // nor written back.
    if (word.empty() || word.find('\0') != std::string::npos) continue;
    // Cut before the digit test: a word stored as digits only could not be read back.
    if (word.size() > kClrWordMax) word.resize(kClrWordMax);
    if (AllDigits(word)) {
      messages.emplace_back("Colorization word consisting of all digits is not allowed.");
      continue;
    }
    if (word.size() == 1 && IsAlpha(word[0])) def.singleLetterWord = true;
    // Set before the duplicate and limit tests, so it can be true for a set without words. A set
    // where it is false has only empty buckets, which lets the search below skip it.
    set->hasWords = true;
    if (!caseSense) {
      for (char& c : word) c = TextUpperChar(c);
    }
    // Taken after the upper-casing, since the bucket must belong to the stored form of the word.
    const auto bucket = static_cast<unsigned char>(word[0]);
    bool duplicate = false;
    // All sets are searched, because a word may belong to only one. Long words are compared after
    // the cut, so two that share their first 31 bytes are duplicates.
    for (const ClrWordSet& other : def.sets) {
      if (!other.hasWords) continue;
      for (const ClrWord& w : other.buckets[bucket]) duplicate = duplicate || w.View() == word;
    }
    if (duplicate) {
      messages.push_back("Word '" + word + "' is a duplicate, please delete from colorization file " + def.typeName +
                         ".CLR.");
      continue;
    }
    if (def.wordCount >= kClrWordsPerTypeMax) {
      messages.push_back("Colorization type " + def.typeName + " holds " + std::to_string(kClrWordsPerTypeMax) +
                         " words; '" + word + "' and the words after it are not added.");
      return;
    }
    ClrWord node;
    node.length = static_cast<std::uint8_t>(word.size());
    std::memcpy(node.text, word.data(), word.size());
    std::vector<ClrWord>& list = set->buckets[bucket];
    // Finds the first longer word and inserts before it: with lengths 2, 3, 6 a new word of 3 goes
    // between 3 and 6. Words of equal length keep the order in which they came.
    auto at = std::find_if(list.begin(), list.end(), [&](const ClrWord& w) { return w.length > node.length; });
    list.insert(at, node);
    ++def.wordCount;
    // The set's index is its distance from the start of def.sets, so set must point into this
    // record. The third set is stored as 3, leaving 0 for none.
    if (node.length == 1) def.oneCharWordSet[bucket] = static_cast<std::uint8_t>(set - def.sets.data() + 1);
  }
}

bool ClrDeleteWord(ClrDef& def, ClrWordSet& set, std::string_view word) {
  if (word.empty()) return false;
  const auto bucket = static_cast<unsigned char>(word[0]);
  std::vector<ClrWord>& list = set.buckets[bucket];
  auto at = std::find_if(list.begin(), list.end(), [&](const ClrWord& w) { return w.View() == word; });
  if (at == list.end()) return false;
  list.erase(at);
  --def.wordCount;
  if (word.size() == 1) {
    def.oneCharWordSet[bucket] = 0;
    // Another set cannot hold the same word, but other letters may still stand alone.
    def.singleLetterWord = false;
    for (const ClrWordSet& other : def.sets) {
      for (int c = 0; c < 256; ++c) {
        const std::vector<ClrWord>& b = other.buckets[static_cast<std::size_t>(c)];
        // Looking at the front is enough, because buckets are ordered by length and a
        // one-character word comes first. The bucket number is that character.
        if (!b.empty() && b.front().length == 1 && IsAlpha(static_cast<char>(c))) def.singleLetterWord = true;
      }
    }
  }
  return true;
}

ClrParseResult ClrParse(std::string_view typeName, std::string_view fileName, std::string_view text,
                        bool* wordBeforeSetShown) {
  return Parser(typeName, fileName, wordBeforeSetShown).Run(text);
}

std::string ClrFormat(const ClrDef& def) {
  std::string out;
  auto pair = [](int fg, int bg) { return std::to_string(fg) + "," + std::to_string(bg); };
  if (def.fieldCount > 0) {
    // A type with fields is written as its field lines alone; words, markers and delimiters in the
    // record are left out.
    for (int i = 0; i < std::min(def.fieldCount, kClrFieldsMax); ++i) {
      const ClrFieldEntry& f = def.fields[static_cast<std::size_t>(i)];
      out += "COLOR_FIELD " + pair(f.fg, f.bg) + "," + std::to_string(f.from) + "," + std::to_string(f.to) + "," +
             f.name + "\n";
    }
    return out;
  }
  // An empty list is left out because the reader rejects COLOR_DELIMITERS without a delimiter.
  if (!def.delimiters.empty()) {
    out += "COLOR_DELIMITERS ";
    AppendEscaped(out, def.delimiters);
    out += "\n";
  }
  out += def.blankIsDelimiter ? "COLOR_BLANK_IS_DELIMITER YES\n" : "COLOR_BLANK_IS_DELIMITER NO\n";
  out += def.caseSense ? "COLOR_CASE_SENSE YES\n" : "COLOR_CASE_SENSE NO\n";
  out += "COLOR_LITERALS " + pair(def.literalFg, def.literalBg) + "\n";
  if (!def.beginMarker.empty())
    out += "COLOR_BEGEND " + pair(def.begEndFg, def.begEndBg) + "," + def.beginMarker + "," + def.endMarker + "\n";
  if (!def.toEndMarker.empty()) out += "COLOR_TO_END " + pair(def.toEndFg, def.toEndBg) + "," + def.toEndMarker + "\n";
  if (!def.colToEndMarker.empty()) {
    out += "COLOR_COL_TO_END " + pair(def.colToEndFg, def.colToEndBg) + "," + def.colToEndMarker + "," +
           std::to_string(def.colToEndColumn) + "\n";
  }
  // A set that holds words is written also while its colours are off: its
  // words would otherwise be lost with the next save.
  for (const ClrWordSet& set : def.sets) {
    // Sets without words are not written, so sets can move up on the next read: words in the first
    // and third set come back in the first and second.
    if (!std::any_of(set.buckets.begin(), set.buckets.end(), [](const auto& b) { return !b.empty(); })) continue;
    out += "\n//**** WORD SET ****\nCOLOR_WORD_SET " + pair(set.fg, set.bg) + "\n";
    for (const std::vector<ClrWord>& bucket : set.buckets) {
      for (const ClrWord& w : bucket) {
        out += "COLOR_WORD ";
        AppendEscaped(out, w.View());
        out += "\n";
      }
    }
  }
  return out;
}
