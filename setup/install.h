// The installer: installs an edition from the distribution directory (the
// directory of the installer's program file, which holds the editions' master
// archives and the uninstaller) into an installation directory, with the
// shortcuts and the uninstall list.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "setup/console.h"

struct Edition {
  char letter;
  std::string_view name;        // Lantern, Harbor, Meadow
  std::string_view master;      // the master archive in the distribution directory
  std::string_view mainBase;    // the edition's main archive (the master archive itself)
  std::string_view directory;   // the default installation directory's name, and the shortcuts' name
  bool macros;
  bool menus;
};

inline constexpr Edition kEditions[] = {
    {'L', "Lantern", "kovle45.zip", "KOVLE45", "kov45l", true, false},
    {'H', "Harbor", "kovhe45.zip", "KOVHE45", "kov45h", true, true},
    {'M', "Meadow", "kovme45.zip", "KOVME45", "kov45m", false, true},
};
const Edition* EditionOf(char letter);

// Where an installation goes for this user.
struct InstallPlace {
  std::string dist;          // the distribution directory
  std::string home;          // the user's home directory ("" when unknown)
  std::string optDir;        // where the default installation directories lie
  std::string applications;  // the directory of the desktop entries
  std::string binDir;        // the directory of the program's link
};
// /opt, /usr/local/share/applications and /usr/local/bin for root; else
// ~/.local/opt, $XDG_DATA_HOME/applications (~/.local/share/applications)
// and ~/.local/bin.
InstallPlace InstallPlaceFor(const std::string& dist);
std::string InstallDefaultDirectory(const InstallPlace& place, const Edition& edition);

// The edition and the installation directory the user chose.
struct InstallChoice {
  const Edition* edition = nullptr;
  std::string inst;
};
// The edition question (only when more than one edition's archive is
// present) and the directory question. Nothing when no edition is present.
std::optional<InstallChoice> InstallAsk(const InstallPlace& place, const std::vector<const Edition*>& present,
                                        Console& con);
// The message that refuses an installation directory for what its name is (a
// file-system root or the home directory); nothing when it may be used.
std::optional<std::string> InstallRefusal(const std::string& inst, const std::string& home);

// The whole installation; 0 when complete, -1 after a failure.
int InstallMain(const InstallPlace& place, bool debug, Console& con);
