// Printing: style settings, page layout, the PDF document and the spooler.
#include "filelist/print.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "core/frames.h"
#include "core/message.h"
#include "core/pobj.h"
#include "core/session.h"
#include "core/text.h"
#include "core/title.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"
#include "filelist/filelist.h"
#include "platform/codepage.h"
#include "platform/filereplace.h"
#include "platform/os.h"
#include "platform/process.h"
#include "platform/window.h"

namespace {

void Box(Session* s, std::string_view text) { ShowMessage(s, text, MessageIn::Box); }

// ---------------------------------------------------------------------------
// Style keywords

struct StyleKey {
  const char* keyword;
  // A row of the table sets exactly one of these three pointers, and the one that is set decides
  // how the value's text is read.
  int PrintStyle::*number = nullptr;
  bool PrintStyle::*flag = nullptr;
  std::string PrintStyle::*text = nullptr;
};

// Keywords are compared exactly, case included. A style field without a row here keeps its default
// whatever the style says, and a keyword without a row is passed over.
const StyleKey kStyleKeys[] = {
    {"TopMarg", &PrintStyle::topMarg},         {"BotMarg", &PrintStyle::botMarg},
    {"LeftMarg", &PrintStyle::leftMarg},       {"RightMarg", &PrintStyle::rightMarg},
    {"HdwTopMarg", &PrintStyle::hdwTopMarg},   {"HdwBotMarg", &PrintStyle::hdwBotMarg},
    {"HdwLeftMarg", &PrintStyle::hdwLeftMarg}, {"HdwRightMarg", &PrintStyle::hdwRightMarg},
    {"HdrShow", nullptr, &PrintStyle::hdrShow},
    {"RulerInHdr", nullptr, &PrintStyle::rulerInHdr},
    {"HdrText", nullptr, nullptr, &PrintStyle::hdrText},
    {"HdrAlign", nullptr, nullptr, &PrintStyle::hdrAlign},
    {"HdrSpace", &PrintStyle::hdrSpace},
    {"FtrShow", nullptr, &PrintStyle::ftrShow},
    {"RulerInFtr", nullptr, &PrintStyle::rulerInFtr},
    {"FtrText", nullptr, nullptr, &PrintStyle::ftrText},
    {"FtrAlign", nullptr, nullptr, &PrintStyle::ftrAlign},
    {"FtrSpace", &PrintStyle::ftrSpace},
    {"Fold", nullptr, &PrintStyle::fold},
    {"FoldAtColumn", &PrintStyle::foldAtColumn},
    {"FormFeed", nullptr, &PrintStyle::formFeed},
    {"Color", nullptr, &PrintStyle::color},
    {"LineNumbers", nullptr, &PrintStyle::lineNumbers},
};

// ---------------------------------------------------------------------------
// Layout helpers

Rgb PaletteEntry(const std::array<Rgb, 16>& palette, int n) { return palette[static_cast<std::size_t>(n & 15)]; }

// The writing position for the layout. Rows are counted in lines from the top of the page, while x
// and textX are already in device units.
struct Pager {
  const PrintJob& job;
  PrintLayout& out;
  int lineHeight, charWidth;
  int textX = 0;
  PrintPage* page = nullptr;  // the page in progress

  // Empty text adds no run, so callers can pass missing parts without a test. The default white
  // background matters later: PrintPdf draws no box behind a white run.
  void Text(int x, int row, std::string_view text, Rgb fg = {0, 0, 0}, Rgb bg = {255, 255, 255}) {
    if (text.empty()) return;
    page->runs.push_back({x, row * lineHeight, std::string(text), fg, bg});
  }
  void Start() {
    out.pages.emplace_back();
    // Adding a page may move the vector's elements, so the pointer is taken anew each time and
    // must not be kept from one page to the next.
    page = &out.pages.back();
  }
};

// One header or footer line: the page number put in, placed by the
// alignment's first character.
void HdrFtrLine(Pager& p, std::string_view align, std::string_view expanded, int row, int columns, int pageNo) {
  const std::size_t firstRun = p.page->runs.size();
  // The page number is put in here because it changes from page to page, while the other codes
  // were already replaced once for the whole job by PrintHdrFtrExpand.
  std::string text;
  for (std::size_t i = 0; i < expanded.size(); ++i) {
    if (expanded[i] == '&' && i + 1 < expanded.size() && expanded[i + 1] == 'P') {
      text += std::to_string(pageNo);
      ++i;
    } else {
      text += expanded[i];
    }
  }
  // Placed by its characters: each is one glyph of the page's font, however
  // many bytes it takes.
  const int cw = p.charWidth;
  // With 80 columns and 10 characters the text starts at column 40 - 5 = 35. Text wider than the
  // row starts at column 0 of the text area.
  auto centred = [&](std::string_view part) {
    const int n = columns / 2 - Utf8Length(part) / 2;
    p.Text(p.textX + (n > 0 ? n * cw : 0), row, part);
  };
  // With 80 columns and 10 characters the text starts at column 70, so its last character fills
  // the last column.
  auto right = [&](std::string_view part) {
    const int n = columns - Utf8Length(part);
    p.Text(p.textX + (n > 0 ? n * cw : 0), row, part);
  };
  // An alignment that is empty or starts with another letter prints nothing, though the row stays
  // reserved.
  switch (align.empty() ? 0 : align[0]) {
    case 'L': p.Text(p.textX, row, text); break;
    case 'C': centred(text); break;
    case 'R': right(text); break;
    case 'S': {
      std::string_view rest = text;
      std::string_view parts[3];
      // "a|b|c" puts a left, b centred and c right. With fewer bars the missing parts stay empty
      // and print nothing; whatever follows a third bar is dropped.
      for (int k = 0; k < 3 && !rest.empty(); ++k) {
        const std::size_t bar = rest.find('|');
        parts[k] = rest.substr(0, bar);
        rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
      }
      p.Text(p.textX, row, parts[0]);
      centred(parts[1]);
      right(parts[2]);
      break;
    }
    default: break;
  }
  // The texts of a header or footer are the system's (a path, a date, the style's words).
  for (std::size_t r = firstRun; r < p.page->runs.size(); ++r) p.page->runs[r].utf8 = true;
}

}  // namespace

PrintStyle PrintStyleFromKeywords(const std::vector<std::string>& keywords, const std::vector<std::string>& values) {
  PrintStyle style;
  // Keyword and value belong together by position, and the surplus of the longer list is ignored.
  // When a keyword comes twice, the later value wins.
  for (std::size_t i = 0; i < keywords.size() && i < values.size(); ++i) {
    for (const StyleKey& k : kStyleKeys) {
      if (keywords[i] != k.keyword) continue;
      if (k.number) style.*k.number = TextLeadingNumber(values[i]);
      // Only the exact text "TRUE" switches a flag on; "true" or "1" switches it off.
      if (k.flag) style.*k.flag = values[i] == "TRUE";
      if (k.text) style.*k.text = values[i];
    }
  }
  return style;
}

PrintDateTime PrintDateTimeTexts(std::string_view form, const std::tm* now) {
  // Without a time the zeros stand in and the form still counts as known, so no warning follows.
  if (!now) return {"00/00/0000", "00:00:00", true};
  const int y = now->tm_year + 1900, mo = now->tm_mon + 1, d = now->tm_mday;
  const int h = now->tm_hour, mi = now->tm_min, sec = now->tm_sec;
  char date[48], time[48];
  if (form == "USA") {
    std::snprintf(date, sizeof date, "%d/%d/%04d", mo, d, y);
    // 15:07:30 becomes "3:07PM": this form drops the seconds.
    std::snprintf(time, sizeof time, "%d:%02d%s", h > 12 ? h - 12 : h, mi, h < 12 ? "AM" : "PM");
  } else if (form == "EUR") {
    std::snprintf(date, sizeof date, "%d.%d.%04d", d, mo, y);
    std::snprintf(time, sizeof time, "%d.%02d.%02d", h, mi, sec);
  } else if (form == "ISO" || form == "JIS") {
    // The two forms share the date and differ only in the time's separator, a period for ISO and a
    // colon for JIS.
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", y, mo, d);
    std::snprintf(time, sizeof time, form == "ISO" ? "%02d.%02d.%02d" : "%02d:%02d:%02d", h, mi, sec);
  } else {
    // The false flag makes PrintLines show a message, but printing goes on with these marks in
    // place of date and time.
    return {"\\????", "??:??:??", false};
  }
  return {date, time, true};
}

std::string PrintHdrFtrExpand(std::string_view text, std::string_view date, std::string_view time,
                              std::string_view path) {
  // "/home/list.txt" gives the name "list.txt"; a path without a slash is its own name.
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // Enough bytes for the most characters the text may keep.
  constexpr std::size_t kMaxBytes = 4 * kPrintHdrFtrMax;
  std::string out;
  // A UTF-8 character takes at most four bytes, so stopping at this size still leaves enough for
  // the full number of characters; the exact cut comes after the loop.
  for (std::size_t i = 0; i < text.size() && out.size() < kMaxBytes; ++i) {
    const char next = i + 1 < text.size() ? TextUpperChar(text[i + 1]) : 0;
    std::string_view put;
    // The code letter counts in either case. An ampersand before any other letter is kept as text,
    // and that letter is then handled on its own.
    switch (text[i] == '&' ? next : 0) {
      case 'D': put = date; break;
      case 'T': put = time; break;
      case 'F': put = path; break;
      case 'N': put = name; break;
      // Left in for HdrFtrLine, which knows the page. It is written in upper case because only
      // that form is recognised there, so "&p" works too.
      case 'P': put = "&P"; break;
      default: out += text[i]; continue;
    }
    out += put;
    ++i;
  }
  // Cut between characters, never inside one.
  std::size_t end = 0;
  // Utf8Next moves the end past one whole character at a time, so the limit counts characters
  // while the resize below works in bytes.
  for (std::size_t n = 0; end < out.size() && n < kPrintHdrFtrMax; ++n) Utf8Next(out, end);
  out.resize(end);
  return out;
}

// The column is at least three digits wide: 42 lines give 3, 1,234,567 lines give 7, and a
// negative count is taken as 0.
int PrintNumberWidth(long long count) {
  // Numbers past 999,999 widen the column rather than lose digits.
  return std::max(3, static_cast<int>(std::to_string(std::max(count, 0LL)).size()));
}

// Width 4 and number 17 give "0017". A width below 3, or a number too long for it, gives an empty
// text, which the pager then leaves out.
std::string PrintLineNumber(int width, long long number) {
  if (width < 3) return "";
  std::string digits = std::to_string(number);
  if (digits.size() > static_cast<std::size_t>(width)) return "";
  return std::string(static_cast<std::size_t>(width) - digits.size(), '0') + digits;
}

PrintGeometry PrintGeometryFor(std::string_view paper, int pointSize) {
  PrintGeometry g;
  // Sizes are in 1/720 inch, so 8.5 by 11 inches is 6120 by 7920. Any other paper name, the empty
  // one included, keeps the size PrintGeometry starts with.
  if (TextUpper(paper) == "LETTER") g.pageWidth = 6120, g.pageHeight = 7920;
  pointSize = std::clamp(pointSize, 4, 72);
  // Courier's line: an ascent of 1705 and a descent of 615 in 2048 units of its size.
  g.lineHeight = (pointSize * 10 * (1705 + 615) + 1024) / 2048;
  // Adding 1024, half the divisor, rounds to the nearest unit. At 10 points the line height is
  // 233024 / 2048 = 113, the ascent 171524 / 2048 = 83 and the character width 60.
  g.ascent = (pointSize * 10 * 1705 + 1024) / 2048;
  g.charWidth = pointSize * 6;  // Courier's advance is 600/1000 of its size
  return g;
}

// Turns the lines into pages of placed text runs without producing any output. On an error or a
// stop the pages built so far are still returned, so the caller must look at the error and stopped
// fields before using them.
PrintLayout PrintLayOut(const PrintJob& job) {
  PrintLayout out;
  PrintStyle st = job.style;
  const PrintGeometry& g = job.geometry;
  // Both sizes are held to at least 1 because they are divisors below.
  Pager p{job, out, std::max(g.lineHeight, 1), std::max(g.charWidth, 1)};

  // The lines the job prints.
  const long long count = static_cast<long long>(job.lines.size());
  if (st.lineNumbers) out.numWidth = PrintNumberWidth(count);

  // Hardware margins: the device draws from the edge of its printable area.
  const int width = g.pageWidth - p.charWidth * (st.hdwLeftMarg + st.hdwRightMarg);
  const int height = g.pageHeight - p.lineHeight * (st.hdwTopMarg + st.hdwBotMarg);
  // The part of a margin the hardware already leaves free is not left free twice: a style margin
  // of 5 with a hardware margin of 2 leaves 3, and one of 2 with 5 leaves 0.
  auto less = [](int& margin, int hardware) {
    if (hardware) margin = hardware >= margin ? 0 : margin - hardware;
  };
  less(st.topMarg, st.hdwTopMarg);
  less(st.botMarg, st.hdwBotMarg);
  less(st.leftMarg, st.hdwLeftMarg);
  less(st.rightMarg, st.hdwRightMarg);

  // Only whole rows and columns count. Letter paper at 10 points without hardware margins gives
  // 7920 / 113 = 70 rows and 6120 / 60 = 102 columns before the style's own margins.
  out.linesPerPage = std::max(height, 0) / p.lineHeight;
  int columns = std::max(width, 0) / p.charWidth - st.rightMarg - st.leftMarg;
  // The extra column is the blank between number and text; textX below must allow for the same
  // amount, or the text would run over the numbers or the right margin.
  if (st.lineNumbers) columns -= out.numWidth + 1;
  columns = std::max(columns, 0);
  // The fold column can only narrow the row. One beyond the available width is reported and the
  // full width is used.
  if (st.fold && st.foldAtColumn > 0) {
    if (st.foldAtColumn <= columns)
      columns = st.foldAtColumn;
    else
      out.notices.push_back("Print Style field 'FoldAtColumn' exceeds available print columns, ignored.");
  }
  out.columns = columns;
  p.textX = p.charWidth * st.leftMarg + (st.lineNumbers ? (out.numWidth + 1) * p.charWidth : 0);

  // The spacing rows belong to what they separate: a header with neither text nor ruler takes no
  // rows at all, even when HdrSpace is set.
  const bool hdrRows = st.hdrShow && (!st.hdrText.empty() || st.rulerInHdr);
  const bool ftrRows = st.ftrShow && (!st.ftrText.empty() || st.rulerInFtr);
  // The two conditions count as 0 or 1, so text, ruler and a spacing of 1 make three rows.
  const int header = hdrRows ? !st.hdrText.empty() + st.rulerInHdr + st.hdrSpace : 0;
  const int footer = ftrRows ? !st.ftrText.empty() + st.rulerInFtr + st.ftrSpace : 0;
  const std::string hdrText =
      PrintHdrFtrExpand(st.hdrText, job.dateTime.date, job.dateTime.time, job.path);
  const std::string ftrText =
      PrintHdrFtrExpand(st.ftrText, job.dateTime.date, job.dateTime.time, job.path);
  const std::string_view ruler =
      std::string_view(job.ruler).substr(0, static_cast<std::size_t>(std::min(columns, kPrintRulerMax)));

  // Started before the checks, so there is at least one page in the result: blank for a job
  // without lines, and present even beside an error.
  p.Start();
  // Equality is refused too, because at least one row must be left for the body; the page loop
  // below relies on that.
  if (st.topMarg + header + footer + st.botMarg >= out.linesPerPage) {
    out.error = "Sum(topmarg hdr hdrspc ftrspc ftr botmarg) >= pagedepth, can not print.";
    return out;
  }
  if (columns == 0 && st.fold && std::any_of(job.lines.begin(), job.lines.end(),
                                             [](const PrintLine& l) { return !l.text.empty(); })) {
    // No character fits on a row: folding would never finish a line.
    out.error = "No print column is left between the margins, can not print.";
    return out;
  }
  // The first row past the body. With 70 rows, a top margin of 3, a header of 3, a footer of 2 and
  // a bottom margin of 3 it is 65, and the body fills rows 6 to 64.
  const int bodyEnd = out.linesPerPage - footer - st.botMarg;

  // The footer mirrors the header: spacing first, then the ruler, then the text.
  auto printFooter = [&](int pageNo) {
    if (!ftrRows) return;
    int row = bodyEnd + st.ftrSpace;
    if (st.rulerInFtr) p.Text(p.textX, row++, ruler);
    if (!ftrText.empty()) HdrFtrLine(p, st.ftrAlign, ftrText, row, columns, pageNo);
  };

  bool open = true;  // the first page is started with the document
  for (int copy = 0; copy < std::max(job.copies, 1); ++copy) {
    // Page and line numbers begin again with each copy, so the copies come out alike.
    int pageNo = 0, row = 0;
    long long number = 0;
    for (const PrintLine& line : job.lines) {
      // Asked once for each line. A stop returns the unfinished layout, with the reason in its
      // stopped field.
      if (job.stop && (out.stopped = job.stop()) != StopRequest::None) return out;
      std::string_view rest = line.text;
      std::size_t offset = 0;  // where the segment begins in the line
      bool continuation = false;
      do {
        // Row 0 means that no page is in progress. A page is begun only when there is something to
        // put on it, so a text that exactly fills its last page is not followed by a blank one.
        if (row == 0) {
          if (!open) p.Start();
          open = true;
          ++pageNo;
          row = st.topMarg;
          if (hdrRows) {
            if (!hdrText.empty()) HdrFtrLine(p, st.hdrAlign, hdrText, row++, columns, pageNo);
            if (st.rulerInHdr) p.Text(p.textX, row++, ruler);
            row += st.hdrSpace;
          }
        }
        // Only the first row of a folded line carries the number; the rows after it leave the
        // column blank.
        if (!continuation && st.lineNumbers)
          p.Text(p.charWidth * st.leftMarg, row, PrintLineNumber(out.numWidth, ++number));
        std::string_view segment = rest;
        continuation = false;
        // Counts only at the start of a segment. The row jumps to the last one of the body so that
        // the step at the end of the loop closes the page; text after the form feed goes on the
        // next page as a continuation, without a number.
        if (st.formFeed && !segment.empty() && segment[0] == '\f') {
          row = bodyEnd - 1;
          rest = segment.substr(1);
          offset += 1;
          continuation = !rest.empty();
        } else {
          // A line of 200 bytes on 80 columns folds into rows of 80, 80 and 40; without folding
          // the first 80 are printed and the rest is dropped. Here one byte is one column.
          if (segment.size() > static_cast<std::size_t>(columns)) {
            if (st.fold) {
              rest = segment.substr(static_cast<std::size_t>(columns));
              continuation = true;
            }
            segment = segment.substr(0, static_cast<std::size_t>(columns));
          }
          // Colours are used only when the attributes cover the whole line; otherwise the index
          // below could run past their end, and the line prints black on white.
          if (st.color && !line.attrs.empty() && line.attrs.size() >= line.text.size()) {
            std::size_t i = 0;
            while (i < segment.size()) {
              const unsigned char a = static_cast<unsigned char>(line.attrs[offset + i]);
              // Neighbouring characters with the same attribute share a run, since a run has one
              // pair of colours.
              std::size_t j = i + 1;
              while (j < segment.size() && static_cast<unsigned char>(line.attrs[offset + j]) == a) ++j;
              p.Text(p.textX + static_cast<int>(i) * p.charWidth, row, segment.substr(i, j - i),
                     PaletteEntry(job.palette, a >> 4), PaletteEntry(job.palette, a & 15));
              i = j;
            }
          } else {
            p.Text(p.textX, row, segment);
          }
          // Keeps the attributes in step with the text: the second row of a line folded at 80
          // takes its colours from position 80 on.
          offset += segment.size();
        }
        // A full page gets its footer at once, but the next page waits until another row needs it.
        if (++row >= bodyEnd) {
          printFooter(pageNo);
          open = false;
          row = 0;
        }
      } while (continuation);
    }
    // Closes a page the copy has only partly filled. At row 0 the footer is already printed, and a
    // second one would land on the same page.
    if (row > 0) {
      printFooter(pageNo);
      open = false;
    }
  }
  return out;
}

// ---------------------------------------------------------------------------
// The PDF document

namespace {

// Device units (1/720 inch) as points.
std::string Points(int units) {
  // Works in whole numbers, so nothing is rounded: 6120 becomes "612" and 113 becomes "11.3".
  std::string s = std::to_string(units / 10);
  if (units % 10) s += "." + std::to_string(units % 10);
  return s;
}

std::string PdfColor(Rgb c, const char* op) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.3f %.3f %.3f %s\n", c.r / 255.0, c.g / 255.0, c.b / 255.0, op);
  return buf;
}

// Text marked as UTF-8 is decoded character by character, other text byte by byte through the code
// page. Both ways end in one font byte for each character, so the columns of the layout hold.
std::string PdfString(const PrintRun& run, CodePage codePage) {
  std::string bytes;
  if (run.utf8) {
    for (std::size_t at = 0; at < run.text.size();) bytes += static_cast<char>(PrintWinAnsiByte(Utf8Next(run.text, at)));
  } else {
    for (const char ch : run.text) bytes += static_cast<char>(PrintFontByte(codePage, static_cast<unsigned char>(ch)));
  }
  std::string out = "(";
  for (const char ch : bytes) {
    const unsigned char c = static_cast<unsigned char>(ch);
    // A bare parenthesis or backslash could end or alter the PDF string, so each gets a backslash.
    // Bytes from 0x7F up are written in octal, 0xE9 as \351, which keeps the string plain ASCII.
    if (c == '(' || c == ')' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    }
  }
  return out + ")";
}

// The ASCII form of a character the font has no glyph for.
unsigned char NearestAscii(char32_t ch) {
  // Only the light and double straight lines have a sign of their own; corners, crossings and the
  // other forms in this range become '+'.
  if (ch >= 0x2500 && ch <= 0x257F) {  // line drawing
    switch (ch) {
      case U'\u2500': return '-';
      case U'\u2550': return '=';
      case U'\u2502':
      case U'\u2551': return '|';
      default: return '+';
    }
  }
  if ((ch >= 0x2580 && ch <= 0x259F) || ch == U'\u25A0') return '#';  // blocks and shades
  return '?';
}

}  // namespace

// Gives exactly one byte for any character, trying the direct match first, then the table, then an
// ASCII likeness, so an unprintable character never shifts the rest of its row.
unsigned char PrintWinAnsiByte(char32_t ch) {
  if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) return ' ';  // control codes have no glyph
  if (ch <= 0xFF) return static_cast<unsigned char>(ch);  // WinAnsi is Latin-1 here
  // The characters WinAnsi puts at 0x80-0x9F (0 where it has none).
  static constexpr char16_t kHigh[32] = {
      u'\u20AC', 0,         u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
      u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', 0,         u'\u017D', 0,
      0,         u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
      u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', 0,         u'\u017E', u'\u0178'};
  // The position in the table gives the byte: the euro sign stands first and becomes 0x80. Empty
  // places are skipped.
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] != 0 && kHigh[i] == ch) return static_cast<unsigned char>(0x80 + i);
  return NearestAscii(ch);
}

unsigned char PrintFontByte(CodePage codePage, unsigned char byte) {
  if (byte < 0x20 || byte == 0x7F) return ' ';  // control codes have no glyph
  // Below 0x7F the byte is taken as ASCII whatever the code page, and an ISO 8859 byte is used as
  // its own character number; the rest must first be looked up in the code page.
  if (byte < 0x7F || codePage == CodePage::Iso8859) return PrintWinAnsiByte(byte);
  return PrintWinAnsiByte(CodePageToUnicode(codePage, byte));
}

// Builds the whole document in memory and returns an empty string when stopped. Objects 1 to 3 are
// the catalog, the page tree and the font; after them each page takes two, so the first page is 4
// with its content in 5.
std::string PrintPdf(const std::vector<PrintPage>& pages, const PrintGeometry& g, int pointSize, CodePage codePage,
                     const StopAsk& stop) {
  const Rgb black{0, 0, 0}, white{255, 255, 255};
  std::vector<std::string> objects;  // object n is objects[n - 1]
  objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  // The place is held now because the catalog and the pages refer to object 2 by number; its text
  // is filled in after the loop.
  objects.push_back("");  // the page tree, once the pages are known
  objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>");
  std::string kids;
  for (const PrintPage& page : pages) {
    if (stop && stop() != StopRequest::None) return {};
    std::string content;
    for (const PrintRun& run : page.runs) {
      // Counted in bytes, which fits body text of one byte to a column. It is used only for the
      // box behind coloured text, and header and footer runs are white.
      const int w = g.charWidth * static_cast<int>(run.text.size());
      if (!(run.bg == white)) {
        content += PdfColor(run.bg, "rg");
        // The layout counts down from the top, PDF up from the bottom. On Letter at 10 points the
        // box of row 0 starts at 7920 - 113 = 7807, written "780.7". It is drawn before the text,
        // which it would otherwise cover.
        content += Points(run.x) + " " + Points(g.pageHeight - run.y - g.lineHeight) + " " + Points(w) + " " +
                   Points(g.lineHeight) + " re f\n";
      }
      content += PdfColor(run.fg == black ? black : run.fg, "rg");
      // Text is placed by its baseline, one ascent below the top of the row: 7920 - 83 = 7837,
      // written "783.7", for row 0.
      content += "BT /F1 " + std::to_string(pointSize) + " Tf " + Points(run.x) + " " +
                 Points(g.pageHeight - run.y - g.ascent) + " Td " + PdfString(run, codePage) + " Tj ET\n";
    }
    // The page names its content as the next number, so the two objects must be added one right
    // after the other.
    const int pageObject = static_cast<int>(objects.size()) + 1;
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Points(g.pageWidth) + " " +
                      Points(g.pageHeight) + "] /Resources << /Font << /F1 3 0 R >> >> /Contents " +
                      std::to_string(pageObject + 1) + " 0 R >>");
    // The length covers the content alone, without the stream keywords around it, so it must be
    // taken from the finished text.
    objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream");
    kids += (kids.empty() ? "" : " ") + std::to_string(pageObject) + " 0 R";
  }
  objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>";

  std::string pdf = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    // The cross-reference table needs the byte position of each object, so nothing may be put in
    // front of an object once its offset is noted.
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  // Entry 0 is the fixed head of the free entries, which is why this count and the trailer's Size
  // are one more than the number of objects.
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (const std::size_t o : offsets) {
    char buf[24];
    // An entry must be exactly 20 bytes: ten digits, five digits, the letter, their blanks and the
    // newline. Readers find entries by that length, so the blank before the newline has to stay.
    std::snprintf(buf, sizeof buf, "%010zu 00000 n \n", o);
    pdf += buf;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

// ---------------------------------------------------------------------------
// Printer set-up and spooler

std::vector<std::string> PrintPrinterList() {
  std::vector<std::string> printers;
  // A missing lpstat, one that cannot be started and one that reports failure all give an empty
  // list, without a message.
  const std::string lpstat = ProcessFindProgram("lpstat");
  if (lpstat.empty()) return printers;
  const ProcessOutcome run = ProcessRun({lpstat, "-e"}, 5000);
  if (!run.started || run.status != 0) return printers;
  std::istringstream in(run.output);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) printers.push_back(line);
  return printers;
}

namespace {

// The system's paper size (/etc/papersize); A4 when it names none.
std::string PaperName() {
  std::ifstream in("/etc/papersize");
  std::string name;
  if (in) std::getline(in, name);
  // Blanks and tabs are removed so that the name compares cleanly; a missing file gives an empty
  // name, which leaves PrintGeometryFor at its default size.
  name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return c == ' ' || c == '\t'; }), name.end());
  return name;
}

int PrintPointSize(Session* s) {
  std::string face, size, style;
  DlgFontSpecSplit(VarGetValue(s, "ZFONT.PRINT"), face, size, style);
  const int points = TextLeadingNumber(size);
  // A font setting without a usable size prints at 10 points.
  return points > 0 ? points : 10;
}

// Writes the document where the set-up says: a file chosen now, or the
// spooler. False after a message when it did not get there.
bool PrintDeliver(Session* s, const PrintSetup& setup, const std::string& pdf) {
  // An empty printer name means printing to a file. The set-up's file name is used when there is
  // one; otherwise the user is asked, and leaving that dialog ends the print without a further
  // message here.
  if (setup.printer.empty()) {
    std::string name = setup.file;
    if (name.empty() && OpenFileDialog(s, "Print to file: name the PDF file (ESC to cancel)", "", "print.pdf", name,
                                       nullptr, nullptr, false) != kOpenFileChosen)
      return false;
    if (!ReplaceFileContents(name, pdf)) {
      Box(s, "Unable to write print file '" + name + "'.");
      return false;
    }
    return true;
  }
  const std::string lp = ProcessFindProgram("lp");
  if (lp.empty()) {
    Box(s, "Print spooler command 'lp' not found, can not print.");
    return false;
  }
  char temp[] = "/tmp/kovprintXXXXXX";
  // mkstemp creates the file under a unique name, which it writes into the array. The descriptor
  // is closed at once because the contents are written by name.
  const int fd = mkstemp(temp);
  if (fd < 0) {
    Box(s, "Unable to create print file, can not print.");
    return false;
  }
  close(fd);
  bool sent = ReplaceFileContents(temp, pdf);
  if (sent) {
    // The arguments go as separate items, so a printer name with blanks stays whole, and "--" ends
    // the options before the file name. The job counts as sent only when lp started and ended with
    // status 0.
    const ProcessOutcome run = ProcessRun({lp, "-d", setup.printer, "--", temp}, 60000);
    sent = run.started && run.status == 0;
    if (!sent) Box(s, "Print spooler refused the job for printer '" + setup.printer + "'.");
  } else {
    Box(s, "Unable to create print file, can not print.");
  }
  // Reached on success and failure alike once the file exists, so it is not left behind.
  std::remove(temp);
  return sent;
}

}  // namespace

// Takes the print from set-up and style through layout and PDF to delivery. True means the
// document was written or accepted by the spooler; a cancelled dialog, an error or a stop gives
// false.
bool PrintLines(Session* s, const std::vector<PrintLine>& lines, std::string_view path, std::string_view ruler,
                CodePage codePage) {
  // The set-up is asked for when the session has none yet; if the dialog leaves it unset, the
  // print ends quietly.
  if (!s->printSetup) {
    DlgPrnSetupShow(s);
    if (!s->printSetup) return false;
  }
  const std::string styleName(VarGetValue(s, "ZPRNSTYLE"));
  std::vector<std::string> keywords, values;
  if (PObjRead(s, "ZPATH.PRINTSTYLES", styleName, ".pstl", kPrintStyleFields, keywords, values) != 0) {
    Box(s, "Unable to load print style '" + styleName + "'");
    return false;
  }
  PrintJob job;
  job.style = PrintStyleFromKeywords(keywords, values);
  // The clock is read once, so all pages show the same time, and only when a header or footer
  // could use it.
  if (job.style.hdrShow || job.style.ftrShow) {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    job.dateTime = PrintDateTimeTexts(VarGetValue(s, "ZFLIST.FORMAT.DATE"), localtime_r(&t, &local));
    if (!job.dateTime.known) Box(s, "Unknown date form.");
  }
  const int points = PrintPointSize(s);
  job.geometry = PrintGeometryFor(PaperName(), points);
  job.lines = lines;
  job.path = path;
  job.ruler = ruler;
  job.copies = s->printSetup->copies;
  job.palette = s->palette;
  StopRequest stopped = StopRequest::None;
  // The last answer is also kept in the local variable, which tells after layout and PDF whether
  // either was interrupted. The lambda holds a reference to it, so the job must not be used beyond
  // this function.
  job.stop = [ask = StopLookAsk(), &stopped] { return stopped = ask(); };

  const PrintLayout layout = PrintLayOut(job);
  std::string pdf;
  if (stopped == StopRequest::None) {
    for (const std::string& notice : layout.notices) Box(s, notice);
    if (!layout.error.empty()) {
      Box(s, layout.error);
      return false;
    }
    for (std::size_t page = 1; page <= layout.pages.size(); ++page)
      SessionSetTitle(s, "Printing page " + std::to_string(page));
    pdf = PrintPdf(layout.pages, job.geometry, points, codePage, job.stop);
  }
  // The program being ended needs no word.
  if (stopped == StopRequest::Escape) ShowMessage(s, "Print cancelled via ESC key, nothing printed.", MessageIn::Line);
  // Checked again because the stop may have come while the PDF was being built, which leaves it
  // empty; such a document must not be delivered.
  const bool printed = stopped == StopRequest::None && PrintDeliver(s, *s->printSetup, pdf);
  SessionSetTitle(s, "");
  return printed;
}

// ---------------------------------------------------------------------------
// Printing a whole file

namespace {

// The static inside the function is ready on first use, so registering works even while other
// static objects are still being set up.
FilePrintFunction& RegisteredFilePrint() {
  static FilePrintFunction print = nullptr;
  return print;
}

}  // namespace

// A later registration replaces the earlier one. The constant result lets a caller register from
// the initializer of a static variable.
bool FilePrintRegister(FilePrintFunction print) {
  RegisteredFilePrint() = print;
  return true;
}

bool FilePrint(Session* s, std::string_view path) {
  if (FilePrintFunction print = RegisteredFilePrint()) return print(s, path);
  ShowNotAvailable(s, "Printing a file");
  return false;
}

// Only a missing file gives -1. A print that failed or was cancelled still returns 0, and what
// tells it apart is that the entry is not marked as printed.
int FileLinePrint(Session* s, std::string_view path) {
  if (!OsStat(path).exists) {
    Box(s, std::string(path) + " does not exist.");
    return -1;
  }
  if (FilePrint(s, path)) {
    // The file need not be in the list; when it is, the flag is set along with the action to
    // record that the actions have changed.
    if (DIRLISTENTRY* entry = FileListFindEntry(s, path)) {
      entry->action = kDirActionPrinted;
      SessionGetFileList(s)->actionsDirty = true;
    }
  }
  return 0;
}
