// ABOUT: the program's version and build, where it is installed, and the
// terminal it runs on.
#include <cstdlib>
#include <string>

#include "core/registry.h"
#include "core/session.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"
#include "platform/window.h"

void DlgAboutShow(Session* s) {
  VarSetValue(s, "About.ProductInfo",
              "KOV Version " + RegistryGetVersion(s->registry) + " Build " + RegistryGetBuild(s->registry));
  VarSetValue(s, "About.Install", "Installed in " + RegistryGetInstallDir(s->registry));
  const char* term = std::getenv("TERM");
  VarSetValue(s, "About.Terminal", "Terminal " + std::string(term && *term ? term : "(unnamed)") + ", " +
                                       std::to_string(ScreenCols()) + " columns, " + std::to_string(ScreenRows()) +
                                       " rows");
  // There is nothing to reply to: every ending but a help request closes it.
  const int outcome = DlgShow(s, "about");
  DlgReplied(s, outcome == kDlgEnded ? kDlgClosed : outcome);
}
