// Command and profile alias lists.
#include "core/alias.h"

#include <gtest/gtest.h>

#include <string>

#include "core/mempool.h"
#include "core/profile.h"
#include "core/session.h"

namespace {

// Fails a test that leaves allocated blocks behind, so a node that misses its release shows up
// even where the test itself checks only contents.
class AliasTest : public ::testing::Test {
 protected:
  // Both lists are emptied while s is still alive and before the count is compared. Nodes a test
  // leaves in them are therefore no failure.
  void TearDown() override {
    AliasListFree(&s, &s.cmdAliasList);
    AliasListFree(&s, &s.profileAliasList);
    EXPECT_EQ(MemBlockCount(), blocksBefore);
  }
  Session s;
  // Declared after s, and so counted after the session is built: blocks the session takes for
  // itself belong to the starting count.
  int blocksBefore = MemBlockCount();
};

TEST_F(AliasTest, NewSplitsVerbAndActualAndKeepsTheFieldWidths) {
  struct Case {
    std::string text;
    bool stored;
    const char* alias;
    const char* actual;
  } cases[] = {
      {"B   BROWSE", true, "B", "BROWSE"},
      {"X", true, "X", ""},
      {"CPY COBOL FIXED", true, "CPY", "COBOL FIXED"},  // the rest of the text, blanks and all
      {std::string(14, 'A') + " " + std::string(16, 'C'), true, nullptr, nullptr},
      {std::string(15, 'A') + " EDIT", false, nullptr, nullptr},
      {"LONG " + std::string(17, 'C'), false, nullptr, nullptr},
      {"", false, nullptr, nullptr},
  };
  // The limits are 14 characters for the alias and 16 for the actual; one more in either refuses
  // the whole text and leaves the list empty.
  for (const Case& c : cases) {
    SListHeader list;
    AliasNode* node = AliasNew(&s, &list, c.text);
    EXPECT_EQ(node != nullptr, c.stored) << c.text;
    if (node && c.alias) {
      EXPECT_STREQ(node->alias, c.alias);
      EXPECT_STREQ(node->actual, c.actual);
    }
    EXPECT_EQ(SListCount(&list), c.stored ? 1 : 0) << c.text;
    AliasListFree(&s, &list);
  }
}

TEST_F(AliasTest, FindIsExactAndDeleteKeepsTheOrder) {
  AliasNode* b = AliasNew(&s, &s.cmdAliasList, "B BROWSE");
  AliasNode* e = AliasNew(&s, &s.cmdAliasList, "E EDIT");
  AliasNew(&s, &s.cmdAliasList, "B SWAP");  // a second B is never found
  EXPECT_EQ(AliasFind(&s, &s.cmdAliasList, "B"), b);
  EXPECT_EQ(AliasFind(&s, &s.cmdAliasList, "b"), nullptr);
  EXPECT_EQ(AliasFind(&s, &s.cmdAliasList, "BROWSE"), nullptr);

  // The node taken out lies between the two B nodes, so the links on both sides must be mended.
  // Deleting null must change nothing.
  AliasDelete(&s, &s.cmdAliasList, e);
  AliasDelete(&s, &s.cmdAliasList, nullptr);
  AliasNew(&s, &s.cmdAliasList, "S SAVE");  // still goes to the end
  auto entries = ProfileAliasEntries(&s, &s.cmdAliasList);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].actual, "BROWSE");
  EXPECT_EQ(entries[1].actual, "SWAP");
  EXPECT_EQ(entries[2].alias, "S");
}

TEST_F(AliasTest, ProfileFunctionsUseTheSameNodes) {
  ProfileAliasAdd(&s, &s.profileAliasList, "CBL COBOL");
  ProfileAliasAdd(&s, &s.profileAliasList, "");
  AliasNode* n = AliasFind(&s, &s.profileAliasList, "CBL");
  ASSERT_NE(n, nullptr);
  EXPECT_STREQ(n->actual, "COBOL");
  // Clearing must give back the blocks at once, not leave them for TearDown.
  ProfileAliasClear(&s, &s.profileAliasList);
  EXPECT_EQ(ListFirst(&s.profileAliasList), nullptr);
  EXPECT_EQ(MemBlockCount(), blocksBefore);
}

}  // namespace
