/*
 * Turns a Ctrl+letter code into the command stored for that letter, moving the command field's
 * text onto it as operand for verbs that take one.
 */
#include "editor/ctrlkeys.h"

#include "core/message.h"
#include "core/text.h"
#include "core/varstore.h"
#include "editor/commandids.h"
#include "editor/editcmd.h"
#include "platform/editfield.h"

std::string CtrlKeyMap(Session* s, int code, WinId commandField) {
  if (code < 1 || code > 26) return "";
  // Code 3 plus 64 is 67, the letter C, so ZCTRL.C is read.
  char letter = static_cast<char>(code + 64);
  std::string command(VarGetValue(s, std::string("ZCTRL.") + letter));
  if (command.empty()) {
    ShowMessage(s, std::string("No mapping value for CTRL-") + letter, MessageIn::Box);
    return "";
  }
  const std::string verb = TextUpper(command.substr(0, command.find(' ')));
  bool takesOperand = verb != "COPY" && verb != "CUT" && verb != "PASTE" && verb != "DELETE";
  if (takesOperand && commandField && !EditGetText(commandField).empty()) {
    const std::string& operand = EditGetText(commandField);
    // Checked before the field is cleared, so a refused operand stays there.
    if (!EditCommandFits(s, operand, kFieldTextMax)) return "";
    command += " " + operand;
    EditSetText(commandField, "");
  }
  return command;
}
