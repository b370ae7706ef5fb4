// The drive list on a made-up mount table: which file systems it lists, a
// network file system that does not answer, the size columns and their
// units; the mount table read as the kernel writes it; and the dialog on its
// delivered definition through the scripted DlgShow.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/defaults.h"
#include "core/text.h"
#include "dialogs/drivlist.h"
#include "platform/mounts.h"
#include "tests/support/dialog_fixture.h"
#include "tests/support/tempdir.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

constexpr std::uint64_t kK = 1024, kM = 1024 * kK, kG = 1024 * kM;

TEST(MountTable, FieldsAreSplitAndTheirEscapesDecoded) {
  const std::vector<MountEntry> entries = MountTableParse(
      "/dev/sda1 / ext4 rw,relatime 0 0\n"
      "\n"
      "short line\n"
      "/dev/sdb1   /mnt/my\\040disk\\011tab\tvfat rw 0 0\r\n"
      "srv:/x /mnt/back\\slash\\08 nfs4 rw 0 0\n"
      "last /no/newline ext4");
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].device, "/dev/sda1");
  EXPECT_EQ(entries[0].mountPoint, "/");
  EXPECT_EQ(entries[0].type, "ext4");
  EXPECT_EQ(entries[1].mountPoint, "/mnt/my disk\ttab");
  EXPECT_EQ(entries[1].type, "vfat");
  EXPECT_EQ(entries[2].mountPoint, "/mnt/back\\slash\\08");
  EXPECT_EQ(entries[3].mountPoint, "/no/newline");
  EXPECT_TRUE(MountIsPseudo("proc"));
  EXPECT_FALSE(MountIsPseudo("ext4"));
  EXPECT_TRUE(MountIsNetwork("nfs4"));
  EXPECT_FALSE(MountIsNetwork("tmpfs"));
}

TEST(DriveSizes, EachDriveTakesTheUnitItsTotalFitsIn) {
  const struct {
    std::uint64_t total, free;
    const char* columns;
  } cases[] = {
      {1440 * kK, 400 * kK, " 1440K   1040K    400K  "},                    // a diskette
      {9999 * kK, 0, " 9999K   9999K      0K  "},
      {10000 * kK, 5000 * kK, "    9M      5M      4M  "},
      {512000 * kK, 12 * kM, "  500M    488M     12M  "},
      {9998 * kM, kM, " 9998M   9997M      1M  "},
      {9999 * kM, 5 * kG, "    9G      4G      5G  "},                      // exactly 9,999 MB
      {20000 * kG, 1000 * kG, "20000G  19000G   1000G  "},                   // longer numbers are not cut
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DriveSizeColumns({true, c.total, c.free, c.free}), c.columns) << c.total;
  }
  EXPECT_EQ(DriveSizeColumns({}), "     ?       ?       ?  ");
}

class DriveListTest : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    top = MakeTempDir("kov-drives-");
    fs::create_directories(top / "my disk");
    fs::create_directories(top / "profiles");
    std::ofstream(top / "profiles" / "COBOL.fp") << "Recfm=Variable\n";
    std::ofstream(top / "file") << "";
    VarSetValue(&s, "ZPATH.FILEPROFILES", (top / "profiles").string());
  }
  void LoadSettings() override { DefaultsApply(&s); }
  void TearDown() override {
    {
      std::lock_guard<std::mutex> hold(slow->lock);
      slow->released = true;
    }
    slow->wake.notify_all();
    DialogFixture::TearDown();
    fs::remove_all(top);
  }
  Strings Run(DlgReply reply, int boxes = 0) { return DialogFixture::Run(DlgDrivListShow, std::move(reply), boxes); }
  // The table: the root, the kernel's own, a disk with a blank in its mount
  // point, a slow network export, a file bound over a file, and a mount
  // point mounted over.
  std::string Table() {
    const std::string t = top.string();
    return "/dev/sda1 / ext4 rw 0 0\n"
           "proc /proc proc rw 0 0\n"
           "sysfs /sys sysfs rw 0 0\n"
           "/dev/sdb1 " + t + "/my\\040disk vfat rw 0 0\n"
           "srv:/export /mnt/slow nfs4 rw 0 0\n"
           "/dev/sda1 " + t + "/file ext4 rw 0 0\n"
           "/dev/sdc1 " + t + " ext4 rw 0 0\n"
           "/dev/sdd1 " + t + " xfs rw 0 0\n";
  }
  // The figures of every file system; the network one does not answer until
  // the test ends.
  void Build() {
    DriveListBuild(
        &s, Table(),
        [slow = slow](const std::string& point) {
          if (point == "/mnt/slow") {
            std::unique_lock<std::mutex> hold(slow->lock);
            slow->wake.wait_for(hold, std::chrono::seconds(20), [&slow] { return slow->released; });
            return MountSpace{true, kG, kG, kG};
          }
          return MountSpace{true, 2 * kG, kG, kG};
        },
        std::chrono::milliseconds(50));
  }
  // Shared with the thread that asks the network file system, which outlives the test.
  struct Slow {
    std::mutex lock;
    std::condition_variable wake;
    bool released = false;
  };
  std::shared_ptr<Slow> slow = std::make_shared<Slow>();
  fs::path top;
};

TEST_F(DriveListTest, TheListHoldsTheUsersFileSystemsAndASlowOneWithoutFigures) {
  s.driveListStale = true;
  Build();
  EXPECT_FALSE(s.driveListStale);
  std::vector<std::string> points;
  for (const DriveEntry& d : s.driveList) points.push_back(d.mount.mountPoint);
  EXPECT_EQ(points, (Strings{"/", top.string() + "/my disk", "/mnt/slow", top.string()}));
  EXPECT_FALSE(s.driveList[2].space.known);
  EXPECT_EQ(s.driveList[3].mount.type, "xfs");
  // The dialog shows them under the header, the slow one with no figures.
  Run({.dialog = "DRIVLIST", .outcome = kDlgClosed});
  EXPECT_EQ(Get("DrivList.List.0"), "4");
  const std::size_t width = top.string().size() + 8;  // the longest mount point, ".../my disk"
  auto pad = [width](std::string t) {
    t.resize(width, ' ');
    return t;
  };
  EXPECT_EQ(Get("DrivList.Header"), pad("Mounted on") + "   Total    Used    Free  Type  Device");
  EXPECT_EQ(Get("DrivList.List.3"), pad("/mnt/slow") + "       ?       ?       ?  nfs4  srv:/export");
  EXPECT_EQ(Get("DrivList.List.1"), pad("/") + "   2048M   1024M   1024M  ext4  /dev/sda1");
}

// Mount points, types and devices longer than their columns: every row fits
// the list beside its scroll bar under the header's columns, a long text is
// cut in its middle, and Open lists the chosen mount point whole, also among rows that read alike.
TEST_F(DriveListTest, LongNamesAreCutInTheirMiddleAndTheChosenMountOpensWhole) {
  const std::string deep = "department-archives/projects-of-the-year-2026/quarterly-reports";
  struct Mount {
    std::string point, type, device;  // the point below the test's directory
  };
  const struct Case {
    const char* what;
    std::vector<Mount> mounts;
    bool alike;  // the rows read alike
  } cases[] = {
      {"a long point beside short names",
       {{"/" + std::string(40, 'p'), "ext4", "/dev/sda1"}, {"/b", "ext4", "/dev/sdb1"}},
       false},
      {"long points, types and devices",
       {{"/" + deep + "/backup-disk", "fuse.sshfs", "backup@storage.example.com:/srv/backups"},
        {"/" + deep + "/other-disk", "ext4", "/dev/mapper/vg0-lv_quarterly_reports"},
        {"/x", "xfs", "/dev/sdc1"}},
       false},
      {"points that differ only in their middle",
       {{"/" + deep + "/one/" + deep + "/disk", "ext4", "/dev/sdd1"},
        {"/" + deep + "/two/" + deep + "/disk", "ext4", "/dev/sdd1"}},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string table;
    for (const Mount& m : c.mounts) {
      fs::create_directories(top.string() + m.point);
      table += m.device + " " + top.string() + m.point + " " + m.type + " rw 0 0\n";
    }
    DriveListBuild(&s, table, [](const std::string&) { return MountSpace{true, 2 * kG, kG, kG}; },
                   std::chrono::milliseconds(50));
    ASSERT_EQ(s.driveList.size(), c.mounts.size());
    Run({.row = 1, .button = "Open"});
    const std::string header = Get("DrivList.Header");
    EXPECT_LE(header.size(), 75u) << header;
    const std::size_t sizes = header.find(" Total"), type = header.find("Type"), device = header.find("Device");
    ASSERT_NE(device, std::string::npos) << header;
    for (std::size_t i = 0; i < c.mounts.size(); ++i) {
      const std::string row = Get("DrivList.List." + std::to_string(i + 1));
      const std::string point = top.string() + c.mounts[i].point;
      EXPECT_LE(row.size(), 75u) << row;
      EXPECT_EQ(row.substr(sizes, 24), " 2048M   1024M   1024M  ") << row;
      const std::string shownPoint(StrTrimBlanks(row.substr(0, sizes)));
      const std::string shownType(StrTrimBlanks(row.substr(type, device - type)));
      const std::string shownDevice = row.substr(device);
      if (point.size() <= sizes - 2) {
        EXPECT_EQ(shownPoint, point);
      } else {
        // Its beginning, "..." and its end, in the column's width.
        EXPECT_EQ(shownPoint.size(), sizes - 2) << row;
        ASSERT_NE(shownPoint.find("..."), std::string::npos) << row;
        EXPECT_TRUE(point.starts_with(shownPoint.substr(0, shownPoint.find("...")))) << row;
        EXPECT_TRUE(point.ends_with(shownPoint.substr(shownPoint.find("...") + 3))) << row;
      }
      EXPECT_EQ(TextCutMiddle(c.mounts[i].type, shownType.size()), shownType) << row;
      EXPECT_EQ(TextCutMiddle(c.mounts[i].device, shownDevice.size()), shownDevice) << row;
    }
    if (c.alike) {
      EXPECT_EQ(Get("DrivList.List.1"), Get("DrivList.List.2"));
    }
    // Each row opens its own mount point, chosen by its place in the list;
    // the list stays as gathered.
    for (std::size_t i = 0; i < c.mounts.size(); ++i) {
      if (i > 0) Run({.row = static_cast<int>(i) + 1, .button = "Open"});
      EXPECT_EQ(Posted(), Strings{"FILELIST NEW"});
      EXPECT_EQ(Get("ZFLIST.PATH"), top.string() + c.mounts[i].point);
    }
  }
}

TEST_F(DriveListTest, OpenListsTheChosenMountPointAndLeavingWithoutOneGathersAnew) {
  Build();
  VarSetValue(&s, "ZFLIST.SHOW.FILES", "TRUE");
  // No row chosen.
  EXPECT_EQ(Run({.button = "Open"}, 1), Strings{"You must select a drive before clicking on OPEN or pressing ENTER."});
  EXPECT_EQ(Posted(), Strings{"DIALOG DRIVLIST"});
  const std::string disk = Get("DrivList.List.2");
  // A missing profile override.
  EXPECT_EQ(Run({.values = {{"DrivList.List", disk}, {"ZOPEN.PROFILE", "NOSUCH"}}, .button = "Open"}, 1),
            Strings{"File profile override 'NOSUCH' does not exist."});
  EXPECT_EQ(Posted(), Strings{"DIALOG DRIVLIST"});
  // The row's mount point, blank and all; nothing shown: files, after the message.
  EXPECT_EQ(Run({.values = {{"DrivList.List", disk},
                            {"ZOPEN.PROFILE", "COBOL"},
                            {"ZOPEN.SHOW.DIRS", "FALSE"},
                            {"ZOPEN.SHOW.FILES", "FALSE"},
                            {"DrivList.Recurs", "TRUE"}},
                 .popupItem = 1},
                1),
            Strings{"Field 'Show', no directories or files requested, set to default (files=ON)."});
  EXPECT_EQ(Posted(), Strings{"FILELIST NEW"});
  EXPECT_EQ(Get("ZFLIST.PATH"), top.string() + "/my disk");
  EXPECT_EQ(Get("ZFLIST.TYPE"), "*.*");
  EXPECT_EQ(Get("ZPROFILE"), "COBOL");
  EXPECT_EQ(Get("ZFLIST.RECURS"), "TRUE");
  EXPECT_EQ(Get("ZFLIST.SHOW.FILES"), "TRUE");
  // The list stays as gathered for the next showing; leaving it without a
  // choice marks it to be gathered anew.
  EXPECT_FALSE(s.driveListStale);
  EXPECT_EQ(s.driveList.size(), 4u);
  Run({.outcome = kDlgClosed});
  EXPECT_EQ(Get("DrivList.List.2"), disk);
  EXPECT_EQ(Get("ZOPEN.SHOW.DIRS"), "TRUE");
  EXPECT_EQ(Get("DrivList.Recurs"), "FALSE");
  EXPECT_TRUE(s.driveListStale);
}

}  // namespace
