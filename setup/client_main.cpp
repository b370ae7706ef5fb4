// client: prepares a thin client of the server installation whose bin
// directory this program lies in.
#include <iostream>

#include "platform/os.h"
#include "setup/client.h"

int main() {
  Console con{std::cin, std::cout};
  return ClientInstallMain(OsProgramPath(), con) == 0 ? 0 : 255;
}
