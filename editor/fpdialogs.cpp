// The file-profile dialogs. FPTYPE and FPNEW fill their variables, run their
// definitions and act on the reply; the sheet of one profile is made from the
// table of its properties below, and what the user changed is written back
// into the profile in sheet order, checked across and saved.
#include "editor/fpdialogs.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/charset.h"
#include "core/frames.h"
#include "core/interp.h"
#include "core/lists.h"
#include "core/message.h"
#include "core/osfile.h"
#include "core/searchpath.h"
#include "core/session.h"
#include "core/text.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"
#include "dialogs/propsheet.h"
#include "document/clr.h"
#include "document/fileprofile.h"
#include "editor/task.h"
#include "filelist/dirlist.h"

namespace {

// Directories separated by ';', searched in order, so a profile in an earlier directory hides one
// of the same name in a later one.
constexpr std::string_view kPathVariable = "ZPATH.FILEPROFILES";

// The profile being edited, and whether the apply under way has changed a
// line-number setting.
struct ProfileEditing {
  FileProfile* profile = nullptr;
  bool numberSettings = false;
  // Covers a session that ends while a profile is still held; no session is passed because this
  // runs from the destructor of the session's own data.
  ~ProfileEditing() { FileProfileFree(nullptr, profile); }
};

// The record is made on first use and belongs to the session. make_shared remembers how to destroy
// it, so the destructor above runs even though the session's pointer doesn't show the type.
ProfileEditing& Editing(Session* s) {
  if (!s->profileEditing) s->profileEditing = std::make_shared<ProfileEditing>();
  return *static_cast<ProfileEditing*>(s->profileEditing.get());
}

void EditingEnd(Session* s) {
  ProfileEditing& e = Editing(s);
  FileProfileFree(s, e.profile);
  // The null pointer tells FPEditBegin that nothing is being edited, and keeps the destructor from
  // freeing the profile a second time.
  e.profile = nullptr;
}

void Box(Session* s, std::string_view text) { ShowMessage(s, text, MessageIn::Box); }
std::string Var(Session* s, std::string_view name) { return std::string(VarGetValue(s, name)); }
void Post(Session* s, std::string_view command) { WinPostCommand(s->mainWindow, 0, command); }
// The dialog is asked for by a posted command and not by a direct call, so the reply handler
// returns first and repeated refusals don't nest calls.
void ShowAgain(Session* s, std::string_view command) {
  FrameDrop(s);
  Post(s, command);
}

// Puts the name in place of the first "%s". The format must hold one, as the position found isn't
// checked. The name is inserted as plain text, so a '%' in it does no harm.
std::string Quoted(std::string_view format, std::string_view name) {
  const std::size_t at = format.find("%s");
  return std::string(format.substr(0, at)) + std::string(name) + std::string(format.substr(at + 2));
}

// ---------------------------------------------------------------------------
// FPTYPE

// The profiles of each directory of the path, sorted by name; a name a
// directory before it holds already is not listed again. Header rows name the
// directories when the path has several.
std::vector<std::string> ProfileRows(Session* s) {
  const std::string path = Var(s, kPathVariable);
  const bool several = path.find(';') != std::string::npos;
  std::vector<std::string> rows;
  // The lists are kept until all directories are read, because each new entry is looked up in the
  // ones before it.
  std::vector<DirList*> lists;
  for (std::string_view rest = path; !rest.empty();) {
    const std::size_t semi = rest.find(';');
    std::string directory(rest.substr(0, semi));
    rest = semi == std::string_view::npos ? std::string_view() : rest.substr(semi + 1);
    // Empty parts, as in "a;;b", are passed over. The '/' added below makes "a" and "a/" the same
    // directory.
    if (directory.empty()) continue;
    if (!directory.ends_with('/')) directory += '/';
    DirList* list = DirListBuild(s, nullptr, directory, "*.fp", kDirListFiles, false, false);
    if (!list) continue;
    DirListSort(s, list, "NAME");
    if (several) rows.push_back("<In: " + directory + ">");
    for (void* p = ListFirst(&list->files); p; p = ListNext(p)) {
      const auto* e = static_cast<const DIRLISTENTRY*>(p);
      bool listed = false;
      // The current list joins the others only after this loop, so an entry isn't compared with
      // its own directory.
      for (const DirList* earlier : lists) listed = listed || DirListHasName(list, earlier, e);
      // The row is the file name up to its first '.', in upper case: "cobol.fp" is listed as
      // "COBOL".
      if (!listed) rows.push_back(TextUpper(e->name.substr(0, e->name.find('.'))));
    }
    lists.push_back(list);
  }
  for (DirList* list : lists) DirListFree(list);
  return rows;
}

void DlgFPTypeReply(Session* s) {
  // A choice from the popup menu goes before the button. Only its first letter counts, so the
  // popup words and the button names must start with the letters tested below.
  std::string reply = Var(s, "FPType.Popup.Reply");
  if (reply.empty()) reply = Var(s, "FPType.BtnPushed");
  const char action = reply.empty() ? 0 : TextUpperChar(reply[0]);
  // New needs no selected row, so it is handled before the selection is checked.
  if (action == 'N') return Post(s, "DIALOG FPNEW");
  if (TextLeadingNumber(Var(s, "FPType.Type.Reply.0")) < 1) {
    Box(s, "Must select file type before requesting operation.");
    return ShowAgain(s, "DIALOG FPTYPE");
  }
  const std::string name = Var(s, "FPType.Type.Reply.1");
  // Header rows such as "<In: /a/>" can be selected like any other but name a directory and no
  // profile.
  if (name.starts_with('<')) {
    Box(s, "Not allowed to apply operation to path entry: " + name);
    return ShowAgain(s, "DIALOG FPTYPE");
  }
  const bool inUse = SessionIsFileProfileInUse(s, name);
  switch (action) {
    case 'E':
      // Editing goes on after the message: the sheet opens for viewing, and FPPropsApply refuses
      // any change while the profile is in use.
      if (inUse) Box(s, Quoted("File Profile '%s' is in use, you can view it but you can not modify it.", name));
      FPEditBegin(s, name);
      return;
    case 'C':
      return DlgCopyObjOpen(s, "Copy File Profile", name);
    case 'D': {
      if (inUse) {
        Box(s, Quoted("File Profile '%s' is in use, can not be deleted.", name));
        FramePop(s);
        return;
      }
      // A profile of that name in a later directory is listed in its place.
      const std::string file = FindFileOnPath(s, kPathVariable, name + ".fp");
      if (!file.empty()) OS_file_delete(s, file);
      return ShowAgain(s, "DIALOG FPTYPE");
    }
    case 'R':
      if (inUse) {
        Box(s, Quoted("File Profile '%s' is in use, can not be renamed.", name));
        FramePop(s);
        return;
      }
      return DlgRenameObjOpen(s, "Rename File Profile", name);
    default:
      // A choice that names no action leaves the list as it was.
      return ShowAgain(s, "DIALOG FPTYPE");
  }
}

// ---------------------------------------------------------------------------
// FPNEW

constexpr std::array<const char*, 2> kRecfms{"VARIABLE", "FIXED"};

// A new profile's name becomes the name of its file in the profile
// directory: it may not lead out of it, hold a blank or a '.', or be longer
// than a profile name is kept.
std::string NewTypeRefusal(std::string_view type) {
  if (type.empty()) return "Specify file type for new file profile.";
  // The comparison is with upper case only, so the caller must convert the name first, as
  // DlgFPNewReply does.
  if (type == "PRN")
    return "Not allowed to create profile PRN.\n\nClick on menu OPTIONS, item ALIAS PROFILES, alias to any other name.";
  // The bytes are taken as unsigned so that those from 0x80 up don't count as negative and get
  // refused as control characters.
  for (unsigned char c : type) {
    if (c <= ' ' || c == 0x7f || std::string_view("./\\:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos)
      return "File type may not hold blanks, '.', '/' or other path characters.";
  }
  if (type.size() > static_cast<std::size_t>(kProfileNameMax))
    return "File type may not be longer than " + std::to_string(kProfileNameMax) + " characters.";
  return "";
}

void DlgFPNewReply(Session* s) {
  const std::string type = TextUpper(VarGetValue(s, "FPNew.Type"));
  VarSetValue(s, "FPNew.Type", type);
  const int select = TextLeadingNumber(VarGetValue(s, "FPNew.Recfm.Select"));
  // A selection below 1, which includes a missing one, means VARIABLE.
  const std::string recfm = select >= 1 ? Var(s, "FPNew.Recfm." + std::to_string(select)) : "VARIABLE";
  if (const std::string refusal = NewTypeRefusal(type); !refusal.empty()) {
    Box(s, refusal);
    return ShowAgain(s, "DIALOG FPNEW");
  }
  // What ReadFileProfile returns supplies all the other settings, and it must not be null, as it
  // is used unchecked.
  FileProfile* profile = ReadFileProfile(s, type);
  if (recfm.starts_with('F')) {
    // Fixed records hold no tab characters.
    profile->Recfm = 'F';
    profile->TabsIn = profile->TabsOut = 0;
    profile->tabStops[0] = 0;
  }
  // The result is kept so that the profile can be freed once, before the paths for success and
  // failure part.
  const int written = WriteFileProfile(s, profile, 0);
  FileProfileFree(s, profile);
  if (written != 0) {
    Box(s, "Unable to write file profile '" + type + "'.");
    return ShowAgain(s, "DIALOG FPNEW");
  }
  FrameDrop(s);
  // The sheet works on a profile read again by name, not on the one just freed, so the file must
  // have been written by now.
  FPEditBegin(s, type);
}

// ---------------------------------------------------------------------------
// The properties

constexpr std::array<const char*, 3> kCharsetNames{"ASCII-ISO8859", "ASCII-IBMPC", "EBCDIC"};
constexpr std::array<const char*, 5> kNumberTypeNames{"NONE", "COBOL", "STANDARD", "COB+STD", "OTHER"};
constexpr std::array<const char*, 3> kNumberAutoNames{"NONE", "FULL", "INCR"};
constexpr std::array<const char*, 3> kCapsNames{"OFF", "ON", "AUTO"};

// A code outside the table shows as the first name, so a damaged number still gives a valid
// choice: 7 among the caps names gives "OFF".
template <std::size_t N>
std::string CodeName(const std::array<const char*, N>& names, int code) {
  return code >= 0 && code < static_cast<int>(N) ? names[static_cast<std::size_t>(code)] : names[0];
}
// The comparison is exact, upper and lower case included. The result -1 lets callers leave a
// setting as it was when the name is unknown.
template <std::size_t N>
int NameCode(const std::array<const char*, N>& names, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i)
    if (name == names[i]) return static_cast<int>(i);
  return -1;
}

std::string Flag(int on) { return on ? "TRUE" : "FALSE"; }

// The first 0 ends the stops: 5, 10, 0 becomes "5,10". No stops give "0", which SetTabStops reads
// back as an empty list.
std::string TabStopsText(const FileProfile& p) {
  std::string text;
  for (int i = 0; i < kTabStopsUsed && p.tabStops[static_cast<std::size_t>(i)] != 0; ++i) {
    if (!text.empty()) text += ',';
    text += std::to_string(p.tabStops[static_cast<std::size_t>(i)]);
  }
  return text.empty() ? "0" : text;
}

struct FpProperty {
  const char* name;
  const char* type;  // "%d" stands for the profile's record length
  char form;         // 'F' or 'V' for one form only, 0 for both
  std::string (*text)(const FileProfile& p);
};

// The order here is both the order on the sheet and the order in which changes are applied.
// NumberType comes before the number columns, so its preset columns are set first and columns
// typed in the same visit replace them. It comes after the record length, so a preset length of 80
// replaces a typed one. Apart from the "output" entries, each name must also be known to
// FPPropSet, through one of the tables below or a branch of its own.
const FpProperty kProperties[] = {
    {"FileType", "output", 0, [](const FileProfile& p) { return p.name; }},
    {"RecordFormat", "output", 0, [](const FileProfile& p) { return std::string(p.Recfm == 'F' ? "Fixed" : "Variable"); }},
    {"RecordLength", "number,8,64000", 'F', [](const FileProfile& p) { return std::to_string(p.MaxRecLen); }},
    {"MaxRecordLength", "number,8,64000", 'V', [](const FileProfile& p) { return std::to_string(p.MaxRecLen); }},
    {"NewFileRecordTerminator", "choice,CR+LF,LF,CR", 'V', [](const FileProfile& p) { return p.NewFileRecordTerminator; }},
    {"Bounds", "output", 0,
     [](const FileProfile& p) { return std::to_string(p.BoundsLeft) + "," + std::to_string(p.BoundsRight); }},
    {"CharsetFile", "choice,ASCII-ISO8859,ASCII-IBMPC,EBCDIC", 0,
     [](const FileProfile& p) { return CodeName(kCharsetNames, p.CharsetFile); }},
    {"CharsetDisplay", "choice,ASCII-ISO8859,ASCII-IBMPC", 0,
     [](const FileProfile& p) { return std::string(kCharsetNames[p.CharsetDisplay == 1 ? 1 : 0]); }},
    {"Caps", "choice,AUTO,ON,OFF", 0, [](const FileProfile& p) { return CodeName(kCapsNames, p.CapsMode); }},
    {"ColorType", "string", 0, [](const FileProfile& p) { return p.Color; }},
    {"LanguageTemplate", "string", 0, [](const FileProfile& p) { return p.Template; }},
    {"Imacro", "string", 0, [](const FileProfile& p) { return p.Imacro; }},
    {"Xmacro", "string", 0, [](const FileProfile& p) { return p.Xmacro; }},
    {"NumberType", "choice,COBOL,STANDARD,COB+STD,OTHER,NONE", 0,
     [](const FileProfile& p) { return CodeName(kNumberTypeNames, p.NumberType); }},
    {"NumberAuto", "choice,FULL,INCR,NONE", 0, [](const FileProfile& p) { return CodeName(kNumberAutoNames, p.NumberAuto); }},
    {"NumberStart", "number,0,1000", 0, [](const FileProfile& p) { return std::to_string(p.NumberStart); }},
    {"NumberIncrement", "number,0,1000", 0, [](const FileProfile& p) { return std::to_string(p.NumberIncrement); }},
    {"NumberColumnStart", "number,0,%d", 0, [](const FileProfile& p) { return std::to_string(p.NumberColStart); }},
    {"NumberColumnEnd", "number,0,%d", 0, [](const FileProfile& p) { return std::to_string(p.NumberColEnd); }},
    {"PromptAfterKeystrokes", "number,0,999999", 0,
     [](const FileProfile& p) { return std::to_string(p.PromptKeystrokeLimit); }},
    {"TabsExpandOnRead", "number,0,8", 'V', [](const FileProfile& p) { return std::to_string(p.TabsIn); }},
    {"TabsInsertOnWrite", "number,0,8", 'V', [](const FileProfile& p) { return std::to_string(p.TabsOut); }},
    {"TabKeyStopsAt", "string", 0, TabStopsText},
    {"Backup", "BOOL", 0, [](const FileProfile& p) { return Flag(p.BOOLbackup); }},
    {"BackupAlternatePath", "string", 0, [](const FileProfile& p) { return p.BackupPath; }},
    {"Lock", "BOOL", 0, [](const FileProfile& p) { return Flag(p.BOOLlock); }},
    {"AutoIncreaseRecLen", "BOOL", 'V', [](const FileProfile& p) { return Flag(p.BOOLautoincreasereclen); }},
    {"AutoIncreaseNotify", "BOOL", 'V', [](const FileProfile& p) { return Flag(p.BOOLautoincreasenotify); }},
    {"EndOfFileCharRead", "BOOL", 'V', [](const FileProfile& p) { return Flag(p.BOOLeofread); }},
    {"EndOfFileCharWrite", "BOOL", 'V', [](const FileProfile& p) { return Flag(p.BOOLeofwrite); }},
    {"PadShortRecsWithBlank", "BOOL", 'V', [](const FileProfile& p) { return Flag(p.BOOLpadblanks); }},
    {"StripTrailingBlanks", "BOOL", 'V', [](const FileProfile& p) { return Flag(p.BOOLstripblanks); }},
    {"TruncateLongLines", "BOOL", 'V', [](const FileProfile& p) { return Flag(p.BOOLtruncate); }},
};

// The flags a TRUE or FALSE property sets.
struct FlagProperty {
  const char* name;
  int FileProfile::*field;
};
constexpr FlagProperty kFlags[] = {
    {"Backup", &FileProfile::BOOLbackup},
    {"Lock", &FileProfile::BOOLlock},
    {"AutoIncreaseRecLen", &FileProfile::BOOLautoincreasereclen},
    {"AutoIncreaseNotify", &FileProfile::BOOLautoincreasenotify},
    {"EndOfFileCharRead", &FileProfile::BOOLeofread},
    {"EndOfFileCharWrite", &FileProfile::BOOLeofwrite},
    {"PadShortRecsWithBlank", &FileProfile::BOOLpadblanks},
    {"StripTrailingBlanks", &FileProfile::BOOLstripblanks},
    {"TruncateLongLines", &FileProfile::BOOLtruncate},
};

// The numbers a property sets as typed; the number ones mark the line-number
// settings changed.
struct NumberProperty {
  const char* name;
  int FileProfile::*field;
  bool lineNumbers;
};
constexpr NumberProperty kNumbers[] = {
    {"RecordLength", &FileProfile::MaxRecLen, false},
    {"MaxRecordLength", &FileProfile::MaxRecLen, false},
    {"NumberStart", &FileProfile::NumberStart, true},
    {"NumberIncrement", &FileProfile::NumberIncrement, true},
    {"NumberColumnStart", &FileProfile::NumberColStart, true},
    {"NumberColumnEnd", &FileProfile::NumberColEnd, true},
    {"PromptAfterKeystrokes", &FileProfile::PromptKeystrokeLimit, false},
    {"TabsExpandOnRead", &FileProfile::TabsIn, false},
    {"TabsInsertOnWrite", &FileProfile::TabsOut, false},
};

// The texts a property sets, and how long each may be.
struct TextProperty {
  const char* name;
  std::string FileProfile::*field;
  int max;
  bool upper;
};
constexpr TextProperty kTexts[] = {
    {"NewFileRecordTerminator", &FileProfile::NewFileRecordTerminator, 5, false},
    {"LanguageTemplate", &FileProfile::Template, kProfileTypeNameMax, true},
    {"Imacro", &FileProfile::Imacro, kProfileMacroMax, false},
    {"Xmacro", &FileProfile::Xmacro, kProfileMacroMax, false},
    {"BackupAlternatePath", &FileProfile::BackupPath, kProfileBackupPathMax, false},
    {"ColorType", &FileProfile::Color, kProfileTypeNameMax, true},
};

// A setting longer than the profile keeps would be another setting cut.
int TooLong(Session* s, std::string_view name, int max) {
  Box(s, "'" + std::string(name) + "' may not be longer than " + std::to_string(max) + " characters.");
  return -1;
}

void SetColorType(Session* s, FileProfile& p, const std::string& type) {
  if (p.Color.empty()) {
    p.Color = type;
    return;
  }
  if (type == p.Color) return;
  p.Color = type;
  // The colorization belongs to the profile and matches the old name, so it is freed before the
  // pointer is replaced. An empty type has none.
  ClrFree(p.colorization);
  p.colorization = type.empty() ? nullptr : ClrRead(s, type);
}

void SetNumberType(FileProfile& p, std::string_view value) {
  struct Preset {
    int type, colStart, colEnd, maxRecLen, offset;  // -1 leaves it
  };
  // The rows stand in the order of kNumberTypeNames, because the code found there is the index.
  // COBOL sets columns 1 to 6 and offset 6 and leaves the record length; STANDARD sets columns 73
  // to 80, length 80 and offset 0; OTHER changes nothing but the type.
  static constexpr Preset kPresets[] = {
      {kNumberNone, 0, 0, -1, 0},       {kNumberCobol, 1, 6, -1, 6},   {kNumberStandard, 73, 80, 80, 0},
      {kNumberCobStd, 1, 6, 80, 6},     {kNumberOther, -1, -1, -1, -1},
  };
  const int code = NameCode(kNumberTypeNames, value);
  if (code < 0) return;
  const Preset& preset = kPresets[static_cast<std::size_t>(code)];
  p.NumberType = preset.type;
  if (preset.colStart >= 0) p.NumberColStart = preset.colStart;
  if (preset.colEnd >= 0) p.NumberColEnd = preset.colEnd;
  if (preset.maxRecLen >= 0) p.MaxRecLen = preset.maxRecLen;
  if (preset.offset >= 0) p.Offset = preset.offset;
}

// Stops are numbers, each followed by any commas and then any blanks; what is
// not a digit ends the list. At most the stops a profile holds are kept.
void SetTabStops(FileProfile& p, std::string_view text) {
  // Clearing everything first leaves a 0 after the last stop, which is what ends the list for its
  // readers.
  p.tabStops.fill(0);
  std::size_t n = 0;
  std::size_t i = 0;
  // "5,10 15" gives 5, 10 and 15. "5 ,10" gives only 5, because commas are skipped before blanks
  // and the comma after the blank then ends the list. Numbers beyond the limit are still read past
  // but not stored.
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    const int stop = TextLeadingNumber(text.substr(i));
    if (n < static_cast<std::size_t>(kTabStopsUsed)) p.tabStops[n++] = stop;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    while (i < text.size() && text[i] == ',') ++i;
    while (i < text.size() && text[i] == ' ') ++i;
  }
}

// ---------------------------------------------------------------------------
// The sheet

// The checks across the settings; each fault is told and mends what it can.
bool CrossChecksPass(Session* s, FileProfile& p) {
  bool error = false;
  auto fault = [&](std::string_view message) {
    Box(s, message);
    error = true;
  };
  if (!p.BackupPath.empty() && !OS_file_exists(s, p.BackupPath)) {
    fault("'" + p.BackupPath + "' is not a valid path.");
    p.BackupPath.clear();
  }
  if (p.BOOLstripblanks && p.BOOLpadblanks) {
    fault("Set either 'StripTrailingBlanks' or 'PadShortRecsWithBlank' not both.");
    p.BOOLstripblanks = p.BOOLpadblanks = 0;
  }
  if (p.BOOLpadblanks && p.MaxRecLen > 255) {
    fault("'PadShortRecsWithBlank' not valid when record length exceeds 255.");
    p.BOOLpadblanks = 0;
  }
  // Run only when a line-number setting was changed, because FPLineNumCheck also recomputes the
  // offset and bounds. It shows its own message, so the error is set here without fault().
  if (Editing(s).numberSettings && FPLineNumCheck(s, &p) != 0) error = true;
  // The stops are compared with the record length, so they are looked at only when the checks
  // before found nothing wrong.
  if (p.tabStops[0] != 0 && !error) {
    int previous = 0;
    for (int i = 0; i < kTabStopsUsed && p.tabStops[static_cast<std::size_t>(i)] != 0; ++i) {
      const int stop = p.tabStops[static_cast<std::size_t>(i)];
      if (stop > p.MaxRecLen) {
        fault("'TabKeyStopsAt' exceeds max reclen.");
        break;
      }
      // Starting from 0, each stop must be greater than the one before: 5,10 passes, while 10,5
      // and 5,5 are refused. A stop equal to the record length is allowed.
      if (stop <= previous) {
        fault("'TabKeyStopsAt' not in ascending order.");
        break;
      }
      previous = stop;
    }
  }
  return !error;
}

// A bound of 0 means it isn't set. The left bound is settled first because the right one is
// measured against it. With offset 6, length 80 and bounds 1 and 0 the result is 7 and 80. With
// length 50, offset 0 and bounds 1 and 72 it is 1 and 50.
void NormaliseBounds(FileProfile& p) {
  int& left = p.BoundsLeft;
  int& right = p.BoundsRight;
  if (left == 0) left = 1;
  if (left <= p.Offset) left = p.Offset + 1;
  if (left > p.MaxRecLen) left = p.MaxRecLen;
  if (right == 0) right = p.MaxRecLen;
  if (right < left) right = left;
  if (right > p.MaxRecLen) right = p.MaxRecLen;
}

void FPPropsApply(Session* s, PropSheet* sheet, FileProfile* profile) {
  FileProfile& p = *profile;
  const bool inUse = SessionIsFileProfileInUse(s, p.name);
  // Cleared for each visit; FPPropSet sets it again when a line-number setting is among the
  // changes.
  Editing(s).numberSettings = false;
  PropSheetRun(s, sheet);
  const std::string changed = PropSheetChangedList(s, sheet);
  bool error = false, any = false;
  // The list holds the numbers of the changed properties, separated by blanks. Each is read, its
  // "name=value" text is fetched and applied, and the search moves to the next blank. The first
  // refusal ends the loop.
  for (std::size_t at = 0; at < changed.size() && !error;) {
    if (changed[at] == ' ') {
      ++at;
      continue;
    }
    any = true;
    // Tested inside the loop so that viewing a profile in use and leaving it unchanged gives no
    // message.
    if (inUse) {
      Box(s, Quoted("File Profile '%s' can not be modified while in use.", p.name));
      error = true;
      break;
    }
    const int n = TextLeadingNumber(std::string_view(changed).substr(at));
    if (FPPropSet(s, profile, PropSheetGetProperty(s, sheet, n)) != 0) error = true;
    at = changed.find(' ', at);
    if (at == std::string::npos) break;
  }
  if (any && !error) {
    // The bounds are fitted after the checks, because FPLineNumCheck may have changed the offset
    // and bounds they start from.
    error = !CrossChecksPass(s, p);
    NormaliseBounds(p);
    if (p.BOOLeofwrite && !p.BOOLeofread) {
      p.BOOLeofread = 1;
      Box(s, "EOFCharWrite is TRUE, EOFCharRead automatically set to TRUE.");
    }
    // The changes were made in the working copy, so not writing it is enough to drop them;
    // EditingEnd then frees it.
    if (error) {
      Box(s, "Changes to file profile ignored due to error in field value(s).");
    } else if (WriteFileProfile(s, profile, 0) != 0) {
      Box(s, "Unable to write file profile '" + p.name + "'.");
    }
  }
  // Reached on every path once the sheet has run. It frees the profile that p refers to, so p
  // can't be used below.
  EditingEnd(s);
  PropSheetFree(s, sheet);
  FramePop(s);
}

void RecfmSheetShow(Session* s, char recfm) {
  FileProfile* profile = Editing(s).profile;
  // The dialog commands can arrive with no profile prepared by FPEditBegin; then there is nothing
  // to show.
  if (!profile) return;
  PropSheet* sheet = PropSheetNew(s, "File Profile Options", "help_gpcmd.txt", "PROFILES");
  if (FPPropsAdd(s, sheet, profile, recfm) != 0) {
    // Nothing was shown; the profile is given up, so it can be asked for again.
    PropSheetFree(s, sheet);
    EditingEnd(s);
    return;
  }
  FPPropsApply(s, sheet, profile);
}

}  // namespace

// ---------------------------------------------------------------------------

bool SessionIsFileProfileInUse(Session* s, std::string_view name) {
  const std::string wanted = TextUpper(name);
  // The list is walked through its links, which relies on the link standing at the start of each
  // task. Names are compared in upper case, so "cobol" and "COBOL" are the same profile.
  for (void* t = s->taskList.head; t; t = static_cast<SListLink*>(t)->next) {
    if (TextUpper(TaskFileProfileName(static_cast<Task*>(t))) == wanted) return true;
  }
  return false;
}

void DlgFPTypeShow(Session* s) {
  // Coming back to the list gives up a profile left in editing, so that the next Edit isn't
  // refused.
  EditingEnd(s);
  const std::vector<std::string> rows = ProfileRows(s);
  VarSetValue(s, "FPType.Type.0", std::to_string(rows.size()));
  for (std::size_t i = 0; i < rows.size(); ++i) VarSetValue(s, "FPType.Type." + std::to_string(i + 1), rows[i]);
  VarSetValue(s, "FPType.Type.Select", "1");
  VarSetValue(s, "FPType.Type.Top", "0");
  // The replies are cleared before the dialog runs, so that a selection or popup choice from an
  // earlier visit isn't taken for a new one.
  VarSetValue(s, "FPType.Type.Reply.0", "0");
  // The first entry is the number of rows. The first letters E, C, D and R are the actions
  // DlgFPTypeReply tests for.
  const char* popup[] = {"4", "Edit", "Copy", "Delete", "Rename"};
  for (int i = 0; i < 5; ++i) VarSetValue(s, "FPType.Popup." + std::to_string(i), popup[i]);
  VarSetValue(s, "FPType.Popup.Reply", "");
  if (DlgReplied(s, DlgShow(s, "FPType"))) DlgFPTypeReply(s);
}

void DlgFPNewShow(Session* s) {
  VarSetValue(s, "FPNew.Type", "");
  VarSetValue(s, "FPNew.Recfm.0", std::to_string(kRecfms.size()));
  for (std::size_t i = 0; i < kRecfms.size(); ++i) VarSetValue(s, "FPNew.Recfm." + std::to_string(i + 1), kRecfms[i]);
  VarSetValue(s, "FPNew.Recfm.Select", "1");
  if (DlgReplied(s, DlgShow(s, "fpnew"))) DlgFPNewReply(s);
}

void DlgFPRecfmFShow(Session* s) { RecfmSheetShow(s, 'F'); }
void DlgFPRecfmVShow(Session* s) { RecfmSheetShow(s, 'V'); }

bool FPEditBegin(Session* s, std::string_view profileName) {
  ProfileEditing& e = Editing(s);
  // Only one profile can be edited in a session. The request is refused, but the held profile is
  // given up as well, so a second try can succeed. The message comes first because it takes its
  // name from that profile.
  if (e.profile) {
    Box(s, Quoted("File profile '%s' is currently being edited, can not continue.", e.profile->name));
    EditingEnd(s);
    // Only a dialog that asked for it is closed; a task that did stays.
    if (FrameKindIs(SessionGetTopFrame(s), "dialog")) FramePop(s);
    return false;
  }
  // The profile waits in the session's editing record until the posted command opens the sheet,
  // and FPPropsApply frees it. Any record format other than 'V' gets the sheet for fixed records.
  e.profile = ReadFileProfile(s, profileName);
  Post(s, e.profile->Recfm == 'V' ? "DIALOG FPRECFMV" : "DIALOG FPRECFMF");
  return true;
}

// The test keeps a mere question from creating the editing record.
FileProfile* FPEditedProfile(Session* s) { return s->profileEditing ? Editing(s).profile : nullptr; }

int FPPropsAdd(Session* s, PropSheet* sheet, const FileProfile* profile, char recfm) {
  int rc = 0;
  for (const FpProperty& property : kProperties) {
    if (property.form != 0 && property.form != recfm) continue;
    std::string type = property.type;
    // The column limits follow the profile: with a record length of 80, "number,0,%d" becomes
    // "number,0,80". The limit is the length when the sheet is made, not one typed into it.
    if (const std::size_t at = type.find("%d"); at != std::string::npos)
      type.replace(at, 2, std::to_string(profile->MaxRecLen));
    // A failure is remembered but the remaining properties are still added; the caller decides
    // what to do with the sheet.
    if (PropertyAdd(s, sheet, property.name, type, property.text(*profile)) != 0) rc = -1;
  }
  return rc;
}

int FPPropSet(Session* s, FileProfile* profile, std::string_view text) {
  // Split at the first '=', so the value may hold more of them. The result is -1 for a text
  // without '=', a value too long or an unknown name. A choice word that isn't known leaves its
  // setting unchanged and still gives 0.
  const std::size_t eq = text.find('=');
  if (eq == std::string_view::npos) return -1;
  const std::string_view name = text.substr(0, eq);
  const std::string_view value = text.substr(eq + 1);
  FileProfile& p = *profile;
  for (const NumberProperty& n : kNumbers) {
    if (name != n.name) continue;
    p.*n.field = TextLeadingNumber(value);
    if (n.lineNumbers) Editing(s).numberSettings = true;
    return 0;
  }
  for (const FlagProperty& f : kFlags) {
    if (name != f.name) continue;
    p.*f.field = value == "TRUE" ? 1 : 0;
    return 0;
  }
  for (const TextProperty& t : kTexts) {
    if (name != t.name) continue;
    if (value.size() > static_cast<std::size_t>(t.max)) return TooLong(s, name, t.max);
    const std::string v = t.upper ? TextUpper(value) : std::string(value);
    // The colour name can't just be stored like the other texts, because the colorization read for
    // it has to change with it.
    if (t.field == &FileProfile::Color) {
      SetColorType(s, p, v);
    } else {
      p.*t.field = v;
    }
    return 0;
  }
  if (name == "CharsetFile") {
    if (const int code = NameCode(kCharsetNames, value); code >= 0) p.CharsetFile = code;
  } else if (name == "CharsetDisplay") {
    // The display takes only the first two character sets; EBCDIC, code 2, is valid for the file
    // alone.
    if (const int code = NameCode(kCharsetNames, value); code == 0 || code == 1) p.CharsetDisplay = code;
  } else if (name == "Caps") {
    if (const int code = NameCode(kCapsNames, value); code >= 0) p.CapsMode = code;
  } else if (name == "NumberType") {
    SetNumberType(p, value);
    Editing(s).numberSettings = true;
  } else if (name == "NumberAuto") {
    if (const int code = NameCode(kNumberAutoNames, value); code >= 0) p.NumberAuto = code;
    Editing(s).numberSettings = true;
  } else if (name == "TabKeyStopsAt") {
    SetTabStops(p, value);
  } else {
    return -1;
  }
  return 0;
}

// Completes the line-number settings and works out the offset and bounds from them, changing the
// profile as it goes. Returns 0 when they are usable, or 1 after showing the first fault found.
int FPLineNumCheck(Session* s, FileProfile* profile) {
  FileProfile& p = *profile;
  // Without line numbers the whole record is text, so the bounds run from 1 to the record length
  // and the number fields are cleared.
  if (p.NumberType == kNumberNone) {
    p.NumberAuto = kNumberAutoNone;
    p.BoundsRight = p.MaxRecLen;
    p.NumberStart = p.NumberIncrement = p.NumberColStart = p.NumberColEnd = 0;
    p.Offset = 0;
    p.BoundsLeft = 1;
    return 0;
  }
  // The increment is filled in first because a start of 0 copies it: 0 and 0 become 100 and 100,
  // and a start of 0 with increment 10 becomes 10.
  if (p.NumberIncrement == 0) p.NumberIncrement = 100;
  if (p.NumberStart == 0) p.NumberStart = p.NumberIncrement;
  const int start = p.NumberColStart, end = p.NumberColEnd;
  // A field at the start of the record comes before the data; one elsewhere
  // must lie within the record.
  p.Offset = start == 1 ? end : 0;
  constexpr int kIncrementMax = 10000;
  std::string fault;
  if (p.NumberStart < 1) {
    fault = "Line number start must be 1 or greater.";
  } else if (p.NumberIncrement < 1 || p.NumberIncrement > kIncrementMax) {
    fault = "Line number increment must be between 1 and " + std::to_string(kIncrementMax) + ".";
  } else if (start < 1) {
    fault = "Line number column start must be 1 or greater.";
  } else if (end < 4) {
    fault = "Line number column end must be 4 or greater.";
  } else if (start >= p.MaxRecLen) {
    fault = "Line number column start equal or greater than max record length.";
  } else if (end > p.MaxRecLen) {
    fault = "Line number column end equal or greater than max record length.";
  } else if (end - start + 1 < 4 || end - start + 1 > 8) {
    fault = "Line number field width must be between 4 and 8.";
  }
  if (!fault.empty()) {
    Box(s, fault);
    p.NumberType = kNumberNone;
  }
  if (p.NumberType == kNumberCobStd) {
    // Numbers stand on both sides here, in 1 to 6 and 73 to 80, so the text lies between them. The
    // stored columns describe only the left field, which is why this case is tested first.
    p.BoundsLeft = 7;
    p.BoundsRight = 72;
  } else if (start == 1) {
    // Text follows the field: columns 1 to 6 with length 80 give bounds 7 to 80.
    p.BoundsLeft = end + 1;
    p.BoundsRight = p.MaxRecLen;
  } else {
    p.BoundsLeft = 1;
    // Text ends before the field: columns 73 to 80 give bounds 1 to 72.
    p.BoundsRight = start - 1;
  }
  return fault.empty() ? 0 : 1;
}

namespace {

// Runs during static initialisation, so the names are registered before main starts. FPEditBegin
// and ShowAgain depend on them, since they open these dialogs by posting "DIALOG" and a name.
[[maybe_unused]] const bool kRegistered = [] {
  DialogRegister({"FPTYPE", DlgFPTypeShow});
  DialogRegister({"FPNEW", DlgFPNewShow});
  DialogRegister({"FPRECFMF", DlgFPRecfmFShow});
  DialogRegister({"FPRECFMV", DlgFPRecfmVShow});
  return true;
}();

}  // namespace
