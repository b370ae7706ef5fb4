// PRINT of a task: the whole file, the selected lines, and PART's instruction;
// a whole file printed by name, divided into records by its profile, with the
// document's text read back by pdftotext.
#include "editor/printcmd.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "editor/editcmd.h"
#include "editor/selection.h"
#include "filelist/print.h"
#include "macro/macro.h"
#include "task_fixture.h"
#include "tests/support/pdftext.h"

namespace {

using Strings = std::vector<std::string>;

class PrintCommandTest : public ScreenTaskFixture {
 protected:
  void SetUp() override {
    ScreenTaskFixture::SetUp();
    std::ofstream(dir / "profiles" / "PLAIN.pstl") << "Name=PLAIN\nDescribe=test\nTopMarg=0\nLeftMarg=0\n";
    VarSetValue(s, "ZPATH.PRINTSTYLES", (dir / "profiles").string());
    VarSetValue(s, "ZPRNSTYLE", "PLAIN");
    s->printSetup = PrintSetup{"", (dir / "out.pdf").string(), 1};
  }
  Strings Exec(std::string_view text) {
    ShownMessages().clear();
    ExecuteEditCommand(s, text);
    return Messages();
  }
  // The texts the document shows, in order.
  Strings Printed() {
    std::ifstream in(dir / "out.pdf", std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    const std::string pdf = all.str();
    Strings out;
    for (std::size_t at = 0; (at = pdf.find(" Td (", at)) != std::string::npos;) {
      at += 5;
      out.push_back(pdf.substr(at, pdf.find(") Tj", at) - at));
    }
    return out;
  }
};

TEST_F(PrintCommandTest, PrintsTheWholeFileOrTheSelectedLines) {
  Task* task = OpenLines({"one", "two", "three"});
  ASSERT_TRUE(task);
  EXPECT_EQ(Exec("PRINT PART"), Strings{"To print part of file, use mouse or ZZ line command to select lines to be "
                                        "printed, then invoke PRINT command."});
  EXPECT_FALSE(std::filesystem::exists(dir / "out.pdf"));
  EXPECT_EQ(Exec("PRINT"), Strings{});
  EXPECT_EQ(Printed(), (Strings{"one", "two", "three"}));
  Exec("SELECT WHOLELINE 2 1 3 1");
  ASSERT_TRUE(TaskHasSelection(task));
  EXPECT_EQ(Exec("PRINT"), Strings{});
  EXPECT_EQ(Printed(), (Strings{"two", "three"}));
  EXPECT_FALSE(TaskHasSelection(task));
}

class FilePrintTest : public PrintCommandTest {
 protected:
  // A profile of its own for files of the type.
  void TypeProfile(const std::string& type, const std::string& lines) {
    std::ofstream(dir / "profiles" / (type + ".fp"), std::ios::binary) << "TabsIn=0\n" << lines;
  }
  Strings PrintFile(const std::string& name, const std::string& bytes) {
    std::filesystem::remove(dir / "out.pdf");
    ShownMessages().clear();
    FilePrint(s, File(name, bytes));
    return Messages();
  }
};

TEST_F(FilePrintTest, RecordsAreDividedAsTheProfileSays) {
  TypeProfile("VAR", "Recfm=Variable\nMaxRecLen=10\n");
  TypeProfile("FIX", "Recfm=Fixed\nMaxRecLen=8\n");
  TypeProfile("EBC", "Recfm=Fixed\nMaxRecLen=8\nCharsetFile=EBCDIC\n");
  struct Case {
    const char* name;
    std::string bytes;
    Strings text;
  } cases[] = {
      // V: CR LF and LF end records; a long line goes on in records of MaxRecLen.
      {"a.var", "first\r\nsecond\n\n0123456789abcdefghijABCDEFGHIJxyz\nlast",
       {"first", "second", "0123456789", "abcdefghij", "ABCDEFGHIJ", "xyz", "last"}},
      // F: records of MaxRecLen bytes whatever they hold (an LF prints as a
      // blank); the last may be short.
      {"b.fix", "AAAAAAAABBBB\nBBBCC", {"AAAAAAAA", "BBBB BBB", "CC"}},
      // EBCDIC records are translated ("ABCD1234", "xy").
      {"c.ebc", "\xC1\xC2\xC3\xC4\xF1\xF2\xF3\xF4\xA7\xA8", {"ABCD1234", "xy"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PrintFile(c.name, c.bytes), Strings{}) << c.name;
    EXPECT_EQ(PdfText(dir / "out.pdf"), c.text) << c.name;
  }
}

TEST_F(FilePrintTest, NothingToPrintIsReported) {
  TypeProfile("TXT", "Recfm=Variable\nMaxRecLen=80\n");
  const std::string empty = (dir / "empty.txt").string();
  EXPECT_EQ(PrintFile("empty.txt", ""), Strings{"'" + empty + "' has no records to print."});
  EXPECT_FALSE(std::filesystem::exists(dir / "out.pdf"));
  const std::string missing = (dir / "missing.txt").string();
  ShownMessages().clear();
  EXPECT_FALSE(FilePrint(s, missing));
  EXPECT_EQ(Messages(), Strings{"Unable to open file '" + missing + "' for print."});
  ShownMessages().clear();
  EXPECT_FALSE(FilePrint(s, dir.string()));
  EXPECT_EQ(Messages(), Strings{"Unable to open file '" + dir.string() + "' for print."});
}

TEST_F(FilePrintTest, IbmPcTextPrintsAsItsCharacters) {
  // Letters of the code page print as themselves; line drawings and shades,
  // which the font has no glyph for, as their ASCII forms.
  TypeProfile("PCX", "Recfm=Variable\nMaxRecLen=80\nCharsetFile=ASCII-IBMPC\nCharsetDisplay=ASCII-IBMPC\n");
  const bool typedIbmPc = s->ibmPcDisplay;
  EXPECT_EQ(PrintFile("box.pcx", "\x82t\x82 \x9C\xE1\x9F\n\xC9\xCD\xBB\xDA\xC4\xBF\n\xBA\xB0\xDB\xB3\xE3\n"),
            Strings{});
  EXPECT_EQ(PdfText(dir / "out.pdf"), (Strings{"\u00e9t\u00e9 \u00a3\u00df\u0192", "+=++-+", "|##|?"}));
  EXPECT_EQ(s->ibmPcDisplay, typedIbmPc);  // printing leaves the typing alone
  // The same bytes of an ISO 8859-1 file are its own letters.
  TypeProfile("ISO", "Recfm=Variable\nMaxRecLen=80\n");
  EXPECT_EQ(PrintFile("box.iso", "\xE9t\xE9 \xA3\xDF\n"), Strings{});
  EXPECT_EQ(PdfText(dir / "out.pdf"), (Strings{"\u00e9t\u00e9 \u00a3\u00df"}));
  // A header's file name is the system's UTF-8, whatever the file's code page.
  std::ofstream(dir / "profiles" / "HDR.pstl")
      << "Name=HDR\nDescribe=test\nTopMarg=0\nLeftMarg=0\nHdrShow=TRUE\nHdrText=&n\nHdrAlign=LEFT\nHdrSpace=0\n";
  VarSetValue(s, "ZPRNSTYLE", "HDR");
  VarSetValue(s, "ZFLIST.FORMAT.DATE", "ISO");
  EXPECT_EQ(PrintFile("b\u00f4x\u20ac.pcx", "\x82\n"), Strings{});
  EXPECT_EQ(PdfText(dir / "out.pdf"), (Strings{"b\u00f4x\u20ac.pcx", "\u00e9"}));
}

TEST_F(FilePrintTest, TheMacroBuiltInPrintsAFileWhateverItsNameHolds) {
  // A task is open: the file printed is neither opened over it nor is the
  // task printed or ended.
  Task* task = OpenLines({"the task's own line"});
  ASSERT_TRUE(task);
  TypeProfile("TXT", "Recfm=Variable\nMaxRecLen=80\n");
  std::filesystem::create_directories(dir / "macros");
  VarSetValue(s, "ZPATH.MACROS", (dir / "macros").string());
  // A bare name lies in the macro's directory; ';' and quotes stay in it.
  File("macros/a;end;b'c.txt", "printed by the macro\n");
  File("macros/PRT.C", "void main(void) { FILEPRINT(\"a;end;b'c.txt\"); }\n");
  ShownMessages().clear();
  EXPECT_EQ(MacroRun(s, "prt"), 0);
  EXPECT_EQ(Messages(), Strings{});
  EXPECT_EQ(PdfText(dir / "out.pdf"), Strings{"printed by the macro"});
  EXPECT_EQ(SessionGetCurrentTask(s), task);
  EXPECT_EQ(SessionGetTaskCount(s), 1);
  MacroListDestroy(s);
}

}  // namespace
