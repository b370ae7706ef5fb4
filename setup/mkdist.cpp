// mkdist: makes the distribution directory from the installation tree: the
// master archive kovle45.zip (the component archives bin, dialogs, help,
// macros, profiles and templates, each holding its directory of the tree)
// beside the installer, the thin-client installer and the uninstaller.
//   mkdist TREE DIST INSTALL CLIENT UNINSTALL
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/filereplace.h"
#include "setup/archive.h"
#include "setup/console.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

ArchiveMember FileMember(const fs::path& path, std::string name) {
  std::error_code ec;
  const auto perms = fs::status(path, ec).permissions();
  ArchiveMember m{std::move(name), ReadFile(path), (perms & fs::perms::owner_exec) != fs::perms::none};
  struct stat st;
  if (stat(path.c_str(), &st) == 0) m.mtime = st.st_mtime;
  return m;
}

// The members of a directory of the tree, named relative to it, in name order.
std::vector<ArchiveMember> MembersOf(const fs::path& dir) {
  std::vector<fs::path> paths;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_directory() || it->is_regular_file()) paths.push_back(it->path());
  }
  std::sort(paths.begin(), paths.end());
  std::vector<ArchiveMember> members;
  for (const fs::path& p : paths) {
    std::string name = p.lexically_relative(dir).generic_string();
    if (fs::is_directory(p)) {
      members.push_back({name + "/", {}, false});
    } else {
      members.push_back(FileMember(p, name));
    }
  }
  return members;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::cerr << "usage: mkdist TREE DIST INSTALL CLIENT UNINSTALL\n";
    return 2;
  }
  const fs::path tree = argv[1], dist = argv[2];
  std::error_code ec;
  fs::create_directories(dist, ec);
  std::vector<ArchiveMember> master;
  for (const char* part : {"bin", "dialogs", "help", "macros", "profiles", "templates"}) {
    std::vector<ArchiveMember> members = MembersOf(tree / part);
    if (std::string(part) == "bin") members.push_back(FileMember(argv[4], "client"));
    std::string error;
    std::string zip = ArchiveZip(members, error);
    if (zip.empty()) {
      std::cerr << "mkdist: " << part << ".zip: " << error << "\n";
      return 1;
    }
    master.push_back({std::string(part) + ".zip", std::move(zip), false});
  }
  std::string error;
  const std::string zip = ArchiveZip(master, error);
  const fs::path out = dist / "kovle45.zip";
  if (zip.empty() || !ReplaceFileContents(out.string(), zip)) {
    std::cerr << "mkdist: cannot write " << out.string() << (error.empty() ? "" : ": " + error) << "\n";
    return 1;
  }
  for (int i = 3; i <= 5; ++i) {
    const fs::path program(argv[i]);
    const fs::path to = dist / (i == 3 ? "install" : i == 4 ? "client" : "uninstall");
    if (!CopyFileKeepingMode(program.string(), to.string())) {
      std::cerr << "mkdist: cannot copy " << program.string() << " to " << to.string() << "\n";
      return 1;
    }
  }
  return 0;
}
