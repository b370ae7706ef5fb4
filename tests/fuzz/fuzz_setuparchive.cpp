// Distribution archives: any bytes are unpacked or refused; whatever is
// unpacked lies inside the target directory, and each path named as made
// exists there.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "setup/archive.h"
#include "setup/console.h"
#include "tests/support/tempdir.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// Removed when the process ends, or by the next fuzz target to start. Made
// once and never destroyed: the removal at exit, which runs after the
// destructors of objects made before it was registered, still reads it.
const std::string& WorkDir() {
  static const std::string* const dir = [] {
    const std::filesystem::path made = MakeProcessTempDir("kov-fuzz-");
    Check(!made.empty());
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(WorkDir(), ignored);
    });
    return new std::string(made.string());
  }();
  return *dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string work = WorkDir();
  const std::string zip = work + "/in.zip", dest = work + "/out";
  std::filesystem::remove_all(dest);
  std::filesystem::create_directory(dest);
  std::ofstream(zip, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  std::vector<std::string> created;
  std::string error;
  ArchiveExtract(zip, dest, created, error);
  for (const std::string& p : created) {
    Check(PathInside(NormalPath(p), dest));
    struct stat st;
    Check(lstat(p.c_str(), &st) == 0 && !S_ISLNK(st.st_mode));
  }
  // Nothing was written beside the target directory.
  for (const auto& entry : std::filesystem::directory_iterator(work)) {
    Check(entry.path() == zip || entry.path() == dest);
  }
  return 0;
}
