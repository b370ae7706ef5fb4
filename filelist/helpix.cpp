// HELPIX: searches every help file for a text. A file list of the help
// directory is searched with FIND (the exact text) or SEARCH, so that only
// the files with hits are listed, ready to browse; the dialog comes back
// when the list ends.
#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "core/frames.h"
#include "core/interp.h"
#include "core/message.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"
#include "dialogs/help.h"
#include "filelist/filelist.h"

namespace {

// The settings the list is built with; each gets its old value back afterwards.
constexpr std::array<std::string_view, 8> kListSettings = {
    "ZFLIST.PATH", "ZFLIST.TYPE", "ZPROFILE", "ZIMACRO", "ZXMACRO", "ZMAXRECLEN", "ZFLIST.SHOW.FILES", "ZFLIST.RECURS",
};

}  // namespace

// The FIND operand for exactly this text: in quotes it does not hold, or in
// hexadecimal when it holds both kinds.
std::string HelpIxFindOperand(std::string_view text) {
  for (const char quote : {'\'', '"'}) {
    if (text.find(quote) == std::string_view::npos) return "c" + std::string(1, quote) + std::string(text) + quote;
  }
  std::string hex = "x'";
  for (const unsigned char c : text) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02X", c);
    hex += pair;
  }
  return hex + "'";
}

namespace {

void ShowAgain(Session* s) {
  FrameDrop(s);
  WinPostCommand(s->mainWindow, 0, "DIALOG HELPIX");
}

void DlgHelpIxReply(Session* s) {
  const std::string text(VarGetValue(s, "HelpIx.Text"));
  if (text.empty()) {
    ShowMessage(s, "Specify text to look for.", MessageIn::Line);
    ShowAgain(s);
    return;
  }
  std::array<std::string, kListSettings.size()> saved;
  for (std::size_t i = 0; i < kListSettings.size(); ++i) saved[i] = VarGetValue(s, kListSettings[i]);
  std::string directory = HelpDirectory(s);
  if (directory.size() > 1) directory.pop_back();
  VarSetValue(s, "ZFLIST.PATH", directory);
  VarSetValue(s, "ZFLIST.TYPE", "*.txt");
  for (const char* name : {"ZPROFILE", "ZIMACRO", "ZXMACRO", "ZMAXRECLEN"}) VarSetValue(s, name, "");
  VarSetValue(s, "ZFLIST.SHOW.FILES", "TRUE");
  VarSetValue(s, "ZFLIST.RECURS", "FALSE");

  int hits = 0;
  const bool listed = FileListCreate(s, 1) == 0 && SessionGetFileList(s);
  if (listed) {
    hits = VarIsTrue(s, "HelpIx.Exact") ? FileListCmdFind(s, HelpIxFindOperand(text)) : FileListCmdSearch(s, text);
  }
  for (std::size_t i = 0; i < kListSettings.size(); ++i) VarSetValue(s, kListSettings[i], saved[i]);
  if (!listed) {
    // Without a list nothing would bring the dialog back.
    ShowAgain(s);
    return;
  }
  // What the search left is the list itself: END closes it at once.
  if (FileListView* view = SessionGetFileList(s)) view->searchLevel = 0;
  if (hits > 0) {
    ShowMessage(s,
                "1) Use 'B' line command to browse HELP file.\n\n"
                "2) Use F5 to position to found text.\n\n"
                "3) Use F3 to exit HELP file or File List.\n",
                MessageIn::Box);
  } else {
    FileListEnd(s);
  }
}

}  // namespace

void DlgHelpIxShow(Session* s) {
  if (DlgReplied(s, DlgShow(s, "HelpIx"))) DlgHelpIxReply(s);
}

namespace {

[[maybe_unused]] const bool kRegistered = DialogRegister({"HELPIX", DlgHelpIxShow});

}  // namespace
