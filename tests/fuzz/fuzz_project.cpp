// Project files: any text reads without a fault, no path read is longer than
// a line may be, and what reads whole and fits writes back as text that reads
// the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "filelist/project.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ProjectText t = ProjectParse(text);
  if (t.fileProfile.size() > kProjectLineMax) std::abort();
  bool fits = t.longLine == 0 && !t.fileProfile.ends_with('\r');
  for (const std::string& path : t.paths) {
    if (path.size() > kProjectLineMax) std::abort();
    // A path takes "File=" in front when written; a CR at its end would be read as the line end's.
    fits = fits && path.size() + 5 <= kProjectLineMax && !path.ends_with('\r');
  }
  if (!fits) return 0;
  const ProjectText back = ProjectParse(ProjectFormat(t.fileProfile, t.paths));
  if (back.longLine != 0 || back.fileProfile != t.fileProfile || back.paths != t.paths) std::abort();
  return 0;
}
