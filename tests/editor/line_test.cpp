#include "document/line.h"

#include <string>
#include <vector>

#include "core/lists.h"
#include "document/fileprofile.h"
#include "editor/find.h"
#include "document/linestore.h"
#include "editor/task.h"
#include "document/undo.h"
#include "task_fixture.h"

#if defined(KOV_SANITIZE)
#include <sanitizer/asan_interface.h>
#endif

namespace {

std::string Text(const Line* line) { return std::string(LineView(line)); }

// A real task on a new file, its line list emptied so that every test sees
// only the lines it adds.
class LineTest : public TaskFixture {
 protected:
  void SetUp() override {
    TaskFixture::SetUp();
    task = Open((dir / "lines.txt").string());
    ASSERT_NE(task, nullptr);
    TaskSetTopLine(task, nullptr);
    ClearLines();
    profile = TaskGetFileProfile(task);
    ShownMessages().clear();
  }

  // The texts of the message boxes shown; the message line is left out.
  static std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    for (const ShownMessage& m : ShownMessages())
      if (m.popup) out.push_back(m.text);
    return out;
  }

  void SetBounds(int left, int right) {
    profile->BoundsLeft = left;
    profile->BoundsRight = right;
  }

  void ClearLines() {
    while (Line* line = TaskGetFirstLine(task)) {
      TaskUnlinkLine(task, line);
      LineFree(task, line);
    }
  }

  Line* Add(std::string_view text, LineType type = LineType::Data) {
    Line* line = LineNew(task, text.data(), static_cast<int>(text.size()));
    LineSetType(line, type);
    TaskLinkLine(task, nullptr, line);
    return line;
  }

  Task* task = nullptr;
  FileProfile* profile = nullptr;
};

// A loaded line's text lies in the store's arena at its exact length; an edit
// that needs more room moves it to a buffer of its own and keeps the text.
// Freed records are reused; what waits for reuse, a dead text and the bytes
// past a text are poisoned in sanitizer builds.
TEST_F(LineTest, LoadedTextsLieInTheArenaAndFreedMemoryIsPoisoned) {
  Line* line = LineNewLoaded(task, "record", 6, 6);
  ASSERT_NE(line, nullptr);
  LineSetType(line, LineType::Data);
  TaskLinkLine(task, nullptr, line);
  EXPECT_EQ(Text(line), "record");
  EXPECT_EQ(LineGetCapacity(line), 6);
  EXPECT_TRUE(line->arenaText);
  EXPECT_STREQ(LineGetCommand(line), "         ");
  EXPECT_FALSE(line->hasExtra);  // nothing rarely used was set
  [[maybe_unused]] char* arenaText = line->text;  // looked at in sanitizer builds
#if defined(KOV_SANITIZE)
  EXPECT_TRUE(__asan_address_is_poisoned(arenaText + 6));
#endif
  LinePad(task, line, 10);
  EXPECT_EQ(Text(line), "record    ");
  EXPECT_FALSE(line->arenaText);
  EXPECT_EQ(LineGetUnpaddedLength(line), 6);
#if defined(KOV_SANITIZE)
  EXPECT_TRUE(__asan_address_is_poisoned(arenaText));
#endif

  Line* padded = LineNewLoaded(task, "ab", 2, 8);
  ASSERT_NE(padded, nullptr);
  EXPECT_EQ(LineGetCapacity(padded), 8);
  LinePad(task, padded, 8);
  EXPECT_TRUE(padded->arenaText);  // the room was carved with it
  EXPECT_EQ(Text(padded), "ab      ");

  const int live = task->lineStore->liveRecords;
  LineFree(task, padded);
  EXPECT_EQ(task->lineStore->liveRecords, live - 1);
#if defined(KOV_SANITIZE)
  EXPECT_TRUE(__asan_address_is_poisoned(padded));
#endif
  Line* reused = LineNew(task, "x", 1);
  EXPECT_EQ(reused, padded);
  EXPECT_FALSE(reused->arenaText);
  EXPECT_EQ(Text(reused), "x");
  LineFree(task, reused);
}

// A small file takes one small slab of records and of texts; a larger one goes
// on in large slabs, every text still whole, and the longest record fits.
TEST_F(LineTest, StoreGrowsFromASmallFirstSlab) {
  TextArena arena;
  char* first = TextArenaCarve(&arena, 100);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(arena.chunks.size(), 1u);
  EXPECT_LT(TextArenaBytes(&arena), std::size_t{1} << 20);
  EXPECT_NE(TextArenaCarve(&arena, 64000), nullptr);
  EXPECT_NE(TextArenaCarve(&arena, 64000), nullptr);  // does not fit the first slab
  EXPECT_EQ(arena.chunks.size(), 2u);
  EXPECT_EQ(TextArenaCarve(&arena, 64001 + (2 << 20)), nullptr);
  TextArenaClear(&arena);
  EXPECT_EQ(TextArenaBytes(&arena), 0u);

  std::vector<Line*> lines;
  const std::string text(200, 'x');
  for (int i = 0; i < 5000; ++i) {  // about 1 MB of texts, well past a first slab
    std::string record = std::to_string(i) + text;
    Line* line = LineNewLoaded(task, record.data(), static_cast<int>(record.size()), static_cast<int>(record.size()));
    ASSERT_NE(line, nullptr);
    lines.push_back(line);
  }
  EXPECT_GT(task->lineStore->slabs.size(), 1u);
  EXPECT_GT(task->lineStore->texts.chunks.size(), 1u);
  for (int i = 0; i < 5000; ++i) {
    ASSERT_EQ(Text(lines[i]), std::to_string(i) + text) << i;
    // Every record, in whichever slab, names its store, and its id names it.
    ASSERT_EQ(LineStoreOf(lines[i]), task->lineStore) << i;
    ASSERT_EQ(LineStoreRecord(task->lineStore, LineStoreId(lines[i])), lines[i]) << i;
  }
  for (Line* line : lines) LineFree(task, line);
}

// A load told what is to come gets its large slabs mapped ahead, takes them
// in order, has no more than a few made resident ahead of it, and gives back
// what it did not take.
TEST_F(LineTest, StoreTakesTheSlabsPreparedAheadAndGivesBackTheRest) {
  LineStore* store = task->lineStore;
  const std::string text(1000, 'y');
  std::vector<Line*> lines;
  auto load = [&](int count) {
    for (int i = 0; i < count; ++i) {
      std::string record = std::to_string(lines.size()) + text;
      Line* line = LineNewLoaded(task, record.data(), static_cast<int>(record.size()), static_cast<int>(record.size()));
      ASSERT_NE(line, nullptr);
      lines.push_back(line);
    }
  };
  LineStoreExpect(store, std::size_t{8} << 20, 1000);
  EXPECT_TRUE(store->textsAhead.ready.empty()) << "nothing is prepared before the small first slab";
  load(100);  // past the small first slab
  ASSERT_EQ(store->texts.chunks.size(), 2u);

  // About 5 MB of texts to come: what the current slab cannot hold, in slabs of 2 MB.
  const std::size_t room = static_cast<std::size_t>(store->texts.end - store->texts.next);
  const std::size_t toCome = 5000 * (text.size() + 4);
  LineStoreExpect(store, toCome, 0);
  const std::vector<char*> prepared = store->textsAhead.ready;
  EXPECT_EQ(prepared.size(), (toCome - room + (std::size_t{2} << 20) - 1) / (std::size_t{2} << 20));
  EXPECT_TRUE(store->recordsAhead.ready.empty());
  load(5000);
  ASSERT_EQ(store->texts.chunks.size(), 2 + prepared.size());
  EXPECT_EQ(std::vector<char*>(store->texts.chunks.begin() + 2, store->texts.chunks.end()), prepared);
  EXPECT_EQ(store->textsAhead.taken, prepared.size());

  EXPECT_EQ(store->textsAhead.prefaulted, prepared.size());

  // A large file: many slabs mapped in one go, the next few made resident.
  LineStoreExpect(store, std::size_t{1} << 30, std::size_t{100} << 20);
  for (const PreparedSlabs* ahead : {&store->textsAhead, &store->recordsAhead}) {
    EXPECT_EQ(ahead->ready.size() - ahead->taken, 128u);
    EXPECT_EQ(ahead->prefaulted - ahead->taken, 8u);
  }
  load(2100);  // into one more slab
  const std::size_t taken = store->texts.chunks.size();
  EXPECT_EQ(taken, 2 + prepared.size() + 1);
  LineStoreTrim(store);
  EXPECT_TRUE(store->textsAhead.ready.empty());
  EXPECT_TRUE(store->textsAhead.work.empty());
  EXPECT_TRUE(store->recordsAhead.ready.empty());
  EXPECT_EQ(store->texts.chunks.size(), taken);
  for (std::size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(Text(lines[i]), std::to_string(i) + text) << i;
  for (Line* line : lines) LineFree(task, line);

  // A store that goes while its helpers still work waits for them.
  LineStoreExpect(store, std::size_t{1} << 30, std::size_t{100} << 20);
}

TEST_F(LineTest, NewLineHasBlankAreasAndCopyKeepsOnlyItsText) {
  Line* line = Add("hello");
  EXPECT_EQ(Text(line), "hello");
  EXPECT_STREQ(LineGetCommand(line), "         ");
  EXPECT_STREQ(LineGetLabel(line), "         ");
  EXPECT_TRUE(LineIsVisible(line));
  EXPECT_GE(LineGetCapacity(line), 5);

  LineAllocHits(task, line);
  LineGetHits(line)[1] = 0x1E;
  LineSetExcludedCount(line, 3);
  LineSetFindMark(line, 1);
  LineSetError(line, 1);
  LineSetCommand(line, "CC");
  LineSetLabel(line, ".A");
  Line* copy = LineCopy(task, line);
  TaskLinkLine(task, nullptr, copy);
  EXPECT_EQ(Text(copy), "hello");
  EXPECT_EQ(LineGetType(copy), LineType::Data);
  ASSERT_NE(LineGetHits(copy), nullptr);
  EXPECT_EQ(LineGetHits(copy)[1], 0x1E);
  EXPECT_EQ(LineGetExcludedCount(copy), 3);
  EXPECT_TRUE(LineHasFindMark(copy));
  EXPECT_FALSE(LineIsError(copy));
  EXPECT_FALSE(LineHasCommand(copy));
  EXPECT_FALSE(LineHasLabel(copy));
}

TEST_F(LineTest, GrowingPastThePoolSizesKeepsTextAndAttributes) {
  Line* line = Add("abc");
  LineAllocHits(task, line);
  LineGetHits(line)[2] = 7;
  ASSERT_EQ(LineGrow(task, line, 1000), 0);
  EXPECT_GE(LineGetCapacity(line), 1000);
  EXPECT_EQ(Text(line), "abc");
  EXPECT_EQ(LineGetHits(line)[2], 7);
  EXPECT_EQ(LineGetHits(line)[999], 0);
  // The text-buffer limit is the line's limit.
  EXPECT_EQ(LineGrow(task, line, 64001), -1);
  EXPECT_EQ(Text(line), "abc");
  EXPECT_EQ(LineGetCapacity(line), 1000);
}

TEST_F(LineTest, PaddingAndTrimming) {
  struct Case {
    const char* text;
    int padTo;
    const char* padded;
    bool marked;
    const char* trimmed;
  };
  const Case cases[] = {
      {"abc", 6, "abc   ", true, "abc"},
      {"abc  ", 8, "abc     ", true, "abc  "},  // the record's own trailing blanks stay
      {"abcdef", 4, "abcdef", false, "abcdef"},
      {"ab  ", 0, "ab  ", false, "ab"},  // a line that was not padded loses its trailing blanks
      {"", 3, "   ", true, ""},
      {"x", 300, nullptr, true, "x"},
  };
  for (const Case& c : cases) {
    Line* line = Add(c.text);
    task->paddedLines = false;
    LinePad(task, line, c.padTo);
    if (c.padded) EXPECT_EQ(Text(line), c.padded) << c.text;
    else EXPECT_EQ(Text(line), "x" + std::string(299, ' '));
    EXPECT_EQ(LineIsPadded(line), c.marked) << c.text;
    EXPECT_EQ(task->paddedLines, c.marked ? 1 : 0) << c.text;
    LineTrimForVariable(task, line);
    EXPECT_EQ(Text(line), c.trimmed) << c.text;
    EXPECT_FALSE(LineIsPadded(line));
  }

  // After a command the padded lines are trimmed into buffers that fit them,
  // without the side record their padding made; lines with hit bytes keep theirs.
  ClearLines();
  Line* wide = Add("wide");
  Line* coloured = Add("coloured");
  Line* labelled = Add("labelled");
  LineSetLabel(labelled, ".here");
  for (Line* line : {wide, coloured, labelled}) LinePad(task, line, 300);
  LineAllocHits(task, coloured);
  EXPECT_TRUE(wide->hasExtra);
  TaskUnpadLines(task);
  EXPECT_EQ(Text(wide), "wide");
  EXPECT_EQ(LineGetCapacity(wide), 16);
  EXPECT_FALSE(wide->hasExtra);
  EXPECT_EQ(Text(coloured), "coloured");
  EXPECT_EQ(LineGetCapacity(coloured), 300);
  EXPECT_NE(LineGetHits(coloured), nullptr);
  EXPECT_EQ(Text(labelled), "labelled");
  EXPECT_EQ(LineGetCapacity(labelled), 16);
  EXPECT_TRUE(LineLabelIs(labelled, ".here"));
  ClearLines();

  // Only data lines of variable-length files are trimmed.
  Line* note = Add("note  ", LineType::Note);
  LineTrimForVariable(task, note);
  EXPECT_EQ(Text(note), "note  ");
  profile->Recfm = 'F';
  Line* fixed = Add("abc");
  LinePad(task, fixed, 10);
  LineTrimForVariable(task, fixed);
  EXPECT_EQ(Text(fixed), "abc       ");
  EXPECT_TRUE(LineIsPadded(fixed));
}

TEST_F(LineTest, CaseChangeWithinTheBounds) {
  struct Case {
    const char* text;
    int left, right;
    bool upper;
    const char* result;
  };
  const Case cases[] = {
      {"abc def", 1, 255, true, "ABC DEF"},
      {"abc def", 2, 4, true, "aBC def"},
      {"ABC\xC9z", 1, 255, false, "abc\xC9z"},  // only A-Z and a-z change
      {"a1-z", 1, 255, true, "A1-Z"},
      {"abc", 4, 10, true, "abc"},  // shorter than the left bound
  };
  for (const Case& c : cases) {
    SetBounds(c.left, c.right);
    Line* line = Add(c.text);
    if (c.upper) LineToUpper(task, line);
    else LineToLower(task, line);
    EXPECT_EQ(Text(line), c.result) << c.text;
  }
}

// A change journals a data line once until ENTER clears its mark, and only
// while UNDO is enabled.
TEST_F(LineTest, ChangesAreJournalledOncePerLine) {
  Line* line = Add("abc");
  LineToUpper(task, line);
  EXPECT_FALSE(LineIsTouched(line));
  EXPECT_EQ(task->changeCount, 0);

  UndoPoolCreate(task);
  LineToLower(task, line);
  LineColShiftRight(task, line, 1);
  EXPECT_TRUE(LineIsTouched(line));
  EXPECT_EQ(task->changeCount, 1);
  LineSetTouched(line, 0);
  LineColShiftLeft(task, line, 1);
  EXPECT_EQ(task->changeCount, 2);
}

TEST_F(LineTest, ColumnShifts) {
  struct Case {
    const char* text;
    int left, right;
    char dir;
    int n;
    const char* result;
  };
  const Case cases[] = {
      {"abcdefghijkl", 1, 10, ')', 3, "   abcdefgkl"},  // columns 8 to 10 are lost, 11 and 12 stay
      {"abcdefghijkl", 1, 10, '(', 2, "cdefghij  kl"},
      {"abc", 1, 10, '(', 5, ""},                        // n is cut to the text in the bounds
      {"abcdef", 3, 10, '(', 1, "abdef"},
      {"abc", 1, 10, ')', 2, "  abc"},
      {"abc", 1, 10, ')', 40, ""},
      {"ab", 5, 10, ')', 1, "ab"},  // shorter than the left bound
      {"ab", 5, 10, '(', 1, "ab"},
  };
  for (const Case& c : cases) {
    SetBounds(c.left, c.right);
    Line* line = Add(c.text);
    if (c.dir == '(') LineColShiftLeft(task, line, c.n);
    else LineColShiftRight(task, line, c.n);
    EXPECT_EQ(Text(line), c.result) << c.text << " " << c.dir << c.n;
  }
}

TEST_F(LineTest, DataShifts) {
  struct Case {
    const char* text;
    int left, right;
    char dir;
    int n;
    const char* result;
    bool complete;
  };
  const Case cases[] = {
      {"aa    bb  ", 1, 10, '<', 2, "aa  bb    ", true},
      {"aa    bb  ", 1, 10, '<', 5, "aa bb     ", false},  // stops at one blank between the pairs
      {"   aaa    ", 1, 10, '<', 3, " aaa      ", false},  // the first gap keeps one blank
      {"aa   bb", 1, 10, '<', 1, "aa  bb", true},            // padded to the bound, then trimmed
      {"x aa   bb  cc", 3, 12, '<', 2, "x aa bb    cc", true},
      {"abcdefghij", 1, 10, '>', 1, "abcdefghij", false},  // one word, no gap after it
      {"abc", 1, 10, '>', 1, "abc", false},
      {"aa bb   cc", 1, 10, '>', 2, "aa   bb cc", true},
      {"aa bb c  dd", 1, 11, '>', 1, "aa  bb c dd", true},  // single blanks move with the text
      // The gap ends at the right bound: the text stops one blank short of it.
      {"aa bb", 1, 10, '>', 10, "aa     bb", false},
      {"aa bb     XY", 1, 10, '>', 10, "aa     bb XY", false},
      {"ab", 5, 10, '>', 3, "ab", true},  // shorter than the left bound: nothing to shift
  };
  for (const Case& c : cases) {
    SetBounds(c.left, c.right);
    task->shiftIncompleteShown = false;
    ShownMessages().clear();
    Line* line = Add(c.text);
    if (c.dir == '<') LineDataShiftLeft(task, line, c.n);
    else LineDataShiftRight(task, line, c.n);
    EXPECT_EQ(Text(line), c.result) << c.text << " " << c.dir << c.n;
    EXPECT_EQ(LineIsError(line), !c.complete) << c.text;
    EXPECT_EQ(Boxes(), c.complete ? std::vector<std::string>{} : std::vector<std::string>{"Data shift incomplete."})
        << c.text;
  }
}

TEST_F(LineTest, IncompleteDataShiftIsToldOncePerBlock) {
  SetBounds(1, 10);
  Line* a = Add("abcdefghij");
  Line* b = Add("klmnopqrst");
  LineDataShiftRight(task, a, 1);
  LineDataShiftRight(task, b, 1);
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_TRUE(LineIsError(a) && LineIsError(b));
  task->shiftIncompleteShown = false;  // the executor's next block
  LineDataShiftLeft(task, a, 1);
  EXPECT_EQ(Boxes().size(), 2u);
}

TEST_F(LineTest, Overlay) {
  struct Case {
    const char* target;
    const char* source;
    int left, right;
    const char* result;
    int rc;
  };
  const Case cases[] = {
      {"a   ", " bc", 1, 10, "abc ", 0},
      {"a  d", " bcx", 1, 10, "abcd", -1},  // the target's own character stays
      {"ab", "  cd", 1, 10, "abcd", 0},     // the target is padded to the source
      {"", "wxyz", 2, 3, " xy ", 0},        // only the columns within the bounds
      {"abc", "abc", 1, 10, "abc", 0},
  };
  for (const Case& c : cases) {
    SetBounds(c.left, c.right);
    Line* target = Add(c.target);
    Line* source = Add(c.source);
    EXPECT_EQ(LineOverlay(task, target, source), c.rc) << c.target;
    EXPECT_EQ(Text(target), c.result) << c.target;
  }
  EXPECT_TRUE(Boxes().empty());

  // A source that does not reach the left bound is refused, said once per process.
  SetBounds(5, 10);
  Line* target = Add("ab");
  Line* source = Add("xyz");
  EXPECT_EQ(LineOverlay(task, target, source), -1);
  EXPECT_EQ(LineOverlay(task, target, source), -1);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Overlay text is not within current bounds, command ignored."});
  EXPECT_EQ(Text(target), "ab");
  EXPECT_FALSE(LineIsPadded(target));
}

TEST_F(LineTest, JoinRefusalsChangeNothing) {
  struct Case {
    const char* first;
    const char* second;
    const char* command;
    int left, right;
    const char* message;
  };
  const Case cases[] = {
      {"abc", "def", "D", 1, 72, "Second line has pending line command, can't join."},
      {"ab", "abcdefg", "", 5, 72, "First or second line has no text within bounds, can't join."},
      {"abcdefg", "ab", "", 5, 72, "First or second line has no text within bounds, can't join."},
      {"abcd    ", "abcdefg", "", 5, 72, "First line has no text within bounds, can't join."},
      {"abc", "     ", "", 1, 72, "Second line has no text within bounds, can't join."},
      {"abcdef", "ghijk", "", 1, 10, "Joined text would be beyond right bound, can't join."},
  };
  for (const Case& c : cases) {
    SetBounds(c.left, c.right);
    ShownMessages().clear();
    Line* first = Add(c.first);
    Line* second = Add(c.second);
    LineSetCommand(second, c.command);
    EXPECT_EQ(LineJoin(task, first, second), -1) << c.message;
    EXPECT_EQ(Boxes(), std::vector<std::string>{c.message});
    EXPECT_EQ(Text(first), c.first);
    EXPECT_EQ(Text(second), c.second);
  }
  EXPECT_EQ(task->lines.count, 2 * static_cast<int>(std::size(cases)));  // nothing was deleted
}

TEST_F(LineTest, Join) {
  struct Case {
    const char* first;
    const char* second;
    int left, right;
    int numberType;
    const char* joined;
    const char* rest;  // nullptr: the second line was deleted
  };
  const Case cases[] = {
      {"hello", "   world", 1, 72, kNumberNone, "hello world", nullptr},
      {"ab        TAIL", "cd", 1, 10, kNumberNone, "ab cd     TAIL", nullptr},  // the first line's tail stays
      {"ab", "cd        ZZ", 1, 10, kNumberNone, "ab cd", "          ZZ"},          // the second's tail stays
      {"xxab", "yycd  ", 3, 20, kNumberNone, "xxab cd", "yy"},
      {"000100ab", "000200cd", 7, 72, kNumberCobol, "000100ab cd", nullptr},  // only its number was left
      {"  ab", "   cd ef", 3, 72, kNumberNone, "  ab cd ef", ""},
  };
  for (const Case& c : cases) {
    SetBounds(c.left, c.right);
    profile->NumberType = c.numberType;
    profile->NumberColStart = c.numberType == kNumberNone ? 0 : 1;
    Line* first = Add(c.first);
    Line* second = Add(c.second);
    const int lines = task->lines.count;
    EXPECT_EQ(LineJoin(task, first, second), 0) << c.first;
    EXPECT_EQ(Text(first), c.joined);
    if (c.rest) {
      EXPECT_EQ(task->lines.count, lines) << c.first;
      EXPECT_EQ(Text(second), c.rest);
    } else {
      EXPECT_EQ(task->lines.count, lines - 1) << c.first;
    }
  }
  EXPECT_TRUE(Boxes().empty());
}

class SeqNumberTest : public LineTest {
 protected:
  void SetUp() override {
    LineTest::SetUp();
    profile->NumberType = kNumberOther;
    profile->NumberStart = 100;
    profile->NumberIncrement = 100;
    profile->NumberColStart = 1;
    profile->NumberColEnd = 8;
  }
};

TEST_F(SeqNumberTest, NumberBetweenNeighbours) {
  struct Case {
    std::vector<const char*> lines;  // previous, next, and the lines after next
    int width;
    const char* number;
  };
  const Case cases[] = {
      {{"00000100", "00000200"}, 8, "00000110"},
      {{"00000100", "00000101"}, 8, "00000101"},
      {{"00000100", "00000300"}, 8, "00000200"},
      {{"00000100", "00000115"}, 8, "00000110"},
      {{"00000100", "00000105"}, 8, "00000101"},
      {{"00000200", "00000100"}, 8, "00000300"},  // not rising: the increment
      {{"00000100"}, 8, "00000200"},              // no next number line
      {{"ABCDEFGH", "00000200"}, 8, "00000100"},  // the previous line holds no number: the start
      {{"0000010", "00000200"}, 8, "00000100"},   // nor does a line too short for the field
      {{"00000100", "xxxx", "00000200"}, 8, "00000110"},  // a line without a number is passed over
      {{"00000100", "00000200"}, 3, ""},
      {{"00000100", "00000200"}, 9, ""},
      {{"99999950"}, 8, ""},  // 100,000,050 does not fit in eight digits
      {{"0100", "0120"}, 4, "0110"},
  };
  for (const Case& c : cases) {
    std::vector<Line*> lines;
    for (const char* text : c.lines) lines.push_back(Add(text));
    Line* next = lines.size() > 1 ? lines[1] : nullptr;
    EXPECT_EQ(SeqNumberBetween(task, lines[0], next, 0, c.width), c.number) << c.lines[0] << " w" << c.width;
    ClearLines();
  }
  // Without a previous line: the start.
  EXPECT_EQ(SeqNumberBetween(task, nullptr, nullptr, 0, 8), "00000100");
}

// Lines other than data lines never count as numbered, whatever they hold.
TEST_F(SeqNumberTest, OnlyDataLinesCount) {
  Line* previous = Add("00000100");
  Line* note = Add("00000150", LineType::Note);
  Add("33333333", LineType::HexHigh);
  Line* next = Add("00000200");
  EXPECT_EQ(SeqNumberBetween(task, previous, note, 0, 8), "00000110");
  EXPECT_FALSE(LineIsNumberChecked(note));
  EXPECT_TRUE(LineIsNumberChecked(previous));
  EXPECT_TRUE(LineIsNumberChecked(next));
}

TEST_F(SeqNumberTest, AssignRenumbersTheLinesAfterWhileNotAbove) {
  Add("00000100 a");
  Line* inserted = Add("");
  Add("00000101 b");
  Add("00000102 c", LineType::Data);
  Add("note", LineType::Note);
  Add("00000300 d");
  LineAssignSeqNumber(task, inserted);
  std::vector<std::string> texts;
  for (auto* l = static_cast<Line*>(ListFirst(&task->lines)); l; l = LineNext(l))
    texts.push_back(Text(l));
  EXPECT_EQ(texts, (std::vector<std::string>{"00000100 a", "00000101", "00000102 b", "00000202 c", "note",
                                             "00000300 d"}));
  EXPECT_TRUE(LineIsNumberChecked(inserted));

  // COBOL columns 1 to 6, first line of the file.
  ClearLines();
  profile->NumberColEnd = 6;
  Add("*** Top of File ***", LineType::TopOfFile);
  Line* only = Add("");
  LineAssignSeqNumber(task, only);
  EXPECT_EQ(Text(only), "000100");

  // Unnumbered lines after the new one are numbered towards the next
  // numbered line; a numbered line that is passed is numbered on towards the
  // one after it.
  ClearLines();
  profile->NumberColEnd = 8;
  Add("00000100 a");
  Line* added = Add("");
  Add("");
  Add("00000101 b");
  Add("");
  Add("");
  Add("00000300 c");
  Add("");
  LineAssignSeqNumber(task, added);
  texts.clear();
  for (auto* l = static_cast<Line*>(ListFirst(&task->lines)); l; l = LineNext(l)) texts.push_back(Text(l));
  EXPECT_EQ(texts, (std::vector<std::string>{"00000100 a", "00000101", "00000201", "00000211 b", "00000221",
                                             "00000231", "00000300 c", ""}));

  profile->NumberType = kNumberNone;
  Line* plain = Add("text");
  LineAssignSeqNumber(task, plain);
  EXPECT_EQ(Text(plain), "text");
}

TEST_F(LineTest, ExcludedLineText) {
  struct Case {
    int width, count;
    const char* text;
  };
  const Case cases[] = {
      {40, 5, "----------- 5 lines excluded -----------"},
      {41, 5, "----------- 5 lines excluded ------------"},
      {20, 5, "- 5 lines excluded -"},
      {19, 5, " 5 lines excluded "},
      {0, 1234, " 1234 lines excluded "},
  };
  for (const Case& c : cases) {
    Line* line = Add("", LineType::Excluded);
    ExcludedLineText(task, line, c.width, c.count);
    EXPECT_EQ(Text(line), c.text) << c.width;
    EXPECT_EQ(LineGetExcludedCount(line), c.count);
  }
  Line* wide = Add("", LineType::Excluded);
  ExcludedLineText(task, wide, 1000, 5);
  EXPECT_EQ(LineGetLength(wide), 256);
}

TEST_F(LineTest, CommandAreaLabelAndSelection) {
  Line* line = Add("x");
  LineSetCommand(line, "D");
  EXPECT_STREQ(LineGetCommand(line), "D        ");
  EXPECT_TRUE(LineHasCommand(line));
  LineSetCommand(line, "ABCDEFGHIJKL");
  EXPECT_STREQ(LineGetCommand(line), "ABCDEFGHI");
  LineSetCommand(line, "");
  EXPECT_FALSE(LineHasCommand(line));

  LineSetLabel(line, ".AB");
  EXPECT_TRUE(LineHasLabel(line));
  EXPECT_TRUE(LineLabelIs(line, ".AB"));
  EXPECT_FALSE(LineLabelIs(line, ".A"));  // a further letter follows the name
  EXPECT_FALSE(LineLabelIs(line, ".ABC"));
  LineSetLabel(line, ".ABCDEFGH");
  EXPECT_TRUE(LineLabelIs(line, ".ABCDEFGH"));  // the NUL after the area ends the name

  LineSetSelStart(line, 5);
  LineSetSelEnd(line, 7);
  EXPECT_EQ(LineGetSelStart(line), 5);
  EXPECT_EQ(LineGetSelEnd(line), 7);
  LineSetSelEnd(line, 4);  // before the start: no selection
  EXPECT_EQ(LineGetSelStart(line), 0);
  EXPECT_EQ(LineGetSelEnd(line), 0);
  LineSetSelEnd(line, 4);
  EXPECT_EQ(LineGetSelEnd(line), 0);

  LineSetLength(line, 1000);
  EXPECT_EQ(LineGetLength(line), LineGetCapacity(line));
}

}  // namespace
