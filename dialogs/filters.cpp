// The FILTERS dialog lists the sixteen file filters of the file-open dialog
// (ZFILTERS.1 to ZFILTERS.16, the filled ones at the front) and adds, edits
// and deletes them; FILTERS2 edits one. Each filter is a description, a blank
// and its file types ("COBOL Program Source *.cbl").
#include <algorithm>
#include <string>
#include <string_view>

#include "core/frames.h"
#include "core/interp.h"
#include "core/message.h"
#include "core/text.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"

namespace {

constexpr int kFilterSlots = 16;

std::string Slot(int n) { return "ZFILTERS." + std::to_string(n); }
std::string SlotValue(Session* s, int n) { return std::string(VarGetValue(s, Slot(n))); }

void Box(Session* s, std::string_view text) { ShowMessage(s, text, MessageIn::Box); }

// After a refusal the list comes back with the user's values.
void ShowListAgain(Session* s) {
  FrameDrop(s);
  WinPostCommand(s->mainWindow, 0, "DIALOG FILTERS");
}

// The text without the blanks that stand before a non-blank: a padded row of
// the list and the stored filter come out the same, a trailing blank does not.
std::string WithoutInnerBlanks(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ' ' && text.find_first_not_of(' ', i) != std::string_view::npos) continue;
    out += text[i];
  }
  return out;
}

// The slot (from 1) whose filter a row of the list shows; 0 when none.
int SlotOfRow(Session* s, std::string_view row) {
  const std::string wanted = WithoutInnerBlanks(row);
  for (int n = 1; n <= kFilterSlots; ++n) {
    if (WithoutInnerBlanks(SlotValue(s, n)) == wanted) return n;
  }
  return 0;
}

void EditSlot(Session* s, int index, std::string_view text) {
  VarSetValue(s, "Filters.Zindex", std::to_string(index));
  VarSetValue(s, "Filters2.Filter", text);
  WinPostCommand(s->mainWindow, 0, "DIALOG FILTERS2");
}

void DlgFiltersReply(Session* s) {
  std::string reply(VarGetValue(s, "Filters.Popup.Reply"));
  if (reply.empty()) reply = VarGetValue(s, "Filters.BtnPushed");
  const char action = reply.empty() ? 0 : reply[0];
  if (action == 'E' || action == 'D') {
    if (TextLeadingNumber(VarGetValue(s, "Filters.List.Reply.0")) <= 0) {
      Box(s, "Must select at least one entry.");
      ShowListAgain(s);
      return;
    }
    const int slot = SlotOfRow(s, VarGetValue(s, "Filters.List.Reply.1"));
    if (slot == 0) {
      Box(s, "Selected entry is not a ZFILTERS* var");
      ShowListAgain(s);
      return;
    }
    if (action == 'E') {
      EditSlot(s, slot - 1, SlotValue(s, slot));
      return;
    }
    for (int n = slot; n < kFilterSlots; ++n) VarSetValue(s, Slot(n), SlotValue(s, n + 1));
    VarSetValue(s, Slot(kFilterSlots), "");
    ShowListAgain(s);
    return;
  }
  if (action == 'N') {
    // The slot after the highest filled one; the first when none is.
    const int next = VarGetValue(s, Slot(1)).empty() ? 0 : TextLeadingNumber(VarGetValue(s, "ZFILTERS.HIGH.INDEX")) + 1;
    if (next >= kFilterSlots) {
      Box(s, "Maximum number of filters allowed is " + std::to_string(kFilterSlots) + ".");
      ShowListAgain(s);
      return;
    }
    EditSlot(s, next, "");
    return;
  }
  FramePop(s);
}

void DlgFilters2Reply(Session* s) {
  const std::string text(VarGetValue(s, "Filters2.Filter"));
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) {
    FramePop(s);
    return;
  }
  const std::size_t blank = text.find(' ', start);
  const int index = TextLeadingNumber(VarGetValue(s, "Filters.Zindex"));
  if (blank == std::string::npos || text.find('*', blank) == std::string::npos) {
    Box(s, "Filter requires file type (e.g. 'All files *.*')");
    FrameDrop(s);
    DlgFilters2Show(s);
    return;
  }
  // The slot comes from a variable anyone may set: one outside the sixteen is not written.
  if (index >= 0 && index < kFilterSlots) VarSetValue(s, Slot(index + 1), text);
  FramePop(s);
}

}  // namespace

void DlgFiltersShow(Session* s) {
  VarSetValue(s, "ZFILTERS.HIGH.INDEX", "0");
  std::size_t width = 0;
  for (int n = 1; n <= kFilterSlots; ++n) {
    const std::string filter = SlotValue(s, n);
    if (filter.empty()) continue;
    VarSetValue(s, "ZFILTERS.HIGH.INDEX", std::to_string(n - 1));
    const std::size_t blank = filter.rfind(' ');
    width = std::max(width, blank == std::string::npos ? 0 : blank);
  }
  auto padded = [width](std::string text) {
    text.resize(std::max(text.size(), width), ' ');
    return text + "   ";
  };
  VarSetValue(s, "Filters.Header", padded("File Content") + "File Type(s)");
  for (int n = 1; n <= kFilterSlots; ++n) {
    const std::string filter = SlotValue(s, n);
    std::string row;
    if (!filter.empty()) {
      const std::size_t blank = filter.rfind(' ');
      const std::string description = blank == std::string::npos ? "" : filter.substr(0, blank);
      row = padded(description) + std::string(OpenFileFilterPattern(filter));
    }
    VarSetValue(s, "Filters.List." + std::to_string(n), row);
  }
  VarSetValue(s, "Filters.List.0", std::to_string(kFilterSlots));
  DlgSetPopup(s, "Filters", {"Edit", "Delete"});
  if (DlgReplied(s, DlgShow(s, "filters"))) DlgFiltersReply(s);
}

void DlgFilters2Show(Session* s) {
  if (DlgReplied(s, DlgShow(s, "filters2"))) DlgFilters2Reply(s);
}
