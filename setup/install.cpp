/*
 * Runs the installer from the greeting to the final message. InstallMain looks for the editions'
 * master archives in the distribution directory, InstallAsk settles edition and directory, and
 * Install does the work: the directory tree, the main archive into temp, the component archives
 * from there, then the shortcuts and the uninstaller. An Installation object gathers the paths on
 * the way; its text goes to a list in temp during the run and to the installation directory at the
 * end. A failed run does not remove what it made.
 */
#include "setup/install.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>

#include "platform/filereplace.h"
#include "platform/os.h"
#include "setup/archive.h"

namespace {

constexpr std::string_view kInstallVersion = "1.22";
constexpr std::string_view kVersion = "4.5";
constexpr std::string_view kProgram = "kov45l";
constexpr std::string_view kUninstaller = "uninstall";
constexpr std::string_view kListName = "uninstall.txt";

std::string ShortcutName(const Edition& e) { return "Tarnwick " + std::string(e.name) + " " + std::string(kVersion); }

// The component archives, unpacked in this order after the main one.
std::vector<std::string_view> ComponentsOf(const Edition& e) {
  std::vector<std::string_view> parts;
  if (e.menus) parts.push_back("menus");
  if (e.macros) parts.push_back("macros");
  // Each name is both the base name of a zip file and the directory under the installation that it
  // is unpacked into.
  for (std::string_view p : {"bin", "dialogs", "help", "profiles", "templates"}) parts.push_back(p);
  return parts;
}

bool DirectoryIsEmpty(const std::string& path) {
  DIR* d = opendir(path.c_str());
  // A directory that cannot be read counts as not empty, so Install refuses it.
  if (!d) return false;
  bool empty = true;
  while (dirent* e = readdir(d)) {
    // readdir also reports these two, which even an empty directory has.
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) {
      empty = false;
      break;
    }
  }
  closedir(d);
  return empty;
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The name is written as it stands, so it must hold no line break or backslash; only the program
// path is quoted.
std::string DesktopEntry(std::string_view name, std::string_view exec) {
  return "[Desktop Entry]\nType=Application\nName=" + std::string(name) + "\nExec=" + DesktopExecQuoted(exec) +
         "\nTerminal=true\nCategories=Utility;TextEditor;\n";
}

// Shared by InstallRefusal, which judges the path's text, and Install, which also catches the root
// reached through a link.
std::string RootRefusal(const std::string& inst) {
  return "\n'" + inst + "' is a file-system root, can not install there\n";
}
std::string HomeRefusal(const std::string& inst) {
  return "\n'" + inst + "' is your home directory, can not install there\n";
}

// What the installation made, in the order made, for the uninstall list.
struct Installation {
  // Set at the start of Install; PlaceShortcuts and PrintInstructions use it without a null test.
  const Edition* edition = nullptr;
  std::string inst;
  std::vector<std::string> shortcuts;
  // A directory stands before what it holds. Install also adds a few paths here before the files
  // exist, so an entry is no proof that the file is there.
  std::vector<std::string> created;
  // Directories made outside the installation (above it, and for the
  // shortcuts): listed with a closing '/', removed again when empty.
  std::vector<std::string> madeOutside;

  // The first line is the installation directory, and the closing '/' alone sets the directories
  // outside it apart from the other entries, as in "/usr/local/bin/".
  std::string ListText() const {
    std::string out = inst + "\n";
    for (const std::string& s : shortcuts) out += s + "\n";
    for (const std::string& c : created) out += c + "\n";
    for (const std::string& d : madeOutside) out += d + "/\n";
    return out;
  }
};

// Makes the missing elements of an absolute path, one by one, naming each it
// made in `made`; on failure the element that could not be made.
std::optional<std::string> MakePath(const std::string& dir, std::vector<std::string>& made) {
  // Starts behind the leading '/' and runs one past the end, so that the last element is made too:
  // "/opt/kov" gives "/opt" at 4 and "/opt/kov" at 8.
  for (size_t pos = 1; pos <= dir.size(); ++pos) {
    if (pos != dir.size() && dir[pos] != '/') continue;
    const std::string path = dir.substr(0, pos);
    bool now = false;
    if (!MakeDirectory(path, now)) return path;
    // Directories that were there before are not named, which keeps them out of the uninstall
    // list.
    if (now) made.push_back(path);
  }
  return std::nullopt;
}

// Unpacks base.zip from the directory from into the installation's sub directory, which must exist
// already. The two names differ just for the main archive, which goes into temp. Paths made before
// a failure stay in in.created.
int InstallComponent(Console& con, bool debug, const std::string& from, Installation& in, std::string_view sub,
                     std::string_view base) {
  con.out << "\n-------------------- Installing " << Upper(sub) << " --------------------\n";
  const std::string archive = OsPathFindCase(JoinPath(from, std::string(base) + ".zip"));
  std::string error;
  const bool done = ArchiveExtract(archive, JoinPath(in.inst, sub), in.created, error);
  if (!done) con.out << "\nUnable to extract '" << archive << "': " << error << "\n";
  if (debug) {
    con.out << "\nPress ENTER to continue\n";
    WaitEnter(con);
  }
  return done ? 0 : -1;
}

// Install gives up when the first or the final list cannot be written; for the updates in between
// it goes on after the message.
bool WriteList(Console& con, const Installation& in, const std::string& path) {
  if (ReplaceFileContents(path, in.ListText())) return true;
  con.out << "\nUnable to open uninstall file '" << path << "'\n";
  return false;
}

// Places a file where nothing of its name is; false when something is there or it cannot be written.
bool PlaceNew(const std::string& path, std::string_view text) {
  ReplaceOptions options;
  // Leaves a file of that name as it is, so an entry from elsewhere is neither overwritten nor
  // later listed as ours.
  options.mayReplace = false;
  FileReplacement r;
  return r.Begin(path, options) && r.Write(text.data(), text.size()) && r.Commit();
}

bool MakeQuietly(const std::string& dir, Installation& in) {
  // MakePath returns the element that failed, so no value means success. Directories made before a
  // failure are noted in madeOutside all the same.
  return !MakePath(dir, in.madeOutside);
}

// The desktop entries (the program's and the uninstaller's) and the program's
// link, each only where nothing of its name is. True when the program's
// desktop entry was placed.
bool PlaceShortcuts(const InstallPlace& place, Installation& in) {
  const Edition& e = *in.edition;
  const std::string program = JoinPath(JoinPath(in.inst, "bin"), kProgram);
  bool placed = false;
  // Failures in this function print nothing and do not fail the installation; what could not be
  // placed is just not listed.
  if (MakeQuietly(place.applications, in)) {
    const std::string entry = JoinPath(place.applications, std::string(e.directory) + ".desktop");
    if (PlaceNew(entry, DesktopEntry(ShortcutName(e), program))) {
      in.shortcuts.push_back(entry);
      // Only the program's own entry counts for the result; the uninstaller's entry and the link
      // do not change it.
      placed = true;
    }
    const std::string remover = JoinPath(place.applications, std::string(e.directory) + "-uninstall.desktop");
    if (PlaceNew(remover, DesktopEntry("Uninstall " + ShortcutName(e), JoinPath(in.inst, kUninstaller)))) {
      in.shortcuts.push_back(remover);
    }
  }
  if (MakeQuietly(place.binDir, in)) {
    const std::string link = JoinPath(place.binDir, e.directory);
    // symlink fails when the name is taken, so an existing file or link there stays untouched.
    if (symlink(program.c_str(), link.c_str()) == 0) in.shortcuts.push_back(link);
  }
  return placed;
}

// Shown when no desktop entry for the program was placed: the installation is not in the default
// directory, or the entry could not be made.
void PrintInstructions(Console& con, const Installation& in) {
  con.out << "\n----- Instructions for manual creation of Desktop Shortcut -----\n\n"
          << "1) Create a shortcut for:\n\n       " << JoinPath(JoinPath(in.inst, "bin"), kProgram) << "\n\n"
          << "2) Drag the shortcut to the desktop.\n\n"
          << "3) Rename the shortcut to:  " << ShortcutName(*in.edition) << "\n\n"
          << "4) Consult your PC or Network Administrator if you have any problems\n"
          << "   completing the above steps.\n";
}

// Everything after the questions; 0 when complete.
int Install(const InstallPlace& place, bool debug, Console& con, const InstallChoice& choice) {
  Installation in;
  in.edition = choice.edition;
  in.inst = choice.inst;
  const Edition& e = *in.edition;
  // Judged by the path's text first, before anything is asked or made; links are dealt with below,
  // once the directory is known to exist.
  if (auto refusal = InstallRefusal(in.inst, place.home)) {
    con.out << *refusal;
    return -1;
  }
  struct stat st;
  // lstat sees a link that leads nowhere as existing, so it is not offered for creation but fails
  // at stat below. Errors other than ENOENT also take that branch.
  if (lstat(in.inst.c_str(), &st) != 0 && errno == ENOENT) {
    con.out << "\nInstall directory does not exist, create it? (Y or N) ";
    auto answer = ReadAnswer(con);
    // Anything but a leading y or Y declines, and so does the end of input.
    if (!answer || answer->empty() || (answer->front() != 'y' && answer->front() != 'Y')) return -1;
    if (std::optional<std::string> failed = MakePath(in.inst, in.madeOutside)) {
      con.out << "\nUnable to create install path element " << *failed << "\n";
      return -1;
    }
    // The installation directory itself is the list's first line.
    if (!in.madeOutside.empty() && in.madeOutside.back() == in.inst) in.madeOutside.pop_back();
  } else {
    if (stat(in.inst.c_str(), &st) != 0) {
      con.out << "\nUnable to get status for '" << in.inst << "'\n";
      return -1;
    }
    if (!S_ISDIR(st.st_mode)) {
      con.out << "\n'" << in.inst << "' is not a directory\n";
      return -1;
    }
    // Named otherwise (through a link), the root and the home directory are refused all the same.
    if (SameFile(in.inst, "/")) {
      con.out << RootRefusal(in.inst);
      return -1;
    }
    if (!place.home.empty() && SameFile(in.inst, place.home)) {
      con.out << HomeRefusal(in.inst);
      return -1;
    }
    // Starting from an empty directory means that what the list names inside it comes from this
    // run and not from the user.
    if (!DirectoryIsEmpty(in.inst)) {
      con.out << "\n'" << in.inst << "' is not empty, can not install there\n";
      return -1;
    }
  }
  // The tree has to exist before the unpacking: temp holds the list, and ArchiveExtract writes
  // into directories that are already there.
  for (std::string_view dir : InstallationTree(e.macros, e.menus)) {
    bool made = false;
    const std::string path = JoinPath(in.inst, dir);
    if (!MakeDirectory(path, made)) return -1;
    if (made) in.created.push_back(path);
  }
  const std::string temp = JoinPath(in.inst, "temp");
  const std::string tempList = JoinPath(temp, kListName);
  // Written before anything is unpacked, so the directories made so far are already named on disk
  // if the run stops.
  if (!WriteList(con, in, tempList)) return -1;

  // The main archive brings the component archives into temp; they go again at the end.
  const size_t before = in.created.size();
  if (InstallComponent(con, debug, place.dist, in, "temp", e.mainBase) != 0) return -1;
  // Moves the main archive's files out of created, as they are only temporary. With macros and
  // menus the tree has 9 entries; if the archive adds 7, entries 9 to 15 go to parts and created
  // shrinks back to 9.
  std::vector<std::string> parts(in.created.begin() + static_cast<std::ptrdiff_t>(before), in.created.end());
  in.created.resize(before);
  int result = 0;
  for (std::string_view sub : ComponentsOf(e)) {
    result = InstallComponent(con, debug, temp, in, sub, sub);
    if (result != 0) break;
    // Refreshed after each component, so an interrupted run leaves a list that lacks at most the
    // component in progress.
    WriteList(con, in, tempList);
  }
  // What the installation holds so far is named in temp's list even when it failed.
  WriteList(con, in, tempList);
  if (result != 0) return -1;

  // The short circuit keeps PlaceShortcuts from running at all for a directory other than the
  // default one. Both sides are compared as text, which works because InstallAsk normalises a
  // typed path.
  const bool shortcuts = in.inst == InstallDefaultDirectory(place, e) && PlaceShortcuts(place, in);
  const std::string uninstaller = JoinPath(in.inst, kUninstaller);
  const std::string list = JoinPath(in.inst, kListName);
  // Added before the files exist, because the list has to name itself and the uninstaller when it
  // is written below.
  in.created.push_back(uninstaller);
  in.created.push_back(list);
  // The files the program keeps for itself in the installation go with it.
  in.created.push_back(JoinPath(JoinPath(in.inst, "profiles"), "kovle.prf"));
  in.created.push_back(JoinPath(JoinPath(in.inst, "bin"), "kovlepos.txt"));
  // Keeps the permission bits, without which the uninstaller could not be started.
  if (!CopyFileKeepingMode(JoinPath(place.dist, kUninstaller), uninstaller)) {
    con.out << "\nUnable to copy '" << JoinPath(place.dist, kUninstaller) << "' to '" << uninstaller << "'\n";
    return -1;
  }
  // Comes after the shortcuts and the last additions to created, since later paths would be
  // missing from the list.
  if (!WriteList(con, in, list)) return -1;
  // Goes backwards so that files are removed before the directory that holds them; remove deletes
  // a directory only when it is empty.
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) remove(it->c_str());
  // Removed only now that the final list is in place, so there is a list on disk throughout. The
  // temp directory itself stays as part of the tree.
  unlink(tempList.c_str());
  ClearScreen(con);
  con.out << "\nKOV/Tarnwick, " << e.name << " Edition, Version " << kVersion << " install complete\n";
  if (!shortcuts) PrintInstructions(con, in);
  return 0;
}

}  // namespace

const Edition* EditionOf(char letter) {
  // Either case is accepted. The cast is needed because toupper is undefined for negative values
  // other than EOF.
  letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  for (const Edition& e : kEditions) {
    if (e.letter == letter) return &e;
  }
  return nullptr;
}

InstallPlace InstallPlaceFor(const std::string& dist) {
  InstallPlace place;
  place.dist = dist;
  // Left empty when HOME is unset or relative, which turns off the home directory checks in
  // InstallRefusal and Install.
  if (auto home = OsGetEnv("HOME"); home && home->starts_with('/')) place.home = NormalPath(*home);
  // Root installs for the whole system; other users get directories under their own home. The
  // effective user id is tested because it decides what may be written.
  if (geteuid() == 0) {
    place.optDir = "/opt";
    place.applications = "/usr/local/share/applications";
    place.binDir = "/usr/local/bin";
    return place;
  }
  const std::string home = place.home.empty() ? std::string("/") : place.home;
  place.optDir = JoinPath(home, ".local/opt");
  std::string data = JoinPath(home, ".local/share");
  // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules ask. With "/data" the
  // desktop entries go to "/data/applications", while binDir still follows HOME.
  if (auto xdg = OsGetEnv("XDG_DATA_HOME"); xdg && xdg->starts_with('/')) data = NormalPath(*xdg);
  place.applications = JoinPath(data, "applications");
  place.binDir = JoinPath(home, ".local/bin");
  return place;
}

// Both the proposal in InstallAsk and the shortcut test in Install come from here, so confirming
// the proposal is what brings the shortcuts.
std::string InstallDefaultDirectory(const InstallPlace& place, const Edition& edition) {
  return JoinPath(place.optDir, edition.directory);
}

std::optional<std::string> InstallRefusal(const std::string& inst, const std::string& home) {
  // Normalising catches other spellings, such as "/opt/.." for the root. Links are not followed
  // here; Install compares the files themselves for that.
  const std::string normal = NormalPath(inst);
  if (normal == "/") return RootRefusal(inst);
  if (!home.empty() && normal == NormalPath(home)) return HomeRefusal(inst);
  return std::nullopt;
}

std::optional<InstallChoice> InstallAsk(const InstallPlace& place, const std::vector<const Edition*>& present,
                                        Console& con) {
  if (present.empty()) {
    con.out << "\nMissing master zip file, can not continue.\n";
    return std::nullopt;
  }
  InstallChoice choice;
  // With a single edition present this stands and no question is asked.
  choice.edition = present.front();
  if (present.size() > 1) {
    con.out << "\nInstall choice is designated with a single letter:\n\n";
    for (const Edition* e : present) con.out << "   '" << e->letter << "' for " << e->name << " Edition\n";
    for (;;) {
      con.out << "\nEnter single letter install choice here: ";
      auto line = ReadAnswer(con);
      if (!line) return std::nullopt;
      // The answer must be exactly one character, so "lh" or an empty line asks again.
      const Edition* e = line->size() == 1 ? EditionOf((*line)[0]) : nullptr;
      if (e) {
        choice.edition = e;
        break;
      }
      con.out << "\n'" << *line << "' is not a valid choice";
    }
  }
  const std::string fallback = InstallDefaultDirectory(place, *choice.edition);
  choice.inst = fallback;
  for (;;) {
    con.out << "\nInstalling KOV/Tarnwick, " << choice.edition->name << " Edition, Version " << kVersion
            << " in directory:\n"
            << "\n    " << choice.inst << "\n"
            << "\nPress ENTER to confirm install directory or supply new path:\n\n";
    auto line = ReadAnswer(con);
    // A bare Enter or the end of input accepts the directory shown.
    if (!line || line->empty()) break;
    if (line->front() == '/') {
      // A typed path is taken without being shown again. Normalising lets "/opt/kov/" match a
      // default of "/opt/kov" when Install decides on shortcuts.
      choice.inst = NormalPath(*line);
      break;
    }
    con.out << "\n\n    " << *line << "\n\nis not a valid path, correct form is:    /...\n";
    choice.inst = fallback;
  }
  return choice;
}

int InstallMain(const InstallPlace& place, bool debug, Console& con) {
  ClearScreen(con);
  con.out << "\nInstall version " << kInstallVersion << (debug ? ", Debug is ON " : "") << "\n";
  con.out << "\nInstalling from: '" << place.dist << "'\n";
  std::vector<const Edition*> present;
  for (const Edition& e : kEditions) {
    // Editions are collected in the order of kEditions, which sets the order of the choices and
    // which one stands first.
    if (OsStat(JoinPath(place.dist, e.master)).regular) present.push_back(&e);
  }
  if (present.empty()) {
    // Called just for its message about the missing archive; this way out does not wait for Enter.
    InstallAsk(place, present, con);
    return -1;
  }
  auto choice = InstallAsk(place, present, con);
  const int result = choice ? Install(place, debug, con, *choice) : -1;
  con.out << "\nPress ENTER to exit\n";
  WaitEnter(con);
  return result;
}
