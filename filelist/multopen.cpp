/*
 * Runs two dialogs that edit a numbered list of directories and open one file list over them.
 * DlgMultOpenShow fills the dialog's variables and, once answered, DlgMultOpenReply either changes
 * the paths or goes on to OpenList, which checks the fields in turn before it creates the list.
 * Paths, chosen row and settings pass between these steps through the session's variables, so the
 * Show step has to set them before a reply is read. A refused or edited MULTOPEN dialog comes back
 * by a posted command.
 */
#include "filelist/multopen.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/frames.h"
#include "core/interp.h"
#include "core/message.h"
#include "core/osfile.h"
#include "core/session.h"
#include "core/text.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"
#include "dialogs/openoptions.h"
#include "filelist/filelist.h"

namespace {

void Box(Session* s, std::string_view text) { ShowMessage(s, text, MessageIn::Box); }
std::string Var(Session* s, std::string_view name) { return std::string(VarGetValue(s, name)); }
std::string Numbered(std::string_view stem, std::size_t n) { return std::string(stem) + std::to_string(n); }

// Element 0 holds the count and the paths are numbered from 1. The result is a copy: changing it
// has no effect on the list until StorePaths writes it back.
std::vector<std::string> Paths(Session* s) {
  std::vector<std::string> paths;
  const int count = TextLeadingNumber(VarGetValue(s, "ZMULT.PATH.0"));
  for (int n = 1; n <= count; ++n) paths.push_back(Var(s, Numbered("ZMULT.PATH.", static_cast<std::size_t>(n))));
  return paths;
}

// The list as it now stands, through the scratch variables ZTEMP.
void StorePaths(Session* s, const std::vector<std::string>& paths) {
  for (std::size_t i = 0; i < paths.size(); ++i) VarSetValue(s, Numbered("ZTEMP.", i + 1), paths[i]);
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const std::string name = Numbered("ZMULT.PATH.", i + 1);
    VarSetValue(s, name, VarGetValue(s, Numbered("ZTEMP.", i + 1)));
    VarSetPersist(s, name, true);
  }
  // A shortened list leaves its old tail behind: going from three paths to two, ZMULT.PATH.3 keeps
  // its value, and only this count stops Paths from reading it.
  VarSetValue(s, "ZMULT.PATH.0", std::to_string(paths.size()));
}

// The current frame is dropped before the command is posted. The dialog then returns through
// DlgMultOpenShow, which fills it afresh, so the type selection goes back to 1 and the directory
// mask to ZFLIST.DIRMASK.
void ShowAgain(Session* s, std::string_view command) {
  FrameDrop(s);
  WinPostCommand(s->mainWindow, 0, command);
}

// The chosen row, or "" when none is chosen.
std::string ChosenRow(Session* s) {
  if (TextLeadingNumber(VarGetValue(s, "MultOpen.List.Reply.0")) < 1) return "";
  return Var(s, "MultOpen.List.Reply.1");
}

// The name or patterns for the list; "" after the message that refuses them.
std::string NameChecked(Session* s) {
  const int select = TextLeadingNumber(VarGetValue(s, "ZMULT.TYPE.SELECT"));
  // A blank typed after the patterns is no blank between them.
  const std::string name(StrTrimBlanks(Var(s, Numbered("ZMULT.TYPE.", static_cast<std::size_t>(select)))));
  // The first test that fails picks the message. "*.c *.h" is refused for its blank, "main.c" for
  // having no wildcard, and "*.c;*.h" passes.
  const char* refusal = name.empty()                                ? "NAME field is required."
                        : name.find(' ') != std::string::npos       ? "NAME field has embedded blank, use semicolon(;) to separate types."
                        : !OpenHasWildcard(name)                    ? "NAME field requires '?' or '*' wildcard character."
                                                                    : nullptr;
  if (refusal) {
    Box(s, refusal);
    return "";
  }
  return name;
}

void OpenList(Session* s) {
  const std::vector<std::string> paths = Paths(s);
  bool missing = false;
  // All the paths are tested before going back, so one attempt names every bad directory.
  for (const std::string& path : paths) {
    if (!PathIsDirectory(s, path)) {
      Box(s, "'" + path + "' is not a valid path");
      missing = true;
    }
  }
  if (missing) return ShowAgain(s, "DIALOG MULTOPEN");
  if (paths.size() == 1) VarSetValue(s, "ZFLIST.PATH", paths.front());
  const std::string name = NameChecked(s);
  if (name.empty()) return ShowAgain(s, "DIALOG MULTOPEN");
  // Values are stored as they pass, so a refusal further down leaves the earlier ones changed:
  // after a bad DirMask, ZFLIST.TYPE already holds the new name.
  VarSetValue(s, "ZFLIST.TYPE", name);
  const std::string mask = Var(s, "ZMULT.DIRMASK");
  if (!OpenHasWildcard(mask)) {
    Box(s, "Field 'DirMask' must have wildcard.");
    return ShowAgain(s, "DIALOG MULTOPEN");
  }
  VarSetValue(s, "ZFLIST.DIRMASK", mask);
  VarSetValue(s, "ZIMACRO", VarGetValue(s, "ZOPEN.IMACRO"));
  VarSetValue(s, "ZXMACRO", VarGetValue(s, "ZOPEN.XMACRO"));
  if (!OpenProfileOverrideStore(s)) return ShowAgain(s, "DIALOG MULTOPEN");
  OpenListOptionsStore(s, "ZOPEN.RECURS");
  // The dialog stays below the list.
  if (FileListCreate(s, static_cast<int>(paths.size())) != 0) return;
  if (VarGetValue(s, "ZMULT.TEXT.1").empty()) return;
  // Only selection 2 means Find; any other number, 0 included, searches.
  const bool search = TextLeadingNumber(VarGetValue(s, "MultOpen.SearchMode.Select")) != 2;
  const int hits = search ? FileListCmdSearch(s, "USE_ZMULT_VARS") : FileListCmdFind(s, "USE_ZMULT_VARS");
  // A file list without a single hit is closed again; any other result leaves it open.
  if (hits == 0) FileListEnd(s);
}

void DlgMultOpenReply(Session* s) {
  // A popup choice wins over a pushed button. Only the first letter counts, in either case:
  // "Delete" gives D, "MoveToTop" gives M, and no reply at all gives 0, which opens the list.
  std::string reply = Var(s, "MultOpen.Popup.Reply");
  if (reply.empty()) reply = Var(s, "MultOpen.BtnPushed");
  const char action = reply.empty() ? 0 : TextUpperChar(reply[0]);
  switch (action) {
    case 'A': return DlgAddPathShow(s);
    case 'D':
    case 'M': {
      // Only a row chosen now: an earlier choice stays in the reply variables.
      if (const std::string row = ChosenRow(s); !row.empty()) {
        if (action == 'D') {
          MultPathDelete(s, row);
        } else {
          MultPathMoveToTop(s, row);
        }
      }
      return ShowAgain(s, "DIALOG MULTOPEN");
    }
    default: return OpenList(s);
  }
}

void DlgAddPathReply(Session* s) {
  const std::string typed = Var(s, "AddPath.NewPath");
  const std::string path(StrTrimBlanks(typed));
  std::string refusal;
  const std::vector<std::string> paths = Paths(s);
  // Tested on the text as typed, so blanks alone are not "required" but fall to the next test,
  // where the trimmed path is empty and is refused as not valid.
  if (typed.empty()) {
    refusal = "New path required.";
  } else if (path.empty() || !PathIsDirectory(s, path)) {
    refusal = "'" + path + "' is not a valid path";
  } else if (std::find(paths.begin(), paths.end(), path) != paths.end()) {
    // Compared exactly: directories whose names differ only in case are two.
    refusal = "Path specified is already in Multilist.";
  }
  if (!refusal.empty()) {
    Box(s, refusal);
    // Again, with the text as typed.
    return DlgAddPathShow(s);
  }
  // With three paths the new one becomes number 4, and the count is raised only after the entry is
  // in place.
  const std::string name = Numbered("ZMULT.PATH.", paths.size() + 1);
  VarSetValue(s, name, path);
  VarSetPersist(s, name, true);
  VarSetValue(s, "ZMULT.PATH.0", std::to_string(paths.size() + 1));
  FramePop(s);
}

}  // namespace

void MultPathDelete(Session* s, std::string_view path) {
  std::vector<std::string> kept;
  // Paths returns a fresh vector that lives for the whole loop, so the strings kept can be moved
  // out of it.
  for (std::string& p : Paths(s))
    if (p != path) kept.push_back(std::move(p));
  if (kept.empty()) kept.push_back(s->installDrive);
  StorePaths(s, kept);
}

void MultPathMoveToTop(Session* s, std::string_view path) {
  std::vector<std::string> paths = Paths(s);
  // Asked before the search, since rotating the first path to the front would change nothing and
  // the user would get no word of it.
  if (!paths.empty() && paths.front() == path) {
    Box(s, "'" + std::string(path) + "' already at top of list");
    return;
  }
  const auto at = std::find(paths.begin(), paths.end(), path);
  if (at == paths.end()) return;
  // The range ends just past the chosen path: with A, B, C, D and C chosen, the first three turn
  // into C, A, B and D stays where it is.
  std::rotate(paths.begin(), at, at + 1);
  StorePaths(s, paths);
}

void DlgMultOpenShow(Session* s) {
  const std::vector<std::string> paths = Paths(s);
  VarSetValue(s, "MultOpen.List.0", std::to_string(paths.size()));
  for (std::size_t i = 0; i < paths.size(); ++i) VarSetValue(s, Numbered("MultOpen.List.", i + 1), paths[i]);
  // Cleared at each showing, so that ChosenRow finds nothing unless a row is chosen this time.
  VarSetValue(s, "MultOpen.List.Reply.0", "0");
  VarSetValue(s, "MultOpen.List.Reply.1", "");
  const char* popup[] = {"2", "Delete", "MoveToTop"};
  for (std::size_t i = 0; i < 3; ++i) VarSetValue(s, Numbered("MultOpen.Popup.", i), popup[i]);
  VarSetValue(s, "MultOpen.Popup.Reply", "");
  VarSetValue(s, "ZMULT.TYPE.0", "10");
  VarSetValue(s, "ZMULT.TYPE.SELECT", "1");
  VarSetValue(s, "ZMULT.DIRMASK", VarGetValue(s, "ZFLIST.DIRMASK"));
  const char* modes[] = {"2", "Search", "Find"};
  for (std::size_t i = 0; i < 3; ++i) VarSetValue(s, Numbered("MultOpen.SearchMode.", i), modes[i]);
  VarSetValue(s, "MultOpen.SearchMode.Select", "1");
  // The dialog works on these copies, so leaving it without a reply keeps the settings as they
  // were. OpenList carries the two macro names back.
  const std::pair<const char*, const char*> copies[] = {
      {"ZOPEN.IMACRO", "ZIMACRO"},         {"ZOPEN.XMACRO", "ZXMACRO"},
      {"ZOPEN.PROFILE", "ZPROFILE"},       {"ZOPEN.MAXRECLEN", "ZMAXRECLEN"},
      {"ZOPEN.SHOW.DIRS", "ZFLIST.SHOW.DIRS"}, {"ZOPEN.SHOW.FILES", "ZFLIST.SHOW.FILES"},
      {"ZOPEN.BROWSE", "ZBROWSE"}};
  for (const auto& [working, setting] : copies) VarSetValue(s, working, VarGetValue(s, setting));
  VarSetValue(s, "ZOPEN.RECURS", "FALSE");
  if (DlgReplied(s, DlgShow(s, "multopen"))) DlgMultOpenReply(s);
}

void DlgAddPathShow(Session* s) {
  const int outcome = DlgShow(s, "AddPath");
  if (outcome == kDlgHelp) {
    // The help of the multi-path list over this dialog, which comes back when it ends.
    HelpOpenTopic(s, "help_gpcmd.txt", "MULTILIST", "");
    return;
  }
  if (DlgReplied(s, outcome)) DlgAddPathReply(s);
}

namespace {

// Runs while the program's static objects are set up; the constant exists only to give the two
// registrations an initializer to run in.
[[maybe_unused]] const bool kRegistered = [] {
  DialogRegister({"MULTOPEN", DlgMultOpenShow});
  DialogRegister({"ADDPATH", DlgAddPathShow});
  return true;
}();

}  // namespace
