// RECENT: the files opened last by any session, with a file action (edit,
// browse, info, print) for the rows chosen.
#include <algorithm>
#include <string>
#include <vector>

#include "core/frames.h"
#include "core/interp.h"
#include "core/message.h"
#include "core/registry.h"
#include "core/session.h"
#include "core/text.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"
#include "filelist/filelist.h"

namespace {

constexpr std::size_t kNameWidthMax = 32;

// The filled entries of the recent-file list, newest first.
std::vector<std::string> RecentPaths(Session* s) {
  std::vector<std::string> paths;
  for (int i = 0; s->registry && i < RecentFileCapacity(s->registry); ++i) {
    std::string path = RecentFileGet(s->registry, i);
    if (path.empty()) break;
    paths.push_back(std::move(path));
  }
  return paths;
}

std::string FileName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

void DlgRecentReply(Session* s) {
  std::string reply(VarGetValue(s, "ZMRULIST.POPUP.REPLY"));
  if (reply.empty()) reply = VarGetValue(s, "Recent.BtnPushed");
  const char letter = reply.empty() ? 0 : TextUpperChar(reply[0]);
  const int selected = TextLeadingNumber(VarGetValue(s, "ZMRULIST.REPLY.0"));
  if (selected <= 0) {
    ShowMessage(s, "Must select a file before applying operation.", MessageIn::Box);
    FrameDrop(s);
    WinPostCommand(s->mainWindow, 0, "DIALOG RECENT");
    return;
  }
  // Each row is matched with the path it was made from, not read back out of
  // it: a name may hold anything, the row's marker included.
  const int rows = TextLeadingNumber(VarGetValue(s, "ZMRULIST.0"));
  std::vector<std::string> chosen;
  for (int k = 1; k <= selected; ++k) {
    const std::string row(VarGetValue(s, "ZMRULIST.REPLY." + std::to_string(k)));
    for (int i = 1; i <= rows; ++i) {
      if (row == VarGetValue(s, "ZMRULIST." + std::to_string(i))) {
        chosen.emplace_back(VarGetValue(s, "Recent.Path." + std::to_string(i)));
        break;
      }
    }
  }
  // With files open in this process, ending the opened file goes back to
  // what was shown before; else RECENT comes back.
  if (SessionGetTaskCount(s) > 0 && VarGetValue(s, "ZNEWEDITS") != "StartNewSession") FrameDrop(s);
  for (const std::string& path : chosen) {
    if (DoFileLineCommand(s, path, letter) == -1) break;
  }
}

}  // namespace

void DlgRecentShow(Session* s) {
  VarSetValue(s, "ZMRULIST.POPUP.0", "4");
  VarSetValue(s, "ZMRULIST.POPUP.1", "Edit");
  VarSetValue(s, "ZMRULIST.POPUP.2", "Browse");
  VarSetValue(s, "ZMRULIST.POPUP.3", "Info");
  VarSetValue(s, "ZMRULIST.POPUP.4", "Print");
  VarSetValue(s, "ZMRULIST.POPUP.REPLY", "");
  const std::vector<std::string> paths = RecentPaths(s);
  std::size_t width = 0;
  for (const std::string& path : paths) width = std::max(width, std::min(FileName(path).size(), kNameWidthMax));
  for (std::size_t i = 0; i < paths.size(); ++i) {
    std::string name = FileName(paths[i]);
    if (name.size() > kNameWidthMax) name = name.substr(0, 29) + "...";
    name.resize(std::max(name.size(), width), ' ');
    VarSetValue(s, "ZMRULIST." + std::to_string(i + 1), name + "  --> " + paths[i]);
    VarSetValue(s, "Recent.Path." + std::to_string(i + 1), paths[i]);
  }
  // Only the filled entries: a row left from an earlier showing names a file
  // that is no longer on the list.
  VarSetValue(s, "ZMRULIST.0", std::to_string(paths.size()));
  if (DlgReplied(s, DlgShow(s, "recent"))) DlgRecentReply(s);
}

namespace {

[[maybe_unused]] const bool kRegistered = DialogRegister({"RECENT", DlgRecentShow});

}  // namespace
