// The function-key mappings do not run yet: a function key says so, and
// system keys go on to the menu bar.
#include "core/pfkeys.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "core/message.h"
#include "core/varstore.h"

namespace {

constexpr std::array<std::string_view, 4> kGroups = {"BASE", "SHIFT", "CTRL", "ALT"};

// The variable of PF key k's mapping ("ZF05.SHIFT" for 17); "" for no key.
std::string FunctionKeyVariable(int k) {
  if (k < 1 || k > 48) return "";
  char number[3];
  std::snprintf(number, sizeof number, "%02d", (k - 1) % 12 + 1);
  return "ZF" + std::string(number) + "." + std::string(kGroups[static_cast<size_t>((k - 1) / 12)]);
}

}  // namespace

long PfShowWndProc(WinId win, Msg& msg) { return WinDefaultProc(win, msg); }

void FunctionKeyPress(Session* s, Key, unsigned) {
  ShowMessage(s, "Function keys are not available in this version yet.", 1);
}

int FunctionKeySysKey(Session*, Key, unsigned) { return 1; }

int FunctionKeyNumber(Key key, unsigned mods) {
  int n = KeyFunctionNumber(key);
  if (n < 1 || n > 12) return 0;
  if (mods & ModShift) return 12 + n;
  if (mods & ModCtrl) return 24 + n;
  if (mods & ModAlt) return 36 + n;
  return n;
}

std::string FunctionKeyMapping(Session* s, int k) {
  std::string variable = FunctionKeyVariable(k);
  if (variable.empty()) {
    ShowMessage(s, "Invalid function key number: " + std::to_string(k), 1);
    return "";
  }
  return std::string(VarGetValue(s, variable));
}

std::string PfShowLabel(Session* s, int k) {
  std::string variable = FunctionKeyVariable(k);
  if (variable.empty()) return "";
  std::string_view style = VarGetValue(s, "ZPFSHOW.STYLE");
  if (style == "Numbers") return "F" + std::to_string(k);
  if (style == "Labels") {
    std::string label(VarGetValue(s, variable + ".Label"));
    return label.empty() ? "NoLabel" : label;
  }
  if (style == "MapVal") return FunctionKeyMapping(s, k);
  return "";
}
