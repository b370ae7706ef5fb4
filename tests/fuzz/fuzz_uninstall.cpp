// Uninstall lists: any text becomes a plan whose installation directory is
// absolute and no root, and whose paths are normal, inside the installation
// or wholly outside it (never the installation itself or one of its parents).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "setup/console.h"
#include "setup/uninstall.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const UninstallPlan plan = UninstallPlanFromList(text);
  if (plan.inst.empty()) {
    Check(plan.inside.empty() && plan.outside.empty());
    return 0;
  }
  Check(plan.inst.front() == '/' && plan.inst != "/" && NormalPath(plan.inst) == plan.inst);
  for (const std::string& p : plan.inside) Check(NormalPath(p) == p && PathInside(p, plan.inst));
  for (const std::string& p : plan.outside) {
    Check(NormalPath(p) == p && p != plan.inst && !PathInside(p, plan.inst) && !PathInside(plan.inst, p));
  }
  return 0;
}
