// install: installs an edition from the directory this program lies in.
//   install [-d]      -d pauses after each archive is unpacked
#include <unistd.h>

#include <iostream>
#include <string>

#include "platform/os.h"
#include "setup/install.h"

int main(int argc, char** argv) {
  const bool debug = argc > 1 && std::string(argv[1]) == "-d";
  Console con{std::cin, std::cout, isatty(STDOUT_FILENO) != 0};
  return InstallMain(InstallPlaceFor(DirectoryOf(OsProgramPath())), debug, con) == 0 ? 0 : 255;
}
