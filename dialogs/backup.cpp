// BACKUP: fourteen pairs of directories; a file edited in the first of a
// pair has its backups written to the second. Each directory given must
// exist; the pairs are stored up to the first that does not, and written to
// the main profile once all are valid.
#include <string>

#include "core/frames.h"
#include "core/interp.h"
#include "core/message.h"
#include "core/osfile.h"
#include "core/profile.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"

namespace {

constexpr int kBackupPairs = 14;

// Stores one dialog value in its system variable; false, after the message,
// when it names no directory.
bool StoreDirectory(Session* s, const std::string& dialogVar, const std::string& systemVar) {
  const std::string value(VarGetValue(s, dialogVar));
  if (!value.empty() && !PathIsDirectory(s, value)) {
    ShowMessage(s, "'" + value + "' is not a directory", MessageIn::Line);
    return false;
  }
  VarSetValue(s, systemVar, value);
  VarSetPersist(s, systemVar, true);
  return true;
}

void DlgBackupReply(Session* s) {
  for (int n = 1; n <= kBackupPairs; ++n) {
    const std::string i = std::to_string(n);
    if (!StoreDirectory(s, "Backup.Path.From." + i, "ZBACKUP.PATH.FROM." + i) ||
        !StoreDirectory(s, "Backup.Path.To." + i, "ZBACKUP.PATH.TO." + i)) {
      FrameDrop(s);
      WinPostCommand(s->mainWindow, 0, "DIALOG BACKUP");
      return;
    }
  }
  ProfileWrite(s);
  FramePop(s);
}

}  // namespace

void DlgBackupShow(Session* s) {
  for (int n = 1; n <= kBackupPairs; ++n) {
    const std::string i = std::to_string(n);
    for (const char* side : {".From.", ".To."}) {
      const std::string suffix = std::string("PATH") + side + i;
      VarSetValue(s, "Backup.Path" + std::string(side) + i, VarGetValue(s, "ZBACKUP." + suffix));
    }
  }
  const int outcome = DlgShow(s, "backup");
  if (outcome == kDlgHelp) {
    ShowMessage(s, "There is no context specific HELP for this dialog.", MessageIn::Line);
    FramePop(s);
  } else if (DlgReplied(s, outcome)) {
    DlgBackupReply(s);
  }
}
