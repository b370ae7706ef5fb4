// uninstall: removes the installation this program lies in, as its
// uninstall list names it.
#include <iostream>

#include "platform/os.h"
#include "setup/uninstall.h"

int main() {
  Console con{std::cin, std::cout};
  UninstallMain(OsProgramPath(), con);
  return 0;
}
