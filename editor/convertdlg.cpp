/*
 * Leads the user through choosing a file conversion and then runs it. The Show functions preset
 * page fields and hand a reply function to Run, which calls it once the page is answered. A reply
 * puts the answer into ZCONVERT.* variables, through which the pages share their state, and posts
 * the next page, or shows a refusal and the same page again. The stored texts are compared word
 * for word later: by the replies to pick a page, by RunConversion to pick a converter.
 */
#include "editor/convertdlg.h"

#include <string>
#include <string_view>
#include <vector>

#include "core/charset.h"
#include "core/frames.h"
#include "core/interp.h"
#include "core/message.h"
#include "core/session.h"
#include "core/text.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"
#include "document/fileprofile.h"
#include "filelist/convert.h"
#include "platform/os.h"

namespace {

void Box(Session* s, std::string_view text) { ShowMessage(s, text, MessageIn::Box); }
std::string Var(Session* s, std::string_view name) { return std::string(VarGetValue(s, name)); }

// The page comes back, its variables set afresh.
void ShowAgain(Session* s, std::string_view page) {
  // The frame goes first, so that the page shown again replaces this one instead of lying on top
  // of it. Next leaves the frame alone for the opposite reason: the user can close back to it.
  FrameDrop(s);
  WinPostCommand(s->mainWindow, 0, "DIALOG " + std::string(page));
}
void Next(Session* s, std::string_view page) { WinPostCommand(s->mainWindow, 0, "DIALOG " + std::string(page)); }

// The answers DlgConvert1Show empties, so that nothing from an earlier run reaches RunConversion.
// ZCONVERT.OLDFILE is not among them: a path picked with the "..." button must survive the page
// being shown again.
constexpr const char* kWizardVariables[] = {
    "ZCONVERT.NEWFILE", "ZCONVERT.MODE",   "ZCONVERT.RECFM",    "ZCONVERT.VMODE",          "ZCONVERT.FMODE",
    "ZCONVERT.CMODE",   "ZCONVERT.LRECL",  "ZCONVERT.NEWLRECL", "ZCONVERT.DELETETRAILING",
};

// A drop-down list's stem: its entries, the first one shown.
void SetList(Session* s, std::string_view stem, const std::vector<std::string_view>& entries) {
  // Entries count from 1 and ".0" holds how many there are. {"VARIABLE", "FIXED"} gives .0 = 2, .1
  // = VARIABLE, .2 = FIXED and .Select = 1.
  const std::string p(stem);
  VarSetValue(s, p + ".0", std::to_string(entries.size()));
  for (std::size_t i = 0; i < entries.size(); ++i) VarSetValue(s, p + "." + std::to_string(i + 1), entries[i]);
  VarSetValue(s, p + ".Select", "1");
}
// The entry chosen in a list, or the default when none is.
std::string Chosen(Session* s, std::string_view stem, std::string_view fallback) {
  // Select holds an entry's number, so the result is looked up in a second step: with Select "2"
  // on the list of CONVERT2 the answer is the text of ".2", FIXED.
  const std::string select = Var(s, std::string(stem) + ".Select");
  return select.empty() ? std::string(fallback) : Var(s, std::string(stem) + "." + select);
}

// Runs a page; after a reply, its reply function.
void Run(Session* s, std::string_view page, void (*reply)(Session*)) {
  if (DlgReplied(s, DlgShow(s, page))) reply(s);
}

// These texts are both what the lists show and what the variables hold. Replies and RunConversion
// compare against the same constants, so a wording changed here stays consistent.
constexpr std::string_view kFileFormat = "file format", kCharacterSet = "character set";
constexpr std::string_view kCrLfToLf = "CR+LF record terminators to LF", kLfToCrLf = "LF record terminators to CR+LF",
                           kVToF = "RECFM=V to RECFM=F";
constexpr std::string_view kChangeLength = "Change fixed record length", kFToV = "Convert from RECFM=F to RECFM=V";
constexpr std::string_view kCharsetModes[] = {
    "EBCDIC to ASCII-IBMPC",         "EBCDIC to ASCII-ISO8859",       "ASCII-IBMPC to EBCDIC",
    "ASCII-IBMPC to ASCII-ISO8859",  "ASCII-ISO8859 to ASCII-IBMPC",  "ASCII-ISO8859 to EBCDIC",
};
// The translator code of each direction above.
constexpr int kCharsetCodes[] = {1, 3, 2, 5, 6, 4};

// The refusal of the old file, or "" when it may be converted.
std::string OldFileRefusal(Session* s) {
  // The slash is required because ConvertRun takes the old file's directory for a new name typed
  // without one. Directories and other files that are not regular get the same refusal as an empty
  // file.
  const std::string path = Var(s, "ZCONVERT.OLDFILE");
  if (path.empty()) return "Old file name must be specified.";
  if (path.find('/') == std::string::npos) return "Old file name must include path.";
  const OsFileStatus st = OsStat(path);
  if (!st.exists || !st.regular || st.size < 1) return "Old file does not exist or has size 0.";
  return "";
}

// A record length typed on a page: the refusal, or "" when it is one the
// editor takes (8 to 64,000).
std::string LreclRefusal(const std::string& text, std::string_view unspecified) {
  // A number below 1 counts as not given and gets the page's own wording. 5 is a number but out of
  // range, 80 passes.
  const int n = TextLeadingNumber(text);
  if (n < 1) return std::string(unspecified);
  if (n < 8 || n > kConvertLreclMax) return "Record length must be from 8 to 64,000.";
  return "";
}

// Shared by the three pages that ask for a length. The text is stored as typed, and RunConversion
// turns it into a number again. On a refusal nothing is stored, so the setting keeps its former
// value.
void LreclReply(Session* s, std::string_view field, std::string_view unspecified, std::string_view page,
                std::string_view setting, std::string_view next) {
  const std::string text = Var(s, field);
  if (const std::string refusal = LreclRefusal(text, unspecified); !refusal.empty()) {
    Box(s, refusal);
    ShowAgain(s, page);
    return;
  }
  VarSetValue(s, setting, text);
  Next(s, next);
}

void Convert1Reply(Session* s) {
  // The browse button also arrives as a reply. It fills in the old file's path and shows the page
  // again without checking anything; a cancelled file dialog leaves the path as it was.
  if (Var(s, "Convert1.BtnPushed") == "...") {
    std::string chosen;
    if (OpenFileDialog(s, "Navigate to and select OLD file for CONVERT", "/", "", chosen, nullptr, nullptr, false) == kOpenFileChosen)
      VarSetValue(s, "ZCONVERT.OLDFILE", chosen);
    ShowAgain(s, "CONVERT1");
    return;
  }
  const std::string mode = Chosen(s, "Convert1.Mode", kFileFormat);
  // Stored before the file is checked, but a refusal brings the page back through DlgConvert1Show,
  // which empties it again, so the mode has to be chosen anew.
  VarSetValue(s, "ZCONVERT.MODE", mode);
  if (const std::string refusal = OldFileRefusal(s); !refusal.empty()) {
    Box(s, refusal);
    ShowAgain(s, "CONVERT1");
    return;
  }
  Next(s, mode == kCharacterSet ? "CONVC1" : "CONVERT2");
}

void Convert2Reply(Session* s) {
  const std::string recfm = Chosen(s, "Convert2.Recfm", "VARIABLE");
  VarSetValue(s, "ZCONVERT.Recfm", recfm);
  // The file is checked a second time, since it may have been removed or emptied while this page
  // was open.
  if (const std::string refusal = OldFileRefusal(s); !refusal.empty()) {
    Box(s, refusal);
    ShowAgain(s, "convert2");
    return;
  }
  Next(s, recfm == "FIXED" ? "convf1" : "convv1");
}

void Convv1Reply(Session* s) {
  const std::string mode = Chosen(s, "Convv1.Vmode", kCrLfToLf);
  VarSetValue(s, "ZCONVERT.VMODE", mode);
  // Only the change to fixed records needs a length. The two terminator conversions go straight to
  // the last page.
  Next(s, mode == kVToF ? "convv2" : "convert3");
}

void Convv2Reply(Session* s) {
  LreclReply(s, "CONVV2.NEWLRECL", "Fixed record length must be specified", "convv2", "ZCONVERT.NEWLRECL",
             "convert3");
}

// The old file's length is asked for before the kind of conversion, as both conversions from fixed
// records need it to find where a record ends.
void Convf1Reply(Session* s) {
  LreclReply(s, "CONVF1.LRECL", "Fixed record length for old file must be specified", "convf1", "ZCONVERT.LRECL",
             "convf2");
}

void Convf2Reply(Session* s) {
  const std::string mode = Chosen(s, "Convf2.Fmode", kChangeLength);
  VarSetValue(s, "ZCONVERT.FMODE", mode);
  // A new length is asked for only when the records stay fixed. For variable records the open
  // question is whether trailing blanks are dropped.
  Next(s, mode == kChangeLength ? "convf3" : "convf4");
}

void Convf3Reply(Session* s) {
  LreclReply(s, "Convf3.NewLrecl", "New fixed record length must be specified.", "convf3", "ZCONVERT.NEWLRECL",
             "convert3");
}

void Convf4Reply(Session* s) {
  VarSetValue(s, "ZCONVERT.DELETETRAILING", VarGetValue(s, "Convf4.DeleteTrailing"));
  Next(s, "convert3");
}

void Convc1Reply(Session* s) {
  // The fallback is written out here and must match an entry of kCharsetModes exactly, or
  // RunConversion finds no direction and returns -1.
  VarSetValue(s, "ZCONVERT.CMODE", Chosen(s, "Convc1.Cmode", "EBCDIC to ASCII-ISO8859"));
  Next(s, "convert3");
}

// The blank of the old file's character set, as its file profile gives it:
// fixed EBCDIC records are padded with X'40'.
char PadFor(Session* s, const std::string& path) {
  const bool ibmPc = s->ibmPcDisplay;  // reading a profile would change it
  FileProfile* profile = ReadFileProfile(s, ResolveProfileName(s, path));
  const bool ebcdic = profile && FileProfileGetCharsetFile(profile) == static_cast<int>(Charset::Ebcdic);
  // The profile is needed only for its character set, so it is released before the display flag is
  // put back. Without a profile the pad is an ASCII blank.
  FileProfileFree(s, profile);
  s->ibmPcDisplay = ibmPc;
  return ebcdic ? '\x40' : ' ';
}

// The conversion the wizard's variables ask for: 0, or -1 after it failed or
// was cancelled.
int RunConversion(Session* s, const std::string& oldPath, const std::string& newPath) {
  // The mode is tested first because the record format and lengths belong to the file format
  // branch alone; the character set path leaves them empty.
  if (Var(s, "ZCONVERT.MODE") == kCharacterSet) {
    const std::string mode = Var(s, "ZCONVERT.CMODE");
    for (std::size_t i = 0; i < std::size(kCharsetModes); ++i) {
      if (mode == kCharsetModes[i]) return ConvertCharset(s, oldPath, newPath, kCharsetCodes[i]);
    }
    // The stored text matches no known direction, so no converter runs and ConvertRun shows the
    // last page again.
    return -1;
  }
  const int lrecl = TextLeadingNumber(Var(s, "ZCONVERT.LRECL"));
  const int newLrecl = TextLeadingNumber(Var(s, "ZCONVERT.NEWLRECL"));
  if (Var(s, "ZCONVERT.RECFM") == "VARIABLE") {
    const std::string mode = Var(s, "ZCONVERT.VMODE");
    if (mode == kCrLfToLf) return ConvertCrLfToLf(s, oldPath, newPath, kConvertRecordLimit);
    if (mode == kLfToCrLf) return ConvertLfToCrLf(s, oldPath, newPath, kConvertRecordLimit);
    // The pad character fills records that are shorter than the new fixed length, so it has to be
    // a blank in the file's own character set.
    if (mode == kVToF) return ConvertVarToFixed(s, oldPath, newPath, kConvertRecordLimit, newLrecl, PadFor(s, oldPath));
    return -1;
  }
  const std::string mode = Var(s, "ZCONVERT.FMODE");
  if (mode == kChangeLength) return ConvertChangeLrecl(s, oldPath, newPath, lrecl, newLrecl, PadFor(s, oldPath));
  if (mode == kFToV)
    return ConvertFixedToVar(s, oldPath, newPath, "\r\n", lrecl, Var(s, "ZCONVERT.DELETETRAILING") == "TRUE",
                             PadFor(s, oldPath));
  return -1;
}

bool IsWizardFrame(const DLGSTACKFRAME* frame) {
  return FrameKindIs(frame, "dialog") && TextUpper(frame->argument).starts_with("CONVERT");
}

}  // namespace

// Also the reply function of CONVERT3. An empty name, an existing target or a failed conversion
// each bring that page back, so another name can be tried.
void ConvertRun(Session* s) {
  const std::string oldPath = Var(s, "ZCONVERT.OLDFILE");
  const std::string newName = Var(s, "ZCONVERT.NEWFILE");
  if (newName.empty()) {
    Box(s, "New file name must be specified");
    ShowAgain(s, "convert3");
    return;
  }
  // A bare name lands beside the old file: with /u/data/old.txt and new.txt, the part up to and
  // including the last slash gives /u/data/new.txt.
  const std::string newPath =
      newName.find('/') != std::string::npos ? newName : oldPath.substr(0, oldPath.rfind('/') + 1) + newName;
  // Tested before any converter starts, so that an existing file is not overwritten.
  if (OsStat(newPath).exists) {
    Box(s, "New file already exists.");
    ShowAgain(s, "convert3");
    return;
  }
  if (RunConversion(s, oldPath, newPath) != 0) {
    ShowAgain(s, "convert3");
    return;
  }
  Box(s, "File conversion complete, new file in " + newPath);
  while (IsWizardFrame(SessionGetPrevFrame(s))) FrameDrop(s);
  FramePop(s);
}

void DlgConvert1Show(Session* s) {
  SetList(s, "CONVERT1.MODE", {kFileFormat, kCharacterSet});
  // Emptied before the page is shown, as the reply writes the first of these answers.
  for (const char* name : kWizardVariables) VarSetValue(s, name, "");
  Run(s, "CONVERT1", Convert1Reply);
}

void DlgConvert2Show(Session* s) {
  SetList(s, "CONVERT2.Recfm", {"VARIABLE", "FIXED"});
  Run(s, "CONVERT2", Convert2Reply);
}

void DlgConvert3Show(Session* s) { Run(s, "CONVERT3", ConvertRun); }

void DlgConvv1Show(Session* s) {
  SetList(s, "CONVV1.VMODE", {kCrLfToLf, kLfToCrLf, kVToF});
  Run(s, "CONVV1", Convv1Reply);
}

void DlgConvv2Show(Session* s) {
  VarSetValue(s, "CONVV2.NEWLRECL", "");
  Run(s, "CONVV2", Convv2Reply);
}

void DlgConvf1Show(Session* s) {
  VarSetValue(s, "CONVF1.LRECL", "");
  Run(s, "CONVF1", Convf1Reply);
}

void DlgConvf2Show(Session* s) {
  SetList(s, "CONVF2.FMODE", {kChangeLength, kFToV});
  Run(s, "CONVF2", Convf2Reply);
}

void DlgConvf3Show(Session* s) {
  VarSetValue(s, "CONVF3.NEWLRECL", "");
  Run(s, "CONVF3", Convf3Reply);
}

void DlgConvf4Show(Session* s) {
  // Trailing blanks are dropped unless the user changes the preset. RunConversion compares with
  // "TRUE" exactly; other values keep the blanks.
  VarSetValue(s, "CONVF4.DeleteTrailing", "TRUE");
  Run(s, "CONVF4", Convf4Reply);
}

void DlgConvc1Show(Session* s) {
  SetList(s, "CONVC1.CMODE", {kCharsetModes[0], kCharsetModes[1], kCharsetModes[2], kCharsetModes[3],
                              kCharsetModes[4], kCharsetModes[5]});
  Run(s, "CONVC1", Convc1Reply);
}

namespace {

// The initializer runs when the program starts and enters each page under the name that "DIALOG
// <page>" asks for. A new page needs a line here as well as its Show function.
[[maybe_unused]] const bool kRegistered = [] {
  DialogRegister({"CONVERT1", DlgConvert1Show});
  DialogRegister({"CONVERT2", DlgConvert2Show});
  DialogRegister({"CONVERT3", DlgConvert3Show});
  DialogRegister({"CONVV1", DlgConvv1Show});
  DialogRegister({"CONVV2", DlgConvv2Show});
  DialogRegister({"CONVF1", DlgConvf1Show});
  DialogRegister({"CONVF2", DlgConvf2Show});
  DialogRegister({"CONVF3", DlgConvf3Show});
  DialogRegister({"CONVF4", DlgConvf4Show});
  DialogRegister({"CONVC1", DlgConvc1Show});
  return true;
}();

}  // namespace
