// The program's command line: the input is its arguments, separated by NULs.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/cmdline.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      args.emplace_back();
    else
      args.back().push_back(static_cast<char>(data[i]));
  }
  CommandLine cl = CommandLineParse(args);
  if (cl.error.empty() && cl.names.size() > static_cast<std::size_t>(kMaxCommandLineNames)) __builtin_trap();
  return 0;
}
