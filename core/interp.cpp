// The global interpreter as far as the program needs it so far: the text is
// checked and split into its verb and operands; EXIT closes the main window,
// and any other verb is reported as not available yet.
#include "core/interp.h"

#include <cctype>
#include <string>
#include <utility>

#include "core/message.h"
#include "core/session.h"

namespace {
constexpr size_t kMaxCommandText = 1023;
constexpr size_t kMaxVerb = 31;
}  // namespace

int ExecPrimaryCommand(WinId win, std::string_view text) {
  Session* s = SessionFromWindow(win);
  if (!s) return 0;
  if (text.size() > kMaxCommandText) {
    ShowMessage(s,
                "Command starting with '" + std::string(text.substr(0, 16)) +
                    "...' exceeds max command string length allowed.",
                1);
    return 0;
  }
  size_t i = text.find_first_not_of(" ;");
  if (i == std::string_view::npos) return 0;
  text.remove_prefix(i);
  size_t end = text.find_first_of(" ;");
  std::string verb(text.substr(0, std::min(end, kMaxVerb)));
  for (char& c : verb) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (verb == "EXIT") {
    Msg close;
    close.kind = MsgKind::Close;
    WinPost(s->mainWindow, std::move(close));
    return 0;
  }
  ShowMessage(s, "Command '" + verb + "' is not available in this version yet.", 1);
  return 0;
}
