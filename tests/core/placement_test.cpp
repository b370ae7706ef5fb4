#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include "core/placement.h"
#include "core/registry.h"
#include "core/session.h"
#include "tests/support/tempdir.h"

namespace {

TEST(Placement, FileKeysAndDefaults) {
  Placement p{1, 2, 30, 40, false};
  PlacementParse("X_POS=2000\r\nY_EXTENT= 12\nMAXIMIZED=true", p);
  EXPECT_EQ(p.x, 2000);
  EXPECT_EQ(p.y, 2);        // missing key keeps its value
  EXPECT_EQ(p.height, 12);  // blanks before the digits are skipped
  EXPECT_FALSE(p.maximized);  // only TRUE in capitals maximizes
  PlacementParse("MAXIMIZED=TRUE", p);
  EXPECT_TRUE(p.maximized);
  PlacementParse("X_POS=-120\nY_POS=abc", p);
  EXPECT_EQ(p.x, -120);  // a window left of the screen keeps its place
  EXPECT_EQ(p.y, 0);     // no digits give 0
}

TEST(Placement, FormatReadsBack) {
  Placement p{-5, 7, 100, 30, true};
  std::string text = PlacementFormat(p);
  EXPECT_EQ(text, "X_POS=-5\nY_POS=7\nX_EXTENT=100\nY_EXTENT=30\nMAXIMIZED=TRUE");
  Placement q;
  PlacementParse(text, q);
  EXPECT_EQ(q.x, -5);
  EXPECT_EQ(q.width, 100);
  EXPECT_TRUE(q.maximized);
}

TEST(Placement, ClampKeepsTheWindowInTheWorkArea) {
  Placement p{2000, 10, 640, 480, false};
  PlacementClamp(p, 1024, 768);
  EXPECT_EQ(p.x, 384);
  EXPECT_EQ(p.y, 10);
  Placement big{-3, 5, 900, 900, false};
  PlacementClamp(big, 800, 600);
  EXPECT_EQ(big.width, 800);
  EXPECT_EQ(big.height, 600);
  EXPECT_EQ(big.x, -3);  // zero or negative positions stay
  EXPECT_EQ(big.y, 0);
}

TEST(Placement, DefaultIsCentredAndTheRegistryWins) {
  Session s;
  SessionRegistry r;
  s.registry = &r;
  Placement p = PlacementLoad(&s, 800, 600);  // no placement file beside the test program
  EXPECT_EQ(p.x, 80);
  EXPECT_EQ(p.y, 60);
  EXPECT_EQ(p.width, 640);
  EXPECT_EQ(p.height, 480);
  PlacementStore(&s, 5, 6, 70, 20, false);
  EXPECT_TRUE(PlacementIsValid(&r));
  Placement q = PlacementLoad(&s, 800, 600);
  EXPECT_EQ(q.x, 5);
  EXPECT_EQ(q.width, 70);
}

// The placement is the user's own: written 0600, an older file made so too.
TEST(Placement, TheFileIsPrivate) {
  const std::filesystem::path dir = MakeTempDir("kov-place-");
  ASSERT_FALSE(dir.empty());
  std::filesystem::create_directory(dir / "bin");
  Session s;
  SessionRegistry r;
  s.registry = &r;
  std::snprintf(r.block->installDir, sizeof r.block->installDir, "%s", dir.c_str());
  const std::string path = (dir / "bin" / "kovlepos.txt").string();
  ASSERT_EQ(PlacementFilePath(&s), path);
  PlacementStore(&s, 5, 6, 70, 20, false);
  for (bool existed : {false, true}) {
    SCOPED_TRACE(existed);
    if (existed) std::filesystem::permissions(path, std::filesystem::perms(0644));
    PlacementFileWrite(&s);
    struct stat sb {};
    ASSERT_EQ(stat(path.c_str(), &sb), 0);
    EXPECT_EQ(sb.st_mode & 07777, 0600u);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
