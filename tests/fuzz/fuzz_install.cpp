// The installer's typed answers: the first byte says which editions'
// archives are present, the rest is what is typed. The questions end with
// the input; a choice names an edition and an absolute, normal directory,
// refused by name only when it is the root or the home directory.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "setup/install.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::vector<const Edition*> present;
  for (int i = 0; i < 3; ++i) {
    if (data[0] & (1 << i)) present.push_back(&kEditions[i]);
  }
  std::istringstream in(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  std::ostringstream out;
  Console con{in, out};
  InstallPlace place;
  place.home = "/home/fuzz";
  place.optDir = "/home/fuzz/.local/opt";
  auto choice = InstallAsk(place, present, con);
  if (present.empty()) {
    Check(!choice);
    return 0;
  }
  if (!choice) return 0;  // the input ended at the edition question
  Check(choice->edition != nullptr && EditionOf(choice->edition->letter) == choice->edition);
  Check(!choice->inst.empty() && choice->inst.front() == '/' && NormalPath(choice->inst) == choice->inst);
  auto refusal = InstallRefusal(choice->inst, place.home);
  Check(refusal.has_value() == (choice->inst == "/" || choice->inst == place.home));
  return 0;
}
