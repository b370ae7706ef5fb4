/*
 * Checks the helpers beneath the dialogs without showing one: unit conversion, font text
 * splitting, duplicate file names, the file-open call and dropping cached definitions. Pure
 * functions run as plain tests over case tables, while those that need a session use a fixture
 * that builds a fresh one with its own variable store. Messages issued meanwhile go through an
 * observer into a global vector, which each fixture setup empties. The file-open test likewise
 * swaps in a fake chooser that talks to the test through two globals.
 */
#include "dialogs/dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/filechooser.h"
#include "core/message.h"
#include "core/session.h"
#include "core/varstore.h"
#include "filelist/filelist.h"

namespace {

struct Shown {
  std::string text;
  int popup;
  bool operator==(const Shown&) const = default;
};
std::vector<Shown> g_shown;
void Record(std::string_view text, int popup) { g_shown.push_back({std::string(text), popup}); }

class DialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_shown.clear();
    MessageSetObserver(Record);
    s->varStore = VarStoreCreate();
  }
  void TearDown() override {
    // The observer is global, so it is unhooked before the session goes and later tests do not
    // record here.
    MessageSetObserver(nullptr);
    delete s;
  }
  Session* s = new Session{};
};

TEST(DlgUnits, ToCells) {
  struct Case {
    int units, base, x, y;
  };
  // The results fit (units * base + 2) / 4 across and (units * base + 4) / 8 down, cut toward
  // zero. For 3 and 7 that is 23 / 4 = 5 and 25 / 8 = 3. Halves thus round up for positive input,
  // but -3 and 7 give -19 / 4 = -4, not the nearest -5.
  const Case cases[] = {
      {0, 8, 0, 0},     {1, 1, 0, 0},     {2, 1, 1, 0},      {4, 1, 1, 1},   {4, 8, 8, 4},
      {3, 7, 5, 3},     {6, 1, 2, 1},     {12, 16, 48, 24},  {-1, 8, -1, 0}, {-3, 7, -4, -2},
      {100, 1, 25, 13}, {7, 1, 2, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DlgUnitsToCellsX(c.units, c.base), c.x) << c.units << "," << c.base;
    EXPECT_EQ(DlgUnitsToCellsY(c.units, c.base), c.y) << c.units << "," << c.base;
  }
}

TEST(DlgFontSpec, Split) {
  struct Case {
    const char* text;
    const char* face;
    const char* size;
    const char* style;
  };
  const Case cases[] = {
      {"Courier New,10,Bold", "Courier New", "10", "Bold"},
      {"Courier New, 10, Bold ", "Courier New", " 10", " Bold "},  // nothing is trimmed
      {"Terminal", "Terminal", "", ""},
      {"Terminal,9", "Terminal", "9", ""},
      {",,", "", "", ""},
      {",12", "", "12", ""},
      {"", "", "", ""},
      {"A,B,C,D,E", "A", "B", "C"},
  };
  for (const Case& c : cases) {
    // Filled beforehand, so a part absent from the text must be overwritten with an empty string
    // rather than left alone.
    std::string face = "old", size = "old", style = "old";
    DlgFontSpecSplit(c.text, face, size, style);
    EXPECT_EQ(face, c.face) << c.text;
    EXPECT_EQ(size, c.size) << c.text;
    EXPECT_EQ(style, c.style) << c.text;
  }
}

TEST(DirListHasName, OnlyAnotherListsFilesIgnoringCase) {
  DirList shown, earlier;
  DIRLISTENTRY cob, readmeDir;
  cob.name = "COB.fp";
  readmeDir.name = "readme";
  readmeDir.isDirectory = true;
  ListAppend(&earlier.files, &cob);
  ListAppend(&earlier.directories, &readmeDir);

  DIRLISTENTRY probe;
  struct Case {
    const char* name;
    const DirList* list;
    const DirList* other;
    int expected;
  };
  // The name must match in full, so neither a shorter nor a longer one counts. With no other list,
  // or when the other list is the shown one itself, the answer is 0.
  const Case cases[] = {
      {"cob.FP", &shown, &earlier, 1},   {"COB.fp", &shown, &earlier, 1},
      {"COB.f", &shown, &earlier, 0},    {"COB.fpx", &shown, &earlier, 0},
      {"COB.fp", &shown, nullptr, 0},    {"COB.fp", &earlier, &earlier, 0},
      {"README", &shown, &earlier, 0},  // directories of the other list do not count
  };
  for (const Case& c : cases) {
    probe.name = c.name;
    EXPECT_EQ(DirListHasName(c.list, c.other, &probe), c.expected) << c.name;
  }
  EXPECT_EQ(DirListHasName(&shown, &earlier, nullptr), 0);
  // The entries are locals declared after the lists and so destroyed first; unlinking them leaves
  // no list pointing at a dead entry.
  ListRemove(&earlier.files, &cob);
  ListRemove(&earlier.directories, &readmeDir);
}

// The file-open dialog asks the registered chooser: what it hands over (the
// filled filter slots in order, whole however long) and what it makes of the
// answer.
FileChooserRequest g_asked;
FileChooserResult g_answer;
FileChooserResult FakeChooser(Session*, const FileChooserRequest& r) {
  g_asked = r;
  return g_answer;
}

TEST_F(DialogsTest, FileOpenDialogAsksTheChooser) {
  // Registration outlasts the test, so the real chooser is kept and put back at the end.
  const FileChooserFunction real = FileChooserRegistered();
  FileChooserRegister(FakeChooser);
  // Emptying all 16 slots first leaves just 1, 3 and 16 filled, which shows that gaps are skipped
  // and the order kept.
  for (int n = 1; n <= 16; ++n) VarSetValue(s, "ZFILTERS." + std::to_string(n), "");
  const std::string longFilter = std::string(300, 'D') + " *.a;*.b";
  VarSetValue(s, "ZFILTERS.1", "C Source *.c");
  VarSetValue(s, "ZFILTERS.3", longFilter);
  VarSetValue(s, "ZFILTERS.16", "All Files *.*");
  EXPECT_EQ(OpenFileFilters(s), (std::vector<std::string>{"C Source *.c", longFilter, "All Files *.*"}));
  EXPECT_EQ(OpenFileFilterPattern(longFilter), "*.a;*.b");

  struct Case {
    std::vector<std::string> files;
    bool multiple;
    int result;
    std::string name;
  };
  const Case cases[] = {
      {{}, false, kOpenFileCancelled, ""},
      {{"/d/one"}, false, kOpenFileChosen, "/d/one"},
      {{"/d/b", "/d/a", "/d/c"}, true, kOpenFileSeveral, ""},
  };
  for (const Case& c : cases) {
    // Even the cancelled case answers with filter 3 and the box ticked, so values that stay at 2
    // and false prove that a cancel ignores them.
    g_answer = {.files = c.files, .filterIndex = 3, .readOnly = true};
    int filter = 2;
    bool readOnly = false;
    std::vector<std::string> files{"left over"};
    EXPECT_EQ(OpenFileDialogFiles(s, "Title", "/tmp", "*.txt", files, &filter, &readOnly, c.multiple, true), c.result);
    EXPECT_EQ(g_asked.title, "Title");
    EXPECT_EQ(g_asked.directory, "/tmp");
    EXPECT_EQ(g_asked.initialName, "*.txt");
    EXPECT_EQ(g_asked.filters.size(), 3u);
    EXPECT_EQ(g_asked.filterIndex, 2);
    EXPECT_TRUE(g_asked.readOnlyBox);
    EXPECT_EQ(g_asked.multiple, c.multiple);
    EXPECT_EQ(files, c.files);
    // A cancel leaves the filter and the box as they were.
    EXPECT_EQ(filter, c.files.empty() ? 2 : 3);
    EXPECT_EQ(readOnly, !c.files.empty());

    std::string name = "left over";
    // Null is accepted for the filter and the box. The result follows the number of files
    // returned, and the single name ends up empty unless exactly one was chosen.
    EXPECT_EQ(OpenFileDialog(s, "T", "/", "", name, nullptr, nullptr, false),
              c.files.empty() ? kOpenFileCancelled : c.files.size() == 1 ? kOpenFileChosen : kOpenFileSeveral);
    EXPECT_EQ(name, c.name);
    EXPECT_FALSE(g_asked.readOnlyBox);
  }
  FileChooserRegister(real);
}

TEST_F(DialogsTest, CacheDropFreesOnlyTheNamedDefinition) {
  DlgCacheDrop(s, "FIND");  // no cache yet: nothing happens

  DLGCACHE cache;
  s->dialog = &cache;
  auto* find = new DLGDEF;
  find->name = "FIND";
  auto* change = new DLGDEF;
  change->name = "CHANGE";
  ListAppend(&cache.definitions, find);
  ListAppend(&cache.definitions, change);
  // Dropping the current definition must also reset this pointer, or it would refer to freed
  // memory.
  cache.current = find;

  DlgCacheDrop(s, "template");
  EXPECT_EQ(cache.definitions.count, 2);
  DlgCacheDrop(s, "find");
  EXPECT_EQ(cache.definitions.count, 1);
  EXPECT_EQ(ListFirst(&cache.definitions), change);
  EXPECT_EQ(cache.current, nullptr);

  cache.current = change;
  DlgCacheDrop(s, "Change");
  EXPECT_EQ(cache.definitions.count, 0);
  EXPECT_EQ(cache.current, nullptr);
  EXPECT_TRUE(g_shown.empty());
  // The cache is a local, so the session must let go of it before teardown deletes the session.
  s->dialog = nullptr;
}

}  // namespace
