/*
 * Shows the two open dialogs and acts on their replies. Fields travel as session variables: a Show
 * function fills them and displays the dialog, and once it is replied to, the Reply function reads
 * them back and checks them. A refused reply shows a message and posts the DIALOG command again;
 * an accepted one opens a file or a file list. FLSTOPEN works on ZOPEN copies, and the settings
 * they came from are written only after its field checks pass.
 */
#include "editor/opendialogs.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/frames.h"
#include "core/interp.h"
#include "core/message.h"
#include "core/osfile.h"
#include "core/session.h"
#include "core/text.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"
#include "dialogs/openoptions.h"
#include "editor/fileopen.h"
#include "filelist/filelist.h"
#include "platform/window.h"

namespace {

void Box(Session* s, std::string_view text) { ShowMessage(s, text, MessageIn::Box); }
std::string Var(Session* s, std::string_view name) { return std::string(VarGetValue(s, name)); }

// The refused frame is dropped first, since the posted command shows the dialog anew through its
// Show function, which fills the variables again.
void ShowAgain(Session* s, std::string_view command) {
  FrameDrop(s);
  WinPostCommand(s->mainWindow, 0, command);
}

// The file a directory and a name give; a relative directory is taken where
// a typed name would be.
std::string JoinedPath(Session* s, std::string directory, std::string_view name) {
  // An empty directory would become "/" here, so both callers refuse an empty path first. With
  // base "/home/u", the directory "src" and the name "a.c" give "/home/u/src/a.c".
  if (!directory.ends_with('/')) directory += '/';
  if (!directory.starts_with('/')) directory = CommandBaseDirectory(s) + "/" + directory;
  return directory + std::string(name);
}

// The entry of a history list that its SELECT names.
std::string Chosen(Session* s, std::string_view stem) {
  const int select = TextLeadingNumber(VarGetValue(s, std::string(stem) + ".SELECT"));
  return Var(s, std::string(stem) + "." + std::to_string(select));
}

// ---------------------------------------------------------------------------
// FILEOPEN

void DlgFileOpenReply(Session* s) {
  const std::string path = Var(s, "FileOpen.Path");
  std::string name = Var(s, "FileOpen.Name");
  // A name of blanks alone gives npos, which the minimum turns into its full length; it becomes
  // empty and is refused below.
  name.erase(0, std::min(name.size(), name.find_first_not_of(' ')));
  VarSetValue(s, "FileOpen.Name", name);
  const char* refusal = path.empty()               ? "PATH must be specified."
                        : name.empty()             ? "NAME must be specified."
                        : OpenHasWildcard(name)    ? "NAME may not have wildcard characters, use item OPEN"
                                                   : nullptr;
  if (refusal) {
    Box(s, refusal);
    return ShowAgain(s, "DIALOG FILEOPEN");
  }
  // The path goes to the open as it stands, blanks and quotes included.
  OpenPath(s, JoinedPath(s, path, name), VarIsTrue(s, "FileOpen.Browse"));
}

// ---------------------------------------------------------------------------
// FLSTOPEN

void DlgFlstOpenReply(Session* s) {
  const std::string path(StrTrimBlanks(Chosen(s, "ZOPEN.PATH")));
  std::string name = Chosen(s, "ZOPEN.TYPE");
  name.erase(0, std::min(name.size(), name.find_first_not_of(' ')));
  const std::string mask = Var(s, "ZOPEN.DIRMASK");
  std::string refusal;
  // The first failing check gives the message. The mask needs a wildcard even when the name has
  // none and a single file is to be opened.
  if (path.empty() || !OS_file_exists(s, path)) {
    refusal = "'" + path + "' is not a valid path or does not exist.";
  } else if (name.empty()) {
    refusal = "NAME field is required.";
  } else if (!OpenHasWildcard(mask)) {
    refusal = "Field 'DirMask' must have wildcard.";
  }
  if (!refusal.empty()) {
    Box(s, refusal);
    return ShowAgain(s, "DIALOG FLSTOPEN");
  }
  VarSetValue(s, "ZFLIST.DIRMASK", mask);
  VarSetValue(s, "ZFLIST.PATH", path);
  VarSetValue(s, "ZFLIST.TYPE", name);
  VarSetValue(s, "ZIMACRO", VarGetValue(s, "ZOPEN.IMACRO"));
  VarSetValue(s, "ZXMACRO", VarGetValue(s, "ZOPEN.XMACRO"));
  // The mask and macros are stored by now, so a dialog shown again from here gets them back
  // through the copies in DlgFlstOpenShow.
  if (!OpenProfileOverrideStore(s)) return ShowAgain(s, "DIALOG FLSTOPEN");
  OpenListOptionsStore(s, "ZOPEN.RECURS");
  // A pattern leads to a list, which takes its directory and pattern from the variables stored
  // above; a plain name is opened directly.
  if (OpenHasWildcard(name)) {
    WinSetFocus(s->mainWindow);
    WinPostCommand(s->mainWindow, 0, "FILELIST NEW");
    return;
  }
  const std::string file = JoinedPath(s, path, name);
  if (VarIsTrue(s, "ZBROWSE")) {
    FileOpenBrowse(s, file);
  } else {
    FileOpenEdit(s, file);
  }
}

}  // namespace

void DlgFileOpenShow(Session* s) {
  std::string path = Var(s, "ZDSNPATH");
  if (path.empty()) {
    std::error_code ec;
    // With the error code a failure gives an empty path instead of an exception, and the reply
    // then refuses it unless one is typed.
    path = std::filesystem::current_path(ec).string();
  }
  VarSetValue(s, "FileOpen.Path", path);
  // Set only when empty, so an earlier choice stays. FileOpen.Name is not touched either, and a
  // refused name is there to be corrected.
  if (VarGetValue(s, "FileOpen.Browse").empty()) VarSetValue(s, "FileOpen.Browse", "FALSE");
  if (DlgReplied(s, DlgShow(s, "FileOpen"))) DlgFileOpenReply(s);
}

void DlgFlstOpenShow(Session* s) {
  VarSetValue(s, "ZOPEN.PATH.0", "10");
  // Chosen reads the entry this names, so unless the dialog changes it the reply takes
  // ZOPEN.PATH.1.
  VarSetValue(s, "ZOPEN.PATH.SELECT", "1");
  VarSetValue(s, "ZOPEN.TYPE.0", "10");
  VarSetValue(s, "ZOPEN.TYPE.SELECT", "1");
  const std::pair<const char*, const char*> copies[] = {
      {"ZOPEN.DIRMASK", "ZFLIST.DIRMASK"}, {"ZOPEN.IMACRO", "ZIMACRO"},         {"ZOPEN.XMACRO", "ZXMACRO"},
      {"ZOPEN.PROFILE", "ZPROFILE"},       {"ZOPEN.MAXRECLEN", "ZMAXRECLEN"},   {"ZOPEN.BROWSE", "ZBROWSE"},
      {"ZOPEN.SHOW.DIRS", "ZFLIST.SHOW.DIRS"}, {"ZOPEN.SHOW.FILES", "ZFLIST.SHOW.FILES"}};
  for (const auto& [working, setting] : copies) VarSetValue(s, working, VarGetValue(s, setting));
  // Not among the copies: it starts as FALSE at every showing, whatever was chosen before.
  VarSetValue(s, "ZOPEN.RECURS", "FALSE");
  if (DlgReplied(s, DlgShow(s, "flstopen"))) DlgFlstOpenReply(s);
}

namespace {

// The initializer runs at program start for its effect alone; nobody reads the value. The names
// must match those in the DIALOG commands that ShowAgain posts.
[[maybe_unused]] const bool kRegistered = [] {
  DialogRegister({"FILEOPEN", DlgFileOpenShow});
  DialogRegister({"FLSTOPEN", DlgFlstOpenShow});
  return true;
}();

}  // namespace
