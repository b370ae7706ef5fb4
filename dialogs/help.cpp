// Help: the HELP command, context help, the help viewer, and the table of
// contents and quick-reference lists.
#include "dialogs/help.h"


#include <algorithm>
#include <cerrno>

#include "core/cmdtable.h"
#include "core/frames.h"
#include "core/message.h"
#include "core/session.h"
#include "core/text.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"
#include "platform/os.h"
#include "platform/termwindows.h"

extern char** environ;

// HelpContext compares the first column with the dialog name put in capitals, so a key with a
// small letter would not match. The second column must be spelled as the heading after "TOPIC: "
// in the help file; the third goes between "HELP_" and ".TXT". The row for FIND thus leads to
// "TOPIC: FIND" in HELP_EPCMD.TXT. kHelpContextRows must change with the rows: too small does not
// compile, too large leaves empty rows at the end.
const std::array<HelpContextRow, kHelpContextRows> HelpContextTable{{
    {"AEDITCMD", "ALIASCMD", "GPCMD"},        {"AEDITPRF", "ALIASPRF", "GPCMD"},
    {"ALIASCMD", "ALIASCMD", "GPCMD"},        {"ALIASPRF", "ALIASPRF", "GPCMD"},
    {"CHANGE", "CHANGE", "EPCMD"},            {"CLRFIELD", "COLORIZATION", "GENERAL"},
    {"CLRMODE", "COLORIZATION", "GENERAL"},   {"CLRNEW", "COLORIZATION", "GENERAL"},
    {"CLRTYPE", "COLORIZATION", "GENERAL"},   {"CLRWORD", "COLORIZATION", "GENERAL"},
    {"COLORS", "COLORS", "GPCMD"},            {"COMPARE", "COMPARE", "GPCMD"},
    {"COMPDIR", "COMPAREDIR", "GPCMD"},       {"CONVERT1", "CONVERT", "GPCMD"},
    {"CONVERT2", "CONVERT", "GPCMD"},         {"CONVERT3", "CONVERT", "GPCMD"},
    {"CONVV1", "CONVERT", "GPCMD"},           {"CONVV2", "CONVERT", "GPCMD"},
    {"CONVF1", "CONVERT", "GPCMD"},           {"CONVF2", "CONVERT", "GPCMD"},
    {"CONVF3", "CONVERT", "GPCMD"},           {"CONVF4", "CONVERT", "GPCMD"},
    {"CONVC1", "CONVERT", "GPCMD"},           {"DLGTEST", "DIALOGTEST", "GPCMD"},
    {"DRIVLIST", "DRIVELIST", "GPCMD"},       {"EDOPT", "EDOPTDSP", "GPCMD"},
    {"EDOPTGEN", "EDOPTGEN", "GPCMD"},        {"FILESCAN", "FILESCAN", "GPCMD"},
    {"FILTERS", "FILTERS", "GPCMD"},          {"FILTERS2", "FILTERS", "GPCMD"},
    {"FIND", "FIND", "EPCMD"},                {"FLISTOPT", "FLISTOPTIONS", "GPCMD"},
    {"FLSTOPEN", "File Open Dialog", "GPCMD"}, {"FONT", "Dialog Font", "GENERAL"},
    {"FONTMENU", "Dialog Font", "GENERAL"},   {"FPNEW", "PROFILES", "GPCMD"},
    {"FPTYPE", "PROFILES", "GPCMD"},          {"FPRECFM", "PROFILES", "GPCMD"},
    {"FPRECFMF", "PROFILES", "GPCMD"},        {"FPRECFMV", "PROFILES", "GPCMD"},
    {"GENOPT", "GENOPTIONS", "GPCMD"},        {"IMPORT", "IMPORT", "EPCMD"},
    {"KEYS", "KEYS", "GPCMD"},                {"KEYSALT", "KEYS", "GPCMD"},
    {"KEYSATOZ", "KEYS", "GPCMD"},            {"KEYSBASE", "KEYS", "GPCMD"},
    {"KEYSCTRL", "KEYS", "GPCMD"},            {"KEYSRCTL", "KEYS", "GPCMD"},
    {"KEYSSHFT", "KEYS", "GPCMD"},            {"LOCATE", "LOCATE", "EPCMD"},
    {"MULTOPEN", "MULTILIST", "GPCMD"},       {"PATHS", "PATHS", "GPCMD"},
    {"POPUP", "EDITGENOPT", "GPCMD"},         {"PRNSTYLE", "PRINTSTYLE", "GPCMD"},
    {"PROJECT", "PROJECTLIST", "GPCMD"},      {"PROJNEW", "PROJECTLIST", "GPCMD"},
    {"PROJOPEN", "PROJECTLIST", "GPCMD"},     {"RECENT", "REDIT", "GPCMD"},
    {"TEMPLATE", "TEMPLATE", "EPCMD"},        {"USERCMD", "USERCMD", "GPCMD"},
    {"USERCMD2", "USERCMD", "GPCMD"},         {"VARS", "DIALOGTEST", "GPCMD"},
    {"VARS2", "DIALOGTEST", "GPCMD"},         {"WORDNEW", "COLORIZATION", "GENERAL"},
    {"WORDS", "COLORIZATION", "GENERAL"},     {"XCMD", "SYSTEM", "GPCMD"},
    {"XKEYBRD", "XKEYBOARD", "EPCMD"},
}};

// The keyword of each line decides its indent in the list, and TocBrowse turns the indent back
// into the keyword to build the heading it looks for. A line must therefore read as the heading in
// help_general.txt does. TocSearch and the count in List.0 run to kHelpTocLines, so that constant
// has to grow with the table.
const std::array<std::string_view, kHelpTocLines> HelpTocTable{{
    "CHAPTER: Introduction",
    "TOPIC: Feature Summary",
    "TOPIC: Control Files",
    "TOPIC: Starting KOV/Tarnwick",
    "TOPIC: Command Options for KOV.EXE",
    "TOPIC: Ending an KOV/Tarnwick Session",
    "CHAPTER: Getting Started",
    "TOPIC: Keyboard",
    "TOPIC: Technical Support",
    "CHAPTER: Graphical User Interface",
    "TOPIC: 3270 Mode",
    "TOPIC: Process Model",
    "TOPIC: Setting Window Size",
    "TOPIC: Main Window",
    "TOPIC: Menu Bar",
    "TOPIC: Edit Window",
    "TOPIC: KOV/Tarnwick Dialogs",
    "TOPIC: Common Open Dialog",
    "TOPIC: File List Dialog",
    "CHAPTER: Main Menu",
    "TOPIC: FILE Menu",
    "TOPIC: EDIT Menu",
    "TOPIC: SEARCH Menu",
    "TOPIC: UTILITY Menu",
    "TOPIC: OPTIONS Menu",
    "TOPIC: WINDOW Menu",
    "TOPIC: HELP Menu",
    "CHAPTER: Command Interface",
    "TOPIC: Command Keys",
    "TOPIC: Traveling Keys",
    "TOPIC: Selection Keys",
    "TOPIC: Function Keys",
    "CHAPTER: Using the Mouse",
    "TOPIC: Selection Mode",
    "TOPIC: Position the Cursor",
    "TOPIC: Select a Portion of a Line",
    "TOPIC: Select a Line",
    "TOPIC: Select a Group of Lines",
    "TOPIC: Selecting a Rectangular Area",
    "TOPIC: Cancel Selection",
    "TOPIC: Popup Menu",
    "TOPIC: Cut Selection",
    "TOPIC: Copy Selection",
    "TOPIC: Paste Selection",
    "TOPIC: Columns Paste",
    "TOPIC: Paste to Replace Selection",
    "TOPIC: Type to Replace Selection",
    "TOPIC: Delete Selection",
    "TOPIC: Print Selection",
    "CHAPTER: Fonts",
    "TOPIC: Dialog Font",
    "TOPIC: Edit Font",
    "TOPIC: Print Font",
    "TOPIC: Edit Font Considerations",
    "TOPIC: Print Font Considerations",
    "TOPIC: Using Wordpad to Print",
    "CHAPTER: Quickstart Tutorial",
    "TOPIC: Edit a New Empty File",
    "TOPIC: Moving Around the Screen",
    "TOPIC: Executing Primary Commands",
    "TOPIC: Executing Line Commands",
    "TOPIC: Scrolling the Display",
    "TOPIC: Summary 1",
    "TOPIC: Inserting Text in Existing Line",
    "TOPIC: Overtyping Text in Existing Line",
    "TOPIC: Insert New Lines in Existing File",
    "TOPIC: Deleting Lines in Existing File",
    "TOPIC: Summary 2",
    "TOPIC: Finding Text",
    "TOPIC: Changing Text",
    "TOPIC: Summary 3",
    "TOPIC: Repeat Lines in Place",
    "TOPIC: Copy Lines to a New Location",
    "TOPIC: Move Lines to a New Location",
    "TOPIC: Summary 4",
    "TOPIC: Saving Modified File",
    "TOPIC: Exit With Save",
    "TOPIC: Exit Without Save",
    "TOPIC: Summary 5",
    "CHAPTER: Find, Change, and Exclude",
    "TOPIC: Basic Find and Change Format",
    "TOPIC: FIND/CHANGE Relationship",
    "TOPIC: FIND/CHANGE/EXCLUDE Relationship",
    "TOPIC: Specifying Strings",
    "SUBTOPIC: Simple Strings",
    "SUBTOPIC: Delimited Strings",
    "SUBTOPIC: Exact Match Character Strings",
    "SUBTOPIC: Hex Strings",
    "SUBTOPIC: Picture Strings",
    "TOPIC: Limiting Search and Replace Functions",
    "SUBTOPIC: Label Range Search",
    "SUBTOPIC: Column Search",
    "SUBTOPIC: Direction of Search",
    "TOPIC: Context Constraint",
    "CHAPTER: Colorization of Program Source",
    "TOPIC: Colorization",
    "CHAPTER: Dialog Manager",
    "TOPIC: Theory of Operation",
    "TOPIC: Creating a Macro",
    "TOPIC: Presenting a Dialog",
    "CHAPTER: Dialog Definition Language",
    "TOPIC: Introduction",
    "TOPIC: Language Rules",
    "TOPIC: Variables",
    "TOPIC: Syntax",
    "TOPIC: Constraints",
    "CHAPTER: C Interpreter",
    "TOPIC: INCLUDE",
    "TOPIC: PROGRAM",
    "TOPIC: COMMENT",
    "TOPIC: VARIABLE DECLARATION",
    "TOPIC: VARIABLE TYPE",
    "TOPIC: CONSTANTS",
    "TOPIC: POINTER",
    "TOPIC: ARRAYS",
    "TOPIC: INITIALIZERS",
    "TOPIC: VARIABLE VALUES",
    "TOPIC: ESCAPE SEQUENCES",
    "TOPIC: END OF STATEMENT CHARACTER",
    "TOPIC: FUNCTION DECLARATION",
    "TOPIC: FUNCTION BODY",
    "TOPIC: IF",
    "TOPIC: WHILE",
    "TOPIC: SWITCH",
    "TOPIC: CONDITIONAL EXPRESSION",
    "TOPIC: COMPOUND CONDITIONAL EXPRESSION",
    "TOPIC: ARITHMETIC EXPRESSION",
    "TOPIC: COMPOUND ARITHMETIC EXPRESSION",
    "TOPIC: DATA TYPE COERCION",
    "TOPIC: DIRECT STRING COMPARE",
    "TOPIC: ASSIGN STATEMENT",
    "TOPIC: RETURN STATEMENT",
    "TOPIC: FUNCTION CALL",
    "TOPIC: Non-supported Features of Standard C",
    "TOPIC: Epilogue",
    "CHAPTER: C Library Functions",
    "TOPIC: DATE",
    "TOPIC: DLLEPREGISTER",
    "TOPIC: DLLEPCALL",
    "TOPIC: FILECLOSE",
    "TOPIC: FILECOPY",
    "TOPIC: FILEDELETE",
    "TOPIC: FILEEXIST",
    "TOPIC: FILEISDIR",
    "TOPIC: FILEOPEN",
    "TOPIC: FILEPRINT",
    "TOPIC: FILERECREAD",
    "TOPIC: FILERECWRITE",
    "TOPIC: GETENV",
    "TOPIC: MSG",
    "TOPIC: NEGATE",
    "TOPIC: PUTENV",
    "TOPIC: STRCAT",
    "TOPIC: STRCENTER",
    "TOPIC: STRCMP",
    "TOPIC: STRCOMPOSE",
    "TOPIC: STRCPY",
    "TOPIC: STRDELSUBSTR",
    "TOPIC: STRFINDLAST",
    "TOPIC: STRFINDSUBSTR",
    "TOPIC: STRGENSTR",
    "TOPIC: STRGETSUBSTR",
    "TOPIC: STRINSSUBSTR",
    "TOPIC: STRISALNUM",
    "TOPIC: STRISALPHA",
    "TOPIC: STRISDIGIT",
    "TOPIC: STRISINSET",
    "TOPIC: STRISLOWER",
    "TOPIC: STRISUPPER",
    "TOPIC: STRLEN",
    "TOPIC: STRLWR",
    "TOPIC: STRNCMP",
    "TOPIC: STRNCPY",
    "TOPIC: STROVLSUBSTR",
    "TOPIC: STRPARSE",
    "TOPIC: STRPARSEX",
    "TOPIC: STRPARSEWORD",
    "TOPIC: STRREV",
    "TOPIC: STRSTRIPLEADING",
    "TOPIC: STRSTRIPTRAILING",
    "TOPIC: STRUPR",
    "TOPIC: TRACE",
    "TOPIC: TIME",
    "CHAPTER: KOVservice Function",
    "TOPIC: CMD",
    "TOPIC: DIALOG",
    "TOPIC: QUERY",
    "TOPIC: SET",
    "TOPIC: VGET",
    "TOPIC: VPUT",
    "TOPIC: VDELETE",
    "TOPIC: VPERSIST",
    "CHAPTER: Calling External Programs",
}};

// Each entry is both the row shown and the topic opened: QuickReferenceReply passes it on
// unchanged, so "CC" looks for the line "TOPIC: CC".
const std::array<std::string_view, 43> HelpEditLineCommands{{
    ".",  "(",  "((", ")",  "))", "<",  "<<", ">",  ">>", "A",   "B",  "BNDS", "C",  "CC", "COLS",
    "D",  "DD", "F",  "I",  "L",  "LC", "LCC", "M", "MM", "MASK", "MD", "MDD", "O",  "OO", "R",
    "RR", "S",  "TABS", "TE", "TF", "TJ", "TS", "UC", "UCC", "X",  "XX", "Z",  "ZZ",
}};

// Only the first letter of a row reaches the help file, so a new row must begin with the letter
// its topic is named by. The rest of the text is for the reader of the list.
const std::array<std::string_view, 10> HelpFileListLineCommands{{
    "E or EE (edit)",   "B or BB (browse",  "C or CC (copy)",   "M or MM (move)", "R or RR (rename)",
    "D or DD (delete)", "X or XX (exclude)", "P or PP (print)", "I or II (info)", "U or UU (user cmd)",
}};

namespace {

constexpr std::string_view kMustSelect = "Must select one item before applying operation.";
// The least length of a contents line with its keyword still on it. A "TOPIC: " line of 7 + 37
// characters fills it exactly; shorter ones are padded with blanks, longer ones are not cut.
constexpr std::size_t kTocWidth = 44;

void Box(Session* s, std::string_view text) { ShowMessage(s, text, MessageIn::Box); }

// Reads the variable "<prefix>.<name>" into a string of its own, so the text stays usable while
// the caller goes on to set other variables.
std::string Var(Session* s, std::string_view prefix, std::string_view name) {
  return std::string(VarGetValue(s, std::string(prefix) + "." + std::string(name)));
}
void SetVar(Session* s, std::string_view prefix, std::string_view name, std::string_view value) {
  VarSetValue(s, std::string(prefix) + "." + std::string(name), value);
}

// Strips blanks only, not tabs, and returns a view into the caller's text, which must outlive it.
// "  ab " has its first other character at 2 and its last at 3, so 2 characters are kept.
std::string_view Trim(std::string_view t) {
  const std::size_t first = t.find_first_not_of(' ');
  // Text that is empty or all blanks has no first character to cut at; substr from npos would
  // throw.
  if (first == std::string_view::npos) return {};
  return t.substr(first, t.find_last_not_of(' ') - first + 1);
}

// A find string in the first of '"' and '\'' that it does not hold.
std::string Quoted(std::string_view text) {
  const char q = text.find('"') == std::string_view::npos ? '"' : '\'';
  return q + std::string(text) + q;
}

// The file of the help directory, its name found without regard to case.
std::string HelpFile(Session* s, std::string_view file) {
  return OsPathFindCase(HelpDirectory(s) + std::string(file));
}

// The viewer's arguments: the help file in browse mode, and a start command
// that finds the heading line (the whole line: EOL keeps "TOPIC: C" from
// stopping on "TOPIC: CC") and the text after it.
std::vector<std::string> ViewerArgs(Session* s, std::string_view file, std::string_view heading,
                                    std::string_view tail) {
  // The -B option and the path form one argument, while -S and its command are two. The whole
  // start command stays a single argument although it holds blanks and semicolons. The program's
  // own path is missing here because HelpStartProcess puts it in front.
  return {"-B" + HelpFile(s, file), "-S", "FIND " + Quoted(heading) + " FIRST EOL" + std::string(tail)};
}

// Returns a reference so that HelpSetProcessStarter can assign through it. Null, the value at the
// start, stands for HelpStartInNewWindow.
HelpProcessStarter& Starter() {
  static HelpProcessStarter starter = nullptr;
  return starter;
}

void PostCommand(Session* s, std::string_view text) { WinPostCommand(s->mainWindow, 0, text); }

void Browse(Session* s, std::string_view file) { PostCommand(s, "browse " + HelpFile(s, file)); }

}  // namespace

// ---------------------------------------------------------------------------
// The help viewer

std::string HelpDirectory(Session* s) {
  // The closing '/' lets HelpFile simply append a file name: "/opt/help" becomes "/opt/help/". The
  // empty test comes first because back() must not be called on an empty string; an empty variable
  // gives "/".
  std::string dir(VarGetValue(s, "ZPATH.HELP"));
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

void HelpSetProcessStarter(HelpProcessStarter starter) { Starter() = starter; }

bool HelpStartInNewWindow(const std::vector<std::string>& argv) {
  return !argv.empty() && SessionWindowStart(argv, NewSessionPlace::OwnWindow);
}

// The arguments come without the program name; the path of the running program is put before them.
// The frame pushed here is popped at the end whether or not the start succeeds, so an early return
// added in between would leave the "help" frame on the stack.
void HelpStartProcess(Session* s, const std::vector<std::string>& args) {
  FramePush(s, "task", "help");
  std::vector<std::string> argv{OsProgramPath()};
  argv.insert(argv.end(), args.begin(), args.end());
  HelpProcessStarter start = Starter() ? Starter() : HelpStartInNewWindow;
  // An unknown program path counts as a failed start, and the starter is then not called at all.
  if (argv.front().empty() || !start(argv)) {
    std::string line;
    // Joined with single blanks for the message only. Arguments that hold blanks are not quoted
    // here, while the starter gets them as separate strings.
    for (const std::string& a : argv) line += (line.empty() ? "" : " ") + a;
    Box(s, "Unable to create new process for HELP:\n\n" + line);
  }
  FramePop(s);
}

// Without a subtopic the commands after the FIND work from the heading line. With one, a second
// FIND looks for the name with a blank before it: "Hex" gives ;FIND C" Hex";reset;cursor.
void HelpOpenTopic(Session* s, std::string_view file, std::string_view topic, std::string_view subTopic) {
  const std::string tail = subTopic.empty() ? ";.help;locate .help;up 1;reset;cursor"
                                            : ";FIND C" + Quoted(" " + std::string(subTopic)) + ";reset;cursor";
  HelpStartProcess(s, ViewerArgs(s, file, "TOPIC: " + std::string(topic), tail));
}

// ---------------------------------------------------------------------------
// The HELP command

void HelpBrowseFaq(Session* s) { Browse(s, "help_faq.txt"); }
void HelpBrowseLicense(Session* s) { Browse(s, "help_license.txt"); }
// The name comes from HelpCommand in capitals, so HELP README abc asks for rdme_ABC.txt;
// HelpFile's search without regard to case still finds a file in small letters.
void HelpBrowseReadme(Session* s, std::string_view name) { Browse(s, "rdme_" + std::string(name) + ".txt"); }
void HelpBrowseCtags(Session* s, std::string_view name) { Browse(s, "ctags_" + std::string(name) + ".txt"); }

// The document words are tested first and by their beginning only, so "FAQS" opens the FAQ too,
// and a command whose name began with one of these words would not get as far as the tables. After
// them come the empty operand, which asks for context help, and then the command tables in their
// order.
void HelpCommand(Session* s, std::string_view operands) {
  const std::string_view typed = Trim(operands);
  const std::string word = TextUpper(typed);
  // Takes what follows the keyword, so "README  abc" gives "ABC". It is called only after
  // starts_with has matched, which keeps substr inside the word; the view it returns points into
  // word.
  auto rest = [&](std::string_view prefix) { return Trim(std::string_view(word).substr(prefix.size())); };
  if (word.starts_with("FAQ")) return HelpBrowseFaq(s);
  if (word.starts_with("LICENSE")) return HelpBrowseLicense(s);
  if (word.starts_with("README")) return HelpBrowseReadme(s, rest("README"));
  if (word.starts_with("CTAGS")) return HelpBrowseCtags(s, rest("CTAGS"));
  if (word.empty()) return HelpContext(s);
  // The edit table first: SORT is an edit and a file-list command. An alias
  // opens the topic of the command it stands for.
  const struct {
    const CommandTableEntry* table;
    std::string_view file;
  } tables[] = {{CommandTableOf(CommandTableKind::Edit), "help_epcmd.txt"},
                {GlobalCommandTable, "help_gpcmd.txt"},
                {CommandTableOf(CommandTableKind::FileList), "help_fpcmd.txt"}};
  for (const auto& t : tables) {
    // A table that is null counts as having no match. Otherwise a row of 0 or more is an index
    // into that table, and the name stored there, not the word typed, becomes the topic. The first
    // table with a match ends the search.
    const int row = t.table ? LookupCommand(s, t.table, word) : -1;
    if (row >= 0) return HelpOpenTopic(s, t.file, t.table[row].name, "");
  }
  // The message repeats the operand as the user typed it, not the form in capitals used for the
  // lookup.
  Box(s, "'" + std::string(typed) + "' is not a primary command, no HELP available.");
}

// The kind of the top frame picks the help: a dialog by its name, the file list and the edit
// window by one fixed topic each, and a message for the rest.
void HelpContext(Session* s) {
  const DLGSTACKFRAME* top = SessionGetTopFrame(s);
  if (FrameKindIs(top, "dialog")) {
    // A copy in capitals, which matches the table's keys and is still at hand for the posted
    // command after the frame has been dropped.
    const std::string name = TextUpper(top->argument);
    for (const HelpContextRow& row : HelpContextTable) {
      if (row.dialog == name) {
        return HelpOpenTopic(s, "HELP_" + std::string(row.filePart) + ".TXT", row.topic, "");
      }
    }
    Box(s, "There is no context specific help for dialog '" + name + "'.\n");
    // A dialog without a row is dropped and then asked for again by a posted command, so it shows
    // once more after the message. On the other path HelpStartProcess pops its own frame and this
    // is not needed.
    FrameDrop(s);
    PostCommand(s, "dialog " + name);
  } else if (FrameKindIs(top, "filelist")) {
    HelpOpenTopic(s, "help_gpcmd.txt", "File List", "");
  } else if (FrameKindIs(top, "task")) {
    HelpOpenTopic(s, "help_general.txt", "Edit Window", "");
  } else {
    Box(s,
        "There is no context specific help available for the current context, click on main menu HELP for access "
        "to online help and other documentation.");
  }
}

// ---------------------------------------------------------------------------
// The table of contents

namespace {

constexpr std::string_view kToc = "HelpTOC";
// The order matters: DlgHelpTOCShow gives entries 0, 1 and 2 an indent of 0, 3 and 6 blanks, and
// TocBrowse maps the blanks back by the same positions.
constexpr std::string_view kTocKeywords[] = {"CHAPTER: ", "TOPIC: ", "SUBTOPIC: "};

// A line's title, after its keyword.
std::string_view TocTitle(std::string_view line) {
  // The result is a view into the line passed in, so that line must live as long as the title is
  // used. A line without a keyword comes back whole.
  for (std::string_view k : kTocKeywords) {
    if (line.starts_with(k)) return line.substr(k.size());
  }
  return line;
}

// The old frame goes first, then the posted command opens the list anew, which makes it pick up a
// List.Top that was changed in the meantime.
void TocShowAgain(Session* s) {
  FrameDrop(s);
  PostCommand(s, "DIALOG HELPTOC");
}

// Searches the table from a line on for the search string; a hit becomes the
// list's first row. False at the end of the table, and no last hit then.
bool TocSearch(Session* s, int from) {
  // Only the table line is put in capitals here, so helpTocFind must already be in capitals, as
  // TocFind stores it. The keyword is searched along with the title: "SUBTOPIC" finds the first
  // subtopic line.
  for (int i = from; i < kHelpTocLines; ++i) {
    if (TextUpper(HelpTocTable[static_cast<std::size_t>(i)]).find(s->helpTocFind) != std::string::npos) {
      s->helpTocHit = i;
      // List.Top counts from 0 while the rows count from 1: a hit on index 7, "TOPIC: Keyboard",
      // sets "7" although the row itself is List.8.
      SetVar(s, kToc, "List.Top", std::to_string(i));
      return true;
    }
  }
  // With -1 the next repeat find starts at the first line again.
  s->helpTocHit = -1;
  return false;
}

// Asks for the string in a dialog of its own. Each way out pops one frame except kDlgReturn, which
// leaves the frames as they are; a case added here has to keep to that.
void TocFind(Session* s) {
  switch (DlgShow(s, "tocfind")) {
    case kDlgEnded: break;
    case kDlgHelp:
      Box(s, "No HELP available for this dialog.");
      FramePop(s);
      return;
    case kDlgReturn: return;
    default: FramePop(s); return;
  }
  const std::string text = TextUpper(VarGetValue(s, "TocFind.Find"));
  if (text.empty()) {
    Box(s, "Table of Contents, FIND command requires string.");
  } else {
    // Stored before the search because TocSearch reads it from the session. It stays there when
    // nothing is found, so a repeat find still has a string to look for.
    s->helpTocFind = text;
    if (!TocSearch(s, 0)) Box(s, "Table of Contents, string '" + text + "' not found.");
  }
  FramePop(s);
}

void TocRepeatFind(Session* s) {
  if (s->helpTocFind.empty()) {
    Box(s, "Table of Contents, RFIND requires previous FIND.");
  } else {
    const int hit = s->helpTocHit;
    // The search goes on one line after the last hit: 5 gives 6. With no hit, or with the hit on
    // the last line (192), it starts at 0. After a search that ran off the end the hit is -1,
    // which is why pressing RFIND again resumes at the top, as the message says.
    const int from = hit < 0 || hit >= kHelpTocLines - 1 ? 0 : hit + 1;
    if (!TocSearch(s, from)) {
      Box(s, "RFIND at end of Table of Contents, press RFIND again to resume search at top.");
    }
  }
  TocShowAgain(s);
}

// Rebuilds the heading line of the chosen row from its indent and title, then starts the viewer on
// it. Without a choice the list is shown again after the message.
void TocBrowse(Session* s) {
  if (TextLeadingNumber(Var(s, kToc, "List.Reply.0")) < 1) {
    Box(s, kMustSelect);
    TocShowAgain(s);
    return;
  }
  const std::string row = Var(s, kToc, "List.Reply.1");
  // For a row of nothing but blanks find_first_not_of gives npos, which min turns into the row's
  // length. The row must keep its leading blanks up to here: "   Keyboard" has 3 and so yields
  // "TOPIC: ".
  const std::size_t blanks = std::min(row.find_first_not_of(' '), row.size());
  const std::string_view keyword = blanks == 0 ? kTocKeywords[0]
                                   : blanks == 3 ? kTocKeywords[1]
                                   : blanks == 6 ? kTocKeywords[2]
                                                 : std::string_view();
  // Drops both the indent and the padding added by DlgHelpTOCShow. The view points into row.
  const std::string_view title = Trim(row);
  int top = 0;
  // Finds the table line again by its title, so that the list opens at it next time; "Keyboard"
  // gives 7. Without a match the list opens at its beginning.
  for (int i = 0; i < kHelpTocLines; ++i) {
    if (Trim(TocTitle(HelpTocTable[static_cast<std::size_t>(i)])) == title) {
      top = i;
      break;
    }
  }
  SetVar(s, kToc, "List.Top", std::to_string(top));
  // HelpOpenTopic would put "TOPIC: " before every title; the heading is built here so that
  // chapters and subtopics are found as well.
  HelpStartProcess(s, ViewerArgs(s, "help_general.txt", std::string(keyword) + std::string(title),
                                 ";.help;locate .help;up 1;reset"));
}

}  // namespace

// A popup choice goes before a pushed button, and only the first letter counts, in either case: F
// finds, R repeats the find. Anything else, including no operation at all, browses the chosen row,
// and so does the popup's "Browse".
void DlgHelpTOCReply(Session* s) {
  std::string op = Var(s, kToc, "Popup.Reply");
  if (op.empty()) op = Var(s, kToc, "BtnPushed");
  const char c = op.empty() ? 0 : TextUpperChar(op[0]);
  if (c == 'F') {
    TocFind(s);
  } else if (c == 'R') {
    TocRepeatFind(s);
  } else {
    TocBrowse(s);
  }
}

// Fills the list from HelpTocTable on each show, and handles the reply only when DlgReplied
// reports one.
void DlgHelpTOCShow(Session* s) {
  int i = 0;
  for (std::string_view line : HelpTocTable) {
    std::string padded(line);
    // Padded while the keyword is still on, so a topic row ends up 3 + 37 and a subtopic row 6 +
    // 34 characters wide, both 40. The max keeps resize from cutting a longer line.
    padded.resize(std::max(padded.size(), kTocWidth), ' ');
    const std::string_view title = TocTitle(padded);
    // These widths are what TocBrowse reads the kind of line from; changing one here without the
    // other makes it look for the wrong heading.
    const std::string indent = line.starts_with(kTocKeywords[0]) ? "" : line.starts_with(kTocKeywords[1]) ? "   " : "      ";
    SetVar(s, kToc, "List." + std::to_string(++i), indent + std::string(title));
  }
  SetVar(s, kToc, "List.0", std::to_string(kHelpTocLines));
  DlgSetPopup(s, kToc, {"Browse"});
  if (DlgReplied(s, DlgShow(s, "helptoc"))) DlgHelpTOCReply(s);
}

// ---------------------------------------------------------------------------
// The quick-reference lists

namespace {

// What sets one quick-reference list apart; QuickReferenceShow and QuickReferenceReply do the rest
// for all five. The rows are made by a function called at each show, so the command tables are
// read then and not while these constants are set up.
struct QuickReference {
  std::string_view dialog;  // its name and the prefix of its variables
  std::string_view file;    // the help file its rows open
  std::vector<std::string> (*rows)();
};

// Adds the table's names, in table order, behind the rows passed in. An entry with an empty name
// ends the table, so one must close it; a null table adds nothing.
std::vector<std::string> CommandRows(const CommandTableEntry* table, std::vector<std::string> rows) {
  for (int i = 0; table && table[i].name[0] != '\0'; ++i) {
    // Entries with another flag value stay out of the list, though HelpCommand does not test the
    // flag itself.
    if (table[i].flag == 1) rows.emplace_back(table[i].name);
  }
  return rows;
}

const QuickReference kGlobal{"QrfGPcmd", "help_gpcmd.txt",
                             [] { return CommandRows(GlobalCommandTable, {"Introduction"}); }};
// The three signs are added by hand ahead of the table's commands; like the other rows they are
// used as topic names in help_epcmd.txt.
const QuickReference kEdit{"QrfEPcmd", "help_epcmd.txt", [] {
                             return CommandRows(CommandTableOf(CommandTableKind::Edit),
                                                {"Introduction", ".", ":", "&"});
                           }};
const QuickReference kFileList{"QrfFPcmd", "help_fpcmd.txt", [] {
                                 return CommandRows(CommandTableOf(CommandTableKind::FileList), {"Introduction"});
                               }};
const QuickReference kEditLine{"QrfELcmd", "help_elcmd.txt", [] {
                                 std::vector<std::string> rows{"Introduction"};
                                 rows.insert(rows.end(), HelpEditLineCommands.begin(), HelpEditLineCommands.end());
                                 return rows;
                               }};
// QuickReferenceReply knows this list by the address of this constant, so it must be passed by
// reference; a copy would lose the cut to the first letter.
const QuickReference kFileListLine{"QrfFLcmd", "help_flcmd.txt", [] {
                                     std::vector<std::string> rows{"Introduction"};
                                     rows.insert(rows.end(), HelpFileListLineCommands.begin(),
                                                 HelpFileListLineCommands.end());
                                     return rows;
                                   }};

// Opens the topic named by the first chosen row. With nothing chosen it tells the user, drops the
// frame and posts the dialog's command, so the list comes back.
void QuickReferenceReply(Session* s, const QuickReference& q) {
  if (TextLeadingNumber(Var(s, q.dialog, "List.Reply.0")) < 1) {
    Box(s, kMustSelect);
    FrameDrop(s);
    PostCommand(s, "DIALOG " + TextUpper(q.dialog));
    return;
  }
  std::string topic(Trim(Var(s, q.dialog, "List.Reply.1")));
  // The file-list line commands are named by their first letter ("E or EE
  // (edit)" is E); the introduction keeps its own topic.
  if (&q == &kFileListLine && topic != "Introduction") topic = topic.substr(0, 1);
  HelpOpenTopic(s, q.file, topic, "");
}

// Sets the rows from List.1 on and their number in List.0, all under the dialog's own name, so the
// five lists do not overwrite each other's variables.
void QuickReferenceShow(Session* s, const QuickReference& q) {
  const std::vector<std::string> rows = q.rows();
  int i = 0;
  for (const std::string& row : rows) SetVar(s, q.dialog, "List." + std::to_string(++i), row);
  SetVar(s, q.dialog, "List.0", std::to_string(rows.size()));
  DlgSetPopup(s, q.dialog, {"Browse"});
  if (DlgReplied(s, DlgShow(s, q.dialog))) QuickReferenceReply(s, q);
}

}  // namespace

// Each list has a show function and a reply function, and both must name the same constant: the
// reply reads the variables that the show wrote under that constant's prefix.
void DlgQrfGPcmdShow(Session* s) { QuickReferenceShow(s, kGlobal); }
void DlgQrfEPcmdShow(Session* s) { QuickReferenceShow(s, kEdit); }
void DlgQrfFPcmdShow(Session* s) { QuickReferenceShow(s, kFileList); }
void DlgQrfELcmdShow(Session* s) { QuickReferenceShow(s, kEditLine); }
void DlgQrfFLcmdShow(Session* s) { QuickReferenceShow(s, kFileListLine); }
void DlgQrfGPcmdReply(Session* s) { QuickReferenceReply(s, kGlobal); }
void DlgQrfEPcmdReply(Session* s) { QuickReferenceReply(s, kEdit); }
void DlgQrfFPcmdReply(Session* s) { QuickReferenceReply(s, kFileList); }
void DlgQrfELcmdReply(Session* s) { QuickReferenceReply(s, kEditLine); }
void DlgQrfFLcmdReply(Session* s) { QuickReferenceReply(s, kFileListLine); }
