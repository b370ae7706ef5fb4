#include "core/placement.h"


#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "core/profile.h"
#include "core/registry.h"
#include "core/session.h"
#include "platform/filereplace.h"
#include "platform/os.h"

namespace {
// A decimal value after its key: blanks skipped, an optional sign (positions
// left of or above the screen are negative), digits up to the first other
// character; no digits give 0.
int ReadNumber(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  long v = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && v < 1000000) v = v * 10 + (s[i++] - '0');
  return static_cast<int>(negative ? -v : v);
}
}  // namespace

void PlacementParse(std::string_view text, Placement& p) {
  std::istringstream in{std::string(text)};
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string_view rest = line;
    // The keys are tried in order, each at the point where the previous one matched.
    auto take = [&](std::string_view key) {
      if (!rest.starts_with(key)) return false;
      rest.remove_prefix(key.size());
      return true;
    };
    if (take("X_POS=")) p.x = ReadNumber(rest);
    if (take("Y_POS=")) p.y = ReadNumber(rest);
    if (take("X_EXTENT=")) p.width = ReadNumber(rest);
    if (take("Y_EXTENT=")) p.height = ReadNumber(rest);
    if (take("MAXIMIZED=")) p.maximized = rest.starts_with("TRUE");
  }
}

std::string PlacementFormat(const Placement& p) {
  return "X_POS=" + std::to_string(p.x) + "\nY_POS=" + std::to_string(p.y) + "\nX_EXTENT=" +
         std::to_string(p.width) + "\nY_EXTENT=" + std::to_string(p.height) + "\nMAXIMIZED=" +
         (p.maximized ? "TRUE" : "FALSE");
}

void PlacementClamp(Placement& p, int W, int H) {
  p.width = std::min(p.width, W);
  p.height = std::min(p.height, H);
  if (p.x > 0) p.x = std::max(0, std::min(p.x, W - p.width));
  if (p.y > 0) p.y = std::max(0, std::min(p.y, H - p.height));
}

Placement PlacementLoad(Session* s, int W, int H) {
  Placement p;
  p.width = std::min(640, W);
  p.height = std::min(480, H);
  p.x = std::max(0, (W - p.width) / 2);
  p.y = std::max(0, (H - p.height) / 2);
  SessionRegistry* r = s->registry;
  if (r && PlacementIsValid(r)) {
    p = {PlacementGetX(r), PlacementGetY(r), PlacementGetWidth(r), PlacementGetHeight(r), PlacementGetMaximized(r)};
  } else if (std::string path = PlacementFilePath(s); !path.empty()) {
    std::ifstream in(path, std::ios::binary);
    if (in) {
      std::ostringstream text;
      text << in.rdbuf();
      PlacementParse(text.str(), p);
    }
  }
  PlacementClamp(p, W, H);
  return p;
}

void PlacementStore(Session* s, int x, int y, int width, int height, bool maximized) {
  s->windowX = x;
  s->windowY = y;
  s->windowWidth = width;
  s->windowHeight = height;
  s->maximized = maximized;
  if (SessionRegistry* r = s->registry) {
    PlacementSetX(r, x);
    PlacementSetY(r, y);
    PlacementSetWidth(r, width);
    PlacementSetHeight(r, height);
    PlacementSetMaximized(r, maximized);
    PlacementSetValid(r);
  }
}

// Beside the program: in the installation's bin directory; in the user's own
// settings directory when the user cannot write the installation.
std::string PlacementFilePath(Session* s) {
  if (!s->registry || RegistryGetInstallDir(s->registry).empty()) return "";
  std::string dir = RegistryGetInstallDir(s->registry);
  if (!InstallIsWritable(dir)) return SettingsDirectoryFor(dir, false) + "/kovlepos.txt";
  if (!dir.ends_with('/')) dir += '/';
  return OsPathFindCase(dir + "bin") + "/kovlepos.txt";
}

// A failure to write is silent: the placement is a convenience.
void PlacementFileWrite(Session* s) {
  SessionRegistry* r = s->registry;
  if (!r) return;
  std::string path = PlacementFilePath(s);
  if (path.empty()) return;
  Placement p{PlacementGetX(r), PlacementGetY(r), PlacementGetWidth(r), PlacementGetHeight(r),
              PlacementGetMaximized(r)};
  ReplaceFileContents(path, PlacementFormat(p), FileAccess::Private);
}
