/*
 * Builds, searches and frees singly linked alias lists whose nodes come from the guarded memory
 * pool; the caller owns the list header.
 */
#include "core/alias.h"

#include "core/mempool.h"
#include "core/text.h"

AliasNode* AliasNew(Session*, SListHeader* list, std::string_view text) {
  if (!list || text.empty()) return nullptr;
  std::size_t blank = text.find(' ');
  std::string_view alias = text.substr(0, blank);
  std::string_view actual;
  // "B  BROWSE" gives "B" and "BROWSE"; "B" alone, or with only blanks after it, is still stored,
  // with an empty actual.
  if (blank != std::string_view::npos) {
    std::size_t start = text.find_first_not_of(' ', blank);
    if (start != std::string_view::npos) actual = text.substr(start);
  }
  if (alias.size() > kAliasVerbMax || actual.size() > kAliasActualMax) return nullptr;
  auto* node = MemNew<AliasNode>();
  if (!node) return nullptr;
  CopyToField(node->alias, alias);
  CopyToField(node->actual, actual);
  SListAppend(list, node);
  return node;
}

void AliasDelete(Session*, SListHeader* list, AliasNode* node) {
  if (!node) return;
  SListRemove(list, node);
  MemFree(node);
}

AliasNode* AliasFind(Session*, const SListHeader* list, std::string_view verb) {
  // Nodes are appended, so of two equal verbs the one added earlier wins.
  for (auto* n = static_cast<AliasNode*>(ListFirst(list)); n; n = static_cast<AliasNode*>(n->link.next)) {
    if (verb == n->alias) return n;
  }
  return nullptr;
}

// The loop ends because AliasDelete unlinks the head on every pass.
void AliasListFree(Session* s, SListHeader* list) {
  if (!list) return;
  while (auto* n = static_cast<AliasNode*>(ListFirst(list))) AliasDelete(s, list, n);
  *list = SListHeader{};
}
