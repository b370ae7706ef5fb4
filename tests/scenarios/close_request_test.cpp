// A close request (a hang-up of the terminal, CLOSEALL from another session,
// a close datagram) is dispatched by any message loop, also by the one of a
// message box: the tasks end under the code that showed the box. That code
// must come back to a task that is still whole, go no further with it, and
// the program must end as it ends from the top.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/driver.h"
#include "tests/support/text.h"

namespace {

namespace fs = std::filesystem;

struct Case {
  const char* name;
  const char* keys;  // typed in the command field of notes.txt
  const char* box;   // a text of the box that is up when the close comes
};

TEST(CloseRequest, UnderAMessageBoxEndsTheProgramCleanly) {
  const Case cases[] = {
      {"a line command refused", ":d<Enter>", "'D' not allowed on TOF Line."},
      {"a refused operand", "find x'4'<Enter>", "bad or unpaired hex digit"},
      {"EXCLUDE without a string", "exclude ''<Enter>", "String1 required"},
      {"a stacked command waits", ":d;save<Enter>", "'D' not allowed on TOF Line."},
      {"a file that cannot be opened", "browse missing.txt<Enter>", "Unable to BROWSE"},
      {"the warning of an EBCDIC load", "edit data.ebc<Enter>", "has some EBCDIC character"},
      {"the warning of an EBCDIC load, fixed records", "edit data.ebf<Enter>", "has some EBCDIC character"},
      {"CHARSET opening the file again", "charset ebcdic<Enter>", "has some EBCDIC character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KovDriver kov;
    std::ofstream(kov.InstallDir() / "profiles" / "EBC.fp") << "CharsetFile=EBCDIC\nCharsetDisplay=ASCII-ISO8859\n";
    std::ofstream(kov.InstallDir() / "profiles" / "EBF.fp")
        << "Recfm=Fixed\nMaxRecLen=8\nCharsetFile=EBCDIC\nCharsetDisplay=ASCII-ISO8859\n";
    const std::string bytes = "a!b\nline 2\n";
    for (const char* name : {"notes.txt", "data.ebc", "data.ebf"})
      std::ofstream(kov.HomeDir() / name, std::ios::binary) << bytes;
    kov.Start({(kov.HomeDir() / "notes.txt").string()});
    kov.Keys("<Home>");
    kov.Keys(c.keys);
    ASSERT_TRUE(Contains(kov.ScreenText(), c.box)) << kov.ScreenText();
    kov.Close();
    EXPECT_EQ(kov.WaitExit(), 0);
    for (const char* name : {"notes.txt", "data.ebc", "data.ebf"}) EXPECT_EQ(ReadAll(kov.HomeDir() / name), bytes);
  }
}

// A close request that comes while a file named on the command line loads
// (under its warning) ends the program before its loop ever ran.
TEST(CloseRequest, WhileTheFirstFileLoads) {
  KovDriver kov;
  std::ofstream(kov.InstallDir() / "profiles" / "EBC.fp") << "CharsetFile=EBCDIC\n";
  const fs::path file = kov.HomeDir() / "data.ebc";
  std::ofstream(file, std::ios::binary) << "a!b\n";
  kov.Start({file.string()});
  ASSERT_TRUE(Contains(kov.ScreenText(), "has some EBCDIC character")) << kov.ScreenText();
  kov.Close();
  EXPECT_EQ(kov.WaitExit(), 0);
  EXPECT_EQ(ReadAll(file), "a!b\n");
}

// A close request while a macro waits in a dialog closes the dialog; the
// macro goes on to its end, and then the program ends the usual way: the
// modified file is offered for saving, not dropped.
TEST(CloseRequest, WhileAMacroWaitsInADialog) {
  KovDriver kov;
  fs::create_directories(kov.InstallDir() / "user");
  std::ofstream(kov.InstallDir() / "user" / "WAITDLG.C")
      << "void main(void) { KOVSERVICE('DIALOG', 'ABOUT'); KOVSERVICE('CMD', 'c line lane'); }\n";
  const fs::path file = kov.HomeDir() / "notes.txt";
  std::ofstream(file, std::ios::binary) << "a line\n";
  kov.Start({file.string()});
  kov.Keys("<Home>waitdlg<Enter>");
  ASSERT_TRUE(Contains(kov.ScreenText(), "About KOV")) << kov.ScreenText();
  kov.Close();
  kov.Keys("");
  ASSERT_TRUE(Contains(kov.ScreenText(), "modified, save changes?")) << kov.ScreenText();
  kov.Keys("y");
  EXPECT_EQ(kov.WaitExit(), 0);
  EXPECT_EQ(ReadAll(file), "a lane\n");
}

}  // namespace
