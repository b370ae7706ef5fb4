// Command aliases (a verb of the user's own for a command verb, such as B for
// BROWSE) and profile aliases (a file extension for a file-profile name). The
// session keeps one list of each, in the order the aliases were added.
#pragma once

#include <string_view>

#include "core/lists.h"

struct Session;

inline constexpr int kAliasVerbMax = 14;    // characters of an alias verb
inline constexpr int kAliasActualMax = 16;  // characters of a command verb or profile name

// One alias: a zeroed guarded block on its list.
struct AliasNode {
  SListLink link;
  char alias[kAliasVerbMax + 1];
  char actual[kAliasActualMax + 1];
};

// Appends an alias made from a text: the alias verb up to the first blank, the
// actual after the blanks that follow. An empty text adds nothing. A verb or an
// actual longer than its field is not stored (cutting it would make a different
// alias or name a different command): null then.
AliasNode* AliasNew(Session* s, SListHeader* list, std::string_view text);
// Unlinks the node from the list and frees it; a null node is ignored.
void AliasDelete(Session* s, SListHeader* list, AliasNode* node);
// The first node whose alias verb equals the verb exactly (case matters), or null.
AliasNode* AliasFind(Session* s, const SListHeader* list, std::string_view verb);
// Frees every node of a list and leaves it empty.
void AliasListFree(Session* s, SListHeader* list);
