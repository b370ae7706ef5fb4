// The multi-path list and its add-path dialog on their delivered
// definitions, through the scripted DlgShow: keeping the list of directories,
// the checks before a list opens, and the list opened over one directory or
// several.
#include "filelist/multopen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/defaults.h"
#include "core/frames.h"
#include "core/interp.h"
#include "core/message.h"
#include "core/session.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"
#include "filelist/filelist.h"
#include "platform/backend/headless.h"
#include "tests/support/filelist_fixture.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// Texts of the popup boxes seen so far, in the order shown. SetUp and Run clear it; a test that
// calls the list functions directly reads it as it stands.
Strings g_boxes;
// A message with popup 0 is dropped, so the lists of expected boxes need not name plain messages.
void Record(std::string_view text, int popup) {
  if (popup) g_boxes.emplace_back(text);
}

class MultOpenTest : public FileListFixture {
 protected:
  // The commands posted to the main window stay there for the test to read.
  MultOpenTest() : FileListFixture(WinDefaultProc) {}
  void SetUp() override {
    FileListFixture::SetUp();
    DefaultsApply(s);
    VarSetValue(s, "ZPATH.DIALOGS", KOV_SOURCE_DIR "/share/dialogs");
    VarSetValue(s, "ZPATH.FILEPROFILES", top.string());
    // The tests lean on which names exist: x, y, z and none are never created, so they serve as
    // bad or unlisted paths.
    for (const char* d : {"a", "b", "c", "d", "e", "Src"}) fs::create_directories(top / d);
    // Tests that do not call SetPaths themselves start from these two paths, a before b.
    SetPaths({Dir("a"), Dir("b")});
    g_boxes.clear();
    MessageSetObserver(Record);
  }
  void TearDown() override {
    DlgCacheDestroy(s);
    FileListFixture::TearDown();
  }
  std::string Dir(const std::string& name) const { return (top / name).string(); }
  std::string Get(std::string_view name) { return std::string(VarGetValue(s, name)); }
  // The list lives in numbered variables: ZMULT.PATH.0 holds the count and the paths follow from
  // 1. A shorter list leaves the old higher entries in place; only the count hides them.
  void SetPaths(const Strings& paths) {
    VarSetValue(s, "ZMULT.PATH.0", std::to_string(paths.size()));
    for (std::size_t i = 0; i < paths.size(); ++i) VarSetValue(s, "ZMULT.PATH." + std::to_string(i + 1), paths[i]);
  }
  // Reads just as many entries as the count says. A count that is empty or not a number makes stoi
  // throw, which fails the test.
  Strings PathsNow() {
    Strings out;
    const int n = std::stoi(Get("ZMULT.PATH.0"));
    for (int i = 1; i <= n; ++i) out.push_back(Get("ZMULT.PATH." + std::to_string(i)));
    return out;
  }
  // Takes the commands off the queue while reading them, which is also what ends the loop. A
  // second call therefore returns only what was posted since the first.
  Strings Posted() {
    Strings out;
    for (Msg m; WinPeek(m, s->mainWindow, MsgKind::Command, true);) out.push_back(m.text);
    return out;
  }
  // Runs MULTOPEN on the replies; `boxes` message boxes shown before any list are answered.
  Strings Run(std::vector<DlgReply> replies, int boxes = 0) {
    g_boxes.clear();
    DlgScriptInstall(s, std::move(replies));
    // The keys are queued before the dialog starts because the call below returns only when the
    // whole run is over; each Escape is there to answer one box.
    for (int i = 0; i < boxes; ++i) PushKey(Key::Escape);
    DlgMultOpenShow(s);
    // A reply left over means that a dialog the test expected never came up.
    EXPECT_EQ(DlgScriptPending(s), 0);
    return g_boxes;
  }
  void PushKey(Key key) {
    InputEvent ev;
    ev.kind = InputEvent::Kind::Key;
    ev.key = key;
    backend->Push(ev);
  }
};

TEST_F(MultOpenTest, DeleteAndMoveToTopKeepTheOrderAndTheListNeverEmpties) {
  SetPaths({Dir("a"), Dir("b"), Dir("c"), Dir("d"), Dir("e")});
  // From a b c d e the third path goes to the front and the others keep their order: c a b d e.
  MultPathMoveToTop(s, Dir("c"));
  EXPECT_EQ(PathsNow(), (Strings{Dir("c"), Dir("a"), Dir("b"), Dir("d"), Dir("e")}));
  PushKey(Key::Escape);
  MultPathMoveToTop(s, Dir("c"));
  EXPECT_EQ(g_boxes, Strings{"'" + Dir("c") + "' already at top of list"});
  // A path that is not in the list changes nothing.
  MultPathMoveToTop(s, Dir("z"));
  EXPECT_EQ(PathsNow(), (Strings{Dir("c"), Dir("a"), Dir("b"), Dir("d"), Dir("e")}));
  SetPaths({Dir("a"), Dir("b"), Dir("a")});
  // Every entry equal to the path goes, not just the first: a b a becomes b.
  MultPathDelete(s, Dir("a"));
  EXPECT_EQ(PathsNow(), Strings{Dir("b")});
  // Deleting the last path puts the install drive in its place.
  MultPathDelete(s, Dir("b"));
  EXPECT_EQ(PathsNow(), Strings{s->installDrive});
}

TEST_F(MultOpenTest, TheDialogsButtonsActOnlyOnARowChosenNow) {
  SetPaths({Dir("a"), Dir("b"), Dir("c")});
  // A row chosen in an earlier run is not chosen now.
  VarSetValue(s, "MultOpen.List.Reply.0", "1");
  VarSetValue(s, "MultOpen.List.Reply.1", Dir("b"));
  EXPECT_EQ(Run({{.dialog = "MULTOPEN", .button = "Delete"}}), Strings{});
  EXPECT_EQ(PathsNow(), (Strings{Dir("a"), Dir("b"), Dir("c")}));
  // The dialog comes back through a posted command, so each run here leaves exactly one.
  EXPECT_EQ(Posted(), Strings{"DIALOG MULTOPEN"});
  // The row's popup item 1 deletes, where the run above used the button.
  Run({{.values = {{"MultOpen.List", Dir("b")}}, .popupItem = 1}});
  EXPECT_EQ(PathsNow(), (Strings{Dir("a"), Dir("c")}));
  EXPECT_EQ(Posted(), Strings{"DIALOG MULTOPEN"});
  Run({{.values = {{"MultOpen.List", Dir("c")}}, .button = "MoveToTop"}});
  EXPECT_EQ(PathsNow(), (Strings{Dir("c"), Dir("a")}));
  EXPECT_EQ(Posted(), Strings{"DIALOG MULTOPEN"});
  FrameClearAll(s);
}

TEST_F(MultOpenTest, AddPathChecksTheDirectoryAndAppendsIt) {
  // Empty, so that the first OK, which types nothing, meets the check for a missing path.
  VarSetValue(s, "AddPath.NewPath", "");
  // Refused three times, each time shown again with the text as typed; then taken.
  const Strings shown = Run({{.dialog = "MULTOPEN", .button = "Add"},
                             {.dialog = "ADDPATH", .button = "OK"},
                             {.dialog = "ADDPATH", .values = {{"AddPath.NewPath", Dir("none")}}, .button = "OK"},
                             {.dialog = "ADDPATH", .values = {{"AddPath.NewPath", Dir("a")}}, .button = "OK"},
                             {.dialog = "ADDPATH", .values = {{"AddPath.NewPath", "  " + Dir("Src") + " "}}, .button = "OK"}},
                            3);
  EXPECT_EQ(shown, (Strings{"New path required.", "'" + Dir("none") + "' is not a valid path",
                            "Path specified is already in Multilist."}));
  // The path was typed with blanks around it and is stored without them, after the existing ones.
  EXPECT_EQ(PathsNow(), (Strings{Dir("a"), Dir("b"), Dir("Src")}));
  // A directory whose name differs only in case is another directory.
  fs::create_directories(top / "src");
  Run({{.button = "Add"}, {.values = {{"AddPath.NewPath", Dir("src")}}, .button = "OK"}});
  EXPECT_EQ(PathsNow(), (Strings{Dir("a"), Dir("b"), Dir("Src"), Dir("src")}));
  // Back to the multi-path dialog, its frame on top.
  ASSERT_NE(SessionGetTopFrame(s), nullptr);
  EXPECT_STREQ(SessionGetTopFrame(s)->argument, "MULTOPEN");
  FrameClearAll(s);
  Posted();
  // Help keeps the dialog's frame, so that it comes back when help ends.
  Run({{.button = "Add"}, {.dialog = "ADDPATH", .outcome = kDlgHelp}}, 1);
  EXPECT_NE(DialogNameFind("ADDPATH"), nullptr);
  // Help may have put its own frame on top, so ADDPATH is accepted either as the top frame or as
  // the one just below.
  DLGSTACKFRAME* below = SessionGetPrevFrame(s);
  bool addPathKept = FrameKindIs(SessionGetTopFrame(s), "dialog") &&
                     std::string_view(SessionGetTopFrame(s)->argument) == "ADDPATH";
  addPathKept = addPathKept || (below && std::string_view(below->argument) == "ADDPATH");
  EXPECT_TRUE(addPathKept);
}

TEST_F(MultOpenTest, OpeningChecksEachFieldInTurn) {
  // Each case passes the checks of the cases before it and fails at the next: paths, blanks in the
  // type, type wildcard, directory mask, profile. The number of messages is also the number of
  // boxes to answer.
  const struct {
    std::vector<std::pair<std::string, std::string>> values;
    Strings messages;
  } refused[] = {
      {{{"ZMULT.TYPE", "*.c"}}, {"'" + Dir("x") + "' is not a valid path", "'" + Dir("y") + "' is not a valid path"}},
      {{{"ZMULT.TYPE", "*.c *.h"}}, {"NAME field has embedded blank, use semicolon(;) to separate types."}},
      {{{"ZMULT.TYPE", "main.c"}}, {"NAME field requires '?' or '*' wildcard character."}},
      {{{"ZMULT.TYPE", "*.c;*.h  "}, {"ZMULT.DIRMASK", "src"}}, {"Field 'DirMask' must have wildcard."}},
      {{{"ZMULT.TYPE", "*.c"}, {"ZMULT.DIRMASK", "*"}, {"ZOPEN.PROFILE", "NOSUCH"}},
       {"File profile override 'NOSUCH' does not exist."}},
  };
  bool first = true;
  for (const auto& c : refused) {
    // Only the first case has bad paths, with a good one between them, to show that checking goes
    // on after the first bad path and reports both.
    SetPaths(first ? Strings{Dir("x"), Dir("a"), Dir("y")} : Strings{Dir("a")});
    first = false;
    EXPECT_EQ(Run({{.dialog = "MULTOPEN", .values = c.values, .button = "Open"}}, static_cast<int>(c.messages.size())),
              c.messages);
    EXPECT_EQ(Posted(), Strings{"DIALOG MULTOPEN"});
    EXPECT_EQ(SessionGetFileList(s), nullptr);
  }
  // Each step stored what it checked before the next refused.
  EXPECT_EQ(Get("ZFLIST.PATH"), Dir("a"));
  // The last case fails only at the profile, so its type and mask have both been stored by then.
  EXPECT_EQ(Get("ZFLIST.TYPE"), "*.c");
  EXPECT_EQ(Get("ZFLIST.DIRMASK"), "*");
}

TEST_F(MultOpenTest, OneDirectoryMakesAnOrdinaryListAndSeveralAMultiPathList) {
  EXPECT_EQ(Run({{.values = {{"ZMULT.TYPE", "*.c;*.h  "}, {"ZMULT.DIRMASK", "*"}}, .button = "Open"}}), Strings{});
  FileListView* v = SessionGetFileList(s);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->paths, (Strings{Dir("a"), Dir("b")}));
  // The blanks typed after the type are gone.
  EXPECT_EQ(Get("ZFLIST.TYPE"), "*.c;*.h");
  // Ends the first list and its frames, so that the list found after the next run can only be the
  // new one.
  FileListEnd(s);
  FrameClearAll(s);
  SetPaths({Dir("c")});
  // Emptied first, so the value checked at the end must come from this Open.
  VarSetValue(s, "ZFLIST.PATH", "");
  Run({{.values = {{"ZMULT.TYPE", "*.*"}, {"ZMULT.DIRMASK", "*"}}, .button = "Open"}});
  v = SessionGetFileList(s);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->paths.size(), 1u);
  EXPECT_EQ(Get("ZFLIST.PATH"), Dir("c"));
}

}  // namespace
