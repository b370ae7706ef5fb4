// File profiles: the settings of one file type, kept in the text file
// <TYPE>.fp along ZPATH.FILEPROFILES. Each document reads and owns a copy.
//
// The .fp file holds lines of a keyword, blanks or '=' and a value; "//"
// lines and empty lines are comments. Keywords and values are compared
// exactly (NumberType is upper-cased first); unknown keywords are ignored.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

struct Session;
struct ClrDef;

// Codes of NumberType, NumberAuto and CapsMode. Character sets use the codes
// of Charset (core/charset.h).
enum : int { kNumberNone = 0, kNumberCobol = 1, kNumberStandard = 2, kNumberCobStd = 3, kNumberOther = 4 };
enum : int { kNumberAutoNone = 0, kNumberAutoFull = 1, kNumberAutoIncr = 2 };
enum : int { kCapsOff = 0, kCapsOn = 1, kCapsAuto = 2 };

inline constexpr int kTabStopWords = 32;
inline constexpr int kTabStopsUsed = 30;  // stops the tab functions use and a profile may hold
inline constexpr int kMaxRecLenMin = 8;
inline constexpr int kMaxRecLenMax = 64000;

// Longest values of the text settings.
inline constexpr int kProfileNameMax = 63;
inline constexpr int kProfileTypeNameMax = 7;  // Color and Template
inline constexpr int kProfileMacroMax = 15;    // Imacro and Xmacro
inline constexpr int kProfileMaskMax = 127;
inline constexpr int kProfileBackupPathMax = 4095;

// The settings a record length from the command line changes.
struct ProfileLengths {
  int MaxRecLen = 0, Offset = 0, BoundsLeft = 0, BoundsRight = 0, TabsIn = 0, TabsOut = 0;
  std::array<int, kTabStopWords> tabStops{};
  bool operator==(const ProfileLengths&) const = default;
};

struct FileProfile {
  char tag[9] = {};               // "FILEPROF" while the profile is alive
  ClrDef* colorization = nullptr;  // the type named by Color; owned by the profile
  int CharsetFile = 0;             // Charset code
  int CharsetDisplay = 0;          // Charset code: ASCII-ISO8859 or ASCII-IBMPC
  int NumberType = kNumberNone;
  int NumberAuto = kNumberAutoNone;
  int CapsMode = kCapsOff;
  int MaxRecLen = 0;
  int Offset = 0;  // columns the edit area starts scrolled past
  int PromptKeystrokeLimit = 0;
  int BoundsLeft = 0, BoundsRight = 0;
  int TabsIn = 0, TabsOut = 0;
  std::array<int, kTabStopWords> tabStops{};  // data columns, ending at the first 0
  int NumberStart = 0;
  int NumberIncrement = 0;
  int NumberColStart = 0, NumberColEnd = 0;  // 0 when there is no number field
  int BOOLautoincreasereclen = 0;
  int BOOLautoincreasenotify = 0;
  int BOOLbackup = 0;
  int BOOLlock = 0;
  int caps = 0;  // caps in effect for the document (CapsMode decided at open, CAPS)
  int BOOLeofread = 0;
  int BOOLeofwrite = 0;
  int BOOLtruncate = 0;
  int BOOLstripblanks = 0;
  int BOOLpadblanks = 0;
  char Recfm = 0;                       // 'F' or 'V'
  std::string name;                     // the file type, upper case
  std::string NewFileRecordTerminator;  // "CR+LF", "LF" or "CR"
  std::string Color;
  std::string Template;
  std::string Imacro;
  std::string Xmacro;
  std::string MaskLine;
  std::string BackupPath;
  // The file had a line that could not be read: the profile is completed from
  // what was read before it, and the automatic write-backs leave the file alone.
  bool readIncomplete = false;
  // A record length from the command line (ZMAXRECLEN) stood in for the
  // file's: the file's own values of what it changed, and the values it gave.
  // A write keeps the file's values for whatever the document has not changed
  // since, so that the override never becomes the file's.
  bool recLenForced = false;
  ProfileLengths fileLengths, forcedLengths;
};

// A new profile for the type (never null): its file along ZPATH.FILEPROFILES,
// else DEFAULT.fp (keeping the requested name), else the built-in values.
// A record length in ZMAXRECLEN (8 to 64,000) stands in for the profile's,
// and the settings cut to the record follow it. Tells the session whether
// typed characters are for an IBM-PC file.
FileProfile* ReadFileProfile(Session* s, std::string_view name);
// Writes <name>.fp into the first directory of ZPATH.FILEPROFILES. 0, or -1
// when it could not be written. With skipIfLocked, a profile with BOOLlock (or
// one read incomplete) is left unwritten; so is one without a name (0 both).
int WriteFileProfile(Session* s, FileProfile* profile, int skipIfLocked);
// The profile name for a file: ZPROFILE, else its extension through the
// profile aliases; a type without a profile file becomes NUMBER or TXT, a file
// without extension NOTYPE.
std::string ResolveProfileName(Session* s, std::string_view path);
// Frees a profile with its colorization; null or a record without its tag is ignored.
void FileProfileFree(Session* s, FileProfile* profile);

// The profiles a run over many files has read: while the session holds one
// (profileCache), ResolveProfileName answers a file extension and
// ReadFileProfile a profile name from it after the first time, the latter
// with a new copy for each caller, colorization included. WriteFileProfile
// empties it, so that what is read next is what the files now hold.
struct FileProfileCache {
  struct Free {
    void operator()(FileProfile* p) const { FileProfileFree(nullptr, p); }
  };
  std::map<std::string, std::string, std::less<>> names;  // profile names by file extension
  std::map<std::string, std::unique_ptr<FileProfile, Free>, std::less<>> profiles;  // by name
};

// Column 0 clears the stops. Otherwise stores the column in the first free
// slot of the 30 and answers the slot; -1 when all are used (or for a clear).
int FileProfileAddTabStop(FileProfile* profile, int column);

// Accessors; a null profile answers the value in the comment.
int FileProfileGetBoundsLeft(const FileProfile* p);        // 1
int FileProfileGetBoundsRight(const FileProfile* p);       // 255
int FileProfileGetCharsetDisplay(const FileProfile* p);    // 0
int FileProfileGetCharsetFile(const FileProfile* p);       // 0
ClrDef* FileProfileGetColorization(const FileProfile* p);  // null
int FileProfileGetMaxRecLen(const FileProfile* p);         // 255
int FileProfileGetNumberType(const FileProfile* p);        // 0
int FileProfileGetOffset(const FileProfile* p);            // 0
char FileProfileGetRecfm(const FileProfile* p);            // 'V'
int* FileProfileGetTabStops(FileProfile* p);               // null
void FileProfileSetBoundsLeft(FileProfile* p, int column);
void FileProfileSetBoundsRight(FileProfile* p, int column);
