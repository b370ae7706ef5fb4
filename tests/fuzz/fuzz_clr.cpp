// Colorization files: any text is read into a type or refused with
// messages; a type read stays within its limits, is written and read back
// to the same text, and colours any lines without writing past them, ending
// each in the state its state alone would give.
//
// The input is the file's text, then optionally a line "%%" and lines to
// colour with the type read.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "document/clr.h"
#include "document/colorize.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckLimits(const ClrDef& d) {
  Check(d.fieldCount >= 0 && d.fieldCount <= kClrFieldsMax);
  for (const std::string* m : {&d.beginMarker, &d.endMarker, &d.toEndMarker, &d.colToEndMarker})
    Check(m->size() <= kClrMarkerMax);
  Check(d.delimiters.size() <= kClrDelimitersMax && d.typeName.size() <= kClrTypeNameMax);
  for (int c : {d.literalFg, d.literalBg, d.begEndFg, d.begEndBg, d.toEndFg, d.toEndBg, d.colToEndFg, d.colToEndBg})
    Check(c >= 0 && c <= 15);
  int words = 0;
  for (const ClrWordSet& set : d.sets) {
    for (std::size_t b = 0; b < set.buckets.size(); ++b) {
      int last = 0;
      for (const ClrWord& w : set.buckets[b]) {
        Check(w.length >= 1 && w.length <= kClrWordMax && static_cast<unsigned char>(w.text[0]) == b);
        Check(w.length >= last);
        last = w.length;
        ++words;
      }
    }
  }
  Check(words == d.wordCount && words <= kClrWordsPerTypeMax);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string_view lines;
  if (std::size_t cut = input.find("\n%%\n"); cut != std::string_view::npos) {
    lines = input.substr(cut + 4);
    input = input.substr(0, cut);
  }
  bool shown = false;
  ClrParseResult r = ClrParse("fuzz", "fuzz.clr", input, &shown);
  if (!r.def) {
    Check(!r.messages.empty());
    return 0;
  }
  CheckLimits(*r.def);
  const std::string text = ClrFormat(*r.def);
  bool shownAgain = true;
  ClrParseResult back = ClrParse("fuzz", "fuzz.clr", text, &shownAgain);
  Check(back.def && back.messages.empty());
  // A name or marker that ends in a CR loses it to the line end when read again.
  if (text.find('\r') == std::string::npos) Check(ClrFormat(*back.def) == text);

  bool open = false;
  std::vector<std::uint8_t> attrs;
  while (!lines.empty()) {
    std::size_t lf = lines.find('\n');
    std::string_view line = lines.substr(0, lf);
    lines = lf == std::string_view::npos ? std::string_view() : lines.substr(lf + 1);
    // A capacity a little above the length, with guard bytes after it.
    const std::size_t capacity = line.size() + line.size() % 7;
    attrs.assign(capacity + 8, 0xEE);
    ColorizeOutcome out = ColorizeText(*r.def, line, {attrs.data(), capacity}, 0x07, open);
    for (std::size_t i = capacity; i < attrs.size(); ++i) Check(attrs[i] == 0xEE);
    Check(!out.hadNul || std::memchr(line.data(), 0, line.size()));
    Check(ColorizeState(*r.def, line, open) == out.commentOpen);
    open = out.commentOpen;
  }
  return 0;
}
