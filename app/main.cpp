// The program entry: --help and --version answer at once; everything else
// runs in the terminal.
#include <cstdio>
#include <string>
#include <vector>

#include "app/cmdline.h"
#include "app/startup.h"
#include "platform/backend/terminal.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  for (const std::string& a : args) {
    if (a == "--") break;
    if (a == "--help") {
      std::fputs(CommandLineUsage().c_str(), stdout);
      return 0;
    }
    if (a == "--version") {
      std::printf("kov45l %s\n", KOV_VERSION);
      return 0;
    }
  }
  auto backend = TerminalBackendCreate();
  if (!backend) {
    std::fputs("kov45l: it runs in a terminal: standard input and output must be one.\n", stderr);
    return 1;
  }
  return KovRun(args, std::move(backend));
}
