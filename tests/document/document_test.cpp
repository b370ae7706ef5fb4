// A document with nothing showing it: the document library alone opens a
// file, edits its lines with UNDO's journal, takes the edits back, writes its
// records and hands what it has to say to the function it was given.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/session.h"
#include "core/varstore.h"
#include "document/document.h"
#include "document/fileload.h"
#include "document/fileprofile.h"
#include "document/line.h"
#include "document/lineindex.h"
#include "document/undo.h"
#include "tests/support/tempdir.h"

namespace {

// Messages the document library handed over, oldest first, each with the place it asked to be
// shown in. The handler set in SetUp captures nothing, so it needs a global to write to.
std::vector<std::pair<std::string, MessageIn>> g_messages;

// Gives each test its own directory, session and document. Virtual load is off unless a test turns
// it on, which has to happen before Open.
class DocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir("kov-document-");
    std::filesystem::create_directories(dir_ / "profiles");
    VarSetValue(&s_, "ZPATH.FILEPROFILES", (dir_ / "profiles").string());
    VarSetValue(&s_, "ZEDITVIRTUALLOAD", "FALSE");
    VarSetValue(&s_, "ZPROFILE", "DOC");
    g_messages.clear();
    DocumentSetMessages([](Session*, std::string_view text, MessageIn in) {
      g_messages.emplace_back(std::string(text), in);
      return 0;
    });
  }
  // The document is released while its session, its directory and the message function are still
  // there; the directory goes last.
  void TearDown() override {
    DocRelease(&doc_);
    DocumentSetMessages(nullptr);
    std::filesystem::remove_all(dir_);
  }

  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  // The profile is written under the name that ZPROFILE selects, and both files must exist before
  // DocOpen reads them. Passes on DocOpen's result, 0 for success.
  int Open(const std::string& profile, const std::string& text) {
    Write("profiles/DOC.fp", profile);
    Write("f.txt", text);
    return DocOpen(&doc_, &s_, (dir_ / "f.txt").string());
  }
  // Copies the text of the data lines and skips other types, such as the bottom of file, so a
  // later edit does not alter a list already taken.
  std::vector<std::string> DataLines() {
    std::vector<std::string> out;
    for (Line* l = DocFirstLine(&doc_); l; l = LineNext(l))
      if (l->type == LineType::Data) out.emplace_back(LineView(l));
    return out;
  }

  std::filesystem::path dir_;
  Session s_;
  Document doc_;
};

TEST_F(DocumentTest, AFileLoadsInChunksWithoutAView) {
  std::string text;
  for (int i = 1; i <= 3 * kLoadChunkRecords; ++i) text += "record " + std::to_string(i) + "\n";
  VarSetValue(&s_, "ZEDITVIRTUALLOAD", "TRUE");
  ASSERT_EQ(Open("Recfm=Variable\nMaxRecLen=40\n", text), 0);
  EXPECT_TRUE(DocCanLoad(&doc_));
  EXPECT_LT(DataLines().size(), 3u * kLoadChunkRecords);
  // The call in the condition does the loading; the loop ends at the first result other than 1.
  while (LoadNextChunk(&doc_) == 1) {
  }
  EXPECT_FALSE(DocCanLoad(&doc_));
  const std::vector<std::string> lines = DataLines();
  ASSERT_EQ(lines.size(), 3u * kLoadChunkRecords);
  // The literal is three chunks of 120 records, so it has to follow any change of
  // kLoadChunkRecords.
  EXPECT_EQ(lines.back(), "record 360");
  // "record " takes indexes 0 to 6, so index 7 is the first digit of the number.
  EXPECT_EQ(LineIndexDataLine(&doc_, 2)->text[7], '2');
  EXPECT_EQ(DocCheckInvariants(&doc_), "");
  EXPECT_FALSE(doc_.modified);
}

TEST_F(DocumentTest, EditsAreJournalledAndTakenBackWithoutAView) {
  ASSERT_EQ(Open("Recfm=Variable\nMaxRecLen=40\n", "one\ntwo\nthree\n"), 0);
  UndoPoolCreate(&doc_);
  Line* two = LineIndexDataLine(&doc_, 2);
  // Journalled before the replacement, while the line still holds "two"; afterwards the old text
  // would be gone.
  LineJournalChange(&doc_, two);
  LineReplaceText(&doc_, two, "TWO");
  DocDeleteLine(&doc_, LineIndexDataLine(&doc_, 3), 1, DeletedLines::Free, Repaint::Now);
  Line* added = LineNew(&doc_, "four", 4);
  LineSetType(added, LineType::Data);
  DocInsertLineBefore(&doc_, static_cast<Line*>(doc_.lines.tail), added);  // before the bottom of file
  // The change, the delete and the insert above share one undo level, which is why a single
  // take-back below reverses all three.
  ++doc_.undoLevel;
  EXPECT_EQ(DataLines(), (std::vector<std::string>{"one", "TWO", "four"}));
  EXPECT_TRUE(doc_.modified);
  EXPECT_EQ(DocCheckInvariants(&doc_), "");

  const UndoTaken taken = UndoTakeBackLevel(&doc_);
  EXPECT_TRUE(taken.any && taken.linesMoved && taken.linesRemoved);
  EXPECT_EQ(DataLines(), (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_TRUE(UndoJournalEmpty(&doc_));
  EXPECT_EQ(DocCheckInvariants(&doc_), "");

  // An empty journal says so through the function the document was given.
  EXPECT_FALSE(UndoTakeBackLevel(&doc_).any);
  ASSERT_EQ(g_messages.size(), 1u);
  EXPECT_EQ(g_messages[0].first, "UNDO journal empty or UNDO is disabled.");
  EXPECT_EQ(g_messages[0].second, MessageIn::Box);
}

TEST_F(DocumentTest, AMissingFileIsANewDocumentAndABadProfileIsToldAbout) {
  Write("profiles/DOC.fp", "Recfm=Variable\nMaxRecLen=nonsense\n");
  ASSERT_EQ(DocOpen(&doc_, &s_, (dir_ / "new.txt").string()), 0);
  EXPECT_TRUE(doc_.newFile);
  EXPECT_EQ(doc_.displayName, "new.txt");
  EXPECT_TRUE(DataLines().empty());
  ASSERT_FALSE(g_messages.empty());
  // Searching backwards from position 0 can match only at the start, so this checks the prefix and
  // leaves the rest of the message open.
  EXPECT_EQ(g_messages[0].first.rfind("Invalid file profile keyword or value:", 0), 0u) << g_messages[0].first;
}

}  // namespace
