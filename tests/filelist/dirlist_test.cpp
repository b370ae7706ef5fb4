// Directory listings on real directories: masks, the entry limit, attributes,
// recursion with links and unreadable directories, ESC; and the sort orders
// with their ties.
#include "filelist/dirlist.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/message.h"
#include "core/session.h"
#include "core/varstore.h"
#include "platform/backend/headless.h"
#include "tests/support/tempdir.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// Texts of the message boxes shown since the last clear. Tests compare the whole vector, so an
// unexpected extra box fails them as surely as a missing one.
Strings g_boxes;
// Installed as the message observer in SetUp. Messages with popup zero are dropped, so g_boxes
// holds boxes alone.
void Record(std::string_view text, int popup) {
  if (popup) g_boxes.emplace_back(text);
}

// Walks the list from its first node to the null that ends it and keeps that order, so sort tests
// can compare the result directly. With withPath the name is appended to dirPath with no separator
// between them, which works because dirPath ends in '/'.
Strings Names(const ListHeader& l, bool withPath = false) {
  Strings out;
  for (void* p = ListFirst(&l); p; p = ListNext(p)) {
    auto* e = static_cast<DIRLISTENTRY*>(p);
    out.push_back(withPath ? std::string(e->dirPath) + e->name : e->name);
  }
  return out;
}

// For listings whose order comes from the file system, which promises none. Takes a copy, so the
// caller's vector keeps its order.
Strings Sorted(Strings v) {
  std::sort(v.begin(), v.end());
  return v;
}

// Gives each test its own session and its own temporary tree. The member initializers at the end
// of the class run before SetUp, so s and top are ready when it starts.
class DirListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s->varStore = VarStoreCreate();
    g_boxes.clear();
    MessageSetObserver(Record);
  }
  // The observer goes first, then the session, then the tree. Permissions have to be given back
  // before remove_all, because a test may leave a directory that its owner cannot read or enter.
  void TearDown() override {
    MessageSetObserver(nullptr);
    delete s;
    fs::permissions(top, fs::perms::owner_all, fs::perm_options::add);
    // The iterator enters a directory only when it advances, after the loop body has run, so a
    // locked directory is opened up just before it is walked. Links are skipped because
    // fs::permissions follows them and would change the target, which may not exist or may lie
    // elsewhere in the tree.
    for (auto& p : fs::recursive_directory_iterator(top)) {
      if (p.is_directory() && !p.is_symlink()) fs::permissions(p.path(), fs::perms::owner_all, fs::perm_options::add);
    }
    fs::remove_all(top);
  }
  // Creates the missing parent directories, so tests can name nested files directly. The stream is
  // a temporary that closes at the end of its statement, so the full size is on disk before a
  // listing looks at it.
  void File(const std::string& rel, size_t bytes = 0) {
    fs::create_directories((top / rel).parent_path());
    std::ofstream(top / rel) << std::string(bytes, 'x');
  }
  // With the trailing slash, the form in which a list reports baseDirectory and its unreadable
  // directories.
  std::string Dir() const { return top.string() + "/"; }
  Session* s = new Session{};
  fs::path top = MakeTempDir("kov-dirlist-");
};

TEST(FileMask, WordsAndMatches) {
  EXPECT_EQ(FileMaskWords("*.c;*.h"), (Strings{"*.c", "*.h"}));
  EXPECT_EQ(FileMaskWords("*.c  *.h"), (Strings{"*.c", "*.h"}));
  EXPECT_EQ(FileMaskWords("*.*;"), (Strings{"*.*", "*.*"}));  // nothing after ';' stands for every name
  EXPECT_EQ(FileMaskWords(""), (Strings{"*.*"}));
  // Blanks around a word are dropped, but a ';' still closes one: the blank between the two
  // semicolons counts as an empty word and becomes "*.*".
  EXPECT_EQ(FileMaskWords(" a ; ;b"), (Strings{"a", "*.*", "b"}));

  struct Case {
    const char* mask;
    const char* name;
    bool match;
  };
  // "*.*" also takes names without a dot, and "abc.*" takes plain "abc" but not "abcd". Brackets
  // are ordinary characters, compared without case like the rest. "*a*b" on "aaab" needs a matcher
  // that can let a star take more text after a first try fails. The empty mask matches no real
  // name here; turning it into "*.*" is the work of FileMaskWords.
  const Case cases[] = {
      {"*.*", "Makefile", true},   {"*.*", ".bashrc", true},   {"*.*", "a.b.c", true},
      {"*.cbl", "A.CBL", true},    {"*.cbl", "b.cbl", true},   {"*.cbl", "c.cbla", false},
      {"*.CBL", "x.cbl", true},    {"a?c", "abc", true},       {"a?c", "ac", false},
      {"abc.*", "abc", true},      {"abc.*", "abcd", false},   {"*", "", true},
      {"", "a", false},            {"s*c*", "SxxCyy", true},   {"*a*b", "aaab", true},
      {"*a*b", "aaba", false},     {"[ab]", "a", false},       {"[ab]", "[AB]", true},
  };
  for (const Case& c : cases) EXPECT_EQ(FileMaskMatch(c.mask, c.name), c.match) << c.mask << " " << c.name;
}

TEST(FileName, Extension) {
  // The extension is the text after the last dot, in upper case. A leading dot does not start one,
  // and 15 characters is the longest accepted: a 16-character tail gives an empty extension, not a
  // cut one.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""}, {".profile", ""}, {"noext", ""}, {"a.cbl", "CBL"}, {"a.b.Txt", "TXT"},
      {"a.123456789012345", "123456789012345"}, {"a.1234567890123456", ""}, {"a.", ""},
  };
  for (auto [name, ext] : cases) EXPECT_EQ(FileNameGetExt(name), ext) << name;
}

TEST_F(DirListTest, MasksKindsAndTheExactExtension) {
  File("A.CBL");
  File("b.cbl");
  File("c.cbla");
  File("notes");
  fs::create_directories(top / "src.cbl");
  fs::create_directories(top / "other");

  // A null list asks for a new one, which the caller must free. One mask serves both kinds, so the
  // directory src.cbl is found along with the files, while c.cbla fails because the mask has to
  // match to the end of the name.
  DirList* list = DirListBuild(s, nullptr, top.string(), "*.cbl", kDirListFiles | kDirListDirectories, false, false);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Sorted(Names(list->files)), (Strings{"A.CBL", "b.cbl"}));
  EXPECT_EQ(Names(list->directories), Strings{"src.cbl"});
  EXPECT_EQ(list->baseDirectory, Dir());
  EXPECT_EQ(list->fileCount, 2);
  EXPECT_EQ(list->dirCount, 1);
  EXPECT_EQ(list->totalCount, 3);
  EXPECT_FALSE(list->hasPaths);

  // A second build adds to the list; files only this time.
  ASSERT_EQ(DirListBuild(s, list, top.string(), "*.*", kDirListFiles, false, false), list);
  // Files are not checked against those already listed: the two from the first build plus all four
  // in the directory make 6, with A.CBL and b.cbl now in twice.
  EXPECT_EQ(list->fileCount, 6);
  EXPECT_EQ(list->dirCount, 1);
  DirListFree(list);
  EXPECT_TRUE(g_boxes.empty());

  // A directory that does not exist lists nothing and says nothing.
  list = DirListBuild(s, nullptr, Dir() + "missing", "*.*", kDirListFiles, false, false);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->totalCount, 0);
  // A missing directory is not recorded as unreadable; that list is for directories that exist but
  // refuse to be read.
  EXPECT_TRUE(list->unreadable.empty());
  DirListFree(list);
  EXPECT_TRUE(g_boxes.empty());
}

// The plain files of one directory by a mask: links to files count, a
// directory or a dangling link named like the mask does not.
TEST_F(DirListTest, FileNamesByMask) {
  File("A.CLR");
  File("b.clr");
  File("c.clrx");
  fs::create_directories(top / "d.clr");
  fs::create_symlink(top / "b.clr", top / "e.clr");
  // The target is never created, so this link matches the mask by name but leads to no file.
  fs::create_symlink(top / "gone", top / "f.clr");
  std::optional<Strings> names = DirFileNames(top.string(), "*.clr");
  // Guards the dereference below: the result is an optional, and a directory that cannot be found
  // gives nullopt.
  ASSERT_TRUE(names);
  EXPECT_EQ(Sorted(*names), (Strings{"A.CLR", "b.clr", "e.clr"}));
  EXPECT_EQ(DirFileNames(Dir() + "missing", "*.*"), std::nullopt);
}

// A big directory is looked at by several threads: every entry still comes
// once, with its own size, in the directory's order.
TEST_F(DirListTest, ABigDirectoryListsEveryEntryOnce) {
  constexpr int kCount = 5000;
  std::uint64_t total = 0;
  for (int i = 0; i < kCount; ++i) {
    // The number in the name fixes the size, so the expected size can be worked out again from the
    // entry alone: f27 holds 27 % 13 = 1 byte.
    File("f" + std::to_string(i), static_cast<size_t>(i % 13));
    total += static_cast<std::uint64_t>(i % 13);
  }
  // Far above the 5000 files, so the entry limit cannot be what drops an entry.
  VarSetValue(s, "ZFLIST.MAXENTRIES", "100000");
  DirList* list = DirListBuild(s, nullptr, top.string(), "*.*", kDirListFiles, false, false);
  Strings names = Names(list->files);
  std::uint64_t sizes = 0;
  bool sizesMatch = true;
  for (void* p = ListFirst(&list->files); p; p = ListNext(p)) {
    auto* e = static_cast<DIRLISTENTRY*>(p);
    sizes += e->size;
    // The total alone would not notice two entries with their sizes swapped, so each size is also
    // checked against its own name. substr(1) drops the 'f'. One flag gathers the results, so a
    // fault reports once and not for thousands of entries.
    sizesMatch = sizesMatch && e->size == static_cast<std::uint64_t>(std::stoi(e->name.substr(1)) % 13);
  }
  EXPECT_EQ(list->fileCount, kCount);
  EXPECT_EQ(sizes, total);
  EXPECT_TRUE(sizesMatch);
  std::sort(names.begin(), names.end());
  // unique only finds neighbours, hence the sort before it. No duplicates together with a count of
  // kCount means that no file was lost in favour of another.
  EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
  DirListFree(list);
}

TEST_F(DirListTest, ARelativePathIsRefusedAndLeavesTheCallersListWhole) {
  File("a.txt");
  DirList* list = DirListBuild(s, nullptr, top.string(), "*.*", kDirListFiles, true, false);
  ASSERT_NE(list, nullptr);
  for (const char* bad : {"relative/dir", "", "C:\\src"}) {
    g_boxes.clear();
    // The null result reports the refusal only. The list passed in still belongs to the caller,
    // who must keep its own pointer and not overwrite it with the return value.
    EXPECT_EQ(DirListBuild(s, list, bad, "*.*", kDirListFiles, true, false), nullptr) << bad;
    EXPECT_EQ(DirListBuild(s, nullptr, bad, "*.*", kDirListFiles, true, false), nullptr) << bad;
    // One box for each of the two refused calls, with or without a list passed in.
    EXPECT_EQ(g_boxes, Strings(2, "Path must be in form 'drive:\\...' or '\\\\server\\..."));
  }
  EXPECT_EQ(Names(list->files, true), Strings{Dir() + "a.txt"});
  EXPECT_EQ(list->baseDirectory, Dir());
  DirListFree(list);  // the sanitizer finds a freed or leaked entry here
}

TEST_F(DirListTest, TheEntryLimit) {
  for (int i = 0; i < 12; ++i) File("f" + std::to_string(i));
  struct Case {
    const char* value;
    int limit;
  };
  // The message comes once per process, so only the first case sees it.
  const Case cases[] = {{"5", 5}, {"0", 10000}, {"abc", 10000}, {"", 30000}, {"12", 12}};
  bool first = true;
  for (const Case& c : cases) {
    g_boxes.clear();
    VarSetValue(s, "ZFLIST.MAXENTRIES", c.value);
    DirList* list = DirListBuild(s, nullptr, top.string(), "*.*", kDirListFiles, false, false);
    // "0" and text that is no number fall back to 10000, while an empty value gives 30000. With 12
    // files only the limit of 5 shortens the list; for the other cases min(limit, 12) is 12.
    EXPECT_EQ(list->maxEntries, c.limit) << c.value;
    EXPECT_EQ(list->totalCount, std::min(c.limit, 12)) << c.value;
    if (first) {
      // The case that overflows has to stay first in the table, and no earlier test in the same
      // process may reach its limit, or the message will already have been used up.
      EXPECT_EQ(g_boxes, Strings{"File List limited to 5 files, click on menu OPTIONS, item FILE LIST to change limit."});
      // A full list takes no more.
      EXPECT_EQ(DirListBuild(s, list, top.string(), "*.*", kDirListFiles, false, false), list);
      EXPECT_EQ(list->totalCount, 5);
    }
    if (!first) {
      EXPECT_TRUE(g_boxes.empty()) << c.value;
    }
    first = false;
    DirListFree(list);
  }
}

TEST_F(DirListTest, AttributesSizesAndTimes) {
  File("big.dat", 123456);
  File(".hidden");
  File("ro.txt", 3);
  // Read permission for the owner and no write permission for anyone is what should show as
  // readOnly below.
  fs::permissions(top / "ro.txt", fs::perms::owner_read);
  fs::create_directories(top / "sub");
  fs::last_write_time(top / "big.dat", fs::file_time_type::clock::now() - std::chrono::hours(24 * 400));
  DirList* list = DirListBuild(s, nullptr, top.string(), "*.*", kDirListFiles | kDirListDirectories, false, false);
  struct Want {
    const char* name;
    std::uint64_t size;
    bool readOnly, hidden;
  };
  const Want wants[] = {{"big.dat", 123456, false, false}, {".hidden", 0, false, true}, {"ro.txt", 3, true, false}};
  for (const Want& w : wants) {
    // Looked up by name because the list follows no fixed order. The assertion after the loop
    // stops the test before a missing entry is dereferenced.
    DIRLISTENTRY* e = nullptr;
    for (void* p = ListFirst(&list->files); p; p = ListNext(p)) {
      if (static_cast<DIRLISTENTRY*>(p)->name == w.name) e = static_cast<DIRLISTENTRY*>(p);
    }
    ASSERT_NE(e, nullptr) << w.name;
    EXPECT_EQ(e->size, w.size) << w.name;
    EXPECT_EQ(e->sizeWidth, ThousandsWidth(w.size)) << w.name;
    EXPECT_EQ(e->readOnly, w.readOnly) << w.name;
    EXPECT_EQ(e->hidden, w.hidden) << w.name;
    EXPECT_FALSE(e->archive || e->system) << w.name;  // no meaning here
    EXPECT_GE(e->year, 2000) << w.name;
  }
  auto* sub = static_cast<DIRLISTENTRY*>(ListFirst(&list->directories));
  ASSERT_NE(sub, nullptr);
  EXPECT_TRUE(sub->isDirectory);
  // A directory reports size 0 whatever the file system says its own size is.
  EXPECT_EQ(sub->size, 0u);
  DirListFree(list);
}

TEST_F(DirListTest, RecursionDepthFirstWithoutFollowingLinksAndPastUnreadableDirectories) {
  File("a/x.c");
  File("a/b/y.c");
  File("c/z.c");
  // Only the upper-case name is skipped, together with its contents. The lower-case "recycled"
  // made next must be listed, so the comparison respects case.
  fs::create_directories(top / "RECYCLED" / "junk");
  fs::create_directories(top / "recycled");
  // The link points at the top of the tree, so a walk that followed it would come round to "a" and
  // to the link again.
  fs::create_directory_symlink(top, top / "a" / "loop");  // a way back up
  fs::create_directories(top / "locked" / "inner");
  fs::permissions(top / "locked", fs::perms::none);
  // Must come after the permissions are taken away. Root can read the directory regardless, and
  // the expectations below then change: "inner" is found and nothing is reported as unreadable.
  const bool canLock = access((top / "locked").c_str(), R_OK) != 0;  // not when running as root

  DirList* list = DirListBuild(s, nullptr, top.string(), "*.*", kDirListDirectories, true, true);
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(list->cancelled);
  Strings dirs = Names(list->directories, true);
  // Every directory once, the link listed but not walked, RECYCLED left out.
  Strings want = {Dir() + "a", Dir() + "a/b", Dir() + "a/loop", Dir() + "c", Dir() + "locked", Dir() + "recycled"};
  if (!canLock) want.push_back(Dir() + "locked/inner");
  EXPECT_EQ(Sorted(dirs), Sorted(want));
  // A directory's entry comes before its contents.
  auto at = [&](const std::string& d) { return std::find(dirs.begin(), dirs.end(), d) - dirs.begin(); };
  // find returns the end for an absent name, which would pass as "later"; the comparison of the
  // whole set above rules that out.
  EXPECT_LT(at(Dir() + "a"), at(Dir() + "a/b"));
  EXPECT_TRUE(list->hasPaths);
  // Unreadable directories are recorded with a trailing slash, unlike the path and name of an
  // entry.
  EXPECT_EQ(list->unreadable, canLock ? Strings{Dir() + "locked/"} : Strings{});
  // Reading its files next, as a recursive file list does, does not name it twice.
  ASSERT_NE(DirListBuild(s, list, (top / "locked").string(), "*.*", kDirListFiles, true, false), nullptr);
  EXPECT_EQ(list->unreadable, canLock ? Strings{Dir() + "locked/"} : Strings{});
  EXPECT_TRUE(g_boxes.empty());
  DirListFree(list);
}

TEST_F(DirListTest, ARecursiveDirectoryMaskKeepsItsPrefix) {
  fs::create_directories(top / "SRCmain");
  fs::create_directories(top / "srcTest");
  fs::create_directories(top / "docs");
  DirList* list = DirListBuild(s, nullptr, top.string(), "src*", kDirListDirectories, true, true);
  Strings shown;
  for (void* p = ListFirst(&list->directories); p; p = ListNext(p)) {
    // A directory that fails the mask stays in the list with excluded set. That is why docs is
    // missing from the names gathered here and yet counted in dirCount, which is 3.
    if (!static_cast<DIRLISTENTRY*>(p)->excluded) shown.push_back(static_cast<DIRLISTENTRY*>(p)->name);
  }
  EXPECT_EQ(Sorted(shown), (Strings{"SRCmain", "srcTest"}));
  EXPECT_EQ(list->dirCount, 3);
  DirListFree(list);

  list = DirListBuild(s, nullptr, top.string(), "*c", kDirListDirectories, true, true);
  // None of the three names ends in 'c', yet none is excluded: a mask with no text before its
  // first wildcard has no prefix to hold names to.
  for (void* p = ListFirst(&list->directories); p; p = ListNext(p)) EXPECT_FALSE(static_cast<DIRLISTENTRY*>(p)->excluded);
  // Walked again in all-names mode, the same directory adds nothing.
  const int count = list->totalCount;
  DirListBuild(s, list, top.string(), "*.*", kDirListDirectories, true, true);
  // Unlike files, which a second build lists again, directories already found by a recursive walk
  // are not added twice.
  EXPECT_EQ(list->totalCount, count);
  DirListFree(list);
}

TEST_F(DirListTest, EscapeCancelsARecursiveWalk) {
  for (int i = 0; i < 5; ++i) File("d" + std::to_string(i) + "/sub/f.txt");
  auto backend = std::make_unique<HeadlessBackend>(25, 80);
  InputEvent key;
  key.kind = InputEvent::Kind::Key;
  key.key = Key::Escape;
  // Escape is queued before the walk starts, so it is there at the walk's first look for a key.
  backend->Push(key);
  // LayerInit takes over the unique_ptr, so a plain pointer is kept for the thread that has to
  // push the answer.
  HeadlessBackend* screen = backend.get();
  LayerInit(std::move(backend));
  // The message box is the first thing to wait for input: Enter answers it.
  std::thread answer([screen] {
    screen->WaitIdle();
    InputEvent enter;
    enter.kind = InputEvent::Kind::Key;
    enter.key = Key::Enter;
    screen->Push(enter);
  });
  // The key goes to the focused window, as in the program.
  WinRegisterClass({"EscTestMain", WinDefaultProc, 7, false});
  WinSetFocus(WinCreate("EscTestMain", "", WsScreen | WsVisible, {0, 0, 25, 80}));
  DirList* list = DirListBuild(s, nullptr, top.string(), "*.*", kDirListDirectories, true, true);
  // Joined before the assertion: ASSERT_NE returns from the test on failure, and destroying a
  // thread that is still joinable ends the whole process.
  answer.join();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->cancelled);
  EXPECT_EQ(g_boxes, Strings{"Recursive File List cancelled via ESC key."});
  // The first directory found is kept; the walk went no further.
  EXPECT_EQ(list->dirCount, 1);
  // A cancelled list is not sorted.
  EXPECT_EQ(DirListSort(s, list, "NAME"), 0);
  EXPECT_EQ(list->sortField, "");
  DirListFree(list);
  // Pairs with the LayerInit above; the fixture sets up no screen, so this test has to close its
  // own.
  LayerTerm();
}

// ---------------------------------------------------------------------------
// Sorting

DIRLISTENTRY* Add(DirList* list, const std::string& name, bool directory = false) {
  // DirListAdd links the new entry into the list's files or directories. Fields not set here keep
  // their defaults, and ext is filled by hand because the EXT sort reads the stored value, not the
  // name.
  DIRLISTENTRY* e = DirListAdd(list, directory);
  e->name = name;
  e->ext = FileNameGetExt(name);
  return e;
}

struct SortCase {
  const char* order;
  Strings sorted;
};

// make is called again for each case and returns a list that is freed here. A fresh list matters
// because ties are settled by arrival order, which an earlier sort would have disturbed.
void ExpectSorts(Session* s, const std::function<DirList*()>& make, const std::vector<SortCase>& cases) {
  for (const SortCase& c : cases) {
    DirList* list = make();
    EXPECT_EQ(DirListSort(s, list, c.order), 0) << c.order;
    EXPECT_EQ(Names(list->files), c.sorted) << c.order;
    DirListFree(list);
  }
}

TEST_F(DirListTest, NameSortWithTies) {
  auto make = [](Strings names) {
    // Captures the names by value, because the returned function is called after the argument of
    // make is gone.
    return [names] {
      auto* list = new DirList;
      for (const std::string& n : names) Add(list, n);
      return list;
    };
  };
  const Strings mixed = {"b.txt", "_x", "A.cbl", "~z", "1abc", "a.cbl"};
  // An empty order means NAME ascending. Digits come first, then '_' and '~', then letters without
  // regard to case, which is not plain ASCII order: '~' has a higher code than any letter.
  ExpectSorts(s, make(mixed),
              {
                  {"", {"1abc", "_x", "~z", "A.cbl", "a.cbl", "b.txt"}},
                  {"name descending", {"b.txt", "a.cbl", "A.cbl", "~z", "_x", "1abc"}},
              });
  // Names equal but for case: a later one goes right after the first of its
  // run, unless the run was last of its initial when it came.
  ExpectSorts(s, make({"Ab", "AB", "ab"}), {{"a", {"Ab", "ab", "AB"}}, {"D", {"AB", "ab", "Ab"}}});
  // When "AB" comes, "Ab" is the last name under 'a', so it is appended, and so is "ab": the run
  // keeps its arrival order.
  ExpectSorts(s, make({"aa", "Ab", "AB", "ab"}), {{"A", {"aa", "Ab", "AB", "ab"}}});
  // Here "ac" already stands behind "Ab". "AB" therefore goes directly after "Ab", and "ab" then
  // goes between those two, giving Ab, ab, AB.
  ExpectSorts(s, make({"aa", "Ab", "ac", "AB", "ab"}), {{"A", {"aa", "Ab", "ab", "AB", "ac"}}});
  ExpectSorts(s, make({"Zeta", "alpha", "Beta", "gamma", "beta2"}), {{"NAME", {"alpha", "Beta", "beta2", "gamma", "Zeta"}}});
  // Long names alike in their first 16 characters, one of them their prefix.
  ExpectSorts(s, make({"abcdefghijklmnopQ", "ABCDEFGHIJKLMNOPq2", "abcdefghijklmnopa", "abcdefghijklmnop", "ABCDEFGHIJKLMNOPA",
                       "abcdefghijklmnopA"}),
              {{"A", {"abcdefghijklmnop", "abcdefghijklmnopa", "abcdefghijklmnopA", "ABCDEFGHIJKLMNOPA", "abcdefghijklmnopQ",
                      "ABCDEFGHIJKLMNOPq2"}}});
}

TEST_F(DirListTest, FieldSortsWithTheirTies) {
  auto make = [] {
    auto* list = new DirList;
    Add(list, "zdir", true);
    // Only this directory gets a year; zdir keeps year 0, which the DATE check at the end relies
    // on.
    Add(list, "adir", true)->year = 2001;
    DIRLISTENTRY* e;
    // The order of these five lines is part of the test. b.txt and noext tie on both size and
    // date, while a.c and d.c tie on size but differ by one day in date, so changing a value or
    // moving a line changes the expected orders.
    e = Add(list, "b.txt");  e->size = 10;   e->year = 2020; e->month = 1; e->day = 1;  e->action = kDirActionEdited;
    e = Add(list, "a.c");    e->size = 5000; e->year = 2021; e->month = 3; e->day = 1;  e->readOnly = true;
    e = Add(list, "noext");  e->size = 10;   e->year = 2020; e->month = 1; e->day = 1;  e->hidden = true;
    e = Add(list, "c.txt");  e->size = 0;    e->year = 2019; e->month = 12; e->day = 31; e->action = kDirActionBrowsed;
    e = Add(list, "d.c");    e->size = 5000; e->year = 2021; e->month = 2; e->day = 28; e->readOnly = true;
    return list;
  };
  ExpectSorts(s, make,
              {
                  // Equal sizes: the later arrival first; descending the exact reverse.
                  {"size", {"c.txt", "noext", "b.txt", "d.c", "a.c"}},
                  {"size d", {"a.c", "d.c", "b.txt", "noext", "c.txt"}},
                  {"DATE", {"c.txt", "noext", "b.txt", "d.c", "a.c"}},
                  {"date descending", {"a.c", "d.c", "b.txt", "noext", "c.txt"}},
                  // No extension first ascending, last descending; names ascending inside.
                  {"EXT", {"noext", "a.c", "d.c", "b.txt", "c.txt"}},
                  {"EXT D", {"b.txt", "c.txt", "a.c", "d.c", "noext"}},
                  // Groups keep arrival order in both directions; "...." sorts as ZZZZ.
                  {"ATTR", {"noext", "a.c", "d.c", "b.txt", "c.txt"}},
                  {"ATTR D", {"b.txt", "c.txt", "a.c", "d.c", "noext"}},
                  {"ACTION", {"c.txt", "b.txt", "a.c", "noext", "d.c"}},
                  {"ACTION D", {"a.c", "noext", "d.c", "b.txt", "c.txt"}},
                  // Without paths, PATH leaves the name order.
                  {"PATH", {"a.c", "b.txt", "c.txt", "d.c", "noext"}},
              });
  // Directories: by name for the fields other than NAME and DATE.
  for (const char* order : {"size d", "EXT D", "ATTR D", "ACTION D"}) {
    DirList* list = make();
    DirListSort(s, list, order);
    EXPECT_EQ(Names(list->directories), (Strings{"adir", "zdir"})) << order;
    // The direction asked for is recorded as 'D' even though the directories themselves were put
    // in ascending name order.
    EXPECT_EQ(list->sortDirection, 'D');
    DirListFree(list);
  }
  DirList* list = make();
  DirListSort(s, list, "DATE A");
  EXPECT_EQ(Names(list->directories), (Strings{"zdir", "adir"}));  // year 0 before 2001
  DirListFree(list);
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(DirListTest, PathSortGroupsByDirectory) {
  auto* list = new DirList;
  for (auto [dir, name] : {std::pair{"/b/", "x"}, {"/a/", "y"}, {"/b/", "a"}, {"/A/", "z"}}) Add(list, name)->dirPath = dir;
  DirListSort(s, list, "PATH");
  // Paths differing only in case stay separate groups, so "/A/z" comes before "/a/y" although z
  // follows y. Inside a directory the names ascend.
  EXPECT_EQ(Names(list->files, true), (Strings{"/A/z", "/a/y", "/b/a", "/b/x"}));
  DirListSort(s, list, "PATH D");
  // Descending turns round the order of the directories only; inside "/b/" the name a still comes
  // before x.
  EXPECT_EQ(Names(list->files, true), (Strings{"/b/a", "/b/x", "/a/y", "/A/z"}));
  DirListFree(list);
}

TEST_F(DirListTest, BadSortOrdersLeaveTheListAlone) {
  const std::pair<const char*, const char*> cases[] = {
      {"NAME SIZE", "File List, SORT, only allowed to sort one field."},
      {"name up", "File List, SORT, invalid parameter 'UP'"},
      {"NAMEASCENDINGXYZ", "File List, SORT, invalid parameter 'NAMEASCENDINGXY'"},
  };
  for (auto [order, message] : cases) {
    g_boxes.clear();
    auto* list = new DirList;
    // Added out of order, so that a sort carried out in spite of the error would show in the
    // names.
    Add(list, "b");
    Add(list, "a");
    EXPECT_EQ(DirListSort(s, list, order), -1) << order;
    EXPECT_EQ(g_boxes, Strings{message});
    // A refused order moves no entry and leaves sortField empty. The messages in the table show
    // that the order is put in upper case and a word is cut to 15 characters.
    EXPECT_EQ(Names(list->files), Strings({"b", "a"}));
    EXPECT_EQ(list->sortField, "");
    DirListFree(list);
  }
}

TEST(DirEntry, DateSeconds) {
  DIRLISTENTRY a, b;
  a.year = 2024; a.month = 3; a.day = 1;
  b.year = 2024; b.month = 2; b.day = 29;
  // 2024 is a leap year, so 29 February and 1 March are neighbours, one day of 86400 seconds
  // apart.
  EXPECT_EQ(DirEntryDateSeconds(&a) - DirEntryDateSeconds(&b), 86400);
  b.hour = 23; b.minute = 59; b.second = 59;
  // The time of day counts too: 23:59:59 is 86399 seconds into the day, which leaves 1 second to
  // midnight.
  EXPECT_EQ(DirEntryDateSeconds(&a) - DirEntryDateSeconds(&b), 1);
  DIRLISTENTRY none;
  // An entry whose date was never set comes before a dated one, in line with the DATE sort putting
  // year 0 first.
  EXPECT_LT(DirEntryDateSeconds(&none), DirEntryDateSeconds(&b));
}

}  // namespace
