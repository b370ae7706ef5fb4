// The uninstaller: removes an installation as its uninstall list
// (uninstall.txt beside the uninstaller) names it. The list's first line is
// the installation directory; every other line names a file or directory the
// installer made, or one of its shortcuts outside the installation.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "setup/console.h"

// What a list asks to remove, checked by the names alone.
struct UninstallPlan {
  std::string inst;                  // the installation directory
  std::vector<std::string> inside;   // paths inside it, in list order
  std::vector<std::string> outside;  // paths outside it (shortcuts), in list order
  // Directories the installer made outside the installation (a line ending in
  // '/'): each above the installation or above a shortcut of the list.
  std::vector<std::string> madeOutside;
};
// Nothing in the plan when the first line is no absolute directory other than
// the root. Lines that are empty, not absolute or that name the installation
// directory again are left out.
UninstallPlan UninstallPlanFromList(std::string_view list);

// The whole run for the uninstaller at programPath.
int UninstallMain(const std::string& programPath, Console& con);
