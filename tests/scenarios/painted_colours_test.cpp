// The colours a user sees on COBOL, JCL and C files opened with their
// delivered profiles: at the top, in the middle and after a jump to the end,
// where a C comment runs over many lines and is still open at the end of the
// file, and after a FIND that marks a hit inside coloured text. The expected
// cells are kept in tests/scenarios/painted/ (text and colours of every row of
// the screen); KOV_WRITE_PAINTED=1 writes them afresh from what is painted.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/driver.h"
#include "tests/support/text.h"

namespace {

namespace fs = std::filesystem;

std::string Cobol() {
  std::string text;
  char seq[8];
  for (int i = 1; i <= 400; ++i) {
    std::snprintf(seq, sizeof seq, "%06d", i * 100);
    std::string body;
    switch (i % 9) {
      case 0: body = "* comment line " + std::to_string(i) + " with MOVE and 'quote"; break;
      case 1: body = "    MOVE 'LITERAL " + std::to_string(i) + "' TO WS-FIELD."; break;
      case 2: body = "    PERFORM PARA-" + std::to_string(i) + " UNTIL WS-EOF = 'Y'."; break;
      case 3: body = "    DISPLAY \"UNCLOSED LITERAL RUNS ON"; break;
      case 4: body = "-    \"CONTINUED LITERAL\" *> trailing note"; break;
      case 5: body = "01  WS-REC" + std::to_string(i) + " PIC X(10) VALUE SPACES."; break;
      case 6: body = "    IF WS-A NOT = ZERO THEN ADD 1 TO WS-B END-IF."; break;
      case 7: body = " PROCEDURE DIVISION."; break;
      default: body = "    CALL 'SUB' USING BY REFERENCE WS-X(1:2)."; break;
    }
    text += std::string(seq) + body + "\n";
  }
  return text;
}

std::string Jcl() {
  std::string text;
  for (int i = 1; i <= 300; ++i) {
    switch (i % 6) {
      case 0: text += "//* step " + std::to_string(i) + " EXEC PGM=NOTHING\n"; break;
      case 1: text += "//STEP" + std::to_string(i) + " EXEC PGM=IEFBR14,PARM='A B'\n"; break;
      case 2: text += "//DD" + std::to_string(i) + " DD DSN=USER.DATA.SET,DISP=(NEW,CATLG,DELETE),\n"; break;
      case 3: text += "//   SPACE=(TRK,(1,1)),UNIT=SYSDA,DCB=(RECFM=FB,LRECL=80)\n"; break;
      case 4: text += "//SYSIN DD *\n"; break;
      default: text += " DATA LINE " + std::to_string(i) + " //* not a comment\n"; break;
    }
  }
  return text;
}

std::string C() {
  std::string text;
  for (int i = 1; i <= 400; ++i) {
    if (i == 140) text += "int open = 1; /* a comment that runs on\n";
    else if (i == 160) text += "   and ends here */ int after = 2; // to the end /* not a begin\n";
    else if (i == 170) text += "const char *s = \"/* in a literal\"; return 0;\n";
    else if (i == 180) text += "/* one line */ while (x) { x--; } /* and again */\n";
    else if (i == 380) text += "static int alpha = 3; /* never closed, alpha\n";
    else if (i > 140 && i < 160) text += "   inside the comment, if while return " + std::to_string(i) + "\n";
    else if (i > 380) text += "   alpha still in the comment " + std::to_string(i) + ", if while \"/*\" return\n";
    else if (i % 3 == 0) text += "  if (n" + std::to_string(i) + " == 'c') return \"str\";\n";
    else if (i % 3 == 1) text += "#include <stdio.h> // header " + std::to_string(i) + "\n";
    else text += "  unsigned long v" + std::to_string(i) + " = sizeof(int) * 2;\n";
  }
  return text;
}

// Each row of the screen under the menu bar (which ends with the file's
// name, cut to fit): its text, then its cells' colours as fg and bg digits.
std::string Painted(KovDriver& kov) {
  std::string out;
  const std::vector<std::string> rows = kov.Screen();
  for (int r = 1; r < static_cast<int>(rows.size()); ++r) {
    out += rows[static_cast<std::size_t>(r)] + "\n";
    std::string colours;
    for (int c = 0; c < 80; ++c) {
      const Cell cell = kov.Backend().CellAt(r, c);
      colours += "0123456789ABCDEF"[cell.fg & 15];
      colours += "0123456789ABCDEF"[cell.bg & 15];
    }
    out += colours + "\n";
  }
  return out;
}

struct Case {
  const char* name;    // the file's name, and the expected cells' file stem
  std::string (*text)();
  const char* middle;  // the command that shows the middle of the file
  const char* find;    // a FIND after the jump to the end
};

const Case kCases[] = {
    {"prog.cbl", Cobol, "locate 150", "find literal last"},
    {"job.jcl", Jcl, "locate 120", "find catlg last"},
    {"code.c", C, "locate 150", "find alpha last"},
};

TEST(PaintedColours, DeliveredTypesAtTheTopTheMiddleAndTheEnd) {
  const fs::path expectedDir = fs::path(KOV_SOURCE_DIR) / "tests" / "scenarios" / "painted";
  const bool write = std::getenv("KOV_WRITE_PAINTED") != nullptr;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    KovDriver kov;
    const fs::path file = kov.HomeDir() / c.name;
    std::ofstream(file, std::ios::binary) << c.text();
    kov.Start({file.string()}, 24, 80);
    std::string painted = "== top\n" + Painted(kov);
    kov.Keys(std::string(c.middle) + "<Enter>");
    painted += "== middle\n" + Painted(kov);
    kov.Keys("bottom<Enter>");
    painted += "== bottom\n" + Painted(kov);
    kov.Keys(std::string(c.find) + "<Enter>");
    painted += "== find\n" + Painted(kov);
    // The home directory's name differs from run to run.
    for (std::size_t at; (at = painted.find(kov.HomeDir().string())) != std::string::npos;)
      painted.replace(at, kov.HomeDir().string().size(), "HOME");
    const fs::path expected = expectedDir / (std::string(c.name) + ".txt");
    if (write) {
      fs::create_directories(expectedDir);
      std::ofstream(expected, std::ios::binary) << painted;
    }
    EXPECT_EQ(painted, ReadAll(expected));
    kov.Close();
    EXPECT_EQ(kov.WaitExit(), 0);
  }
}

}  // namespace
