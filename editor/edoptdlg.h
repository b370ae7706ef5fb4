// The editor options: the page EDOPT and the property sheet EDOPTGEN.
#pragma once

#include <string>
#include <string_view>

struct PropSheet;
struct Session;

// The popup commands ZEDIT.POPUP.1 to 12 as one list, up to the first empty
// one: separated by commas, an item holding a comma, a blank or a double
// quote between double quotes (a double quote in it written twice).
std::string EdOptPopupCmdsText(Session* s);
// Adds that list to the sheet as the property PopupCommands; PropertyAdd's result.
int EdOptPopupCmdsAdd(Session* s, PropSheet* sheet);
// Stores such a list back into the twelve variables (at most twelve items;
// the rest are emptied) and says that the change waits for the next start.
void EdOptPopupCmdsStore(Session* s, std::string_view list);
// Applies one "name=value" of the sheet to its variable, with its checks; 0,
// or -1 for a text without '=' or a name the sheet does not hold.
int DlgEdOptGenReply(Session* s, std::string_view text);
