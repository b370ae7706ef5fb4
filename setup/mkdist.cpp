// mkdist: makes the distribution directory from the installation tree: the
// master archive kovle45.zip (the component archives bin, dialogs, help,
// macros, profiles and templates, each holding its directory of the tree; bin
// with the thin-client installer too) beside the installer, the thin-client
// installer and the uninstaller.
//   mkdist TREE DIST INSTALL CLIENT UNINSTALL
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/filereplace.h"
#include "setup/archive.h"
#include "setup/console.h"

int main(int argc, char** argv) {
  if (argc != 6) {
    std::cerr << "usage: mkdist TREE DIST INSTALL CLIENT UNINSTALL\n";
    return 2;
  }
  const std::string tree = argv[1], dist = argv[2];
  std::error_code ec;
  std::filesystem::create_directories(dist, ec);
  std::vector<ArchiveMember> master;
  for (const std::string part : {"bin", "dialogs", "help", "macros", "profiles", "templates"}) {
    std::vector<ArchiveMember> members = ArchiveMembersOf(tree + "/" + part);
    if (part == "bin") members.push_back(ArchiveFileMember(argv[4], "client"));
    std::string error;
    std::string zip = ArchiveZip(members, error);
    if (zip.empty()) {
      std::cerr << "mkdist: " << part << ".zip: " << error << "\n";
      return 1;
    }
    master.push_back({part + ".zip", std::move(zip)});
  }
  std::string error;
  const std::string zip = ArchiveZip(master, error);
  const std::string out = dist + "/kovle45.zip";
  if (zip.empty() || !ReplaceFileContents(out, zip)) {
    std::cerr << "mkdist: cannot write " << out << (error.empty() ? "" : ": " + error) << "\n";
    return 1;
  }
  const char* names[] = {"install", "client", "uninstall"};
  for (int i = 0; i < 3; ++i) {
    const std::string to = dist + "/" + names[i];
    if (!CopyFileKeepingMode(argv[3 + i], to)) {
      std::cerr << "mkdist: cannot copy " << argv[3 + i] << " to " << to << "\n";
      return 1;
    }
  }
  return 0;
}
