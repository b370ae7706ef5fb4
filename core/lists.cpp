/*
 * Links and unlinks records through the pointer words they begin with, so a record can be on only
 * one list at a time through the same words. In both kinds a null head alone means empty. The
 * doubly linked operations keep head, tail and count in step; the singly linked ones keep no count
 * and can leave a stale tail on an empty list.
 */
#include "core/lists.h"

#include <cstring>

namespace {

ListLinks* Links(void* record) { return static_cast<ListLinks*>(record); }
SListLink* Link(void* node) { return static_cast<SListLink*>(node); }

// Reads the n-th pointer-sized word of a record or header; the two kinds share
// their first words, which is what lets one accessor serve both.
void* Word(const void* p, int n) {
  if (!p) return nullptr;
  void* word;
  // Copies the bytes because p may be a record or a header, not an array of pointers; n = 1 reads
  // the second word.
  std::memcpy(&word, static_cast<const char*>(p) + n * sizeof(void*), sizeof word);
  return word;
}

}  // namespace

void ListAppend(ListHeader* list, void* record) {
  if (!list || !record) return;
  ListLinks* r = Links(record);
  r->next = nullptr;
  if (list->head) {
    Links(list->tail)->next = record;
    r->prev = list->tail;
  } else {
    r->prev = nullptr;
    list->head = record;
  }
  list->tail = record;
  ++list->count;
}

void ListInsertHead(ListHeader* list, void* record) {
  if (!list || !record) return;
  if (!list->head) {
    // Appending also sets the tail, which the steps below leave alone.
    ListAppend(list, record);
    return;
  }
  ListLinks* r = Links(record);
  Links(list->head)->prev = record;
  r->prev = nullptr;
  r->next = list->head;
  list->head = record;
  ++list->count;
}

void ListInsertBefore(ListHeader* list, void* before, void* record) {
  if (!list || !record) return;
  if (!list->head) {
    ListAppend(list, record);
    return;
  }
  if (before == list->head) {
    ListInsertHead(list, record);
    return;
  }
  if (!before) return;
  ListLinks* b = Links(before);
  ListLinks* r = Links(record);
  // Needs a predecessor, which is why the head was handled above. Putting B before C in A, C: A's
  // next becomes B, B gets A and C, and C's prev changes last because two steps read it.
  Links(b->prev)->next = record;
  r->prev = b->prev;
  r->next = before;
  b->prev = record;
  ++list->count;
}

void ListRemove(ListHeader* list, void* record) {
  if (!list || !record) return;
  ListLinks* r = Links(record);
  if (record == list->head && record == list->tail) {
    list->head = list->tail = nullptr;
  } else if (record == list->head) {
    list->head = r->next;
    Links(list->head)->prev = nullptr;
  } else if (record == list->tail) {
    list->tail = r->prev;
    Links(list->tail)->next = nullptr;
  } else {
    Links(r->prev)->next = r->next;
    Links(r->next)->prev = r->prev;
  }
  // A loop that removes as it goes has to fetch the next record first, since the link is lost
  // here.
  r->prev = r->next = nullptr;
  --list->count;
}

void* ListPopHead(ListHeader* list) {
  if (!list || !list->head) return nullptr;
  void* head = list->head;
  ListRemove(list, head);
  return head;
}

void* ListNext(const void* record) { return Word(record, 1); }

void* ListFirst(const void* p) { return Word(p, 0); }

int SListPush(SListHeader* list, void* node) {
  if (!node) return kSListPushNullNode;
  if (!list) return kSListPushNullList;
  Link(node)->next = list->head;
  // Must test the old head, before the next step replaces it.
  if (!list->head) list->tail = node;
  list->head = node;
  return kSListDone;
}

void* SListPop(SListHeader* list) {
  if (!list || !list->head) return nullptr;
  void* node = list->head;
  // Popping the last node leaves tail pointing at it; push and append go by head, so they do not
  // follow it.
  list->head = Link(node)->next;
  return node;
}

int SListAppend(SListHeader* list, void* node) {
  if (!node) return kSListAppendNullNode;
  if (!list) return kSListAppendNullList;
  Link(node)->next = nullptr;
  if (list->head)
    Link(list->tail)->next = node;
  else
    list->head = node;
  list->tail = node;
  return kSListDone;
}

int SListInsertBefore(SListHeader* list, void* before, void* node) {
  if (!node) return kSListPushNullNode;
  if (!list) return kSListPushNullList;
  // An empty list has no node to insert before; the node becomes the only one,
  // with the tail set, so a later append does not write through a stale tail.
  if (!list->head) return SListAppend(list, node);
  if (before == list->head) return SListPush(list, node);
  for (void* p = list->head; p; p = Link(p)->next) {
    // The null test matters at the last node, whose null next would otherwise equal a null before.
    if (before && Link(p)->next == before) {
      Link(node)->next = before;
      Link(p)->next = node;
      return kSListDone;
    }
  }
  return kSListNotOnList;
}

int SListRemove(SListHeader* list, void* node) {
  if (!list) return kSListRemoveNullList;
  if (!node) return kSListRemoveNullNode;
  if (!list->head) return kSListRemoveEmpty;
  if (node == list->head) {
    SListPop(list);
    return kSListDone;
  }
  void* pred = list->head;
  while (Link(pred)->next && Link(pred)->next != node) pred = Link(pred)->next;
  if (!Link(pred)->next) return kSListNotOnList;
  Link(pred)->next = Link(node)->next;
  // When A, B, C loses C, pred is B and becomes the tail, so a later append links behind B.
  if (node == list->tail) list->tail = pred;
  return kSListDone;
}

int SListCount(const SListHeader* list) {
  if (!list) return 0;
  int n = 0;
  for (void* p = list->head; p; p = static_cast<SListLink*>(p)->next) ++n;
  return n;
}
