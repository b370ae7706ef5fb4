// Intrusive lists: records that can be on a list begin with their link words,
// and the operations relink records in place. They never allocate or free.
#pragma once

// The first two words of every record that can be on a doubly linked list.
struct ListLinks {
  void* prev = nullptr;
  void* next = nullptr;
};

// A counted doubly linked list; its first two words read like a record's links.
struct ListHeader {
  void* head = nullptr;
  void* tail = nullptr;
  int count = 0;
};

// The first word of every record that can be on a singly linked list.
struct SListLink {
  void* next = nullptr;
};

struct SListHeader {
  void* head = nullptr;
  void* tail = nullptr;  // meaningful only while head is not null
};

// Doubly linked lists. A record given to these begins with its ListLinks.
// Null headers and null records are ignored.
void ListAppend(ListHeader* list, void* record);
void ListInsertHead(ListHeader* list, void* record);
// `before` must be on the list; on an empty list this appends.
void ListInsertBefore(ListHeader* list, void* before, void* record);
// `record` must be on the list; its links are cleared.
void ListRemove(ListHeader* list, void* record);
void* ListPopHead(ListHeader* list);

// The second word of a record (its next link) or of a header (its tail), and
// the first word of a header (its head) or of a singly linked node (its next).
// The record forms read the word itself, so a header handed over as a plain
// pointer reads the same as through the typed forms.
void* ListNext(const void* record);
inline void* ListNext(const ListHeader* list) { return list ? list->tail : nullptr; }
void* ListFirst(const void* p);
inline void* ListFirst(const ListHeader* list) { return list ? list->head : nullptr; }
inline void* ListFirst(const SListHeader* list) { return list ? list->head : nullptr; }

// Results of the singly linked operations.
enum : int {
  kSListDone = 0,
  kSListPushNullNode = 1,
  kSListPushNullList = 2,
  kSListAppendNullNode = 3,
  kSListAppendNullList = 4,
  kSListNotOnList = 5,
  kSListRemoveEmpty = 6,
  kSListRemoveNullNode = 7,
  kSListRemoveNullList = 8,
};

// Singly linked lists. A node given to these begins with its SListLink.
int SListPush(SListHeader* list, void* node);
// The front node, or null for a null or empty list. The node's link word and
// the list's tail are left as they are.
void* SListPop(SListHeader* list);
int SListAppend(SListHeader* list, void* node);
// Inserting before the head pushes; on an empty list the node becomes the only
// one. A null node or list gives the push codes; a `before` that is not on the
// list gives kSListNotOnList and changes nothing.
int SListInsertBefore(SListHeader* list, void* before, void* node);
int SListRemove(SListHeader* list, void* node);
int SListCount(const SListHeader* list);
