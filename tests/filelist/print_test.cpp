// Printing: style settings, header and footer texts, the page layout on a
// small page, the PDF document's bytes, the printer set-up dialog through the
// scripted DlgShow, and whole jobs to a file and to a stand-in spooler.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/frames.h"
#include "core/pobj.h"
#include "dialogs/dialogs.h"
#include "filelist/filelist.h"
#include "filelist/print.h"
#include "tests/core/session_fixture.h"

namespace fs = std::filesystem;

namespace {

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// ---------------------------------------------------------------------------
// Style settings and texts

TEST(PrintStyle, KeywordsSetTheirFieldsAndMissingOnesKeepDefaults) {
  const PrintStyle none = PrintStyleFromKeywords({}, {});
  EXPECT_EQ(none.topMarg, 1);
  EXPECT_EQ(none.leftMarg, 1);
  EXPECT_FALSE(none.hdrShow);
  EXPECT_EQ(none.hdrText, "&f||&d &t");
  EXPECT_EQ(none.ftrAlign, "CENTER");
  const PrintStyle st = PrintStyleFromKeywords(
      {"TopMarg", "HdrShow", "Fold", "HdrText", "FoldAtColumn", "hdrspace", "LineNumbers", "BotMarg"},
      {"3x", "TRUE", "true", "", "40", "5", "TRUE", ""});
  EXPECT_EQ(st.topMarg, 3);         // the leading number
  EXPECT_TRUE(st.hdrShow);
  EXPECT_FALSE(st.fold);            // only "TRUE" is on
  EXPECT_EQ(st.hdrText, "");        // present and empty
  EXPECT_EQ(st.foldAtColumn, 40);
  EXPECT_EQ(st.hdrSpace, 1);        // keywords match exactly
  EXPECT_TRUE(st.lineNumbers);
  EXPECT_EQ(st.botMarg, 0);         // empty number
}

TEST(PrintStyle, HeaderAndFooterExpansion) {
  struct Case {
    const char* text;
    const char* path;
    const char* want;
  } cases[] = {
      {"&f||&d &t", "/home/a/b.txt", "/home/a/b.txt||1/2/2026 3:04PM"},
      {"&N page &p", "/home/a/b.txt", "b.txt page &P"},
      {"&n", "plain", "plain"},
      {"a&xb&", "/p", "a&xb&"},
      {"&&F", "/p", "&/p"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PrintHdrFtrExpand(c.text, "1/2/2026", "3:04PM", c.path), c.want) << c.text;
  // Several long paths cannot make the text longer than its limit.
  const std::string longPath(200, 'p');
  EXPECT_EQ(PrintHdrFtrExpand("&F&F&F", "", "", longPath).size(), kPrintHdrFtrMax);
  // The limit counts characters and never cuts one in half: 'a' and 254 of
  // the two-byte e-acute.
  std::string accented;
  for (int i = 0; i < 300; ++i) accented += "\xC3\xA9";
  const std::string cut = PrintHdrFtrExpand("a&F", "", "", accented);
  EXPECT_EQ(cut, "a" + accented.substr(0, 2 * 254));
}

TEST(PrintStyle, DateAndTimeForms) {
  std::tm t{};
  t.tm_year = 126, t.tm_mon = 0, t.tm_mday = 2, t.tm_hour = 0, t.tm_min = 5, t.tm_sec = 9;
  struct Case {
    const char* form;
    int hour;
    const char* date;
    const char* time;
  } cases[] = {
      {"USA", 0, "1/2/2026", "0:05AM"},      {"USA", 12, "1/2/2026", "12:05PM"},
      {"USA", 13, "1/2/2026", "1:05PM"},     {"EUR", 9, "2.1.2026", "9.05.09"},
      {"ISO", 9, "2026-01-02", "09.05.09"},  {"JIS", 9, "2026-01-02", "09:05:09"},
      {"XYZ", 9, "\\????", "??:??:??"},
  };
  for (const Case& c : cases) {
    t.tm_hour = c.hour;
    const PrintDateTime dt = PrintDateTimeTexts(c.form, &t);
    EXPECT_EQ(dt.date, c.date) << c.form;
    EXPECT_EQ(dt.time, c.time) << c.form << c.hour;
    EXPECT_EQ(dt.known, std::string(c.form) != "XYZ");
  }
  EXPECT_EQ(PrintDateTimeTexts("USA", nullptr).date, "00/00/0000");
}

TEST(PrintStyle, LineNumberWidths) {
  EXPECT_EQ(PrintNumberWidth(0), 3);
  EXPECT_EQ(PrintNumberWidth(999), 3);
  EXPECT_EQ(PrintNumberWidth(1000), 4);
  EXPECT_EQ(PrintNumberWidth(999999), 6);
  EXPECT_EQ(PrintNumberWidth(1000000), 7);
  EXPECT_EQ(PrintLineNumber(3, 7), "007");
  EXPECT_EQ(PrintLineNumber(6, 1000), "001000");
  EXPECT_EQ(PrintLineNumber(3, 1000), "");
}

// ---------------------------------------------------------------------------
// Page layout on a page of 20 columns and 10 rows

PrintJob SmallJob(std::vector<std::string> lines) {
  PrintJob job;
  job.geometry = {1200, 1000, 100, 60};
  job.path = "/d/f.txt";
  job.dateTime = {"D", "T", true};
  job.ruler = "----+----1----+----2----+";
  for (std::string& l : lines) job.lines.push_back({std::move(l), ""});
  return job;
}

// Each page as its rows, the runs put at their cells; trailing blanks dropped.
std::vector<std::vector<std::string>> Pages(const PrintLayout& layout, const PrintGeometry& g) {
  std::vector<std::vector<std::string>> out;
  for (const PrintPage& page : layout.pages) {
    std::vector<std::string> rows(static_cast<std::size_t>(g.pageHeight / g.lineHeight));
    for (const PrintRun& run : page.runs) {
      std::string& row = rows.at(static_cast<std::size_t>(run.y / g.lineHeight));
      const std::size_t col = static_cast<std::size_t>(run.x / g.charWidth);
      if (row.size() < col + run.text.size()) row.resize(col + run.text.size(), ' ');
      row.replace(col, run.text.size(), run.text);
    }
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    out.push_back(rows);
  }
  return out;
}
using Rows = std::vector<std::string>;

TEST(PrintLayout, DefaultStyleLongLinesAreCut) {
  PrintJob job = SmallJob({"one", "a line longer than the columns", ""});
  const PrintLayout layout = PrintLayOut(job);
  EXPECT_EQ(layout.linesPerPage, 10);
  EXPECT_EQ(layout.columns, 18);
  EXPECT_EQ(Pages(layout, job.geometry),
            (std::vector<Rows>{{"", " one", " a line longer than"}}));
}

TEST(PrintLayout, FoldedLinesContinueWithoutNumbersAndPagesBreakAtTheBody) {
  PrintJob job = SmallJob({"abcdefghijklmnopqrstuvwxyz", "2", "3", "4", "5", "6", "7", "8"});
  job.style.fold = true;
  job.style.lineNumbers = true;
  job.style.foldAtColumn = 10;
  const PrintLayout layout = PrintLayOut(job);
  EXPECT_EQ(layout.numWidth, 3);
  // Rows 1 to 8 are the body (top and bottom margin 1).
  EXPECT_EQ(Pages(layout, job.geometry),
            (std::vector<Rows>{{"", " 001 abcdefghij", "     klmnopqrst", "     uvwxyz", " 002 2", " 003 3",
                                " 004 4", " 005 5", " 006 6"},
                               {"", " 007 7", " 008 8"}}));
}

TEST(PrintLayout, HeaderFooterRulerAndPageNumbers) {
  PrintJob job = SmallJob({"1", "2", "3", "4"});
  PrintStyle& st = job.style;
  st.hdrShow = st.ftrShow = st.rulerInFtr = true;
  st.topMarg = 0;
  st.botMarg = 0;
  // Rows: header, space, body 0..5 (rows 2 to 5), space, ruler, footer.
  const PrintLayout layout = PrintLayOut(job);
  ASSERT_EQ(layout.pages.size(), 1u);
  const Rows page = Pages(layout, job.geometry).front();
  EXPECT_EQ(page.at(0), " /d/f.txt       D T");
  EXPECT_EQ(page.at(2), " 1");
  EXPECT_EQ(page.at(8), " ----+----1----+---");
  EXPECT_EQ(page.at(9), "       Page 1");
}

// A name with accents is placed by its characters, not its bytes: the
// 7 characters of "\xC3\xA9t\xC3\xA9.txt" in 18 columns start at column
// 9 - 3 when centred and at 18 - 7 when right-aligned (plus the margin).
TEST(PrintLayout, HeadersAndFootersArePlacedByCharacters) {
  PrintJob job = SmallJob({"1"});
  job.path = "/d/\xC3\xA9t\xC3\xA9.txt";
  PrintStyle& st = job.style;
  st.hdrShow = st.ftrShow = true;
  st.hdrText = st.ftrText = "&N";
  st.hdrAlign = "CENTER";
  st.ftrAlign = "RIGHT";
  const PrintLayout layout = PrintLayOut(job);
  ASSERT_EQ(layout.pages.size(), 1u);
  std::vector<int> columns;
  for (const PrintRun& run : layout.pages[0].runs) {
    if (run.text == "\xC3\xA9t\xC3\xA9.txt") columns.push_back(run.x / job.geometry.charWidth);
  }
  EXPECT_EQ(columns, (std::vector<int>{1 + 6, 1 + 11}));
}

TEST(PrintLayout, FormFeedsEndThePageOnlyWhenAsked) {
  PrintJob job = SmallJob({"a", "\fb", "c"});
  job.style.formFeed = true;
  EXPECT_EQ(Pages(PrintLayOut(job), job.geometry), (std::vector<Rows>{{"", " a"}, {"", " b", " c"}}));
  job.style.formFeed = false;
  const PrintLayout plain = PrintLayOut(job);
  ASSERT_EQ(plain.pages.size(), 1u);
  EXPECT_EQ(plain.pages[0].runs[1].text, "\fb");  // printed as data
}

TEST(PrintLayout, CopiesStartOnNewSheetsNumberedFromOne) {
  PrintJob job = SmallJob({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"});
  job.style.ftrShow = true;
  job.style.ftrText = "&p";
  job.style.ftrAlign = "LEFT";
  job.copies = 2;
  const auto pages = Pages(PrintLayOut(job), job.geometry);
  ASSERT_EQ(pages.size(), 4u);
  std::vector<std::string> footers;
  for (const Rows& p : pages) footers.push_back(p.back());
  EXPECT_EQ(footers, (std::vector<std::string>{" 1", " 2", " 1", " 2"}));
}

TEST(PrintLayout, LimitsAndRefusals) {
  // Hardware margins larger than the margins make them 0; the page shrinks.
  PrintJob job = SmallJob({"x"});
  job.style.hdwTopMarg = 2;
  job.style.hdwLeftMarg = 3;
  PrintLayout layout = PrintLayOut(job);
  EXPECT_EQ(layout.linesPerPage, 8);
  EXPECT_EQ(layout.columns, 16);
  EXPECT_EQ(Pages(layout, job.geometry), (std::vector<Rows>{{"x"}}));
  // No lines: one empty page.
  layout = PrintLayOut(SmallJob({}));
  ASSERT_EQ(layout.pages.size(), 1u);
  EXPECT_TRUE(layout.pages[0].runs.empty());
  // Margins and header leave no body.
  job = SmallJob({"x"});
  job.style.topMarg = 9;
  EXPECT_EQ(PrintLayOut(job).error, "Sum(topmarg hdr hdrspc ftrspc ftr botmarg) >= pagedepth, can not print.");
  // No column left: folding would never end.
  job = SmallJob({"x"});
  job.style.leftMarg = 19;
  job.style.fold = true;
  EXPECT_EQ(PrintLayOut(job).error, "No print column is left between the margins, can not print.");
  job.style.fold = false;
  EXPECT_EQ(PrintLayOut(job).error, "");
  // FoldAtColumn past the columns is ignored with a notice.
  job = SmallJob({"x"});
  job.style.fold = true;
  job.style.foldAtColumn = 50;
  layout = PrintLayOut(job);
  EXPECT_EQ(layout.columns, 18);
  EXPECT_EQ(layout.notices,
            (std::vector<std::string>{"Print Style field 'FoldAtColumn' exceeds available print columns, ignored."}));
}

TEST(PrintLayout, ColourRunsFollowTheAttributes) {
  PrintJob job = SmallJob({});
  job.lines.push_back({"abcd", "\x12\x12\x30\x30"});
  job.palette[1] = {10, 0, 0};
  job.palette[2] = {0, 20, 0};
  job.palette[3] = {0, 0, 30};
  job.style.color = true;
  const PrintLayout layout = PrintLayOut(job);
  ASSERT_EQ(layout.pages[0].runs.size(), 2u);
  const PrintRun& a = layout.pages[0].runs[0];
  const PrintRun& b = layout.pages[0].runs[1];
  EXPECT_EQ(a.text, "ab");
  EXPECT_EQ(a.fg, (Rgb{10, 0, 0}));
  EXPECT_EQ(a.bg, (Rgb{0, 20, 0}));
  EXPECT_EQ(b.text, "cd");
  EXPECT_EQ(b.x, a.x + 2 * 60);
  EXPECT_EQ(b.fg, (Rgb{0, 0, 30}));
}

// ---------------------------------------------------------------------------
// The document

// Every glyph of Courier (its box runs from 0.250 of its size below the
// baseline to 0.805 above) stays in its own row: an underscore never touches
// the capitals of the row below.
TEST(PrintPdf, EachRowHoldsTheFontsWholeLine) {
  for (int size : {4, 9, 10, 12, 72}) {
    const PrintGeometry g = PrintGeometryFor("a4", size);
    EXPECT_GE(g.ascent * 1000, size * 10 * 805) << size;
    EXPECT_GE((g.lineHeight - g.ascent) * 1000, size * 10 * 250) << size;
    EXPECT_LE(g.lineHeight, size * 12) << size;  // and no more than a line's gap
  }
}

TEST(PrintPdf, OnePageDocumentBytes) {
  PrintPage page;
  page.runs.push_back({60, 100, "a(b)\\", {0, 0, 0}, {255, 255, 255}});
  const std::string pdf = PrintPdf({page}, {1200, 1000, 100, 60}, 10);
  const std::string content = "0.000 0.000 0.000 rg\nBT /F1 10 Tf 6 81.7 Td (a\\(b\\)\\\\) Tj ET\n";
  const std::string want =
      "%PDF-1.4\n"
      "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
      "2 0 obj\n<< /Type /Pages /Kids [4 0 R] /Count 1 >>\nendobj\n"
      "3 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>\nendobj\n"
      "4 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 120 100] /Resources << /Font << /F1 3 0 R >> >> "
      "/Contents 5 0 R >>\nendobj\n"
      "5 0 obj\n<< /Length " +
      std::to_string(content.size()) + " >>\nstream\n" + content +
      "endstream\nendobj\n"
      "xref\n0 6\n0000000000 65535 f \n0000000009 00000 n \n0000000058 00000 n \n0000000115 00000 n \n"
      "0000000210 00000 n \n0000000336 00000 n \n"
      "trailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n";
  ASSERT_EQ(pdf.substr(0, want.size()), want);
  // The cross-reference table points at each object.
  for (const char* obj : {"1 0 obj", "2 0 obj", "3 0 obj", "4 0 obj", "5 0 obj"})
    EXPECT_NE(pdf.find(obj), std::string::npos);
  EXPECT_EQ(pdf.substr(9, 7), "1 0 obj");
  EXPECT_EQ(pdf.substr(336, 7), "5 0 obj");
  const std::size_t xref = pdf.find("xref\n");
  EXPECT_EQ(pdf.substr(want.size()), std::to_string(xref) + "\n%%EOF\n");
  // Coloured backgrounds and Latin-1 letters.
  PrintPage colored;
  colored.runs.push_back({0, 0, "\xE9", {255, 0, 0}, {0, 0, 255}});
  const std::string c = PrintPdf({colored}, {1200, 1000, 100, 60}, 10);
  EXPECT_NE(c.find("0.000 0.000 1.000 rg\n0 90 6 10 re f\n1.000 0.000 0.000 rg\nBT /F1 10 Tf 0 91.7 Td (\\351) Tj ET\n"),
            std::string::npos);
}

// Asked before each page: a stop gives no document.
TEST(PrintPdf, AStopBeforeAPageGivesNoDocument) {
  const std::vector<PrintPage> pages(3);
  int asked = 0;
  const StopAsk stopAtThird = [&asked] { return ++asked == 3 ? StopRequest::Escape : StopRequest::None; };
  EXPECT_EQ(PrintPdf(pages, PrintGeometry{}, 10, CodePage::Iso8859, stopAtThird), "");
  EXPECT_EQ(asked, 3);
  EXPECT_TRUE(PrintPdf(pages, PrintGeometry{}, 10, CodePage::Iso8859, [] { return StopRequest::None; })
                  .starts_with("%PDF-1.4\n"));
}

TEST(PrintPdf, CharactersWithoutAGlyphPrintAsTheirNearestAscii) {
  struct Case {
    char32_t ch;
    unsigned char byte;
  } cases[] = {
      {U'a', 'a'},          {U'\u00e9', 0xE9}, {U'\u20AC', 0x80}, {U'\u2014', 0x97}, {U'\u0192', 0x83},
      {U'\u2554', '+'},     {U'\u2550', '='},  {U'\u2500', '-'},  {U'\u2551', '|'},  {U'\u253C', '+'},
      {U'\u2591', '#'},     {U'\u25A0', '#'},  {U'\u03B1', '?'},  {0x85, ' '},       {0x09, ' '},
  };
  for (const Case& c : cases) EXPECT_EQ(PrintWinAnsiByte(c.ch), c.byte) << static_cast<unsigned>(c.ch);
  // Bytes of the file: CP437 ones through their characters, ISO 8859-1 ones as they are.
  EXPECT_EQ(PrintFontByte(CodePage::Cp437, 0x82), 0xE9);
  EXPECT_EQ(PrintFontByte(CodePage::Cp437, 0xC9), '+');
  EXPECT_EQ(PrintFontByte(CodePage::Cp437, 0x7F), ' ');
  EXPECT_EQ(PrintFontByte(CodePage::Iso8859, 0x82), ' ');
  EXPECT_EQ(PrintFontByte(CodePage::Iso8859, 0xC9), 0xC9);
}

// ---------------------------------------------------------------------------
// The printer set-up dialog and whole jobs

class PrintSessionTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    s.varStore = VarStoreCreate();
    VarSetValue(&s, "ZPATH.DIALOGS", KOV_SOURCE_DIR "/share/dialogs");
    VarSetValue(&s, "ZPATH.PRINTSTYLES", KOV_SOURCE_DIR "/share/profiles");
    VarSetValue(&s, "ZPRNSTYLE", "DEFAULT");
    VarSetValue(&s, "ZFONT.PRINT", "Courier,10");
    VarSetValue(&s, "ZFLIST.FORMAT.DATE", "ISO");
    dir = fs::temp_directory_path() / ("kovprint" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    DlgScriptRemove(&s);
    fs::remove_all(dir);
    SessionFixture::TearDown();
  }
  void ShowSetup(std::vector<std::pair<std::string, std::string>> values, bool box = false, int outcome = kDlgEnded) {
    Shown().clear();
    DlgScriptInstall(&s, {{.dialog = "PRNSETUP", .values = std::move(values), .outcome = outcome},
                          {.dialog = "PRNSETUP", .outcome = kDlgClosed}});
    if (box) AnswerNextBox();
    DlgPrnSetupShow(&s);
    EXPECT_FALSE(AnswerUnread()) << "no message box came";
  }
  void PushKey(Key key) {
    InputEvent ev;
    ev.kind = InputEvent::Kind::Key;
    ev.key = key;
    backend->Push(ev);
  }
  // Keys typed while a job runs are taken by its looks for ESC, and go to
  // the window that had the focus: a box at its end is answered once it waits.
  std::thread AnswerWhenWaiting() {
    return std::thread([b = backend] {
      if (b->WaitIdle()) b->Push(InputEvent{.kind = InputEvent::Kind::Key, .key = Key::Enter});
    });
  }
  fs::path dir;
};

TEST_F(PrintSessionTest, SetupChecksCopiesAndKeepsTheChoice) {
  // Cancelling the first set-up leaves none.
  ShowSetup({}, false, kDlgClosed);
  EXPECT_FALSE(s.printSetup);
  // Copies out of range are refused; the dialog comes back.
  ShowSetup({{"PRNSETUP.LIST", "Print to file"}, {"PRNSETUP.COPIES", "0000"}}, true);
  EXPECT_EQ(Shown().at(0), "Copies must be a number from 1 to 999.");
  EXPECT_FALSE(s.printSetup);
  ShowSetup({{"PRNSETUP.LIST", "Print to file"}, {"PRNSETUP.FILE", "/tmp/x.pdf"}, {"PRNSETUP.COPIES", " 2 "}});
  ASSERT_TRUE(s.printSetup);
  EXPECT_EQ(s.printSetup->printer, "");
  EXPECT_EQ(s.printSetup->file, "/tmp/x.pdf");
  EXPECT_EQ(s.printSetup->copies, 2);
  EXPECT_EQ(SessionGetTopFrame(&s), nullptr);
  // Shown again it holds the set-up; a printer row chosen replaces the file.
  ShowSetup({{"PRNSETUP.LIST", "Print to file"}, {"PRNSETUP.COPIES", "3"}});
  EXPECT_EQ(s.printSetup->copies, 3);
  s.printSetup->printer = "office";
  ShowSetup({{"PRNSETUP.COPIES", "1"}});
  EXPECT_EQ(s.printSetup->printer, "office");  // no row chosen: the destination stays
}

TEST_F(PrintSessionTest, PrintToFileWritesTheDocument) {
  s.printSetup = PrintSetup{"", (dir / "out.pdf").string(), 1};
  std::vector<PrintLine> lines;
  for (int i = 1; i <= 200; ++i) lines.push_back({"line " + std::to_string(i), ""});
  ASSERT_TRUE(PrintLines(&s, lines, "/d/f.txt", "----+"));
  const std::string pdf = Slurp(dir / "out.pdf");
  EXPECT_TRUE(pdf.starts_with("%PDF-1.4\n"));
  EXPECT_NE(pdf.find("(line 1) Tj"), std::string::npos);
  EXPECT_NE(pdf.find("(line 200) Tj"), std::string::npos);
  EXPECT_NE(pdf.find("/Count 3 >>"), std::string::npos);  // 200 lines on A4 in 10 point
  // A style that cannot be read stops the job with the message.
  VarSetValue(&s, "ZPRNSTYLE", "NOSUCH");
  Shown().clear();
  AnswerNextBox();
  AnswerNextBox();
  EXPECT_FALSE(PrintLines(&s, lines, "/d/f.txt", ""));
  EXPECT_EQ(Shown().back(), "Unable to load print style 'NOSUCH'");
  // A file that cannot be written is reported, not claimed printed.
  VarSetValue(&s, "ZPRNSTYLE", "DEFAULT");
  s.printSetup->file = (dir / "missing" / "out.pdf").string();
  Shown().clear();
  std::thread answer = AnswerWhenWaiting();
  EXPECT_FALSE(PrintLines(&s, lines, "/d/f.txt", ""));
  answer.join();
  EXPECT_EQ(Shown().back(), "Unable to write print file '" + s.printSetup->file + "'.");
}

// A long job stops at its first look between lines when ESC waits, with a
// word, or when the program is being ended, without one; nothing is printed.
TEST_F(PrintSessionTest, EscOrTheEndStopsALongJobAndNothingIsPrinted) {
  s.printSetup = PrintSetup{"", (dir / "out.pdf").string(), 1};
  std::vector<PrintLine> lines;
  for (int i = 1; i <= 2000; ++i) lines.push_back({"line " + std::to_string(i), ""});
  WinSetFocus(s.mainWindow);  // keys go to the focused window, as in the program
  PushKey(Key::Escape);
  std::thread answer = AnswerWhenWaiting();
  EXPECT_FALSE(PrintLines(&s, lines, "/d/f.txt", ""));
  answer.join();
  EXPECT_EQ(Shown(), std::vector<std::string>{"Print cancelled via ESC key, nothing printed."});
  EXPECT_FALSE(fs::exists(dir / "out.pdf"));
  // Once the ESC is taken the job prints whole.
  ASSERT_TRUE(PrintLines(&s, lines, "/d/f.txt", ""));
  EXPECT_NE(Slurp(dir / "out.pdf").find("(line 2000) Tj"), std::string::npos);
  fs::remove(dir / "out.pdf");
  InputEvent end;
  end.kind = InputEvent::Kind::Terminate;
  backend->Push(end);
  Shown().clear();
  EXPECT_FALSE(PrintLines(&s, lines, "/d/f.txt", ""));
  EXPECT_EQ(Shown(), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(dir / "out.pdf"));
}

// Without a file in the set-up the chooser names it. Asked for from a dialog's
// reply (the project list's Print), the chooser leaves that dialog to its
// reply: it is never asked for again, chosen or not.
TEST_F(PrintSessionTest, PrintToAFileNamedInTheChooser) {
  s.printSetup = PrintSetup{"", "", 1};
  const std::vector<PrintLine> lines = {{"one", ""}};
  FramePush(&s, "dialog", "PROJECT");
  DlgScriptInstall(&s, {{.dialog = "OPENFILE", .values = {{"OPENFILE.NAME", (dir / "p.pdf").string()}}, .button = "Open"}});
  EXPECT_TRUE(PrintLines(&s, lines, "/d/f.txt", ""));
  EXPECT_TRUE(Slurp(dir / "p.pdf").starts_with("%PDF-1.4\n"));
  DlgScriptInstall(&s, {{.dialog = "OPENFILE", .outcome = kDlgClosed}});
  EXPECT_FALSE(PrintLines(&s, lines, "/d/f.txt", ""));
  EXPECT_EQ(DlgScriptPending(&s), 0);
  EXPECT_STREQ(SessionGetTopFrame(&s)->argument, "PROJECT");
  EXPECT_EQ(SessionGetPrevFrame(&s), nullptr);
  EXPECT_TRUE(TakePosted(MsgKind::Command).empty());
}

TEST_F(PrintSessionTest, PrinterJobsGoToTheSpoolerAsArguments) {
  // A stand-in lp that records its arguments and the document it was given.
  const fs::path bin = dir / "bin";
  fs::create_directories(bin);
  {
    std::ofstream lp(bin / "lp");
    lp << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << (dir / "args").string() << "\"\n"
       << "for f; do :; done\ncp \"$f\" \"" << (dir / "got.pdf").string() << "\"\n"
       << "exit ${LP_STATUS:-0}\n";
  }
  fs::permissions(bin / "lp", fs::perms::owner_all);
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
  s.printSetup = PrintSetup{"office; rm -rf x", "", 1};
  EXPECT_TRUE(PrintLines(&s, {{"hello", ""}}, "/d/f.txt", ""));
  std::string args = Slurp(dir / "args");
  EXPECT_EQ(args.substr(0, args.find("/tmp/")), "-d\noffice; rm -rf x\n--\n");
  EXPECT_NE(Slurp(dir / "got.pdf").find("(hello) Tj"), std::string::npos);
  // The spooler's refusal is reported.
  setenv("LP_STATUS", "1", 1);
  Shown().clear();
  AnswerNextBox();
  EXPECT_FALSE(PrintLines(&s, {{"hello", ""}}, "/d/f.txt", ""));
  EXPECT_EQ(Shown().back(), "Print spooler refused the job for printer 'office; rm -rf x'.");
  unsetenv("LP_STATUS");
  setenv("PATH", oldPath.c_str(), 1);
}

}  // namespace
