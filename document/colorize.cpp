/*
 * Turns one line's text into attribute bytes and works out whether a comment is still open after
 * it. ColorizeText picks one of three ways: default colours for text with a zero byte, fixed
 * column fields, or a WordPass. The pass moves a single position forward, and its helpers either
 * write attributes and advance that position or test what stands there. ColorizeState runs the
 * same pass over a scratch buffer when a relevant marker is present, so the state and the colours
 * follow the same rules.
 */
#include "document/colorize.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/text.h"
#include "document/clr.h"

namespace {

// Both values are cut to four bits: fg 2 and bg 1 give 2 * 16 + 1 = 33, and fg 17 counts as 1.
std::uint8_t Attr(int fg, int bg) { return static_cast<std::uint8_t>((fg & 15) * 16 + (bg & 15)); }
// Equal colours are how a definition switches a feature off.
bool On(int fg, int bg) { return fg != bg; }
bool IsAlpha(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// One pass of the word colorization over the examined text e[0..n).
class WordPass {
 public:
  WordPass(const ClrDef& d, const unsigned char* e, int n, std::uint8_t* a, std::uint8_t dflt)
      : d_(d), e_(e), n_(n), a_(a), dflt_(dflt) {
    // A feature whose colours are off is as if it were absent.
    if (On(d.begEndFg, d.begEndBg)) begin_ = d.beginMarker, end_ = d.endMarker;
    if (On(d.toEndFg, d.toEndBg)) toEnd_ = d.toEndMarker;
    if (On(d.colToEndFg, d.colToEndBg)) colToEnd_ = d.colToEndMarker;
    literals_ = On(d.literalFg, d.literalBg);
    comment_ = Attr(d.begEndFg, d.begEndBg);
  }

  // Each round tries the steps in a fixed order, and a step may fall through to the next without
  // starting a new round, so a word can follow directly on a closed comment.
  bool Run(bool open) {
    int p = 0;
    while (p < n_) {
      const int before = p;
      if (!open) {
        while (p < n_ && Delimiter(e_[p])) a_[p++] = dflt_;
        // The rest of the text is taken, and since no comment is open at this point the state
        // after it is false.
        if (p < n_ && ColToEndAt(p)) return Fill(p, Attr(d_.colToEndFg, d_.colToEndBg)), false;
        if (p < n_ && Matches(toEnd_, p)) return Fill(p, Attr(d_.toEndFg, d_.toEndBg)), false;
      }
      if (p < n_ && Matches(begin_, p)) {
        open = true;
        Give(p, static_cast<int>(begin_.size()), comment_);
      }
      // Without an end marker in the rest of the text, the loop runs out with open still true, and
      // that is what carries into the next line.
      if (open) {
        while (p < n_) {
          if (Matches(end_, p)) {
            open = false;
            Give(p, static_cast<int>(end_.size()), comment_);
            break;
          }
          a_[p++] = comment_;
        }
      }
      // A literal ends at the same quote that began it, so '"' inside '...' is plain content. An
      // unclosed one runs to the end of the text and does not carry over.
      if (p < n_ && literals_ && (e_[p] == '"' || e_[p] == '\'')) {
        const unsigned char quote = e_[p];
        const std::uint8_t lit = Attr(d_.literalFg, d_.literalBg);
        a_[p++] = lit;
        while (p < n_) {
          const unsigned char c = e_[p];
          a_[p++] = lit;
          if (c == quote) break;
        }
      }
      if (p < n_) p = Word(p);
      // Whatever no step takes is the text's own.
      if (p == before) a_[p++] = dflt_;
    }
    return open;
  }

 private:
  bool Delimiter(unsigned char c) const { return (c == ' ' && d_.blankIsDelimiter) || d_.isDelimiter[c]; }

  // The length test comes first so that the comparison stays inside the examined text; an empty
  // marker never matches.
  bool Matches(std::string_view marker, int p) const {
    return !marker.empty() && static_cast<int>(marker.size()) <= n_ - p &&
           std::memcmp(marker.data(), e_ + p, marker.size()) == 0;
  }
  // The column counts from 1: a marker for column 7 is looked for at p == 6.
  bool ColToEndAt(int p) const { return p + 1 == d_.colToEndColumn && Matches(colToEnd_, p); }

  void Give(int& p, int count, std::uint8_t attr) {
    count = std::min(count, n_ - p);
    std::memset(a_ + p, attr, static_cast<std::size_t>(count));
    p += count;
  }
  void Fill(int p, std::uint8_t attr) { std::memset(a_ + p, attr, static_cast<std::size_t>(n_ - p)); }

  // The set of the one-character word c when it is one that ends tokens; null otherwise.
  const ClrWordSet* OneChar(unsigned char c) const {
    // Such a letter is left to the token search, so it is coloured as part of a longer token or
    // looked up as a token of length one.
    if (d_.singleLetterWord && IsAlpha(c)) return nullptr;
    // Set numbers count from 1, with 0 for none, so number 3 means sets[2].
    const int set = d_.oneCharWordSet[c];
    if (set == 0) return nullptr;
    const ClrWordSet& s = d_.sets[static_cast<std::size_t>(set - 1)];
    return On(s.fg, s.bg) ? &s : nullptr;
  }

  // This must cover whatever Run looks for outside a comment; a marker not tested here would be
  // swallowed by the token before it.
  bool EndsToken(int q) const {
    const unsigned char c = e_[q];
    return Delimiter(c) || (literals_ && (c == '"' || c == '\'')) || Matches(begin_, q) || Matches(toEnd_, q) ||
           ColToEndAt(q) || OneChar(c);
  }

  // A one-character word or a token from p; the position after what it took.
  int Word(int p) {
    const unsigned char c = e_[p];
    if (const ClrWordSet* set = OneChar(c)) {
      a_[p] = Attr(set->fg, set->bg);
      return p + 1;
    }
    int q = p;
    while (q < n_ && !EndsToken(q)) ++q;
    const int len = q - p;
    // The character at p ends tokens itself, such as a delimiter right after a comment; Run then
    // deals with it.
    if (len == 0) return p;
    std::uint8_t attr = dflt_;
    if (len <= kClrWordMax) {
      const std::string_view token(reinterpret_cast<const char*>(e_ + p), static_cast<std::size_t>(len));
      // The first set with its colours on that holds the token wins, so the order of the sets
      // matters.
      for (const ClrWordSet& set : d_.sets) {
        if (!On(set.fg, set.bg)) continue;
        if (Holds(set, token)) {
          attr = Attr(set.fg, set.bg);
          break;
        }
      }
    }
    std::memset(a_ + p, attr, static_cast<std::size_t>(len));
    return q;
  }

  // The token must not be empty, as its first byte picks the bucket. Stopping at a longer word
  // relies on buckets sorted by rising length: for a token of 3 and lengths 2, 3, 5, the search
  // ends at 5.
  static bool Holds(const ClrWordSet& set, std::string_view token) {
    for (const ClrWord& w : set.buckets[static_cast<unsigned char>(token[0])]) {
      if (w.length > token.size()) return false;
      if (w.length == token.size() && std::memcmp(w.text, token.data(), token.size()) == 0) return true;
    }
    return false;
  }

  const ClrDef& d_;
  const unsigned char* e_;
  int n_;
  std::uint8_t* a_;
  std::uint8_t dflt_;
  std::uint8_t comment_ = 0;
  bool literals_ = false;
  std::string_view begin_, end_, toEnd_, colToEnd_;
};

void FieldPass(const ClrDef& d, std::span<std::uint8_t> attrs) {
  const int size = static_cast<int>(attrs.size());
  for (int i = 0; i < std::min(d.fieldCount, kClrFieldsMax); ++i) {
    const ClrFieldEntry& f = d.fields[static_cast<std::size_t>(i)];
    // The first field that reaches past the end stops the pass and is not coloured in part.
    // Columns count from 1 and include both ends: 3 to 5 sets three bytes from offset 2.
    if (f.to > size) break;
    // A range that names no column of the line colours nothing.
    if (f.from < 1 || f.to < f.from) continue;
    std::memset(attrs.data() + f.from - 1, Attr(f.fg, f.bg), static_cast<std::size_t>(f.to - f.from + 1));
  }
}


// Whether the marker stands anywhere in the text, compared as the pass
// compares it (upper-cased when the type ignores case).
bool HoldsMarker(const ClrDef& d, std::string_view text, std::string_view marker) {
  if (marker.empty() || marker.size() > text.size()) return false;
  if (d.caseSense) return memmem(text.data(), text.size(), marker.data(), marker.size()) != nullptr;
  // The text is folded here but the marker is compared as stored, so it has to be upper-cased
  // already.
  for (std::size_t p = 0; p + marker.size() <= text.size(); ++p) {
    std::size_t i = 0;
    while (i < marker.size() && TextUpperChar(text[p + i]) == marker[i]) ++i;
    if (i == marker.size()) return true;
  }
  return false;
}

}  // namespace

ColorizeOutcome ColorizeText(const ClrDef& def, std::string_view text, std::span<std::uint8_t> attrs,
                             std::uint8_t defaultAttr, bool commentOpen) {
  ColorizeOutcome out;
  int n = static_cast<int>(std::min(text.size(), attrs.size()));
  const auto* e = reinterpret_cast<const unsigned char*>(text.data());
  unsigned char folded[kColorizeCaseFoldMax + 1];
  if (!def.caseSense) {
    n = std::min(n, kColorizeCaseFoldMax);
    for (int i = 0; i < n; ++i) {
      folded[i] = static_cast<unsigned char>(TextUpperChar(static_cast<char>(e[i])));
    }
    e = folded;
  }
  // Positions the pass does not examine keep the default colours.
  std::fill(attrs.begin() + n, attrs.end(), defaultAttr);
  // The state passes through such a line unchanged, so a comment open before it is still open
  // after it.
  if (std::memchr(e, 0, static_cast<std::size_t>(n))) {
    std::fill(attrs.begin(), attrs.begin() + n, defaultAttr);
    out.hadNul = true;
    out.commentOpen = commentOpen;
    return out;
  }
  // Fields take precedence over words, and commentOpen stays false on this path.
  if (def.fieldCount > 0) {
    std::fill(attrs.begin(), attrs.end(), defaultAttr);
    FieldPass(def, attrs);
    return out;
  }
  out.commentOpen = WordPass(def, e, n, attrs.data(), defaultAttr).Run(commentOpen);
  return out;
}

bool ColorizeCarriesState(const ClrDef& def) {
  return def.fieldCount == 0 && !def.beginMarker.empty() && On(def.begEndFg, def.begEndBg);
}

bool ColorizeState(const ClrDef& def, std::string_view text, bool commentOpen) {
  if (!ColorizeCarriesState(def)) return false;
  // Most lines hold no marker that could open a comment (or close the open
  // one): their state after them is the state before, with no pass over them.
  const std::string_view examined = def.caseSense ? text : text.substr(0, kColorizeCaseFoldMax);
  // Finding the marker does not settle the state, since it may stand inside a literal or after a
  // to-end marker; the full pass decides.
  if (!HoldsMarker(def, examined, commentOpen ? def.endMarker : def.beginMarker)) return commentOpen;
  std::vector<std::uint8_t> scratch(text.size());
  return ColorizeText(def, text, scratch, 0, commentOpen).commentOpen;
}
