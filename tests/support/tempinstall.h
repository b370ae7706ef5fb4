// A private installation tree for one test: a fresh temporary directory with
// an empty profiles/, which KOVLE45 names while the object lives; afterwards
// KOVLE45 is as it was and the directory is gone.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

#include "tests/support/scopedenv.h"
#include "tests/support/tempdir.h"

class TempInstallation {
 public:
  explicit TempInstallation(std::string_view prefix) : dir_(MakeTempDir(prefix)), env_("KOVLE45", dir_.string()) {
    EXPECT_FALSE(dir_.empty()) << "no temporary directory for the installation";
    if (!dir_.empty()) std::filesystem::create_directory(dir_ / "profiles");
  }
  ~TempInstallation() {
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  TempInstallation(const TempInstallation&) = delete;
  TempInstallation& operator=(const TempInstallation&) = delete;

  const std::filesystem::path& Dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
  ScopedEnv env_;
};
