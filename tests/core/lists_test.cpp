/*
 * Checks the doubly linked ListHeader and the singly linked SListHeader by building small lists
 * from records on the stack and comparing their ids in order. The lists link records through
 * fields inside the records themselves, so a record must outlive its stay on a list. The two Ids
 * helpers walk a list from its head, and the doubly linked one also verifies back links, tail and
 * count, so most steps test the whole structure at once. The two families differ on bad arguments:
 * the first ignores them, the second answers with a distinct code.
 */
#include "core/lists.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The links come first because the list functions are given the record's address alone, with no
// offset to the links.
struct Rec {
  ListLinks links;
  int id = 0;
};

struct Node {
  SListLink link;
  int id = 0;
};

// The ids from head to tail, after checking that the back links, the tail and
// the count agree with the forward walk.
std::vector<int> Ids(const ListHeader& list) {
  std::vector<int> ids;
  // Trails one record behind p, so it is what each back link must equal and, after the loop, what
  // the tail must be. For an empty list it stays null, which also demands a null tail.
  void* prev = nullptr;
  for (void* p = list.head; p; p = static_cast<Rec*>(p)->links.next) {
    EXPECT_EQ(static_cast<Rec*>(p)->links.prev, prev);
    ids.push_back(static_cast<Rec*>(p)->id);
    prev = p;
  }
  EXPECT_EQ(list.tail, prev);
  EXPECT_EQ(list.count, static_cast<int>(ids.size()));
  return ids;
}

// Does not check the tail, since popping the last node leaves it pointing at that node.
std::vector<int> Ids(const SListHeader& list) {
  std::vector<int> ids;
  for (void* p = list.head; p; p = static_cast<Node*>(p)->link.next) ids.push_back(static_cast<Node*>(p)->id);
  return ids;
}

using V = std::vector<int>;

TEST(ListTest, AppendInsertAndRemoveKeepLinksAndCount) {
  Rec r[6];
  for (int i = 0; i < 6; ++i) r[i].id = i;
  ListHeader list;
  ListAppend(&list, &r[1]);
  ListAppend(&list, &r[3]);
  ListInsertHead(&list, &r[0]);
  // The list is 0, 1, 3 at this point, so the new record needs both neighbours relinked.
  ListInsertBefore(&list, &r[3], &r[2]);
  ListAppend(&list, &r[4]);
  EXPECT_EQ(Ids(list), (V{0, 1, 2, 3, 4}));

  ListRemove(&list, &r[2]);  // middle
  EXPECT_EQ(Ids(list), (V{0, 1, 3, 4}));
  // Removal clears the record's own links, so it keeps no pointer into the list it left.
  EXPECT_EQ(r[2].links.prev, nullptr);
  EXPECT_EQ(r[2].links.next, nullptr);
  ListRemove(&list, &r[0]);  // head
  ListRemove(&list, &r[4]);  // tail
  EXPECT_EQ(Ids(list), (V{1, 3}));
  ListRemove(&list, &r[1]);
  ListRemove(&list, &r[3]);  // the only record
  EXPECT_EQ(list.head, nullptr);
  EXPECT_EQ(list.tail, nullptr);
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(r[3].links.prev, nullptr);
  EXPECT_EQ(r[3].links.next, nullptr);
}

TEST(ListTest, InsertBeforeHeadIsInsertHeadAndOnEmptyIsAppend) {
  Rec a{{}, 1}, b{{}, 2}, c{{}, 3};
  ListHeader list;
  // A null position is accepted here because the list is empty and there is no record to stand
  // before.
  ListInsertBefore(&list, nullptr, &a);
  EXPECT_EQ(Ids(list), (V{1}));
  ListInsertBefore(&list, &a, &b);
  EXPECT_EQ(Ids(list), (V{2, 1}));
  ListInsertBefore(&list, &b, &c);
  EXPECT_EQ(Ids(list), (V{3, 2, 1}));
}

TEST(ListTest, PopHeadTakesRecordsInOrderAndEmptyGivesNull) {
  Rec a{{}, 1}, b{{}, 2};
  ListHeader list;
  EXPECT_EQ(ListPopHead(&list), nullptr);
  // Popping from an empty list must not take the count below zero.
  EXPECT_EQ(list.count, 0);
  ListAppend(&list, &a);
  ListAppend(&list, &b);
  EXPECT_EQ(ListPopHead(&list), &a);
  EXPECT_EQ(a.links.next, nullptr);
  EXPECT_EQ(Ids(list), (V{2}));
  EXPECT_EQ(ListPopHead(&list), &b);
  EXPECT_EQ(ListPopHead(&list), nullptr);
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(ListPopHead(nullptr), nullptr);
}

TEST(ListTest, NullHeadersAndRecordsAreIgnored) {
  Rec a{{}, 1};
  ListHeader list;
  ListAppend(nullptr, &a);
  ListInsertHead(nullptr, &a);
  ListAppend(&list, nullptr);
  ListInsertHead(&list, nullptr);
  ListInsertBefore(&list, nullptr, nullptr);
  ListRemove(&list, nullptr);
  ListRemove(nullptr, &a);
  EXPECT_EQ(Ids(list), V{});
}

TEST(ListTest, AccessorsReadHeadersLikeRecordLinks) {
  Rec a{{}, 1}, b{{}, 2};
  ListHeader list;
  ListAppend(&list, &a);
  ListAppend(&list, &b);
  EXPECT_EQ(ListFirst(&list), &a);
  // The second pointer of a header is its tail, and b is the tail here. A record's next link is
  // read by the same untyped call, which cannot tell the two apart, so both must lie at the same
  // place.
  EXPECT_EQ(ListNext(&list), &b);
  // The same through untyped pointers, as code walking generic records does.
  const void* header = &list;
  EXPECT_EQ(ListFirst(header), &a);
  EXPECT_EQ(ListNext(header), &b);
  EXPECT_EQ(ListNext(&a), &b);
  EXPECT_EQ(ListNext(&b), nullptr);

  Node n1{{}, 1}, n2{{}, 2};
  SListHeader slist;
  SListAppend(&slist, &n1);
  SListAppend(&slist, &n2);
  EXPECT_EQ(ListFirst(&slist), &n1);
  // A node's link sits where a header keeps its head, so the call that gives a list's first node
  // also steps from node to node.
  EXPECT_EQ(ListFirst(&n1), &n2);
  EXPECT_EQ(ListFirst(&n2), nullptr);
}

// The code tells which argument was bad and in which operation: 1 and 2 for push, 3 and 4 for
// append, 6 to 8 for remove, where 6 means the list was empty.
TEST(SListTest, ResultCodesForBadArguments) {
  Node n{{}, 1};
  SListHeader list;
  EXPECT_EQ(SListPush(&list, nullptr), 1);
  EXPECT_EQ(SListPush(nullptr, &n), 2);
  EXPECT_EQ(SListAppend(&list, nullptr), 3);
  EXPECT_EQ(SListAppend(nullptr, &n), 4);
  EXPECT_EQ(SListRemove(nullptr, &n), 8);
  EXPECT_EQ(SListRemove(&list, nullptr), 7);
  EXPECT_EQ(SListRemove(&list, &n), 6);
  EXPECT_EQ(SListPop(nullptr), nullptr);
  EXPECT_EQ(SListPop(&list), nullptr);
  EXPECT_EQ(SListCount(&list), 0);
  EXPECT_EQ(SListCount(nullptr), 0);
  EXPECT_EQ(list.head, nullptr);
}

TEST(SListTest, PushPopAndAppendAfterEmptying) {
  Node a{{}, 1}, b{{}, 2}, c{{}, 3};
  SListHeader list;
  EXPECT_EQ(SListPush(&list, &a), 0);
  EXPECT_EQ(list.tail, &a);
  EXPECT_EQ(SListPush(&list, &b), 0);
  EXPECT_EQ(Ids(list), (V{2, 1}));
  EXPECT_EQ(list.tail, &a);
  EXPECT_EQ(SListPop(&list), &b);
  EXPECT_EQ(b.link.next, &a);  // left as it was
  EXPECT_EQ(SListPop(&list), &a);
  EXPECT_EQ(list.head, nullptr);
  EXPECT_EQ(list.tail, &a);  // stale, as documented
  // Append has to judge emptiness by the head. Going by the stale tail, it would hang c behind a
  // and leave the head null.
  EXPECT_EQ(SListAppend(&list, &c), 0);
  EXPECT_EQ(list.head, &c);
  EXPECT_EQ(list.tail, &c);
  EXPECT_EQ(SListAppend(&list, &a), 0);
  EXPECT_EQ(Ids(list), (V{3, 1}));
  EXPECT_EQ(SListCount(&list), 2);
}

TEST(SListTest, RemoveRelinksAndKeepsTail) {
  Node a{{}, 1}, b{{}, 2}, c{{}, 3}, d{{}, 4}, e{{}, 5};
  SListHeader list;
  for (Node* n : {&a, &b, &c}) SListAppend(&list, n);
  EXPECT_EQ(SListRemove(&list, &c), 0);
  // Without back links, the node before c has to be found by walking from the head; it becomes the
  // tail.
  EXPECT_EQ(list.tail, &b);
  // Code 5 means the list has nodes but not this one, unlike 6 for an empty list.
  EXPECT_EQ(SListRemove(&list, &d), 5);
  EXPECT_EQ(Ids(list), (V{1, 2}));
  SListAppend(&list, &d);
  EXPECT_EQ(Ids(list), (V{1, 2, 4}));
  EXPECT_EQ(SListRemove(&list, &b), 0);  // middle
  EXPECT_EQ(SListRemove(&list, &a), 0);  // head
  EXPECT_EQ(Ids(list), (V{4}));
  EXPECT_EQ(list.tail, &d);
  // Works because removing the middle and the head left the tail at d; a wrong tail would lose e
  // from the walk.
  SListAppend(&list, &e);
  EXPECT_EQ(Ids(list), (V{4, 5}));
  EXPECT_EQ(SListCount(&list), 2);
}

TEST(SListTest, InsertBefore) {
  Node a{{}, 1}, b{{}, 2}, c{{}, 3}, d{{}, 4}, x{{}, 9};
  SListHeader list;
  // On an empty list the node becomes the only one, tail included.
  EXPECT_EQ(SListInsertBefore(&list, nullptr, &b), 0);
  EXPECT_EQ(list.tail, &b);
  EXPECT_EQ(SListInsertBefore(&list, &b, &a), 0);  // before the head
  SListAppend(&list, &d);
  EXPECT_EQ(SListInsertBefore(&list, &d, &c), 0);
  EXPECT_EQ(Ids(list), (V{1, 2, 3, 4}));
  EXPECT_EQ(list.tail, &d);
  // A node not on the list is refused, the list unchanged.
  EXPECT_EQ(SListInsertBefore(&list, &x, &x), 5);
  // A null position is refused once the list has nodes, although an empty list accepts it.
  EXPECT_EQ(SListInsertBefore(&list, nullptr, &x), 5);
  EXPECT_EQ(Ids(list), (V{1, 2, 3, 4}));
  EXPECT_EQ(SListInsertBefore(&list, &a, nullptr), 1);
  EXPECT_EQ(SListInsertBefore(nullptr, &a, &x), 2);
}

}  // namespace
