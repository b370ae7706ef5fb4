/*
 * Runs two dialogs, one comparing a pair of files and one comparing a pair of directories, and
 * opens the resulting report in a browse. Each dialog works on its own variables ("Compare.",
 * "CompDir."), filled from lasting settings ("ZCOMP.", "ZCOMPDIR.") before it is shown and copied
 * back when it is run. A reply leads to checks, then the comparison, then the report. The file
 * dialog returns after a refusal by way of the settings, so these must be stored first; the
 * directory dialog is shown again directly and keeps its own variables.
 */
#include "editor/comparedlg.h"

#include <string>
#include <string_view>

#include "core/frames.h"
#include "core/interp.h"
#include "core/message.h"
#include "core/osfile.h"
#include "core/paths.h"
#include "core/searchpath.h"
#include "core/session.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"
#include "editor/fileopen.h"
#include "filelist/compare.h"
#include "filelist/compdir.h"
#include "platform/filereplace.h"
#include "platform/os.h"

namespace {

void Box(Session* s, std::string_view text) { ShowMessage(s, text, MessageIn::Box); }

// Returns a copy, so the text stays usable after the variable is set again.
std::string Var(Session* s, std::string_view name) { return std::string(VarGetValue(s, name)); }

// The dialog comes back, showing what its variables now hold.
void ShowAgain(Session* s, std::string_view dialog) {
  // The frame goes first, then the command is posted rather than run here, so the dialog is
  // rebuilt from the settings only after the current handler has returned.
  FrameDrop(s);
  WinPostCommand(s->mainWindow, 0, "DIALOG " + std::string(dialog));
}

// The variables the compare dialog shows and reads back.
struct Field {
  const char* dialog;
  const char* setting;
};
// Copied from setting to dialog on show and from dialog to setting on run, so a new row here
// serves both directions.
constexpr Field kCompareFields[] = {
    {"Compare.SpecOld", "ZCOMP.SPEC.OLD"},
    {"Compare.SpecNew", "ZCOMP.SPEC.NEW"},
    {"Compare.MaxReclen", "ZCOMP.MAXRECLEN"},
    {"Compare.ColStart", "ZCOMP.COL.START"},
    {"Compare.ColEnd", "ZCOMP.COL.END"},
    {"Compare.Terminators", "ZCOMP.TERMINATORS"},
    {"Compare.EBCDIC", "ZCOMP.EBCDIC"},
};
// Kept apart from the table above because a Quick compare stores FALSE for these whatever the
// dialog holds.
constexpr Field kIgnoreFields[] = {
    {"Compare.IgnoreWhitespace", "ZCOMP.IGNORE.WHITESPACE"},
    {"Compare.IgnoreEmptyLines", "ZCOMP.IGNORE.EMPTYLINES"},
    {"Compare.IgnoreCase", "ZCOMP.IGNORE.CASE"},
};
// The dialog numbers these from 1, so kModes[0] is "Compare.Mode.1". The count "3" and the loop
// limit in DlgCompareShow must follow the size of this array.
constexpr const char* kModes[] = {"Quick", "Summary", "Full"};

// Choosing a file for one side: the open-file dialog starts where the field
// points, and a chosen file becomes that side's setting. The fields typed but
// not yet run are not kept.
void ChooseFile(Session* s, std::string_view spec, std::string_view title, std::string_view setting) {
  std::string directory, type, chosen;
  PathSplitDirAndType(s, directory, type, spec);
  if (OpenFileDialog(s, title, directory, type, chosen, nullptr, nullptr, false) == kOpenFileChosen) {
    VarSetValue(s, setting, chosen);
  }
}

// The refusal of the entries, or "" when they may be compared.
std::string CompareRefusal(const std::string& oldPath, const std::string& newPath, int from, int to) {
  auto usable = [](const std::string& path) {
    const OsFileStatus st = OsStat(path);
    return st.exists && st.size >= 1;
  };
  // The first failing check decides the message: old file, new file, then columns. An empty file
  // is refused like a missing one.
  if (!PathIsFullyQualified(oldPath)) return "COMPARE: old file must be fully qualified name.";
  if (!usable(oldPath)) return "COMPARE: old file does not exist or has size 0.";
  if (!PathIsFullyQualified(newPath)) return "COMPARE: new file must be fully qualified name.";
  if (!usable(newPath)) return "COMPARE: new file does not exist or has size 0.";
  if (from < 1) return "COMPARE: 'From' column must be equal or grater than 1.";
  // Equal columns pass, so 5 to 5 compares one column, while 5 to 4 is refused.
  if (to < from) return "COMPARE: 'To' column must be equal or grater than 'From' column.";
  return "";
}

// The entries are stored before they are checked, so that a refused dialog comes back with what
// was typed.
void RunCompare(Session* s) {
  for (const Field& f : kCompareFields) VarSetValue(s, f.setting, VarGetValue(s, f.dialog));
  const std::string select = Var(s, "Compare.Mode.Select");
  // The selection is an index into the mode list: "2" reads "Compare.Mode.2", which is "Summary".
  // No selection means Quick.
  const std::string mode = select.empty() ? "Quick" : Var(s, "Compare.Mode." + select);
  VarSetValue(s, "ZCOMP.MODE", mode);
  for (const Field& f : kIgnoreFields) {
    VarSetValue(s, f.setting, mode == "Quick" ? std::string_view("FALSE") : VarGetValue(s, f.dialog));
  }
  const std::string oldPath = Var(s, "ZCOMP.SPEC.OLD"), newPath = Var(s, "ZCOMP.SPEC.NEW");
  const int from = CompareNumber(Var(s, "Compare.ColStart")), to = CompareNumber(Var(s, "Compare.ColEnd"));
  if (const std::string refusal = CompareRefusal(oldPath, newPath, from, to); !refusal.empty()) {
    Box(s, refusal);
    ShowAgain(s, "COMPARE");
    return;
  }
  if (CompareFiles(s, oldPath, newPath, from, to) != 0) {
    ShowAgain(s, "COMPARE");
    return;
  }
  // Quick has no report to browse, so the dialog is simply closed.
  if (mode == "Quick") {
    FramePop(s);
    return;
  }
  const std::string report = FindFileOnPath(s, "ZPATH.FILEPROFILES", "compare.txt");
  if (report.empty()) {
    Box(s, "COMPARE: unable to find 'compare.txt' report file.");
    ShowAgain(s, "COMPARE");
    return;
  }
  // The report opens above the dialog's frame: ending the browse brings the
  // dialog back.
  FileOpenBrowse(s, report);
}

}  // namespace

void DlgCompareShow(Session* s) {
  for (const Field& f : kCompareFields) VarSetValue(s, f.dialog, VarGetValue(s, f.setting));
  for (const Field& f : kIgnoreFields) VarSetValue(s, f.dialog, VarGetValue(s, f.setting));
  // Element 0 holds the number of entries that follow.
  VarSetValue(s, "Compare.Mode.0", "3");
  for (int i = 0; i < 3; ++i) {
    VarSetValue(s, "Compare.Mode." + std::to_string(i + 1), kModes[i]);
    if (VarGetValue(s, "ZCOMP.MODE") == kModes[i]) VarSetValue(s, "Compare.Mode.Select", std::to_string(i + 1));
  }
  if (DlgReplied(s, DlgShow(s, "compare"))) DlgCompareReply(s);
}

// Only the first letter of the pushed button counts: O and N choose a file, and anything else,
// including no button, runs the compare.
void DlgCompareReply(Session* s) {
  const std::string button = Var(s, "Compare.BtnPushed");
  const char b = button.empty() ? 0 : button[0];
  if (b == 'O') {
    ChooseFile(s, Var(s, "Compare.SpecOld"), "Navigate to directory, select OLD file for compare (ESC to cancel)",
               "ZCOMP.SPEC.OLD");
    ShowAgain(s, "COMPARE");
  } else if (b == 'N') {
    std::string spec = Var(s, "Compare.SpecNew");
    // With no new file entered yet, the search starts where the old one is.
    if (spec.empty()) spec = Var(s, "Compare.SpecOld");
    ChooseFile(s, spec, "Navigate to directory, select NEW file for compare (ESC to cancel)", "ZCOMP.SPEC.NEW");
    ShowAgain(s, "COMPARE");
  } else {
    RunCompare(s);
  }
}

void DlgCompDirShow(Session* s) {
  VarSetValue(s, "CompDir.PathA", VarGetValue(s, "ZCOMPDIR.PATHA"));
  VarSetValue(s, "CompDir.PathB", VarGetValue(s, "ZCOMPDIR.PATHB"));
  VarSetValue(s, "CompDir.PathReport", VarGetValue(s, "ZCOMPDIR.PATHREPORT"));
  const std::string type = Var(s, "ZCOMPDIR.FILETYPE");
  VarSetValue(s, "CompDir.FileType", type.empty() ? "*.*" : type);
  if (DlgReplied(s, DlgShow(s, "compdir"))) CompDirRun(s);
}

namespace {

// The refusal of a directory, or "" when it is one.
std::string DirectoryRefusal(Session* s, const std::string& path, std::string_view which) {
  // Tested first so that a missing path gets its own message rather than "is not a directory".
  if (!OsStat(path).exists) return "COMPDIR unable to access " + std::string(which);
  if (!PathIsDirectory(s, path)) return "COMPDIR " + std::string(which) + " is not a directory";
  return "";
}

// A refused entry: the dialog comes back at once, with what the user typed
// (the DIALOG command would fill it from the settings again) and the refused
// field selected.
void CompDirRefused(Session* s, std::string_view field) {
  // This and CompDirRun call each other until the entries are accepted or the dialog gives no
  // reply. The start field has to be set before the dialog is shown.
  FrameDrop(s);
  DlgStartAt(s, "CompDir." + std::string(field));
  if (DlgReplied(s, DlgShow(s, "compdir"))) CompDirRun(s);
}

// Frees both lists on whichever return ends CompDirRun. A list not yet made is still null here. On
// a refusal the destructor runs after CompDirRefused has returned.
struct ListsFreed {
  DirList* a = nullptr;
  DirList* b = nullptr;
  ~ListsFreed() {
    DirListFree(a);
    DirListFree(b);
  }
};

}  // namespace

void CompDirRun(Session* s) {
  const std::string pathA = Var(s, "CompDir.PathA"), pathB = Var(s, "CompDir.PathB");
  std::string reportDir = Var(s, "CompDir.PathReport");
  if (reportDir.empty()) reportDir = pathA;
  const std::string type = Var(s, "CompDir.FileType");
  std::string refused;  // the first field refused
  // Shows every message but remembers only the first field, which is where the dialog will start.
  auto refuse = [&](std::string_view field, std::string_view message) {
    Box(s, message);
    if (refused.empty()) refused = field;
  };
  if (!PathIsFullyQualified(pathA)) refuse("PathA", "COMPDIR: Directory A is required and must be a path");
  if (!PathIsFullyQualified(pathB)) refuse("PathB", "COMPDIR: Directory B is required and must be a path");
  // "txt" fails for its missing dot and "a.txt" for its missing wild card; "*.txt" passes. At most
  // one of the two messages appears.
  if (type.find('.') == std::string::npos) {
    refuse("FileType", "COMPDIR: File type must contain dot character");
  } else if (type.find_first_of("*?") == std::string::npos) {
    refuse("FileType", "COMPDIR: File type must contain wild card character");
  }
  if (!refused.empty()) return CompDirRefused(s, refused);
  // Stored once the form of the entries is right but before the directories are looked up, so a
  // path that does not exist is remembered too.
  VarSetValue(s, "ZCOMPDIR.PATHA", pathA);
  VarSetValue(s, "ZCOMPDIR.PATHB", pathB);
  VarSetValue(s, "ZCOMPDIR.PATHREPORT", reportDir);
  VarSetValue(s, "ZCOMPDIR.FILETYPE", type);
  if (const std::string refusal = DirectoryRefusal(s, pathA, "PathA"); !refusal.empty()) refuse("PathA", refusal);
  if (const std::string refusal = DirectoryRefusal(s, pathB, "PathB"); !refusal.empty()) refuse("PathB", refusal);
  if (!refused.empty()) return CompDirRefused(s, refused);
  VarSetValue(s, "ZSLIST.SHOW", "FilesOnly");
  ListsFreed lists;
  lists.a = CompDirList(s, pathA, type);
  if (!lists.a) {
    Box(s, "COMPDIR unable to create directory list for PathA");
    return CompDirRefused(s, "PathA");
  }
  lists.b = CompDirList(s, pathB, type);
  if (!lists.b) {
    Box(s, "COMPDIR unable to create directory list for PathB");
    return CompDirRefused(s, "PathB");
  }
  if (CompDirPair(s, lists.a, lists.b, pathA, pathB) != 0) return CompDirRefused(s, "PathA");
  const std::string reportPath = CompDirJoin(reportDir, "compdir.txt");
  // The report text is built from both lists, so they must still be alive here.
  if (!ReplaceFileContents(reportPath, CompDirReportText(lists.a, lists.b, pathA, pathB))) {
    Box(s, "COMPDIR unable to open report file " + reportPath + "'");
    return CompDirRefused(s, "PathReport");
  }
  // The dialog's frame stays beneath the browse: it comes back when the browse ends.
  FileOpenBrowse(s, reportPath);
}

namespace {

// Registration happens during static initialization; the constant exists only for that effect.
// "COMPARE" must match the name ShowAgain posts.
[[maybe_unused]] const bool kRegistered = [] {
  DialogRegister({"COMPARE", DlgCompareShow});
  DialogRegister({"COMPDIR", DlgCompDirShow});
  return true;
}();

}  // namespace
