/*
 * Copies option variables from their ZOPEN.* names to the session variables; the functions share
 * no other state, so a caller must itself test for a refused profile.
 */
#include "dialogs/openoptions.h"

#include <string>

#include "core/message.h"
#include "core/searchpath.h"
#include "core/varstore.h"

namespace {

void Box(Session* s, std::string_view text) { ShowMessage(s, text, MessageIn::Box); }

}  // namespace

bool OpenProfileOverrideStore(Session* s) {
  const std::string profile(VarGetValue(s, "ZOPEN.PROFILE"));
  // The name is held without its extension: "abc" is looked up as "abc.fp".
  if (!profile.empty() && FindFileOnPath(s, "ZPATH.FILEPROFILES", profile + ".fp").empty()) {
    Box(s, "File profile override '" + profile + "' does not exist.");
    // ZPROFILE keeps its earlier value here.
    return false;
  }
  VarSetValue(s, "ZPROFILE", profile);
  return true;
}

void OpenListOptionsStore(Session* s, std::string_view recursVar) {
  VarSetValue(s, "ZMAXRECLEN", VarGetValue(s, "ZOPEN.MAXRECLEN"));
  VarSetValue(s, "ZBROWSE", VarGetValue(s, "ZOPEN.BROWSE"));
  VarSetValue(s, "ZFLIST.RECURS", VarGetValue(s, recursVar));
  VarSetValue(s, "ZFLIST.SHOW.DIRS", VarGetValue(s, "ZOPEN.SHOW.DIRS"));
  VarSetValue(s, "ZFLIST.SHOW.FILES", VarGetValue(s, "ZOPEN.SHOW.FILES"));
  // Reads the copies just stored, so it must follow both stores.
  if (!VarIsTrue(s, "ZFLIST.SHOW.DIRS") && !VarIsTrue(s, "ZFLIST.SHOW.FILES")) {
    // The working copy is set too, so both agree.
    VarSetValue(s, "ZOPEN.SHOW.FILES", "TRUE");
    VarSetValue(s, "ZFLIST.SHOW.FILES", "TRUE");
    Box(s, "Field 'Show', no directories or files requested, set to default (files=ON).");
  }
}

bool OpenHasWildcard(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }
