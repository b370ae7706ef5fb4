// Printing: a range of lines laid out on pages by the active print style
// (the control file ZPRNSTYLE.pstl along ZPATH.PRINTSTYLES), drawn into a PDF
// document in a monospaced font, and either kept as a file or handed to the
// print spooler (lp, run from an argument vector).
//
// The layout works in device units of 1/720 inch; the page is A4 or Letter
// after the locale's paper size.
#pragma once

#include <array>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "platform/canvas.h"
#include "platform/codepage.h"
#include "platform/stop.h"

struct Session;

// ---------------------------------------------------------------------------
// The print style

inline constexpr int kPrintStyleFields = 25;
inline constexpr std::size_t kPrintHdrFtrMax = 255;  // characters of an expanded header or footer
inline constexpr int kPrintRulerMax = 255;

struct PrintStyle {
  int topMarg = 1, botMarg = 1, leftMarg = 1, rightMarg = 1;
  int hdwTopMarg = 0, hdwBotMarg = 0, hdwLeftMarg = 0, hdwRightMarg = 0;
  bool hdrShow = false, rulerInHdr = false;
  std::string hdrText = "&f||&d &t", hdrAlign = "SPREAD";
  int hdrSpace = 1;
  bool ftrShow = false, rulerInFtr = false;
  std::string ftrText = "Page &p", ftrAlign = "CENTER";
  int ftrSpace = 1;
  bool fold = false;
  int foldAtColumn = 0;
  bool formFeed = false, color = false, lineNumbers = false;
};

// The settings of a style file's keyword and value slots: a keyword that is
// missing keeps its default; numbers are the value's leading decimal number,
// a flag is on only for "TRUE".
PrintStyle PrintStyleFromKeywords(const std::vector<std::string>& keywords, const std::vector<std::string>& values);

// ---------------------------------------------------------------------------
// Texts of the header and the footer

// The date and time texts of ZFLIST.FORMAT.DATE's form (USA, EUR, ISO, JIS);
// `known` is false for another form, which gets the placeholders.
struct PrintDateTime {
  std::string date, time;
  bool known = true;
};
PrintDateTime PrintDateTimeTexts(std::string_view form, const std::tm* now);

// &D, &T, &F and &N (either case) replaced, &P kept as "&P" for the page
// number; any other '&' stays. At most kPrintHdrFtrMax characters.
std::string PrintHdrFtrExpand(std::string_view text, std::string_view date, std::string_view time,
                              std::string_view path);
// The digits of the line numbers of a job of count lines: 3 up to 999, 4, 5,
// 6 up to 999,999, and as many as the count has beyond.
int PrintNumberWidth(long long count);
// The number zero-padded to the width ("" for a width below 3 or a number
// wider than the width).
std::string PrintLineNumber(int width, long long number);

// A style as the property sheet edits it: the 25 values in file order
// (Name, Describe, TopMarg, ... LineNumbers), each within its capacity.
struct PrintStyleFields {
  std::array<std::string, kPrintStyleFields> values;
};
// The values of a new style ("?" for the name and the description).
PrintStyleFields PrnStyleNew();
// Stores a value under its file keyword: "" when taken (or when the keyword
// is none of the style's), else the refusal of a value longer than its field.
std::string PrnStyleStore(PrintStyleFields& style, std::string_view keyword, std::string_view value);
// "Property=value" from the sheet: 0 when stored, -1 for a text without '=',
// an unknown property, or a value too long for its field (after a message
// box). The name keeps its first 15 characters.
int PrnStyleApplyProperty(Session* s, PrintStyleFields& style, std::string_view property);
// The refusal of a style about to be saved ("" when it may be); the name is
// upper-cased.
std::string PrnStyleRefusal(PrintStyleFields& style);
// Writes <Name>.pstl into the style path's first directory and makes it the
// active style: 0, or -1 after the writer's message.
int PrnStyleSave(Session* s, const PrintStyleFields& style);

// ---------------------------------------------------------------------------
// Page layout

struct PrintLine {
  std::string text;
  std::string attrs;  // empty, or one colour byte (foreground << 4 | background) per text byte
};

// In tenths of a point. A row is the font's own line: its ascent and descent
// (Courier's are 0.833 and 0.300 of its size), so that nothing drawn on one row
// (an underscore) reaches into the next.
struct PrintGeometry {
  int pageWidth = 5953, pageHeight = 8419;  // A4
  int lineHeight = 113, charWidth = 60;     // Courier 10 point
  int ascent = 83;                          // the baseline below a row's top
};
// The page for the paper size name ("a4", "letter"; A4 for anything else).
PrintGeometry PrintGeometryFor(std::string_view paper, int pointSize);

struct PrintRun {
  int x = 0, y = 0;  // the top left corner of the first character cell
  std::string text;
  Rgb fg{0, 0, 0}, bg{255, 255, 255};
  bool utf8 = false;  // a header's or footer's text (UTF-8), not the file's bytes
};
struct PrintPage {
  std::vector<PrintRun> runs;
};

struct PrintJob {
  PrintStyle style;
  PrintGeometry geometry;
  std::vector<PrintLine> lines;
  std::string path;          // for &F and &N
  PrintDateTime dateTime;    // for &D and &T
  std::string ruler;         // the column ruler of the header and footer
  int copies = 1;
  std::array<Rgb, 16> palette{};
  StopAsk stop;  // asked before each line (may be empty)
};

struct PrintLayout {
  std::vector<PrintPage> pages;
  std::vector<std::string> notices;  // messages of a job that goes on
  std::string error;                 // the message of a job that cannot print ("" when it can)
  int linesPerPage = 0, columns = 0, numWidth = 0;
  StopRequest stopped = StopRequest::None;  // why the job's stop ended the layout part way
};

PrintLayout PrintLayOut(const PrintJob& job);

// ---------------------------------------------------------------------------
// The document

// The pages as a PDF document in Courier at the point size, the file's text
// read in the code page of its display set, headers and footers as UTF-8. The
// font's encoding (WinAnsi) holds the Latin letters of both pages; a
// character it has no glyph for is printed as its nearest ASCII form: a line
// drawing's corners and junctions as '+', its horizontal lines as '-' (double
// ones '='), its vertical lines as '|', blocks and shades as '#', and any other
// character as '?'. Control codes print as blanks.
// stop (may be empty) is asked before each page: a stop gives "".
std::string PrintPdf(const std::vector<PrintPage>& pages, const PrintGeometry& geometry, int pointSize,
                     CodePage codePage = CodePage::Iso8859, const StopAsk& stop = {});
// The byte of the font's encoding that prints a character (as above), and
// the one that prints a byte of text of the code page.
unsigned char PrintWinAnsiByte(char32_t ch);
unsigned char PrintFontByte(CodePage codePage, unsigned char byte);

// ---------------------------------------------------------------------------
// The printer set-up of a session

// The printers the spooler knows (lpstat -e), in its order.
std::vector<std::string> PrintPrinterList();

// Prints the lines with the active style on the session's printer set-up
// (asking for one first when there is none); path is the file's name for the
// headers, ruler the column ruler of the style's header and footer. True when
// the document reached its file or the spooler; every failure is reported in
// a message box. The text is read in the code page given. ESC stops a long
// job between lines or pages with a word, the program being ended without
// one: nothing is printed then.
bool PrintLines(Session* s, const std::vector<PrintLine>& lines, std::string_view path, std::string_view ruler,
                CodePage codePage = CodePage::Iso8859);

// ---------------------------------------------------------------------------
// Printing a whole file

// Prints a file as the editor would load it, one printed line for each record
// of its file profile, with its path in the headers. The editor, which reads
// file profiles, registers the printer of files as the program loads; without
// one the user is told that printing files is not available. True when the
// document reached its file or the spooler; every failure is reported in a
// message box.
using FilePrintFunction = bool (*)(Session* s, std::string_view path);
bool FilePrintRegister(FilePrintFunction print);
bool FilePrint(Session* s, std::string_view path);
// The line command P on a file of a list: a path that does not exist is
// reported ("%s does not exist."); otherwise the file is printed, and its
// entry marked printed when it was. 0, or -1 when the path does not exist.
int FileLinePrint(Session* s, std::string_view path);
