#include "setup/uninstall.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>

namespace {

// The user's own profile files are kept wherever they lie.
bool Preserved(std::string_view path) {
  std::string upper(path);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper.ends_with("KOVGUI.PRF") || upper.ends_with("KOV3270.PRF");
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A shortcut outside the installation is removed only when it leads into the
// installation: a link to a file in it, or a desktop entry that starts one.
bool ShortcutOf(const std::string& path, const std::string& inst) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return false;
  if (S_ISLNK(st.st_mode)) {
    std::string target(4096, '\0');
    ssize_t n = readlink(path.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<size_t>(n) >= target.size()) return false;
    target.resize(static_cast<size_t>(n));
    return target.front() == '/' && PathInside(NormalPath(target), inst);
  }
  if (!S_ISREG(st.st_mode) || !path.ends_with(".desktop") || st.st_size > 65536) return false;
  std::string start = DesktopExecQuoted(inst + "/");
  start.pop_back();  // the closing quote: the entry names a file in the installation
  return ReadAll(path).find("\nExec=" + start) != std::string::npos;
}

// The entries a directory still holds.
std::vector<std::string> EntriesOf(const std::string& dir) {
  std::vector<std::string> out;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) out.push_back(dir + "/" + e->d_name);
    }
    closedir(d);
  }
  std::sort(out.begin(), out.end());
  return out;
}

void RemoveFile(Console& con, const std::string& path) {
  con.out << "\nUninstalling file '" << path << "'\n";
  if (Preserved(path)) {
    con.out << "\nPreserving file '" << path << "'\n";
    return;
  }
  unlink(path.c_str());  // a link goes itself, never what it leads to
}

// Every directory between the installation and the path is a directory of its
// own, not a link that would lead the removal elsewhere.
bool ReachedWithoutLinks(const std::string& path, const std::string& inst) {
  for (size_t cut = path.find('/', inst.size() + 1); cut != std::string::npos; cut = path.find('/', cut + 1)) {
    struct stat st;
    if (lstat(path.substr(0, cut).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  }
  return true;
}

}  // namespace

UninstallPlan UninstallPlanFromList(std::string_view list) {
  UninstallPlan plan;
  bool first = true;
  while (!list.empty()) {
    size_t cut = list.find('\n');
    std::string_view line = list.substr(0, cut);
    list.remove_prefix(cut == std::string_view::npos ? list.size() : cut + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (first) {
      first = false;
      if (line.empty() || line.front() != '/' || NormalPath(line) == "/") return {};
      plan.inst = NormalPath(line);
      continue;
    }
    if (line.empty() || line.front() != '/') continue;
    std::string path = NormalPath(line);
    if (line.size() > 1 && line.ends_with('/') && !PathInside(path, plan.inst) && path != plan.inst) {
      if (path != "/") plan.madeOutside.push_back(std::move(path));
      continue;
    }
    if (PathInside(path, plan.inst)) {
      plan.inside.push_back(std::move(path));
    } else if (path != plan.inst && !PathInside(plan.inst, path)) {
      plan.outside.push_back(std::move(path));
    }
  }
  // A directory made outside is one that leads to what was installed, never any other.
  std::erase_if(plan.madeOutside, [&plan](const std::string& dir) {
    return !PathInside(plan.inst, dir) && std::none_of(plan.outside.begin(), plan.outside.end(),
                                                       [&dir](const std::string& p) { return PathInside(p, dir); });
  });
  return plan;
}

int UninstallMain(const std::string& programPath, Console& con) {
  const std::string here = DirectoryOf(programPath);
  std::ifstream in(here + "/uninstall.txt", std::ios::binary);
  if (!in) {
    con.out << "\nUnable to open list of file names to be uninstalled.\n";
    return -1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  in.close();
  con.out << "\n*** Uninstalling KOV/Tarnwick ***\n";
  const UninstallPlan plan = UninstallPlanFromList(text.str());
  // The list must be this installation's own: the one the uninstaller lies in.
  if (plan.inst.empty() || !SameFile(plan.inst, here)) {
    con.out << "\nThe list of file names to be uninstalled does not name this installation.\n";
    con.out << "\nPress ENTER to exit\n";
    WaitEnter(con);
    return -1;
  }
  for (const std::string& path : plan.outside) {
    if (ShortcutOf(path, plan.inst)) {
      RemoveFile(con, path);
    } else {
      con.out << "\nLeaving '" << path << "', it is not part of this installation\n";
    }
  }
  // Files first, then the directories, the deepest first, each only when nothing else is left in it.
  std::vector<std::string> dirs;
  for (const std::string& path : plan.inside) {
    struct stat st;
    if (!ReachedWithoutLinks(path, plan.inst)) {
      con.out << "\nLeaving '" << path << "', it is not part of this installation\n";
    } else if (lstat(path.c_str(), &st) != 0) {
      con.out << "\nUninstalling file '" << path << "'\n";
    } else if (S_ISDIR(st.st_mode)) {
      dirs.push_back(path);
    } else {
      RemoveFile(con, path);
    }
  }
  dirs.push_back(plan.inst);
  // The directories made above the installation and for its shortcuts go
  // last, each only when empty: what the user keeps in them stays unnamed.
  dirs.insert(dirs.end(), plan.madeOutside.begin(), plan.madeOutside.end());
  std::stable_sort(dirs.begin(), dirs.end(), [](const std::string& a, const std::string& b) {
    return std::count(a.begin(), a.end(), '/') > std::count(b.begin(), b.end(), '/');
  });
  std::set<std::string> listed(plan.inside.begin(), plan.inside.end());
  const std::set<std::string> outside(plan.madeOutside.begin(), plan.madeOutside.end());
  for (const std::string& dir : dirs) {
    con.out << "\nUninstalling directory '" << dir << "'\n";
    if (rmdir(dir.c_str()) == 0 || outside.contains(dir)) continue;
    for (const std::string& left : EntriesOf(dir)) {
      if (listed.contains(left)) continue;
      struct stat st;
      const bool directory = lstat(left.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
      con.out << (directory ? "\nPreserving directory '" : "\nPreserving file '") << left << "'\n";
    }
  }
  con.out << "\nKOV/Tarnwick uninstall complete\n"
          << "\nPress ENTER to exit\n";
  WaitEnter(con);
  return 0;
}
