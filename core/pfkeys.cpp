// Function keys: their numbers, mappings and labels, where their commands
// run, and the PF-key bar's clicks.
#include "core/pfkeys.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "core/frames.h"
#include "core/interp.h"
#include "core/message.h"
#include "core/session.h"
#include "core/text.h"
#include "core/varstore.h"

namespace {

// Indexed by (k - 1) / 12: keys 1 to 12 are plain, 13 to 24 Shift, 25 to 36 Ctrl, 37 to 48 Alt.
// kGroupPrefixes and FunctionKeyNumber must keep the same order.
constexpr std::array<std::string_view, 4> kGroups = {"BASE", "SHIFT", "CTRL", "ALT"};

// The variable of PF key k's mapping ("ZF05.SHIFT" for 17); "" for no key.
std::string FunctionKeyVariable(int k) {
  if (k < 1 || k > 48) return "";
  char number[3];
  std::snprintf(number, sizeof number, "%02d", (k - 1) % 12 + 1);
  return "ZF" + std::string(number) + "." + std::string(kGroups[static_cast<size_t>((k - 1) / 12)]);
}

constexpr std::array<std::string_view, 10> kStandAlone = {"CLOSEALL", "END",    "HELP",   "KEYS",   "RETRIEVE",
                                                          "RETURN",   "SPLITF", "SPLITH", "SPLITV", "SWAP"};
constexpr std::array<std::string_view, 4> kGroupPrefixes = {"", "Shift+", "Ctrl+", "Alt+"};

}  // namespace

long PfShowWndProc(WinId win, Msg& msg) {
  Session* s = SessionFromWindow(win);
  if (!s) return WinDefaultProc(win, msg);
  switch (msg.kind) {
    case MsgKind::Command:
      // Command ids count from 0 and key numbers from 1, so id 16 runs key 17. Other ids, or a
      // nonzero param, go to the default procedure.
      if (msg.id < 0 || msg.id > 47 || msg.param != 0) break;
      ExecuteFunctionKey(s, msg.id + 1);
      // The key may have ended the task: the focus goes to whatever is shown now.
      FrameRestoreFocus(s);
      return 0;
    case MsgKind::KeyDown:
      if (FunctionKeyNumber(msg.key, msg.mods)) {
        FunctionKeyPress(s, msg.key, msg.mods);
        return 0;
      }
      break;
    case MsgKind::SysKeyDown:
      if (FunctionKeySysKey(s, msg.key, msg.mods) == 0) return 0;
      break;
    default: break;
  }
  return WinDefaultProc(win, msg);
}

// A key that is no function key gives number 0, which ExecuteFunctionKey ignores.
void FunctionKeyPress(Session* s, Key key, unsigned mods) { ExecuteFunctionKey(s, FunctionKeyNumber(key, mods)); }

// Returns 0 when the key was handled and 1 when the caller should pass it on, the reverse of a
// truth value.
int FunctionKeySysKey(Session* s, Key key, unsigned mods) {
  if (!FunctionKeyNumber(key, mods)) return 1;
  FunctionKeyPress(s, key, mods);
  return 0;
}

// Compares only the first word, in capitals, so "end x" counts as END. Without a space find gives
// npos and min keeps the whole word; a leading space leaves an empty word, which matches nothing.
bool FunctionKeyStandsAlone(std::string_view mapping) {
  std::string word = TextUpper(mapping.substr(0, 15));
  word.resize(std::min(word.size(), word.find(' ')));
  return std::find(kStandAlone.begin(), kStandAlone.end(), word) != kStandAlone.end();
}

// Mapping "FIND" with field "abc" gives "FIND abc", while "END" stays "END" whatever the field
// holds.
std::string FunctionKeyCommand(std::string_view mapping, std::string_view field) {
  std::string command(mapping);
  field = field.substr(0, kFunctionKeyFieldMax);
  if (!field.empty() && !FunctionKeyStandsAlone(mapping)) command.append(" ").append(field);
  return command;
}

void ExecuteFunctionKey(Session* s, int k) {
  if (k < 1 || k > 48) return;
  std::string mapping = FunctionKeyMapping(s, k);
  if (mapping.empty()) {
    const size_t group = static_cast<size_t>((k - 1) / 12);
    ShowMessage(s, std::string(kGroupPrefixes[group]) + "F" + std::to_string((k - 1) % 12 + 1) + " has no mapping value", MessageIn::Line);
    return;
  }
  const DLGSTACKFRAME* top = SessionGetTopFrame(s);
  const FrameKind* kind = top ? FrameKindFind(top->kind) : nullptr;
  // The top frame's kind may run the mapping itself, and is told whether the command takes the
  // field's text. With no frame or no such handler, it runs as a primary command of the main
  // window.
  if (kind && kind->functionKey) {
    kind->functionKey(s, mapping, !FunctionKeyStandsAlone(mapping));
  } else {
    ExecPrimaryCommand(s->mainWindow, mapping);
  }
}

int FunctionKeyNumber(Key key, unsigned mods) {
  int n = KeyFunctionNumber(key);
  if (n < 1 || n > 12) return 0;
  // The first modifier found decides: Shift before Ctrl before Alt, so Shift+Ctrl+F5 is 17, the
  // same as Shift+F5.
  if (mods & ModShift) return 12 + n;
  if (mods & ModCtrl) return 24 + n;
  if (mods & ModAlt) return 36 + n;
  return n;
}

std::string FunctionKeyMapping(Session* s, int k) {
  std::string variable = FunctionKeyVariable(k);
  if (variable.empty()) {
    ShowMessage(s, "Invalid function key number: " + std::to_string(k), MessageIn::Box);
    return "";
  }
  return std::string(VarGetValue(s, variable));
}

std::string PfShowLabel(Session* s, int k) {
  std::string variable = FunctionKeyVariable(k);
  // Leaving here keeps FunctionKeyMapping below from raising its message box for a bad number.
  if (variable.empty()) return "";
  std::string_view style = VarGetValue(s, "ZPFSHOW.STYLE");
  // Shows the running number: key 17 reads "F17" here but "Shift+F5" in the message about a
  // missing mapping.
  if (style == "Numbers") return "F" + std::to_string(k);
  if (style == "Labels") {
    std::string label(VarGetValue(s, variable + ".Label"));
    return label.empty() ? "NoLabel" : label;
  }
  if (style == "MapVal") return FunctionKeyMapping(s, k);
  return "";
}

EnterAction EditEnterAction(bool winStyleEnter, bool idle, char enterSignal, char newlineSignal, bool keypad,
                            bool ctrl) {
  if (winStyleEnter) return idle ? EnterAction::NewLine : EnterAction::Submit;
  // Ctrl outranks the keypad, so Ctrl with the keypad's Enter counts as 'C'. Submit is tested
  // first and wins when both signals name the same key.
  char key = ctrl ? 'C' : keypad ? 'N' : 'E';
  if (enterSignal == key) return EnterAction::Submit;
  // A carriage return set to the main Enter key is given by the keypad's too.
  if (newlineSignal == key || (key == 'N' && newlineSignal == 'E')) return EnterAction::NewLine;
  return EnterAction::Nothing;
}

namespace {

// The window word that keeps whether the right-hand Ctrl key is armed.
constexpr int kRightCtrlArmedWord = 3;

void SetArmed(WinId win, bool armed) { WinSetData(win, kRightCtrlArmedWord, armed ? 1 : 0); }

char Signal(const std::string& name) { return name.empty() ? '\0' : name[0]; }

}  // namespace

int IsRightCtrl(const Msg& msg) { return msg.key == Key::Control && (msg.mods & ModRightCtrl) ? 1 : 0; }

bool RightCtrlKeyDown(WinId win, const Session* s, const Msg& msg) {
  // Any other key pressed while right Ctrl is held disarms it, so a combination such as Ctrl+C
  // does nothing extra on release.
  const bool arm = !s->winStyleEnter && IsRightCtrl(msg);
  SetArmed(win, arm);
  return arm;
}

bool RightCtrlKeyUp(WinId win, const Session* s, const Msg& msg, EnterAction* action) {
  // The release counts only if no other key came between; disarming next makes one press act once.
  if (!IsRightCtrl(msg) || WinGetData(win, kRightCtrlArmedWord) == 0) return false;
  SetArmed(win, false);
  *action = Signal(s->enterKeyName) == 'R'     ? EnterAction::Submit
            : Signal(s->newlineKeyName) == 'R' ? EnterAction::NewLine
                                               : EnterAction::Nothing;
  // True even when the action is Nothing, since the armed release has been used up.
  return true;
}
