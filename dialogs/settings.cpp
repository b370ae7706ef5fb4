// The plain settings dialogs: the general options (GENOPT), the search paths
// (PATHS), and the key assignments: the chooser KEYS, the four PF-key pages,
// the Ctrl-letter page and the Enter-key page.
//
// Each copies its system variables into its dialog variables, runs its
// definition and, on a reply, copies them back; only PATHS and the Enter page
// check what they are given, and come back until it is right.
#include <array>
#include <string>
#include <string_view>
#include <unistd.h>

#include "core/frames.h"
#include "core/interp.h"
#include "core/message.h"
#include "core/profile.h"
#include "core/session.h"
#include "core/text.h"
#include "core/title.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"
#include "platform/window.h"

namespace {

void Box(Session* s, std::string_view text) { ShowMessage(s, text, MessageIn::Box); }
std::string Get(Session* s, std::string_view name) { return std::string(VarGetValue(s, name)); }
void Post(Session* s, std::string_view command) { WinPostCommand(s->mainWindow, 0, command); }

// Fills a fixed list's stem: the count in row 0, then the rows.
template <std::size_t N>
void FillList(Session* s, const std::string& stem, const std::array<const char*, N>& rows) {
  VarSetValue(s, stem + ".0", std::to_string(N));
  for (std::size_t i = 0; i < N; ++i) VarSetValue(s, stem + "." + std::to_string(i + 1), rows[i]);
}
// The row (1-based) whose text is exactly `value`, 0 when none is.
template <std::size_t N>
int RowOf(const std::array<const char*, N>& rows, std::string_view value) {
  for (std::size_t i = 0; i < N; ++i)
    if (value == rows[i]) return static_cast<int>(i) + 1;
  return 0;
}

// ---------------------------------------------------------------------------
// General options

constexpr std::array<const char*, 5> kSounds{"Sound1", "Sound2", "Sound3", "Sound4", "None"};

struct Flag {
  const char* dialogVar;
  const char* systemVar;
};
constexpr Flag kGenOptFlags[] = {{"GenOpt.AllMsgPopup", "ZALLMSGPOPUP"},
                                 {"GenOpt.SessionCooperation", "ZSESSIONCOOPERATION"},
                                 {"GenOpt.COD", "ZCOD"}};

void DlgGenOptReply(Session* s) {
  const int n = TextLeadingNumber(VarGetValue(s, "GenOpt.MsgSound.Select"));
  if (n >= 1 && n <= static_cast<int>(kSounds.size())) VarSetValue(s, "ZMSGSOUND", kSounds[n - 1]);
  for (const Flag& f : kGenOptFlags) VarSetValue(s, f.systemVar, VarGetValue(s, f.dialogVar));
  // Cooperation takes effect at once.
  s->cooperation = VarIsTrue(s, "ZSESSIONCOOPERATION");
  ProfileWrite(s);
  FramePop(s);
}

// ---------------------------------------------------------------------------
// Search paths

struct PathRow {
  const char* dialogVar;
  const char* systemVar;
};
constexpr PathRow kPaths[] = {
    {"Paths.Colorization", "ZPATH.COLORIZATION"}, {"Paths.Dialogs", "ZPATH.DIALOGS"},
    {"Paths.FileProfiles", "ZPATH.FILEPROFILES"}, {"Paths.Macros", "ZPATH.MACROS"},
    {"Paths.PrintStyles", "ZPATH.PRINTSTYLES"},   {"Paths.Projects", "ZPATH.PROJECTS"},
    {"Paths.Templates", "ZPATH.TEMPLATES"},       {"Paths.UserCommands", "ZPATH.USERCOMMANDS"},
};

void DlgPathsReply(Session* s) {
  bool refused = false;
  for (const PathRow& row : kPaths) {
    const std::string list = Get(s, row.dialogVar);
    if (PathListCheck(s, list)) {
      VarSetValue(s, row.systemVar, list);
    } else {
      refused = true;
    }
  }
  if (!refused) {
    FramePop(s);
    return;
  }
  // Back again, with the lists as they are now stored.
  FrameDrop(s);
  Post(s, "DIALOG PATHS");
}

// ---------------------------------------------------------------------------
// Key assignments

struct PfPage {
  const char* dialog;  // as DlgShow names it, and the prefix of its variables
  const char* state;   // of the key variables: ZF01.<state>
  int skipped;         // a key the page does not offer, 0 when it offers all twelve
};
constexpr PfPage kKeysBase{"KeysBase", "BASE", 0};
constexpr PfPage kKeysShft{"KeysShft", "SHIFT", 0};
constexpr PfPage kKeysCtrl{"KeysCtrl", "CTRL", 0};
constexpr PfPage kKeysAlt{"KeysAlt", "ALT", 6};

// Each key offered: its page variable and its system variable, for the
// command text and for the label.
template <typename Fn>
void ForEachPfVar(const PfPage& page, Fn fn) {
  for (int k = 1; k <= 12; ++k) {
    if (k == page.skipped) continue;
    const std::string key = (k < 10 ? "F0" : "F") + std::to_string(k);
    const std::string dialogVar = std::string(page.dialog) + "." + key;
    const std::string systemVar = "Z" + key + "." + page.state;
    fn(dialogVar, systemVar);
    fn(dialogVar + ".Label", systemVar + ".Label");
  }
}

void PfPageShow(Session* s, const PfPage& page) {
  ForEachPfVar(page, [s](const std::string& dialogVar, const std::string& systemVar) {
    VarSetValue(s, dialogVar, VarGetValue(s, systemVar));
  });
  if (!DlgReplied(s, DlgShow(s, page.dialog))) return;
  ForEachPfVar(page, [s](const std::string& dialogVar, const std::string& systemVar) {
    VarSetValue(s, systemVar, VarGetValue(s, dialogVar));
  });
  FramePop(s);
}

// Ctrl+H, I, J and M are Backspace, Tab, Line feed and Enter, not assignable.
template <typename Fn>
void ForEachCtrlLetter(Fn fn) {
  for (char c = 'A'; c <= 'Z'; ++c) {
    if (c == 'H' || c == 'I' || c == 'J' || c == 'M') continue;
    fn(std::string("KeysAtoZ.Ctrl") + c, std::string("ZCTRL.") + c);
  }
}

constexpr std::array<const char*, 2> kEnterModes{"Windows", "3270"};
constexpr std::array<const char*, 4> kSignalKeys{"Ctrl+Enter", "Enter", "NumKeypadEnter", "RightCtrl"};

// The key of a signal list's selection (0 counts as 1); `current` when it is
// outside the list.
std::string SignalChosen(Session* s, std::string_view stem, std::string_view current) {
  int n = TextLeadingNumber(VarGetValue(s, std::string(stem) + ".Select"));
  if (n == 0) n = 1;
  if (n < 1 || n > static_cast<int>(kSignalKeys.size())) return std::string(current);
  return kSignalKeys[n - 1];
}

// Whether the terminal reports the key a signal names.
bool SignalReported(std::string_view signal) {
  if (signal == "Ctrl+Enter") return KeyReported(Key::Enter, ModCtrl);
  if (signal == "NumKeypadEnter") return KeyReported(Key::KeypadEnter, 0);
  if (signal == "RightCtrl") return KeyReported(Key::Control, ModCtrl | ModRightCtrl);
  return KeyReported(Key::Enter, 0);
}

void DlgKeysEnterReply(Session* s) {
  const std::string oldEnter = Get(s, "Z3270ENTERSIGNAL");
  const int mode = TextLeadingNumber(VarGetValue(s, "KeysEnter.EnterMode.Select"));
  const bool winStyle = mode == 0 || mode == 1;
  const std::string enter = SignalChosen(s, "KeysEnter.Signal3270Enter", oldEnter);
  // In the 3270 mode only the 3270-ENTER key runs the command field: one the
  // terminal never reports would leave none, so nothing of the page is kept.
  if (!winStyle && !SignalReported(enter)) {
    Box(s, "This terminal does not report the " + enter +
               " key: as the 3270-ENTER signal it would leave no key to run the command field. Choose another "
               "key, or the Windows Enter mode.");
    FrameDrop(s);
    DlgStartAt(s, "KeysEnter.Signal3270Enter");
    Post(s, "DIALOG KEYSENTER");
    return;
  }
  s->winStyleEnter = winStyle;
  VarSetValue(s, "ZWINSTYLEENTER", s->winStyleEnter ? "TRUE" : "FALSE");
  const std::string cr = SignalChosen(s, "KeysEnter.SignalCarriageReturn", Get(s, "ZCARRIAGERETURNSIGNAL"));
  if (enter == cr) {
    Box(s, "3270-ENTER signal must be different than CARRIAGE-RETURN signal");
    FrameDrop(s);
    Post(s, "DIALOG KEYSENTER");
    return;
  }
  VarSetValue(s, "Z3270ENTERSIGNAL", enter);
  VarSetValue(s, "ZCARRIAGERETURNSIGNAL", cr);
  SessionSetEnterKeyName(s, enter);
  SessionSetNewlineKeyName(s, cr);
  KeyLegendBuild(s);
  if (enter != oldEnter && enter == "RightCtrl") {
    Box(s,
        "The following dialogs do not respond to Right-CTRL key:\n\n Common Open Dialog\n Colors Dialog\n Message "
        "Box Dialog\n Trace Dialog\n Popup menus");
  }
  FramePop(s);
}

void DlgKeysReply(Session* s) {
  struct Choice {
    const char* button;
    const char* command;
  };
  static constexpr Choice kChoices[] = {
      {"F1..F12", "DIALOG KEYSBASE"},      {"SHIFT-F1..F12", "DIALOG KEYSSHFT"},
      {"CTRL-F1..F12", "DIALOG KEYSCTRL"}, {"ALT-F1..F12", "DIALOG KEYSALT"},
      {"CTRL-A..Z", "DIALOG KEYSATOZ"},    {"ENTER", "DIALOG KEYSENTER"},
  };
  const std::string button = TextUpper(VarGetValue(s, "Keys.BtnPushed"));
  for (const Choice& c : kChoices) {
    if (button == c.button) Post(s, c.command);
  }
}

}  // namespace

int PathListCheck(Session* s, std::string_view list) {
  std::size_t at = 0;
  while (at < list.size()) {
    const std::size_t end = std::min(list.find(';', at), list.size());
    const std::string element(list.substr(at, end - at));
    if (element.empty() || ::access(element.c_str(), F_OK) != 0) {
      Box(s, "'" + element + "' is not a valid path.");
      return 0;
    }
    at = end + 1;
  }
  return 1;
}

void DlgGenOptShow(Session* s) {
  FillList(s, "GenOpt.MsgSound", kSounds);
  // A sound that is none of these leaves the selection of the last run.
  if (const int row = RowOf(kSounds, VarGetValue(s, "ZMSGSOUND")))
    VarSetValue(s, "GenOpt.MsgSound.Select", std::to_string(row));
  for (const Flag& f : kGenOptFlags) VarSetValue(s, f.dialogVar, VarGetValue(s, f.systemVar));
  if (DlgReplied(s, DlgShow(s, "GenOpt"))) DlgGenOptReply(s);
}

void DlgPathsShow(Session* s) {
  for (const PathRow& row : kPaths) VarSetValue(s, row.dialogVar, VarGetValue(s, row.systemVar));
  if (DlgReplied(s, DlgShow(s, "Paths"))) DlgPathsReply(s);
}

void DlgKeysShow(Session* s) {
  if (DlgReplied(s, DlgShow(s, "Keys"))) DlgKeysReply(s);
}
void DlgKeysBaseShow(Session* s) { PfPageShow(s, kKeysBase); }
void DlgKeysShftShow(Session* s) { PfPageShow(s, kKeysShft); }
void DlgKeysCtrlShow(Session* s) { PfPageShow(s, kKeysCtrl); }
void DlgKeysAltShow(Session* s) { PfPageShow(s, kKeysAlt); }

void DlgKeysAtoZShow(Session* s) {
  ForEachCtrlLetter([s](const std::string& dialogVar, const std::string& systemVar) {
    VarSetValue(s, dialogVar, VarGetValue(s, systemVar));
  });
  if (!DlgReplied(s, DlgShow(s, "KeysAtoZ"))) return;
  ForEachCtrlLetter([s](const std::string& dialogVar, const std::string& systemVar) {
    VarSetValue(s, systemVar, VarGetValue(s, dialogVar));
  });
  FramePop(s);
}

void DlgKeysEnterShow(Session* s) {
  FillList(s, "KeysEnter.EnterMode", kEnterModes);
  VarSetValue(s, "KeysEnter.EnterMode.Select", VarIsTrue(s, "ZWINSTYLEENTER") ? "1" : "2");
  const std::pair<const char*, const char*> signals[] = {{"KeysEnter.Signal3270Enter", "Z3270ENTERSIGNAL"},
                                                         {"KeysEnter.SignalCarriageReturn", "ZCARRIAGERETURNSIGNAL"}};
  for (const auto& [stem, systemVar] : signals) {
    FillList(s, stem, kSignalKeys);
    if (const int row = RowOf(kSignalKeys, VarGetValue(s, systemVar)))
      VarSetValue(s, std::string(stem) + ".Select", std::to_string(row));
  }
  if (DlgReplied(s, DlgShow(s, "KeysEnter"))) DlgKeysEnterReply(s);
}
