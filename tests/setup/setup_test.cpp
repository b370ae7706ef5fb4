// The installer, the thin-client installer and the uninstaller, each run with
// typed answers against temporary directories.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../support/driver.h"
#include "../support/tempdir.h"
#include "../support/text.h"
#include "platform/filereplace.h"
#include "setup/archive.h"
#include "setup/client.h"
#include "setup/install.h"
#include "setup/uninstall.h"

namespace fs = std::filesystem;

namespace {


// Resumes one character after each hit, so overlapping occurrences are counted separately.
int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A console with typed answers; what it printed.
struct Typed {
  // Declared before con because members are initialized in declaration order and con is built from
  // both streams. Once the typed answers run out, the code under test sees the end of input, just
  // as with a closed terminal.
  std::istringstream in;
  std::ostringstream out;
  Console con{in, out};
  explicit Typed(const std::string& answers) : in(answers) {}
  std::string Text() const { return out.str(); }
};

// An empty string is how ArchiveZip reports failure, with the reason in error. The check is EXPECT
// because ASSERT can't be used in a function that returns a value. An empty member list must still
// give a non-empty archive, which the headless test relies on for macros.zip.
std::string Zip(const std::vector<ArchiveMember>& members) {
  std::string error;
  std::string zip = ArchiveZip(members, error);
  EXPECT_FALSE(zip.empty()) << error;
  return zip;
}

// Gives each test its own temporary root with a distribution directory and a home, and points the
// installer's places into it, so the real home is never used.
class SetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = MakeTempDir("kovsetup.");
    // optDir, applications and binDir are only named here, not created. The installer has to make
    // them along with their parents, and the uninstall tests check that they disappear again.
    place.dist = (root / "dist").string();
    place.home = (root / "home").string();
    place.optDir = (root / "home/.local/opt").string();
    place.applications = (root / "home/.local/share/applications").string();
    place.binDir = (root / "home/.local/bin").string();
    fs::create_directories(place.dist);
    fs::create_directories(place.home);
    // The unnamed stream is closed at the end of the statement, so the script is on disk before
    // its permissions change. The installer copies this file into the installation.
    std::ofstream(root / "dist/uninstall") << "#!/bin/sh\n";
    fs::permissions(root / "dist/uninstall", fs::perms(0755));
  }
  void TearDown() override { fs::remove_all(root); }

  // The edition's master archive: its component archives, each holding one file.
  void MakeMaster(const Edition& e, std::vector<std::string> leaveOut = {}) {
    // Builds archives inside an archive: each component becomes a zip in memory, and these zips
    // are the members of the master. Names in leaveOut are skipped, which gives a master that
    // fails partway through unpacking.
    std::vector<ArchiveMember> master;
    std::vector<std::string> parts = {"bin", "dialogs", "help", "profiles", "templates"};
    if (e.macros) parts.push_back("macros");
    if (e.menus) parts.push_back("menus");
    for (const std::string& p : parts) {
      if (std::find(leaveOut.begin(), leaveOut.end(), p) != leaveOut.end()) continue;
      std::vector<ArchiveMember> members = {{p + ".txt", "from " + p}};
      // The third field marks the member as executable; the default installation test checks that
      // the bit survives unpacking.
      if (p == "bin") members = {{"kov45l", "program", true}};
      // A name ending in a slash with empty contents is a directory entry, so this archive holds
      // both an explicit directory and a file within it.
      if (p == "templates") members = {{"C/", ""}, {"C/MAIN.tpl", "main"}};
      master.push_back({p + ".zip", Zip(members)});
    }
    // A failed ASSERT returns from MakeMaster alone; the calling test goes on and would then fail
    // at its install.
    ASSERT_TRUE(ReplaceFileContents((root / "dist" / e.master).string(), Zip(master)));
  }

  fs::path root;
  InstallPlace place;
};

// ---------------------------------------------------------------------------
// The installer's questions.

TEST_F(SetupTest, EditionIsAskedOnlyWhenSeveralArchivesArePresent) {
  {
    // With a single candidate no edition is asked for, so the one empty line answers the directory
    // question and accepts the default.
    Typed t("\n");
    auto choice = InstallAsk(place, {EditionOf('H')}, t.con);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->edition->letter, 'H');
    EXPECT_EQ(choice->inst, place.optDir + "/kov45h");
    EXPECT_EQ(t.Text().find("single letter"), std::string::npos);
  }
  {
    // Traced: "x" and "LL" are refused, "h" is taken in spite of its case, and the empty line
    // accepts the default directory. Two refusals and one success make the three prompts counted
    // below.
    Typed t("x\nLL\nh\n\n");
    auto choice = InstallAsk(place, {EditionOf('L'), EditionOf('H'), EditionOf('M')}, t.con);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->edition->letter, 'H');
    // The choices are offered in the order of the vector passed in, L, H, M, not alphabetically.
    EXPECT_NE(t.Text().find("   'L' for Lantern Edition\n   'H' for Harbor Edition\n   'M' for Meadow Edition\n"),
              std::string::npos);
    EXPECT_NE(t.Text().find("\n'x' is not a valid choice"), std::string::npos);
    EXPECT_NE(t.Text().find("\n'LL' is not a valid choice"), std::string::npos);
    EXPECT_EQ(Count(t.Text(), "Enter single letter install choice here: "), 3);
  }
  {
    // Without a candidate nothing is asked: the message is the whole output and the returned
    // choice is empty.
    Typed t("");
    EXPECT_FALSE(InstallAsk(place, {}, t.con));
    EXPECT_EQ(t.Text(), "\nMissing master zip file, can not continue.\n");
  }
}

TEST_F(SetupTest, DirectoryAnswersTakeAnAbsolutePathAtOnceAndRefuseOtherForms) {
  struct Case {
    std::string answers;
    std::string inst;
    int refused;
  };
  // Accepted answers come back normalized: in "/srv/./a/../b//" the dot goes, "a/.." cancels out
  // and the trailing slashes are dropped, leaving "/srv/b". A refused answer repeats the question,
  // so "X:X" followed by an empty line ends at the default with one refusal.
  const std::string def = place.optDir + "/kov45l";
  const Case cases[] = {
      {"\n", def, 0},
      {"/srv/x\n", "/srv/x", 0},
      {"/srv/./a/../b//\n", "/srv/b", 0},
      {"X:X\n\n", def, 1},
      {"relative/dir\n/srv/y\n", "/srv/y", 1},
      {"", def, 0},  // the end of input confirms
  };
  for (const Case& c : cases) {
    Typed t(c.answers);
    auto choice = InstallAsk(place, {EditionOf('L')}, t.con);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->inst, c.inst) << c.answers;
    EXPECT_EQ(Count(t.Text(), "is not a valid path, correct form is:    /...\n"), c.refused) << c.answers;
  }
}

TEST_F(SetupTest, RootAndHomeAreRefusedByName) {
  // The comparison uses the normalized path while the message quotes the path as given: "/usr/.."
  // counts as the root, and the home directory is recognized with a slash at its end.
  EXPECT_EQ(InstallRefusal("/", place.home), "\n'/' is a file-system root, can not install there\n");
  EXPECT_EQ(InstallRefusal("/usr/..", place.home), "\n'/usr/..' is a file-system root, can not install there\n");
  EXPECT_EQ(InstallRefusal(place.home + "/", place.home),
            "\n'" + place.home + "/' is your home directory, can not install there\n");
  // Refusal covers the home directory itself, not what lies below it, where the default
  // installation goes. An empty home, as in the next check, refuses nothing extra.
  EXPECT_FALSE(InstallRefusal(place.home + "/kov", place.home));
  EXPECT_FALSE(InstallRefusal("/opt/kov45l", ""));
}

// ---------------------------------------------------------------------------
// Whole installations.

TEST_F(SetupTest, DefaultDirectoryGetsTheTreeTheShortcutsAndACompleteList) {
  MakeMaster(kEditions[0]);
  // The answers in order: accept the default directory, agree to create it, and leave the closing
  // prompt.
  Typed t("\ny\n\n");
  ASSERT_EQ(InstallMain(place, false, t.con), 0) << t.Text();
  const fs::path inst = place.optDir + "/kov45l";
  EXPECT_NE(t.Text().find("\nKOV/Tarnwick, Lantern Edition, Version 4.5 install complete\n"), std::string::npos);
  EXPECT_EQ(t.Text().find("Instructions for manual creation"), std::string::npos);
  EXPECT_TRUE(t.Text().ends_with("\nPress ENTER to exit\n"));
  // temp and user have no component archive, so the installer must create them itself; menus is
  // absent because this edition has no such component.
  for (const char* sub : {"bin", "dialogs", "help", "macros", "profiles", "temp", "templates", "user"}) {
    EXPECT_TRUE(fs::is_directory(inst / sub)) << sub;
  }
  EXPECT_FALSE(fs::exists(inst / "menus"));
  EXPECT_EQ(ReadAll(inst / "bin/kov45l"), "program");
  EXPECT_TRUE((fs::status(inst / "bin/kov45l").permissions() & fs::perms::owner_exec) != fs::perms::none);
  EXPECT_EQ(ReadAll(inst / "templates/C/MAIN.tpl"), "main");
  EXPECT_TRUE(fs::is_empty(inst / "temp"));  // the component archives and the list went
  EXPECT_EQ(ReadAll(inst / "uninstall"), "#!/bin/sh\n");

  const std::string desktop = place.applications + "/kov45l.desktop";
  EXPECT_EQ(ReadAll(desktop), "[Desktop Entry]\nType=Application\nName=Tarnwick Lantern 4.5\nExec=\"" +
                                   (inst / "bin/kov45l").string() +
                                   "\"\nTerminal=true\nCategories=Utility;TextEditor;\n");
  EXPECT_EQ(fs::read_symlink(place.binDir + "/kov45l"), inst / "bin/kov45l");

  const std::vector<std::string> list = Lines(ReadAll(inst / "uninstall.txt"));
  // Guards the four fixed positions read below.
  ASSERT_GE(list.size(), 4u);
  // The uninstaller takes the first line as the installation directory, so it has to come before
  // the shortcuts and the contents.
  EXPECT_EQ(list[0], inst.string());
  EXPECT_EQ(list[1], desktop);
  EXPECT_EQ(list[2], place.applications + "/kov45l-uninstall.desktop");
  EXPECT_EQ(list[3], place.binDir + "/kov45l");
  // Every file and directory of the installation is named, directories before what they hold.
  for (auto it = fs::recursive_directory_iterator(inst); it != fs::recursive_directory_iterator(); ++it) {
    auto at = std::find(list.begin(), list.end(), it->path().string());
    EXPECT_NE(at, list.end()) << it->path();
    // For an entry directly below the installation the parent is inst itself, found at the head of
    // the list. Comparing positions proves that a directory precedes its contents.
    auto parent = std::find(list.begin(), list.end(), it->path().parent_path().string());
    EXPECT_LT(parent, at) << it->path();
  }
  EXPECT_EQ(std::count(list.begin(), list.end(), (inst / "temp/bin.zip").string()), 0);
}

// Installed and uninstalled again under a directory whose name needs escaping
// in a desktop entry: the shortcuts go with the installation, all of it.
TEST_F(SetupTest, UninstallingAnInstallationRemovesItsShortcutsAndEverythingItMade) {
  // Moving optDir, rather than typing another path, keeps this the default directory. Shortcuts
  // are made for the default directory alone, and they are what this test needs.
  place.optDir = (root / "we$ird \"dir\\ %x").string();
  MakeMaster(kEditions[0]);
  Typed install("\ny\n\n");
  ASSERT_EQ(InstallMain(place, false, install.con), 0) << install.Text();
  const std::string inst = place.optDir + "/kov45l";
  const std::string desktop = place.applications + "/kov45l.desktop";
  // Inside the quotes \, ", $ and ` take a backslash, then every backslash is doubled; % is doubled.
  const std::string exec = "Exec=\"" + root.string() + R"(/we\\$ird \\"dir\\\\ %%x/kov45l/bin/kov45l")";
  // Worked through: $ becomes \$ and then \\$, the quote becomes \" and then \\", the single
  // backslash becomes two and then four, and %x becomes %%x. The newlines around the text make the
  // match cover the whole line.
  EXPECT_NE(ReadAll(desktop).find("\n" + exec + "\n"), std::string::npos)
      << ReadAll(desktop);
  Typed uninstall("\n");
  // The uninstaller is given the path of its own program and finds the installation and the list
  // beside it from that.
  EXPECT_EQ(UninstallMain(inst + "/uninstall", uninstall.con), 0);
  EXPECT_EQ(uninstall.Text().find("Preserving"), std::string::npos) << uninstall.Text();
  EXPECT_EQ(uninstall.Text().find("Leaving"), std::string::npos) << uninstall.Text();
  EXPECT_FALSE(fs::exists(inst));
  // The directories made for the shortcuts went with them.
  EXPECT_FALSE(fs::exists(place.applications));
  EXPECT_FALSE(fs::exists(place.binDir));
}

TEST_F(SetupTest, EachEditionMakesItsOwnDirectoriesAndUnpacksItsOwnArchives) {
  struct Case {
    char letter;
    bool macros, menus;
  };
  for (const Case c : {Case{'L', true, false}, Case{'H', true, true}, Case{'M', false, true}}) {
    const Edition& e = *EditionOf(c.letter);
    // Masters from earlier rounds stay in dist. In the first round L is alone, so no edition is
    // asked and the typed "L" is refused as a relative path before the directory line is read; in
    // later rounds the letter answers the edition question.
    MakeMaster(e);
    const std::string inst = (root / "inst" / std::string(1, c.letter)).string();
    // With "-d", each archive pauses once unpacked.
    Typed t(std::string(1, c.letter) + "\n" + inst + "\ny\n\n\n\n\n\n\n\n\n\n\n");
    // The answers hold spare empty lines for the debug pauses, whose number depends on the
    // edition.
    ASSERT_EQ(InstallMain(place, true, t.con), 0) << t.Text();
    EXPECT_NE(t.Text().find("Install version 1.22, Debug is ON \n"), std::string::npos);
    EXPECT_EQ(fs::exists(inst + "/macros/macros.txt"), c.macros) << c.letter;
    EXPECT_EQ(fs::exists(inst + "/menus/menus.txt"), c.menus) << c.letter;
    EXPECT_EQ(fs::exists(inst + "/macros"), c.macros) << c.letter;
    // Six pauses are common: one for the master and five for the shared components. The flags add
    // 0 or 1, so L and M give 7 and H gives 8.
    EXPECT_EQ(Count(t.Text(), "\nPress ENTER to continue\n"), 6 + c.macros + c.menus) << c.letter;
    // Another directory than the default: no shortcuts, the instructions instead.
    EXPECT_NE(t.Text().find("----- Instructions for manual creation of Desktop Shortcut -----\n\n"
                            "1) Create a shortcut for:\n\n       " + inst + "/bin/kov45l\n\n"),
              std::string::npos);
    // With no shortcuts to record, the line after the installation directory is already its first
    // subdirectory; in a default installation a desktop entry stands there.
    EXPECT_EQ(Lines(ReadAll(inst + "/uninstall.txt"))[1], inst + "/bin");
  }
}

TEST_F(SetupTest, FailuresEndTheInstallWithTheirMessages) {
  // Leaving out help lets the last case get past every question and fail during unpacking, after
  // bin and dialogs are done. The earlier cases stop before any unpacking, so the master doesn't
  // matter to them.
  MakeMaster(kEditions[0], {"help"});
  fs::create_directories(root / "full");
  std::ofstream(root / "full/mine") << "x";
  std::ofstream(root / "file") << "x";
  struct Case {
    std::string answers;
    std::string message;
  };
  const std::string broken = (root / "broken").string();
  // None of these answers includes a line for the closing prompt; the end of input has to serve.
  // The declined creation expects the exit prompt straight after the question, so nothing else may
  // be printed between them. The extraction message is matched up to its colon, leaving the reason
  // open.
  const Case cases[] = {
      {"/\n", "\n'/' is a file-system root, can not install there\n"},
      {place.home + "\n", "\n'" + place.home + "' is your home directory, can not install there\n"},
      {(root / "full").string() + "\n", "\n'" + (root / "full").string() + "' is not empty, can not install there\n"},
      {(root / "file").string() + "\n", "\n'" + (root / "file").string() + "' is not a directory\n"},
      {(root / "no").string() + "\nn\n", "\nInstall directory does not exist, create it? (Y or N) \nPress ENTER"},
      {broken + "\ny\n", "\nUnable to extract '" + broken + "/temp/help.zip': "},
  };
  for (const Case& c : cases) {
    Typed t(c.answers);
    EXPECT_EQ(InstallMain(place, false, t.con), -1) << c.answers;
    EXPECT_NE(t.Text().find(c.message), std::string::npos) << t.Text();
    EXPECT_EQ(t.Text().find("install complete"), std::string::npos) << c.answers;
    EXPECT_TRUE(t.Text().ends_with("\nPress ENTER to exit\n")) << c.answers;
  }
  // Saying no must leave nothing behind, not even the directory asked about.
  EXPECT_FALSE(fs::exists(root / "no"));
  // The failed unpacking left its list in temp, naming what was made, and none beside the program.
  EXPECT_FALSE(fs::exists(broken + "/uninstall.txt"));
  const std::vector<std::string> list = Lines(ReadAll(broken + "/temp/uninstall.txt"));
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list[0], broken);
  // dialogs comes before help in the unpacking, so its file is recorded by the time the missing
  // archive stops the install.
  EXPECT_NE(std::find(list.begin(), list.end(), broken + "/dialogs/dialogs.txt"), list.end());
}

// The program as the installer laid it out, started on a file: it finds its
// installation, shows the file and keeps its profile there.
TEST_F(SetupTest, InstalledTreeRunsTheProgramHeadless) {
  const std::string share = std::string(KOV_SOURCE_DIR) + "/share/";
  // macros.zip has no members but must be present, since a missing component fails the install.
  // The components added in the loop are packed from the source tree's own share directory, so the
  // program runs on its real dialogs and profiles.
  std::vector<ArchiveMember> master = {{"bin.zip", Zip({{"kov45l", "program", true}})}, {"macros.zip", Zip({})}};
  for (const std::string part : {"dialogs", "help", "profiles", "templates"}) {
    master.push_back({part + ".zip", Zip(ArchiveMembersOf(share + part))});
  }
  ASSERT_TRUE(ReplaceFileContents(place.dist + "/kovle45.zip", Zip(master)));
  const std::string inst = (root / "prefix/kov45l").string();
  Typed t(inst + "\ny\n\n");
  ASSERT_EQ(InstallMain(place, false, t.con), 0) << t.Text();
  std::ofstream(root / "doc.txt") << "headless and installed\n";
  {
    // The inner scope ends the driver before the profile is read, and WaitExit makes sure the
    // program has finished by then.
    KovDriver kov;
    kov.UseInstallation(inst);
    kov.Start({(root / "doc.txt").string()});
    EXPECT_NE(kov.ScreenText().find("headless and installed"), std::string::npos) << kov.ScreenText();
    kov.Close();
    EXPECT_EQ(kov.WaitExit(), 0);
  }
  // The user directory stands before the installed dialogs, and both paths are those of the chosen
  // prefix, which shows the program took its location from the installation.
  EXPECT_NE(ReadAll(inst + "/profiles/kovle.prf").find("\nZPATH.DIALOGS," + inst + "/user;" + inst + "/dialogs\n"),
            std::string::npos);
}

// ---------------------------------------------------------------------------
// Archives.

TEST_F(SetupTest, ArchiveMembersThatLeaveTheDirectoryFailTheUnpacking) {
  const fs::path dest = root / "dest";
  fs::create_directories(dest);
  // These cover climbing out directly, an absolute name, and climbing out after first descending.
  // "./x" would stay inside, yet it is refused too: the rule concerns the form of the name, not
  // just where it ends up.
  for (const char* bad : {"../escaped", "/abs/file", "a/../../escaped", "./x"}) {
    // An acceptable member comes first, so the refusal has to come from checking later members as
    // well.
    ASSERT_TRUE(ReplaceFileContents((root / "bad.zip").string(), Zip({{"ok.txt", "ok"}, {bad, "bad"}})));
    std::vector<std::string> created;
    std::string error;
    EXPECT_FALSE(ArchiveExtract((root / "bad.zip").string(), dest.string(), created, error)) << bad;
    EXPECT_NE(error.find("refused member"), std::string::npos) << error;
  }
  // This is where both "../escaped" and "a/../../escaped" would have landed, one level above dest.
  EXPECT_FALSE(fs::exists(root / "escaped"));
  // A member's missing directories are made and named before it.
  ASSERT_TRUE(ReplaceFileContents((root / "deep.zip").string(), Zip({{"a/b/c.txt", "c"}})));
  std::vector<std::string> created;
  std::string error;
  ASSERT_TRUE(ArchiveExtract((root / "deep.zip").string(), dest.string(), created, error)) << error;
  // dest existed beforehand and so isn't in the list, which holds only what the call made. The
  // uninstall list depends on this, or directories that were already there would be claimed.
  EXPECT_EQ(created, (std::vector<std::string>{(dest / "a").string(), (dest / "a/b").string(),
                                                (dest / "a/b/c.txt").string()}));
  EXPECT_FALSE(ArchiveExtract((root / "missing.zip").string(), dest.string(), created, error));
}

// ---------------------------------------------------------------------------
// The thin-client installer.

TEST_F(SetupTest, ClientProfileNamesTheLocalUserDirectoryBeforeTheServer) {
  const std::string common = "ZPATH.PRINTSTYLES,/c/user;/s/profiles\n"
                             "ZPATH.PROJECTS,/c/user;/s/profiles\n"
                             "ZPATH.TEMPLATES,/c/templates;/s/templates\n"
                             "ZPATH.USERCOMMANDS,/c/user;/s/profiles\n"
                             "ZPATH.HELP,/s/help\n";
  // The expected profile is head, then the macros and menus lines the edition has, then common.
  // Most entries pair the local user directory with the server; templates uses a local templates
  // directory, and help names the server alone.
  const std::string head = "ZCLIENT,TRUE\n"
                           "ZPATH.COLORIZATION,/c/user;/s/profiles\n"
                           "ZPATH.DIALOGS,/c/user;/s/dialogs\n"
                           "ZPATH.FILEPROFILES,/c/user;/s/profiles\n";
  // The edition letter is accepted in either case, as "l", "H" and "m" show.
  EXPECT_EQ(ClientProfileText('l', "/c", "/s"), head + "ZPATH.MACROS,/c/user;/s/macros\n" + common);
  EXPECT_EQ(ClientProfileText('H', "/c", "/s"),
            head + "ZPATH.MACROS,/c/user;/s/macros\nZPATH.MENUS,/c/user;/s/menus\n" + common);
  EXPECT_EQ(ClientProfileText('m', "/c", "/s"), head + "ZPATH.MENUS,/c/user;/s/menus\n" + common);
}

TEST_F(SetupTest, ClientFindsTheServerFromItsBinDirectoryAndWritesTheProfile) {
  const std::string server = (root / "server").string();
  struct Case {
    std::string program;
    std::string answers;
    int result;
    std::string message;
  };
  const std::string client = (root / "client").string();
  // The server path is derived from the program's directory, which may be "bin" or "BIN" but not
  // "Bin". After that an empty line continues and "x" aborts. In the third case the empty line and
  // "q" are no edition letters, "m" is, and "CLIENT" is refused for lacking a leading slash.
  const Case cases[] = {
      {server + "/Bin/client", "", -1, "\a\nExecute CLIENT.EXE from server so we can derive KOV/TW server path.\n"},
      {server + "/bin/client", "x\n", -1, "\a\nInstall aborted\n"},
      {server + "/BIN/client", "\n\nq\nm\nCLIENT\n\n", -1, "\a\nPath must be in form: /...\n"},
      {server + "/bin/client", "\nl\n" + client + "\n\n", 0, "\n*** KOV/TW client install complete ***\n\n"},
  };
  for (const Case& c : cases) {
    Typed t(c.answers);
    EXPECT_EQ(ClientInstallMain(c.program, t.con), c.result) << c.program;
    EXPECT_NE(t.Text().find(c.message), std::string::npos) << t.Text();
    EXPECT_TRUE(t.Text().ends_with("\nPress 'Enter' to exit\n"));
  }
  // The last case has already installed here, so this run goes over an existing client directory
  // and must still produce the same profile.
  Typed t("\nl\n" + client + "\n\n");
  ClientInstallMain(server + "/bin/client", t.con);
  EXPECT_NE(t.Text().find("\nKOV/TW home directory on server is '" + server + "'\n"), std::string::npos);
  EXPECT_NE(t.Text().find("\nInstalling KOV/TW client in '" + client + "'\n"), std::string::npos);
  EXPECT_NE(t.Text().find("export KOVLE45=" + client + "\n"), std::string::npos);
  EXPECT_NE(t.Text().find("\n   " + server + "/bin/kov45l\n"), std::string::npos);
  // A lower-case "l" was typed, and the profile equals the one for "L".
  EXPECT_EQ(ReadAll(client + "/profiles/kovle.prf"), ClientProfileText('L', client, server));
  for (const char* sub : {"bin", "dialogs", "help", "macros", "profiles", "temp", "templates", "user"}) {
    EXPECT_TRUE(fs::is_directory(client + "/" + sub)) << sub;
  }
}

// ---------------------------------------------------------------------------
// The uninstaller.

// Every directory the installer made in a home that had none of them goes
// again, however deep; one that holds something of the user's stays.
TEST_F(SetupTest, FromAnEmptyHomeInstallAndUninstallLeaveTheHomeAsItWas) {
  // Sorting makes the result comparable, because directory iteration comes in no particular order.
  auto tree = [this] {
    std::vector<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(place.home)) paths.push_back(entry.path().string());
    std::sort(paths.begin(), paths.end());
    return paths;
  };
  // If the home held anything at the start, the comparison with an empty tree after uninstalling
  // would prove nothing.
  ASSERT_TRUE(tree().empty());
  MakeMaster(kEditions[0]);
  Typed install("\ny\n\n");
  ASSERT_EQ(InstallMain(place, false, install.con), 0) << install.Text();
  const std::string inst = place.optDir + "/kov45l";
  Typed uninstall("\n");
  EXPECT_EQ(UninstallMain(inst + "/uninstall", uninstall.con), 0);
  EXPECT_EQ(uninstall.Text().find("Preserving"), std::string::npos) << uninstall.Text();
  // Covers the parents too, such as .local and .local/share, which the installer had to make on
  // the way to its own directories.
  EXPECT_EQ(tree(), std::vector<std::string>{}) << uninstall.Text();

  // Again, with a file of the user's in ~/.local/bin by the time it is uninstalled.
  Typed again("\ny\n\n");
  ASSERT_EQ(InstallMain(place, false, again.con), 0) << again.Text();
  std::ofstream(place.binDir + "/mine") << "x";
  Typed second("\n");
  EXPECT_EQ(UninstallMain(inst + "/uninstall", second.con), 0);
  EXPECT_EQ(second.Text().find("Preserving"), std::string::npos) << second.Text();
  // The user's file keeps .local/bin and .local alive, since a directory is removed only once
  // empty; the opt and share branches go as before.
  EXPECT_EQ(tree(), (std::vector<std::string>{place.home + "/.local", place.binDir, place.binDir + "/mine"}));
}

TEST_F(SetupTest, UninstallListIsReadAsTheInstallationAndWhatLiesInsideOrOutsideIt) {
  const UninstallPlan plan = UninstallPlanFromList("/opt/kov/\r\n/opt/kov/bin\n\nrelative\n/opt/kov/../x\n"
                                                   "/opt/kov\n/opt\n/opt/kovx/y\n/opt/kov/a/./b");
  // The first line loses its carriage return and trailing slash. The blank and relative lines are
  // skipped, as are the installation itself and its parent "/opt". "/opt/kov/../x" normalizes to
  // "/opt/x", outside, and "/opt/kovx/y" is outside too because whole path components are
  // compared, not leading characters.
  EXPECT_EQ(plan.inst, "/opt/kov");
  EXPECT_EQ(plan.inside, (std::vector<std::string>{"/opt/kov/bin", "/opt/kov/a/b"}));
  EXPECT_EQ(plan.outside, (std::vector<std::string>{"/opt/x", "/opt/kovx/y"}));
  // Directories made outside: only those above the installation or a shortcut.
  const UninstallPlan made = UninstallPlanFromList("/h/.local/opt/kov\n/h/.local/bin/kov\n/h/.local/bin/\n/h/.local/\n"
                                                   "/h/.local/opt/\n/h/other/\n/h/.local/opt/kov/bin/\n/\n");
  // A trailing slash marks a directory the installer made. "/h/other/" lies above neither the
  // installation nor the shortcut and is dropped, as is "/"; "/h/.local/opt/kov/bin/" lies within
  // the installation and counts as inside despite its slash.
  EXPECT_EQ(made.outside, (std::vector<std::string>{"/h/.local/bin/kov"}));
  EXPECT_EQ(made.madeOutside, (std::vector<std::string>{"/h/.local/bin", "/h/.local", "/h/.local/opt"}));
  EXPECT_EQ(made.inside, (std::vector<std::string>{"/h/.local/opt/kov/bin"}));
  // When the first line is no usable directory the plan stays empty. A later absolute line, such
  // as "/x" after "relative", doesn't take its place.
  for (const char* bad : {"", "/\n/etc", "/usr/..\n/usr", "relative\n/x"}) {
    const UninstallPlan none = UninstallPlanFromList(bad);
    EXPECT_TRUE(none.inst.empty() && none.inside.empty() && none.outside.empty()) << bad;
  }
}

TEST_F(SetupTest, UninstallRemovesOnlyWhatTheListNamesAndReportsTheRest) {
  const fs::path inst = root / "inst", elsewhere = root / "elsewhere";
  fs::create_directories(inst / "profiles");
  fs::create_directories(inst / "user/mydir");
  fs::create_directories(inst / "bin");
  fs::create_directories(elsewhere / "keep");
  // All three profiles are put on the list, yet the two with "kovgui" in their names, in either
  // case, must be kept while KOVLE.PRF goes.
  for (const char* f : {"profiles/kovgui.prf", "profiles/MYKOVGUI.PRF", "profiles/KOVLE.PRF", "user/mine.txt",
                        "bin/kov45l", "uninstall"}) {
    std::ofstream(inst / f) << "x";
  }
  std::ofstream(elsewhere / "keep/precious") << "x";
  // Ownership of a desktop entry is judged by its Exec line: this one starts another program and
  // must stay though the list names it, while the next starts the program in inst and goes.
  std::ofstream(elsewhere / "other.desktop") << "[Desktop Entry]\nExec=\"/usr/bin/other\"\n";
  std::ofstream(elsewhere / "ours.desktop") << "[Desktop Entry]\nExec=\"" << inst.string() << "/bin/kov45l\"\n";
  // A link is judged by its target: this one leads into the installation and is removed, the one
  // to /etc/passwd is left.
  fs::create_symlink(inst / "bin/kov45l", elsewhere / "kov45l");
  fs::create_symlink("/etc/passwd", elsewhere / "passwd");
  // A directory of the list that is now a link: the link goes, never what it leads to.
  fs::create_directory_symlink(elsewhere / "keep", inst / "templates");
  // Directories come before their contents, as the installer writes them, so removal can't simply
  // follow the list from the top. "gone" was never created, and "user/mine.txt" and "user/mydir"
  // are deliberately not listed.
  std::string list = inst.string() + "\n";
  for (const fs::path& p : {elsewhere / "ours.desktop", elsewhere / "other.desktop", elsewhere / "kov45l",
                            elsewhere / "passwd", inst / "bin", inst / "profiles", inst / "user", inst / "templates",
                            inst / "templates/precious", inst / "bin/kov45l", inst / "profiles/kovgui.prf",
                            inst / "profiles/MYKOVGUI.PRF", inst / "profiles/KOVLE.PRF", inst / "uninstall",
                            inst / "uninstall.txt", inst / "gone"}) {
    list += p.string() + "\n";
  }
  std::ofstream(inst / "uninstall.txt") << list;

  Typed t("\n");
  UninstallMain((inst / "uninstall").string(), t.con);
  const std::string out = t.Text();
  EXPECT_TRUE(out.starts_with("\n*** Uninstalling KOV/Tarnwick ***\n"));
  EXPECT_TRUE(out.ends_with("\nKOV/Tarnwick uninstall complete\n\nPress ENTER to exit\n"));
  // These two aren't on the list, so the uninstaller has to look at what remains in user to report
  // them.
  EXPECT_NE(out.find("\nPreserving file '" + (inst / "user/mine.txt").string() + "'\n"), std::string::npos);
  EXPECT_NE(out.find("\nPreserving directory '" + (inst / "user/mydir").string() + "'\n"), std::string::npos);
  EXPECT_NE(out.find("\nPreserving file '" + (inst / "profiles/kovgui.prf").string() + "'\n"), std::string::npos);
  EXPECT_NE(out.find("\nUninstalling directory '" + (inst / "bin").string() + "'\n"), std::string::npos);
  // A listed file that no longer exists is announced like the others and doesn't stop the run.
  EXPECT_NE(out.find("\nUninstalling file '" + (inst / "gone").string() + "'\n"), std::string::npos);
  EXPECT_NE(out.find("\nLeaving '" + (elsewhere / "other.desktop").string() +
                     "', it is not part of this installation\n"),
            std::string::npos);
  // By name this path is inside the installation, but templates is a link, so it really leads to
  // elsewhere/keep/precious and must be left.
  EXPECT_NE(out.find("\nLeaving '" + (inst / "templates/precious").string() +
                     "', it is not part of this installation\n"),
            std::string::npos);

  EXPECT_TRUE(fs::exists(inst / "user/mine.txt"));
  EXPECT_TRUE(fs::exists(inst / "profiles/kovgui.prf"));
  EXPECT_TRUE(fs::exists(inst / "profiles/MYKOVGUI.PRF"));
  EXPECT_FALSE(fs::exists(inst / "profiles/KOVLE.PRF"));
  EXPECT_FALSE(fs::exists(inst / "bin"));
  EXPECT_FALSE(fs::exists(inst / "uninstall.txt"));
  // Links are tested with is_symlink because exists follows them: a link left dangling after its
  // target was removed would look as if it were gone.
  EXPECT_FALSE(fs::is_symlink(inst / "templates"));
  EXPECT_TRUE(fs::exists(elsewhere / "keep/precious"));
  EXPECT_TRUE(fs::exists(elsewhere / "other.desktop"));
  EXPECT_TRUE(fs::is_symlink(elsewhere / "passwd"));
  EXPECT_FALSE(fs::exists(elsewhere / "ours.desktop"));
  EXPECT_FALSE(fs::is_symlink(elsewhere / "kov45l"));
}

TEST_F(SetupTest, UninstallRefusesAListOfAnotherInstallationAndEndsWithoutOne) {
  const fs::path inst = root / "inst", other = root / "other";
  fs::create_directories(inst);
  fs::create_directories(other / "bin");
  // The list lies in inst but its first line names another directory, as if it had been copied
  // from a different installation.
  std::ofstream(inst / "uninstall.txt") << other.string() << "\n" << (other / "bin").string() << "\n";
  Typed refused("\n");
  EXPECT_EQ(UninstallMain((inst / "uninstall").string(), refused.con), -1);
  EXPECT_NE(refused.Text().find("\nThe list of file names to be uninstalled does not name this installation.\n"),
            std::string::npos);
  // The mismatch has to be found before anything is removed, so the other installation is
  // untouched.
  EXPECT_TRUE(fs::exists(other / "bin"));

  Typed missing("");
  EXPECT_EQ(UninstallMain((root / "nowhere/uninstall").string(), missing.con), -1);
  // Without a list the message is the entire output; there is no closing prompt, so no answer is
  // typed.
  EXPECT_EQ(missing.Text(), "\nUnable to open list of file names to be uninstalled.\n");
}

}  // namespace
