// XKEYBRD: a keyboard of the characters 160 to 255 that a keyboard may not
// have; the one chosen is typed at the cursor of the current task, as often
// as asked, through DATA.
#include "editor/xkeybrd.h"

#include <string>

#include "core/charset.h"
#include "core/frames.h"
#include "core/interp.h"
#include "core/message.h"
#include "core/session.h"
#include "core/text.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"
#include "editor/editcmd.h"
#include "editor/task.h"

namespace {

void Box(Session* s, std::string_view text) { ShowMessage(s, text, MessageIn::Box); }

void DlgXKeybrdReply(Session* s) {
  const std::string pushed(VarGetValue(s, "XKeybrd.BtnPushed"));
  // The leave button, or a commit without a character.
  if (pushed.empty() || static_cast<unsigned char>(pushed[0]) < 128) {
    FramePop(s);
    return;
  }
  const std::string_view times = VarGetValue(s, "XKeybrd.Times");
  const int count = times.find_first_not_of("0123456789 ") == std::string_view::npos && times.size() <= 3
                        ? TextLeadingNumber(times)
                        : 0;
  if (count < 1 || count > 99) {
    Box(s, "Repeat count must be in range 1 to 99.");
    FrameDrop(s);
    WinPostCommand(s->mainWindow, 0, "DIALOG XKEYBRD");
    return;
  }
  // The keyboard shows its characters as ISO-8859-1; a task shown in the
  // IBM-PC code page gets the byte that shows the same character there.
  std::string text = pushed;
  Task* task = SessionGetCurrentTask(s);
  if (task && TaskGetCharsetDisplay(task) == static_cast<int>(Charset::IbmPc)) {
    for (char& c : text) c = static_cast<char>(kIso8859ToIbmPc[static_cast<unsigned char>(c)]);
  }
  std::string command = "data ";
  for (int i = 0; i < count; ++i) command += text;
  // The dialog's frame goes before DATA types into the task below it.
  FramePop(s);
  ExecuteEditCommand(s, command);
}

}  // namespace

void DlgXKeybrdShow(Session* s) {
  if (VarGetValue(s, "ZFONT.EDIT").starts_with("Terminal")) {
    Box(s,
        "XKEYBOARD is not available for edit font 'Terminal'. Use HEX ON or HEXIN to insert character codes that "
        "are not on the keyboard.");
    return;
  }
  VarSetValue(s, "XKeybrd.Times", "1");
  if (DlgReplied(s, DlgShow(s, "XKeybrd"))) DlgXKeybrdReply(s);
}

namespace {

[[maybe_unused]] const bool kRegistered = DialogRegister({"XKEYBRD", DlgXKeybrdShow});

}  // namespace
