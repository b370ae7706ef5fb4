// The program with a few dialogs of its own, for the real-terminal tests of
// what no command of the program opens by itself yet.
//
// DIALOG TESTSHEET: a property sheet of one setting of each type, kept in the
// variables TESTSHEET.<name>; after the sheet the message line says which
// settings were applied ("Applied: Margin=80", or "Applied: nothing").
#include <cstdio>
#include <string>
#include <vector>

#include "app/startup.h"
#include "core/frames.h"
#include "core/interp.h"
#include "core/message.h"
#include "core/varstore.h"
#include "dialogs/propsheet.h"
#include "platform/backend/terminal.h"

namespace {

void TestSheetShow(Session* s) {
  struct Setting {
    const char* name;
    const char* type;
    const char* start;  // the value while the variable is empty
  };
  const Setting settings[] = {{"Margin", "NUMBER,1,255", "72"},
                              {"Title", "STRING", ""},
                              {"Width", "CHOICE,Narrow,Medium,Wide", "Medium"},
                              {"Wrap", "BOOL", "TRUE"}};
  PropSheet* sheet = PropSheetNew(s, "Test Sheet", "help_gpcmd.txt", "TESTSHEET");
  bool built = true;
  for (const Setting& setting : settings) {
    std::string value(VarGetValue(s, std::string("TESTSHEET.") + setting.name));
    if (value.empty()) value = setting.start;
    built = built && PropertyAdd(s, sheet, setting.name, setting.type, value) == 0;
  }
  std::string applied;
  if (built) {
    PropSheetRun(s, sheet);
    for (const Property& p : sheet->properties) {
      if (!p.changed) continue;
      VarSetValue(s, "TESTSHEET." + p.name, p.value);
      applied += " " + p.name + "=" + p.value;
    }
  }
  PropSheetFree(s, sheet);
  FramePop(s);
  if (built) ShowMessage(s, "Applied:" + (applied.empty() ? std::string(" nothing") : applied), MessageIn::Line);
}

[[maybe_unused]] const bool kRegistered = DialogRegister({"TESTSHEET", TestSheetShow});

}  // namespace

int main(int argc, char** argv) {
  auto backend = TerminalBackendCreate();
  if (!backend) {
    std::fputs("kov45l_testhost: it runs in a terminal.\n", stderr);
    return 1;
  }
  return KovRun(std::vector<std::string>(argv + 1, argv + argc), std::move(backend));
}
