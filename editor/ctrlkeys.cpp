#include "editor/ctrlkeys.h"

#include <cctype>

#include "core/message.h"
#include "core/varstore.h"

bool CtrlKeyIsLetter(int code) { return code >= 1 && code <= 26 && code != 8 && code != 9 && code != 10 && code != 13; }

std::string CtrlKeyMap(Session* s, int code, WinId commandField) {
  char letter = static_cast<char>(code + 64);
  std::string command(VarGetValue(s, std::string("ZCTRL.") + letter));
  if (command.empty()) {
    ShowMessage(s, std::string("No mapping value for CTRL-") + letter, 1);
    return "";
  }
  std::string verb = command.substr(0, command.find(' '));
  for (char& c : verb) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  bool takesOperand = verb != "COPY" && verb != "CUT" && verb != "PASTE" && verb != "DELETE";
  if (takesOperand && commandField && !WinGetText(commandField).empty()) {
    command += " " + WinGetText(commandField);
    WinSetText(commandField, "");
  }
  return command;
}
