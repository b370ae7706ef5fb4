#include "dialogs/drivlist.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/frames.h"
#include "core/interp.h"
#include "core/message.h"
#include "core/session.h"
#include "core/text.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"
#include "dialogs/openoptions.h"

namespace {

std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}
std::string RightAligned(const std::string& text, std::size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

constexpr std::string_view kPathHeader = "Mounted on";
constexpr std::string_view kTypeHeader = "Type";
constexpr std::string_view kDeviceHeader = "Device";

// A row fits the list of drivlist.dlg (76 wide) beside its scroll bar. The
// size columns and the blanks between the columns take 28; the mount point,
// the type and the device share the rest.
constexpr std::size_t kRowWidth = 75;
constexpr std::size_t kNamesWidth = kRowWidth - 28;
// Where they do not fit, the type and the device keep at most these, and the
// mount point the rest.
constexpr std::size_t kTypeMost = 8, kDeviceMost = 12;

// The rows the dialog shows, one per entry, and the header above them.
struct DriveRows {
  std::string header;
  std::vector<std::string> rows;
};

// Each column as wide as its longest text; where the three do not fit, a
// long text is cut in its middle, so that a mount point shows its beginning
// and its last directory.
DriveRows Rows(const std::vector<DriveEntry>& drives) {
  std::size_t pathWidth = kPathHeader.size(), typeWidth = kTypeHeader.size(), deviceWidth = kDeviceHeader.size();
  for (const DriveEntry& d : drives) {
    pathWidth = std::max(pathWidth, d.mount.mountPoint.size());
    typeWidth = std::max(typeWidth, d.mount.type.size());
    deviceWidth = std::max(deviceWidth, d.mount.device.size());
  }
  if (pathWidth + typeWidth + deviceWidth > kNamesWidth) {
    typeWidth = std::min(typeWidth, kTypeMost);
    pathWidth = std::min(pathWidth, kNamesWidth - typeWidth - std::min(deviceWidth, kDeviceMost));
    deviceWidth = std::min(deviceWidth, kNamesWidth - typeWidth - pathWidth);
  }
  auto column = [](std::string_view text, std::size_t width) { return Padded(TextCutMiddle(text, width), width); };
  DriveRows out;
  out.header = column(kPathHeader, pathWidth) + "  " + RightAligned("Total", 6) + "  " + RightAligned("Used", 6) +
               "  " + RightAligned("Free", 6) + "  " + column(kTypeHeader, typeWidth) + "  " +
               std::string(kDeviceHeader);
  for (const DriveEntry& d : drives) {
    out.rows.push_back(column(d.mount.mountPoint, pathWidth) + "  " + DriveSizeColumns(d.space) +
                       column(d.mount.type, typeWidth) + "  " + TextCutMiddle(d.mount.device, deviceWidth));
  }
  return out;
}

void Box(Session* s, std::string_view text) { ShowMessage(s, text, MessageIn::Box); }

void ShowAgain(Session* s) {
  FrameDrop(s);
  WinPostCommand(s->mainWindow, 0, "DIALOG DRIVLIST");
}

void DlgDrivListReply(Session* s) {
  // The row chosen names its file system by its place in the list: its text
  // may show the mount point cut short.
  const int row = TextLeadingNumber(VarGetValue(s, "DrivList.List.Reply.Index.1"));
  if (TextLeadingNumber(VarGetValue(s, "DrivList.List.Reply.0")) <= 0 || row < 1 ||
      row > static_cast<int>(s->driveList.size())) {
    Box(s, "You must select a drive before clicking on OPEN or pressing ENTER.");
    return ShowAgain(s);
  }
  if (!OpenProfileOverrideStore(s)) return ShowAgain(s);
  VarSetValue(s, "ZIMACRO", VarGetValue(s, "ZOPEN.IMACRO"));
  VarSetValue(s, "ZXMACRO", VarGetValue(s, "ZOPEN.XMACRO"));
  OpenListOptionsStore(s, "DrivList.Recurs");
  VarSetValue(s, "ZFLIST.PATH", s->driveList[static_cast<std::size_t>(row - 1)].mount.mountPoint);
  VarSetValue(s, "ZFLIST.TYPE", "*.*");
  // The dialog stays below the list, and the drives stay as gathered.
  WinPostCommand(s->mainWindow, 0, "FILELIST NEW");
}

}  // namespace

std::string DriveSizeColumns(const MountSpace& space) {
  if (!space.known) {
    const std::string unknown = RightAligned("?", 6) + "  ";
    return unknown + unknown + unknown;
  }
  std::uint64_t total = space.totalBytes / 1024, free = space.freeBytes / 1024;
  char unit = 'K';
  if (total > 9999) {
    total /= 1024;
    free /= 1024;
    unit = 'M';
    if (total > 9998) {
      total /= 1024;
      free /= 1024;
      unit = 'G';
    }
  }
  const std::uint64_t used = total > free ? total - free : 0;
  std::string out;
  for (std::uint64_t n : {total, used, free}) out += RightAligned(std::to_string(n), 5) + unit + "  ";
  return out;
}

void DriveListBuild(Session* s, std::string_view mountTable,
                    const std::function<MountSpace(const std::string& mountPoint)>& space,
                    std::chrono::milliseconds networkLimit) {
  s->driveListStale = false;
  s->driveList.clear();
  std::vector<MountEntry> mounts = MountTableParse(mountTable);
  for (std::size_t i = 0; i < mounts.size(); ++i) {
    const MountEntry& m = mounts[i];
    if (MountIsPseudo(m.type) || m.mountPoint.empty()) continue;
    // A later mount on the same point hides this one.
    const bool hidden = std::any_of(mounts.begin() + static_cast<std::ptrdiff_t>(i) + 1, mounts.end(),
                                    [&](const MountEntry& later) { return later.mountPoint == m.mountPoint; });
    if (hidden) continue;
    DriveEntry d{m, {}};
    if (MountIsNetwork(m.type)) {
      const std::string point = m.mountPoint;
      d.space = MountSpaceWithin([space, point] { return space(point); }, networkLimit);
    } else {
      std::error_code ec;
      if (!std::filesystem::is_directory(m.mountPoint, ec)) continue;
      d.space = space(m.mountPoint);
    }
    s->driveList.push_back(std::move(d));
  }
}

void DlgDrivListShow(Session* s) {
  const std::pair<const char*, const char*> copies[] = {{"ZOPEN.PROFILE", "ZPROFILE"},
                                                        {"ZOPEN.IMACRO", "ZIMACRO"},
                                                        {"ZOPEN.XMACRO", "ZXMACRO"},
                                                        {"ZOPEN.MAXRECLEN", "ZMAXRECLEN"},
                                                        {"ZOPEN.SHOW.FILES", "ZFLIST.SHOW.FILES"},
                                                        {"ZOPEN.BROWSE", "ZBROWSE"}};
  for (const auto& [working, setting] : copies) VarSetValue(s, working, VarGetValue(s, setting));
  VarSetValue(s, "ZOPEN.SHOW.DIRS", "TRUE");
  VarSetValue(s, "DrivList.Recurs", "FALSE");
  if (s->driveListStale || s->driveList.empty())
    DriveListBuild(s, MountTableRead(), MountSpaceOf, kDriveNetworkLimit);
  const DriveRows rows = Rows(s->driveList);
  VarSetValue(s, "DrivList.Header", rows.header);
  VarSetValue(s, "DrivList.List.0", std::to_string(rows.rows.size()));
  for (std::size_t i = 0; i < rows.rows.size(); ++i)
    VarSetValue(s, "DrivList.List." + std::to_string(i + 1), rows.rows[i]);
  VarSetValue(s, "DrivList.List.Reply.0", "0");
  DlgSetPopup(s, "DrivList", {"Open"});
  const int outcome = DlgShow(s, "DrivList");
  // Left without a choice, the drives are gathered anew next time.
  if (outcome == kDlgClosed || outcome == kDlgFailed) s->driveListStale = true;
  if (DlgReplied(s, outcome)) DlgDrivListReply(s);
}

namespace {

[[maybe_unused]] const bool kRegistered = DialogRegister({"DRIVLIST", DlgDrivListShow});

}  // namespace
