// The message service: the message line, or a message box, after the chosen beep.
#include "core/message.h"

#include <string>

#include "core/frames.h"
#include "core/session.h"
#include "core/varstore.h"
#include "core/text.h"
#include "platform/dialog.h"
#include "platform/filereplace.h"
#include "platform/msgbox.h"

namespace {
void (*g_observer)(std::string_view, int) = nullptr;
}

void MessageSetObserver(void (*observer)(std::string_view text, int popup)) { g_observer = observer; }

void MessageSound(Session* s) {
  std::string_view sound = VarGetValue(s, "ZMSGSOUND");
  if (sound == "Sound1") Beep(BeepKind::Asterisk);
  else if (sound == "Sound2") Beep(BeepKind::Exclamation);
  else if (sound == "Sound3") Beep(BeepKind::Hand);
  else if (sound == "Sound4") Beep(BeepKind::Question);
}

int ShowMessage(Session* s, std::string_view text, MessageIn in) {
  // What the saves handed over before have to say comes first.
  if (s && s->replacements) s->replacements->Complete();
  if (g_observer) g_observer(text, static_cast<int>(in));
  if (!s) return 0;
  MessageSound(s);
  // A running dialog covers the message line.
  bool box = in == MessageIn::Box || !SessionGetCurrentTask(s) || VarGetValue(s, "ZALLMSGPOPUP") == "TRUE" ||
             static_cast<int>(text.size()) + 1 > s->messageWidth || !WinExists(s->messageWindow) || DialogRunning();
  if (box) {
    MessageBoxRun(s->mainWindow, text, "KOV", MsgBoxButtons::Ok);
    return 0;
  }
  // The message line is a static control: an '&' would mark a mnemonic.
  std::string line = " ";
  for (char c : text) {
    line += c;
    if (c == '&') line += '&';
  }
  s->messageShowing = true;
  WinSetText(s->messageWindow, line);
  // Said about a dialog that comes back over the line (a value it refused): it shows it.
  const DLGSTACKFRAME* top = SessionGetTopFrame(s);
  const bool forDialog = FrameKindIs(top, "dialog");
  s->dialogMessageFor = forDialog ? top->argument : "";
  s->dialogMessage = forDialog ? std::string(text) : "";
  return 0;
}

MsgBoxResult AskQuestion(Session* s, std::string_view text, MsgBoxButtons buttons) {
  if (s && s->replacements) s->replacements->Complete();
  if (g_observer) g_observer(text, 1);
  return MessageBoxRun(s ? s->mainWindow : 0, text, "KOV", buttons, MsgBoxIcon::Question);
}

void CooperationOffMessage(Session* s, std::string_view command) {
  std::string text = "Command '" + std::string(command) +
                     "' is not operative when Session Cooperation is OFF.\n\nClick on menu OPTIONS, item GENERAL "
                     "to set Session Cooperation.";
  ShowMessage(s, text, MessageIn::Box);
}

bool CooperationOn(Session* s, std::string_view command) {
  if (s->cooperation) return true;
  CooperationOffMessage(s, command);
  return false;
}

void ShowNotAvailable(Session* s, std::string_view what) {
  ShowMessage(s, std::string(what) + " is not available in this version yet.", MessageIn::Box);
}

void DlgNotAvailable(Session* s, std::string_view name) {
  ShowNotAvailable(s, "Dialog '" + TextUpper(name) + "'");
}
