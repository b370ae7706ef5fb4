// Running dialogs by name through the scripted DlgShow: the values every kind
// of control is filled with and reads back, letters and popup choices, the
// pushed button, the outcomes and the frame each leaves, the cache of
// definitions; and where the layout lands in cells.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "core/interp.h"
#include "core/message.h"
#include "dialogs/dialogs.h"
#include "dialogs/dlglayout.h"
#include "dialogs/dlgrun.h"
#include "platform/controls.h"
#include "tests/core/session_fixture.h"
#include "tests/support/tempdir.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kExchange = R"(DIALOG { TITLE='&ZXTITLE' }
OBJ { TYPE=STATIC   ROW=1  COL=1 TEXT='Name:' }
OBJ { TYPE=INPUT    ROW=1  COL=8 WIDTH=20 VAR=Name }
OBJ { TYPE=OUTPUT   ROW=2  COL=8 WIDTH=20 VAR=Shown }
OBJ { TYPE=CHECKBOX ROW=3  COL=8 TEXT='Wrap' VAR=Wrap }
OBJ { TYPE=LIST     ROW=4  COL=8 WIDTH=20 DEPTH=4 VAR=Rows POPUP=Menu MULTISELECT=YES }
OBJ { TYPE=COMBO    ROW=9  COL=8 WIDTH=10 VAR=Pick }
OBJ { TYPE=COMBO    ROW=10 COL=8 WIDTH=10 VAR=Hist MODIFIABLE=YES }
OBJ { TYPE=SEPARATOR ROW=11 }
OBJ { TYPE=BUTTON   ROW=12 COL=1  TEXT='OK' DEFAULT=YES }
OBJ { TYPE=BUTTON   ROW=12 COL=8  TEXT='&Cancel' }
OBJ { TYPE=BUTTON   ROW=12 COL=18 TEXT='Help' }
)";

// One list without a default button.
constexpr const char* kPlain = R"(DIALOG { TITLE='Plain' }
OBJ { TYPE=LIST ROW=1 COL=1 WIDTH=10 VAR=Rows COMMIT=YES }
OBJ { TYPE=BUTTON ROW=10 COL=1 TEXT='Edit' }
)";

class DlgShowTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    s.varStore = VarStoreCreate();
    dir = MakeTempDir("kovdlgshow");
    VarSetValue(&s, "ZPATH.DIALOGS", dir.string());
    VarSetValue(&s, "ZCACHE.DIALOGS", "TRUE");
    Write("exch.dlg", kExchange);
    Write("plain.dlg", kPlain);
  }
  void TearDown() override {
    fs::remove_all(dir);
    SessionFixture::TearDown();
  }
  void Write(const std::string& file, const std::string& text) { std::ofstream(dir / file, std::ios::binary) << text; }
  void Set(std::string_view name, std::string_view value) { VarSetValue(&s, name, value); }
  std::string Get(std::string_view name) { return std::string(VarGetValue(&s, name)); }
  int Show(std::string_view name, DlgReply reply) {
    DlgScriptInstall(&s, {std::move(reply)});
    return DlgShow(&s, name);
  }
  const std::vector<DlgObjValue>& Filled(std::size_t run = 0) { return DlgCacheOf(&s)->scriptShown.at(run); }
  std::string TopFrame() {
    DLGSTACKFRAME* f = SessionGetTopFrame(&s);
    return f ? std::string(f->kind) + " " + f->argument : "";
  }
  std::vector<std::string> Posted() {
    std::vector<std::string> out;
    for (const Msg& m : TakePosted(MsgKind::Command)) out.push_back(m.text);
    return out;
  }
  void FillExchange() {
    Set("EXCH.NAME", "ann");
    Set("EXCH.SHOWN", "a&b");
    Set("EXCH.WRAP", "TRUE");
    Set("EXCH.ROWS.0", "4");
    Set("EXCH.ROWS.1", "alpha");
    Set("EXCH.ROWS.2", "beta");
    Set("EXCH.ROWS.4", "delta");
    Set("EXCH.ROWS.TOP", "1");
    Set("EXCH.PICK.0", "3");
    Set("EXCH.PICK.1", "red");
    Set("EXCH.PICK.3", "blue");
    Set("EXCH.PICK.SELECT", "3");
    Set("EXCH.HIST.SIZE", "4");
    Set("EXCH.HIST.0", "1");
    Set("EXCH.HIST.1", "old");
  }

  fs::path dir;
};

TEST_F(DlgShowTest, EveryControlIsFilledFromItsVariables) {
  FillExchange();
  ASSERT_EQ(Show("exch", {.button = "OK"}), kDlgEnded);
  const std::vector<DlgObjValue>& v = Filled();
  ASSERT_EQ(v.size(), 11u);
  EXPECT_EQ(v[1].text, "ann");
  EXPECT_EQ(v[2].text, "a&&b");  // an output shows '&' as it is
  EXPECT_TRUE(v[3].checked);
  // Empty items are skipped; .TOP is the first row shown; nothing selected.
  EXPECT_EQ(v[4].items, (std::vector<std::string>{"alpha", "beta", "delta"}));
  EXPECT_EQ(v[4].top, 1);
  EXPECT_EQ(v[4].selected, (std::vector<char>{0, 0, 0}));
  // .SELECT names stem item 3, which is the second entry shown.
  EXPECT_EQ(v[5].items, (std::vector<std::string>{"red", "blue"}));
  EXPECT_EQ(v[5].sel, 1);
  EXPECT_EQ(v[6].items, (std::vector<std::string>{"old"}));
  EXPECT_EQ(v[8].text, "&OK");
  EXPECT_EQ(v[9].text, "&Cancel");  // its own access key, not "&&Cancel"
}

TEST_F(DlgShowTest, EveryControlIsReadBack) {
  FillExchange();
  Set("EXCH.ROWS.REPLY.3", "stale");
  ASSERT_EQ(Show("exch", {.values = {{"Exch.Name", ""},
                                     {"EXCH.WRAP", "FALSE"},
                                     {"EXCH.ROWS", "delta"},
                                     {"EXCH.ROWS", "beta"},
                                     {"EXCH.PICK", "blue"},
                                     {"EXCH.HIST", "  new"}},
                          .button = "OK"}),
            kDlgEnded);
  EXPECT_EQ(Get("EXCH.NAME"), "");  // an emptied field empties its variable
  EXPECT_EQ(Get("EXCH.WRAP"), "FALSE");
  EXPECT_EQ(Get("EXCH.ROWS.REPLY.0"), "2");
  EXPECT_EQ(Get("EXCH.ROWS.REPLY.1"), "beta");  // in list order
  EXPECT_EQ(Get("EXCH.ROWS.REPLY.2"), "delta");
  EXPECT_EQ(Get("EXCH.ROWS.REPLY.INDEX.1"), "2");  // their places in the stem, past the empty one
  EXPECT_EQ(Get("EXCH.ROWS.REPLY.INDEX.2"), "4");
  EXPECT_EQ(Get("EXCH.ROWS.REPLY.3"), "stale");
  EXPECT_EQ(Get("EXCH.PICK.SELECT"), "3");  // the stem item, past the empty one
  EXPECT_EQ(Get("EXCH.HIST.1"), "new");     // typed text, without its leading blanks, goes first
  EXPECT_EQ(Get("EXCH.HIST.2"), "old");
  EXPECT_EQ(Get("EXCH.HIST.SELECT"), "1");
  EXPECT_EQ(Get("EXCH.BTNPUSHED"), "OK");
  EXPECT_EQ(Get("EXCH.SHOWN"), "a&b");  // an output writes nothing back
  EXPECT_EQ(TopFrame(), "dialog EXCH");
}

TEST_F(DlgShowTest, TitleFromAVariable) {
  Set("ZXTITLE", "Chosen");
  DLGDEF* def = nullptr;
  ASSERT_EQ(Show("exch", {.button = "OK"}), kDlgEnded);
  def = DlgCacheOf(&s)->current;
  ASSERT_TRUE(def);
  EXPECT_EQ(DlgBuildTemplate(&s, *def).caption, "Chosen");
  Set("ZXTITLE", "");
  EXPECT_EQ(DlgBuildTemplate(&s, *def).caption, "&ZXTITLE");
}

TEST_F(DlgShowTest, PushedButtons) {
  struct Case {
    const char* dialog;
    DlgReply reply;
    int outcome;
    const char* pushed;
  };
  const Case cases[] = {
      // A commit from a list counts the default button as pushed; without one, none.
      {"exch", {}, kDlgEnded, "OK"},
      {"plain", {}, kDlgEnded, ""},
      {"plain", {.button = "Edit"}, kDlgEnded, "Edit"},
      // "Help" reads back and asks for help; "&Cancel" closes without reading back.
      {"exch", {.button = "Help"}, kDlgHelp, "Help"},
      {"exch", {.button = "Cancel"}, kDlgClosed, "untouched"},
  };
  for (const Case& c : cases) {
    Set("EXCH.BTNPUSHED", "untouched");
    Set("PLAIN.BTNPUSHED", "untouched");
    EXPECT_EQ(Show(c.dialog, c.reply), c.outcome) << c.dialog << " " << c.reply.button;
    EXPECT_EQ(Get(std::string(c.dialog) + ".BTNPUSHED"), c.pushed) << c.dialog << " " << c.reply.button;
    FrameClearAll(&s);
  }
}

TEST_F(DlgShowTest, SingleListWithNothingSelected) {
  Set("PLAIN.ROWS.0", "2");
  Set("PLAIN.ROWS.1", "one");
  Set("PLAIN.ROWS.2", "two");
  Set("PLAIN.ROWS.REPLY.1", "old");
  ASSERT_EQ(Show("plain", {}), kDlgEnded);
  EXPECT_EQ(Get("PLAIN.ROWS.REPLY.0"), "0");
  EXPECT_EQ(Get("PLAIN.ROWS.REPLY.1"), "old");
  // A later choice replaces the earlier one in a single-selection list.
  ASSERT_EQ(Show("plain", {.values = {{"PLAIN.ROWS", "one"}, {"PLAIN.ROWS", "two"}}}), kDlgEnded);
  EXPECT_EQ(Get("PLAIN.ROWS.REPLY.0"), "1");
  EXPECT_EQ(Get("PLAIN.ROWS.REPLY.1"), "two");
}

TEST_F(DlgShowTest, LettersAndPopupChoicesReplyThroughThePopupStem) {
  FillExchange();
  Set("EXCH.MENU.0", "20");
  for (int i = 1; i <= 20; ++i) Set("EXCH.MENU." + std::to_string(i), i == 2 ? "---" : "Item " + std::to_string(i));
  ASSERT_EQ(Show("exch", {.letter = 'b'}), kDlgEnded);
  EXPECT_EQ(Get("EXCH.MENU.REPLY"), "B");
  EXPECT_EQ(Get("EXCH.BTNPUSHED"), "OK");  // the list committed: the default button counts
  EXPECT_EQ(Get("EXCH.NAME"), "ann");      // and everything was read back

  ASSERT_EQ(Show("exch", {.popupItem = 16}), kDlgEnded);
  EXPECT_EQ(Get("EXCH.MENU.REPLY"), "Item 16");
  std::vector<std::string> items = DlgPopupItems(&s, DlgCacheOf(&s)->current->objects[4]);
  EXPECT_EQ(items.size(), 16u);  // at most sixteen of the twenty
  EXPECT_EQ(items[1], "---");

  Set("EXCH.MENU.0", "");
  EXPECT_TRUE(DlgPopupItems(&s, DlgCacheOf(&s)->current->objects[4]).empty());
}

// Every outcome leaves the dialog's frame on top, once, over what was there.
TEST_F(DlgShowTest, OutcomesAndTheFrameLeftOnTop) {
  FramePush(&s, "task", "PROG.CBL");
  struct Case {
    const char* dialog;
    int outcome;
    std::vector<std::string> posted;
  };
  const Case cases[] = {
      {"exch", kDlgEnded, {}},        {"exch", kDlgHelp, {}},   {"exch", kDlgReturn, {"RETURN"}},
      {"exch", kDlgClosed, {}},       {"exch", kDlgFailed, {}},
  };
  for (const Case& c : cases) {
    if (c.outcome == kDlgFailed) AnswerNextBox();
    EXPECT_EQ(Show(c.dialog, {.outcome = c.outcome}), c.outcome);
    EXPECT_EQ(TopFrame(), "dialog EXCH") << c.outcome;
    EXPECT_EQ(Posted(), c.posted) << c.outcome;
    FrameDrop(&s);
    EXPECT_EQ(TopFrame(), "task PROG.CBL") << c.outcome;
  }
  // A definition that cannot be read: its message, and still one frame to pop.
  AnswerNextBox();
  EXPECT_EQ(DlgShow(&s, "missing"), kDlgFailed);
  EXPECT_EQ(Shown().back(), "Dialog definition 'MISSING.dlg' not found.");
  EXPECT_EQ(TopFrame(), "dialog MISSING");
  FrameDrop(&s);
  EXPECT_EQ(TopFrame(), "task PROG.CBL");
  // Shown again while its frame is on top: no second frame.
  FramePush(&s, "dialog", "EXCH");
  EXPECT_EQ(Show("exch", {.outcome = kDlgClosed}), kDlgClosed);
  FrameDrop(&s);
  EXPECT_EQ(TopFrame(), "task PROG.CBL");
}

TEST_F(DlgShowTest, ReturnInAPropertySheetIsRefusedWithAMessage) {
  Write("propsheet.dlg", kPlain);
  AnswerNextBox();
  EXPECT_EQ(Show("propsheet", {.outcome = kDlgReturn}), kDlgReturn);
  EXPECT_EQ(Shown().back(), "Apply RETURN again after this dialog terminates.");
  EXPECT_TRUE(Posted().empty());
}

TEST_F(DlgShowTest, CachedDefinitionsAreReadOnceOnlyWhenCachingIsTRUE) {
  struct Case {
    const char* cache;
    const char* style;
    bool reread;
  };
  const Case cases[] = {{"TRUE", "", false}, {"true", "", true}, {"FALSE", "", true}, {"TRUE", "Legacy KOV", true}};
  for (const Case& c : cases) {
    DlgCacheClear(&s);
    Set("ZCACHE.DIALOGS", c.cache);
    Set("ZMENUSTYLE", c.style);
    Write("plain.dlg", kPlain);
    ASSERT_EQ(Show("plain", {}), kDlgEnded);
    Write("plain.dlg", std::string(kPlain).replace(std::string(kPlain).find("Plain"), 5, "Again"));
    ASSERT_EQ(Show("plain", {}), kDlgEnded);
    DLGCACHE* cache = DlgCacheOf(&s);
    EXPECT_EQ(cache->definitions.count, 1) << c.cache;
    EXPECT_EQ(cache->current->title, c.reread ? "Again" : "Plain") << c.cache << " " << c.style;
    FrameClearAll(&s);
  }
  // The legacy style makes a dialog as large as the main window.
  EXPECT_GE(DlgCacheOf(&s)->current->width, (80 - 2) * 4);
  DlgCacheDrop(&s, "Plain");
  EXPECT_EQ(DlgCacheOf(&s)->definitions.count, 0);
}

TEST_F(DlgShowTest, ScriptMismatchesFailWithAMessage) {
  AnswerNextBox();
  AnswerNextBox();
  EXPECT_EQ(Show("plain", {.dialog = "EXCH"}), kDlgFailed);
  EXPECT_EQ(Shown().at(Shown().size() - 2), "The scripted reply for dialog EXCH met dialog PLAIN");
  EXPECT_EQ(DlgScriptPending(&s), 0);
  AnswerNextBox();
  AnswerNextBox();
  EXPECT_EQ(DlgShow(&s, "plain"), kDlgFailed);  // no reply left
  EXPECT_EQ(Shown().at(Shown().size() - 2), "No scripted reply for dialog PLAIN");
}

// DIALOG runs the definition of a name no code registered; a name with
// neither code nor definition is not a dialog.
TEST_F(DlgShowTest, DialogCommandRunsAnyDefinitionOnThePath) {
  FramePush(&s, "task", "PROG.CBL");
  DlgScriptInstall(&s, {{.dialog = "PLAIN", .outcome = kDlgClosed}});
  EXPECT_TRUE(DialogRun(&s, "PLAIN"));
  EXPECT_EQ(DlgScriptPending(&s), 0);
  EXPECT_EQ(TopFrame(), "task PROG.CBL");  // closed: its frame popped
  EXPECT_FALSE(DialogRun(&s, "NOSUCH"));
  EXPECT_FALSE(DialogRun(&s, "../PLAIN"));
}

// The main window of the program runs the command texts posted to it.
long RunPostedCommands(WinId win, Msg& m) {
  if (m.kind == MsgKind::Command && !m.text.empty()) return ExecPrimaryCommand(win, m.text);
  return WinDefaultProc(win, m);
}

// A DIALOG command that reaches the main window while a dialog runs (a stray
// one posted before it, or one a key of the dialog posts) runs its dialog on
// top of the running one, which keeps its definition: it goes on taking keys
// and reads its values back when it ends, whether the definition was cached
// or read afresh, and whether the stray command names another dialog or itself.
TEST_F(DlgShowTest, ADialogCommandPostedWhileADialogRunsLeavesThatDialogWhole) {
  WinSetProc(s.mainWindow, RunPostedCommands);
  auto key = [&](Key k) {
    InputEvent ev;
    ev.kind = InputEvent::Kind::Key;
    ev.key = k;
    backend->Push(ev);
  };
  auto chars = [&](std::string_view text) {
    for (char c : text) {
      InputEvent ev;
      ev.kind = InputEvent::Kind::Char;
      ev.ch = static_cast<unsigned char>(c);
      backend->Push(ev);
    }
  };
  struct Case {
    const char* cache;
    const char* stray;
  };
  const Case cases[] = {{"TRUE", ""}, {"TRUE", "DIALOG PLAIN"}, {"FALSE", "DIALOG PLAIN"}, {"TRUE", "DIALOG EXCH"},
                        {"FALSE", "DIALOG EXCH"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cache) + " " + c.stray);
    FrameClearAll(&s);
    FramePush(&s, "task", "PROG.CBL");
    Set("ZCACHE.DIALOGS", c.cache);
    Set("EXCH.NAME", "");
    // The stray dialog comes first and is closed; then the running one takes a name and Enter.
    if (*c.stray) {
      WinPostCommand(s.mainWindow, 0, c.stray);
      key(Key::Escape);
    }
    chars("zed");
    key(Key::Enter);
    EXPECT_EQ(DlgShow(&s, "exch"), kDlgEnded);
    EXPECT_EQ(Get("EXCH.NAME"), "zed");
    EXPECT_FALSE(AnswerUnread()) << "keys were left over";
    EXPECT_EQ(TopFrame(), "dialog EXCH");
  }
}

// A dialog starts with its field's text selected, as Tab leaves it: what is
// typed first replaces it; an arrow key, End or Home (the first field, caret
// before the text) keeps it.
TEST_F(DlgShowTest, TheStartFieldsTextIsSelected) {
  WinSetProc(s.mainWindow, RunPostedCommands);
  auto push = [&](InputEvent::Kind kind, Key k, char c) {
    InputEvent ev;
    ev.kind = kind;
    ev.key = k;
    ev.ch = static_cast<unsigned char>(c);
    backend->Push(ev);
  };
  struct Case {
    std::vector<std::pair<Key, char>> typed;  // a key, or a character when the key is None
    const char* name;
  };
  const Case cases[] = {
      {{{Key::None, 'z'}, {Key::None, 'e'}, {Key::None, 'd'}}, "zed"},
      {{{Key::End, 0}, {Key::None, 's'}}, "*.txts"},
      {{{Key::Left, 0}, {Key::None, 's'}}, "*.txst"},
      {{{Key::Home, 0}, {Key::None, 'z'}}, "z*.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrameClearAll(&s);
    FramePush(&s, "task", "PROG.CBL");
    Set("EXCH.NAME", "*.txt");
    for (auto [key, ch] : c.typed) push(key == Key::None ? InputEvent::Kind::Char : InputEvent::Kind::Key, key, ch);
    push(InputEvent::Kind::Key, Key::Enter, 0);
    EXPECT_EQ(DlgShow(&s, "exch"), kDlgEnded);
    EXPECT_EQ(Get("EXCH.NAME"), c.name);
    EXPECT_FALSE(AnswerUnread()) << "keys were left over";
  }
}

// A message given as a dialog ended, with its frame still on top (a value
// refused, the dialog asked for again), shows in the dialog when it comes
// back over the message line; once.
TEST_F(DlgShowTest, AMessageGivenAsTheDialogEndedShowsWhenItComesBack) {
  FakeTask task;
  AddTask(task);
  s.messageWindow = WinCreate(kStaticClass, "", WsChild | WsVisible, {23, 0, 1, 80}, s.mainWindow);
  s.messageWidth = 80;
  auto shows = [&](std::string_view text) {
    std::thread program([&] { DlgShow(&s, "plain"); });
    EXPECT_TRUE(backend->WaitIdle());
    bool found = false, dialog = false;
    for (const std::string& line : backend->ScreenLines()) {
      // Inside the dialog's frame, not on the message line below it.
      found = found || (line.find(text) != std::string::npos && line.find("│") != std::string::npos);
      dialog = dialog || line.find("Plain") != std::string::npos;
    }
    EXPECT_TRUE(dialog) << "the dialog did not show";
    InputEvent esc;
    esc.kind = InputEvent::Kind::Key;
    esc.key = Key::Escape;
    backend->Push(esc);
    program.join();
    return found;
  };
  FramePush(&s, "dialog", "PLAIN");
  ShowMessage(&s, "'/nowhere' is not a directory", MessageIn::Line);
  EXPECT_TRUE(shows("'/nowhere' is not a directory"));
  EXPECT_FALSE(shows("'/nowhere' is not a directory"));
  // Said with no dialog's frame on top, or before the dialog was done with, it is not for it.
  FrameClearAll(&s);
  ShowMessage(&s, "Nothing to say here", MessageIn::Line);
  EXPECT_FALSE(shows("Nothing to say here"));
  FrameClearAll(&s);
  FramePush(&s, "dialog", "PLAIN");
  ShowMessage(&s, "Said as it closed", MessageIn::Line);
  FramePop(&s);
  EXPECT_FALSE(shows("Said as it closed"));
  SessionPopTask(&s);
}

TEST(DlgCells, ARowIsOneScreenRowAndAColumnOneColumn) {
  DLGDEF def;
  auto add = [&](DlgObjType type, int row, int col, int width, int depth) {
    DLGOBJ o;
    o.type = type;
    o.row = row;
    o.col = col;
    o.width = width;
    o.depth = depth;
    def.objects.push_back(o);
  };
  add(DlgObjType::Input, 1, 1, 10, 1);
  add(DlgObjType::Static, 1, 1, 5, 1);
  add(DlgObjType::List, 2, 1, 10, 8);
  add(DlgObjType::Button, 10, 3, 6, 2);
  add(DlgObjType::Input, 11, 51, 10, 1);
  DlgLayout(def, 1, 1);
  const Rect expected[] = {{0, 1, 1, 10}, {0, 1, 1, 5}, {1, 1, 8, 10}, {9, 3, 2, 6}, {10, 51, 1, 10}};
  for (std::size_t i = 0; i < def.objects.size(); ++i) {
    const DLGOBJ& o = def.objects[i];
    EXPECT_EQ(DlgUnitsToCells(o.x, o.y, o.cx, o.cy), expected[i]) << i;
  }
  // Last column 60 (249 units): a blank column on either side; 11 rows and one blank below.
  int rows = 0, cols = 0;
  DlgSizeToCells(def.width, def.height, rows, cols);
  EXPECT_EQ(def.width, 249);
  EXPECT_EQ(cols, 62);
  EXPECT_EQ(rows, 12);
}

TEST(DlgListPage, PagesStopAtEitherEnd) {
  struct Case {
    int top, count, page;
    bool down;
    int expected;
  };
  const Case cases[] = {
      {0, 100, 9, true, 9},  {81, 100, 9, true, 90}, {90, 100, 9, true, 91}, {91, 100, 9, true, 91},
      {9, 100, 9, false, 0}, {5, 100, 9, false, 0},  {0, 3, 9, true, 0},     {0, 10, 0, true, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DlgListPageTop(c.top, c.count, c.page, c.down), c.expected) << c.top << " " << c.count;
}

}  // namespace
