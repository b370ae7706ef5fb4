// Dialog definition files: any text is read into a definition or refused
// with messages, never both, and a definition read is laid out.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "dialogs/dlgdef.h"
#include "dialogs/dlglayout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  // A COLOR naming a variable gets the name without its first letter, so
  // "Z3,4" reads as the pair 3,4 and the checks of the pair are reached.
  DlgDefResult r = DlgDefParse("FUZZ", text, "fuzz.dlg", [](std::string_view name) {
    return std::string(name.substr(name.empty() ? 0 : 1));
  });
  const bool read = r.def != nullptr;
  if (read == !r.faults.empty()) std::abort();
  if (!r.def) return 0;
  if (r.def->name != "FUZZ" || r.def->title.size() > kDlgTitleMax || r.def->objects.empty()) std::abort();
  for (const DLGOBJ& o : r.def->objects) {
    if (o.row < 1 || o.col < 1 || o.width < 1 || o.depth < 1) std::abort();
    if (o.colorGiven && (o.foreground > 15 || o.background > 15 || o.foreground == o.background)) std::abort();
  }
  DlgLayout(*r.def, 1, 1);
  DlgLayout(*r.def, 7, 13);
  return 0;
}
