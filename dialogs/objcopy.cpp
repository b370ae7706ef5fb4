// COPYOBJ and RENAMEOBJ: the two small dialogs every list of configuration
// files (file profiles, print styles, user commands, projects, colorization
// types) uses to copy or rename one of its files. The list names the kind by
// the dialog's title, the file by its name, and stays below: it comes back
// when this dialog returns.
#include <string>
#include <string_view>

#include "core/frames.h"
#include "core/interp.h"
#include "core/message.h"
#include "core/osfile.h"
#include "core/searchpath.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"
#include "platform/os.h"
#include "platform/window.h"

namespace {

struct ObjKind {
  std::string_view copyTitle, renameTitle, extension, pathVariable;
};

constexpr ObjKind kKinds[] = {
    {"Copy File Profile", "Rename File Profile", "fp", "ZPATH.FILEPROFILES"},
    {"Copy Print Style", "Rename Print Style", "pstl", "ZPATH.PRINTSTYLES"},
    {"Copy User Command", "Rename User Command", "ucmd", "ZPATH.USERCOMMANDS"},
    {"Copy Project", "Rename Project", "prj", "ZPATH.PROJECTS"},
    {"Copy Program Source Colorization", "Rename Program Source Colorization", "clr", "ZPATH.COLORIZATION"},
};

void Box(Session* s, std::string_view text) { ShowMessage(s, text, MessageIn::Box); }

// A name of letters, digits and '-': at least one, or the file would be
// named by its extension alone and drop out of every list.
bool NameCharsOk(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
  }
  return true;
}

// Copy and rename differ only in their names, their message and what they do to the file.
struct ObjDialog {
  std::string_view dialog;      // as DlgShow and the variables name it
  std::string_view command;     // "DIALOG ..." that shows it again
  std::string_view titleVar;
  std::string_view charsMessage;
  std::string_view failMessage;  // "Unable to ... '"
  bool rename;
};

constexpr ObjDialog kCopy{"CopyObj", "DIALOG COPYOBJ", "ZCOPYOBJ.TITLE",
                          "Copy name characters must be from set A..Z, 0..9, and - (hyphen)", "Unable to copy '",
                          false};
constexpr ObjDialog kRename{"RenameObj", "DIALOG RENAMEOBJ", "ZRENAMEOBJ.TITLE",
                            "New name characters must be from set A..Z, 0..9, and - (hyphen)", "Unable to rename '",
                            true};

// Copies or renames <from>.<ext>, found along the path, to <to>.<ext> beside it.
void ObjFileCopyOrRename(Session* s, const ObjDialog& d, const std::string& from, const std::string& to,
                         const ObjKind& kind) {
  const std::string ext = "." + std::string(kind.extension);
  const std::string source = FindFileOnPath(s, kind.pathVariable, from + ext);
  if (source.empty()) {
    Box(s, "'" + from + "' not found.");
  } else {
    const std::string target = source.substr(0, source.rfind('/') + 1) + to + ext;
    // Objects are found without regard to case: a name that differs only in
    // case would overwrite or hide the object that has it.
    if (OS_file_exists(s, OsPathFindCase(target))) {
      Box(s, "'" + to + "' already exists, request ignored.");
    } else if ((d.rename ? OS_file_rename(s, source, target) : OS_file_copy(s, source, target, 0)) != 0) {
      Box(s, std::string(d.failMessage) + from + "'");
    }
  }
  FramePop(s);
}

void ObjReply(Session* s, const ObjDialog& d) {
  const std::string p(d.dialog);
  const std::string to(VarGetValue(s, p + ".To"));
  if (!NameCharsOk(to)) {
    Box(s, d.charsMessage);
    FrameDrop(s);
    WinPostCommand(s->mainWindow, 0, d.command);
    return;
  }
  const std::string_view title = VarGetValue(s, d.titleVar);
  for (const ObjKind& kind : kKinds) {
    if (title == (d.rename ? kind.renameTitle : kind.copyTitle)) {
      return ObjFileCopyOrRename(s, d, std::string(VarGetValue(s, p + ".From")), to, kind);
    }
  }
}

void ObjShow(Session* s, const ObjDialog& d) {
  if (DlgReplied(s, DlgShow(s, d.dialog))) ObjReply(s, d);
}

void ObjOpen(Session* s, const ObjDialog& d, std::string_view title, std::string_view name) {
  const std::string p(d.dialog);
  VarSetValue(s, d.titleVar, title);
  VarSetValue(s, p + ".From", name);
  VarSetValue(s, p + ".To", "");
  WinPostCommand(s->mainWindow, 0, d.command);
}

}  // namespace

void DlgCopyObjShow(Session* s) { ObjShow(s, kCopy); }
void DlgRenameObjShow(Session* s) { ObjShow(s, kRename); }
void DlgCopyObjOpen(Session* s, std::string_view title, std::string_view name) { ObjOpen(s, kCopy, title, name); }
void DlgRenameObjOpen(Session* s, std::string_view title, std::string_view name) {
  ObjOpen(s, kRename, title, name);
}
