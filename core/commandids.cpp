/*
 * Ties command ids to the texts, labels, buttons and enabling rules that go with them, in one
 * constant table sorted by id. CommandTable hands out the whole table for walking, CommandFind
 * picks the row of one number, and CommandIsEnabled judges a row's enabling rule against state
 * that the caller passes in. Nothing here changes at run time, so rows can be held by pointer for
 * the life of the program. A new row must go in at its id's place and name its fields in the order
 * CommandRow declares them, as C++ requires of designated initializers.
 */
#include "core/commandids.h"

#include <algorithm>
#include <array>

namespace {

using enum CommandId;
// Short names for the table below. A row that sets none of the three keeps CommandRow's default,
// Enabled::Always, as Open and New do, so a command that needs an open file must say so in its
// row.
constexpr Enabled WithTask = Enabled::WithTask;
constexpr Enabled WithPartners = Enabled::WithPartners;
constexpr Enabled WithOnePartner = Enabled::WithOnePartner;

// By id. The menu shows the labelled ids where MainMenuCreate places them;
// Open and New run one text from the menu and another from the toolbar, which
// sends its buttons to the edit area. Commands the edit interpreter does not
// know (END, NEW, OPEN, HELP, VARS, USERCMD, ...) go on from there to the
// global interpreter or run as macros.
constexpr std::array kCommands = std::to_array<CommandRow>({
    {.id = AliasCommands, .global = "ALIASCMD", .label = "Alias &Commands"},
    {.id = AliasProfiles, .global = "ALIASPRF", .label = "&Alias Profiles"},
    {.id = BackupPaths, .global = "DIALOG BACKUP", .label = "&Backup Paths"},
    {.id = Bottom, .edit = "BOTTOM", .label = "&Bottom", .enabled = WithTask},
    {.id = Cancel, .edit = "CANCEL", .label = "Cance&l", .enabled = WithTask},
    {.id = Change, .edit = "CHANGE", .label = "&Change...", .enabled = WithTask, .glyph = "a→b", .tooltip = "Change"},
    {.id = CloseAll, .global = "CLOSEALL", .label = "&Close All", .enabled = WithPartners},
    {.id = ColorPalette, .global = "DIALOG CLRPALETTE", .label = "Color &Palette"},
    {.id = EditColors, .global = "COLORS", .label = "&Edit Colors"},
    {.id = SourceColors, .global = "DIALOG CLRTYPE", .label = "Program &Source Colors"},
    {.id = ColsPaste, .edit = "COLSPASTE", .label = "Co&lsPaste", .enabled = WithTask},
    {.id = CompareFiles, .global = "COMPARE", .label = "&File to File"},
    {.id = CompareDirectories, .global = "COMPAREDIR", .label = "&Directory to Directory"},
    {.id = UserCompile, .edit = "USERCMD COMPILE", .glyph = "{}", .tooltip = "Usercmd 'compile'"},
    {.id = ConvertFile, .global = "CONVERT", .label = "Con&vert File"},
    {.id = Copy, .edit = "COPY", .label = "&Copy", .enabled = WithTask, .glyph = "■■", .tooltip = "Copy"},
    {.id = Cut, .edit = "CUT", .label = "Cu&t", .enabled = WithTask, .glyph = "8<", .tooltip = "Cut"},
    {.id = DoubleClick, .edit = "DBLCLICK"},
    {.id = Delete, .edit = "DELETE", .label = "&Delete", .enabled = WithTask, .glyph = "×", .tooltip = "Delete"},
    {.id = DisplayDialog, .global = "DIALOGTEST", .label = "&Display Dialog"},
    {.id = Down, .edit = "DOWN"},
    {.id = DriveList, .global = "DRIVELIST", .label = "&Drive List"},
    {.id = EditVariables, .global = "DIALOG VARS", .label = "&Edit Variables"},
    {.id = FontForEdit, .global = "DIALOG FONT", .fontContext = "EDIT"},
    {.id = EditorOptions, .global = "DIALOG EDOPTGEN", .label = "&Editor"},
    {.id = PopupOptions, .global = "DIALOG EDOPTPOP"},
    {.id = Close, .edit = "END", .label = "&Close", .enabled = WithTask},
    {.id = Exclude, .edit = "EXCLUDE"},
    {.id = ExecuteMacro, .global = "DIALOG EXECMACRO", .label = "E&xecute Macro"},
    {.id = Exit, .global = "EXIT", .label = "E&xit"},
    {.id = Export, .edit = "EXPORT", .label = "&Export", .enabled = WithTask},
    {.id = Open, .global = "FILEOPENCOD", .edit = "OPEN", .label = "&Open File...", .glyph = "↑", .tooltip = "Open"},
    {.id = ScanFile, .global = "FILESCAN", .label = "&Scan File"},
    {.id = Filters, .global = "FILTERS", .label = "&Filters"},
    {.id = Find, .edit = "FIND", .label = "&Find...", .enabled = WithTask, .glyph = "?", .tooltip = "Find"},
    {.id = FileList, .global = "FLISTOPEN", .label = "&File List"},
    {.id = FileListOptions, .global = "FLISTOPTIONS", .label = "File &List"},
    {.id = DialogFont, .global = "DIALOG FONT", .fontContext = "DIALOG", .label = "&Dialog"},
    {.id = EditFont, .global = "DIALOG FONT", .fontContext = "EDIT", .label = "&Edit"},
    {.id = PrintFont, .global = "DIALOG FONT", .fontContext = "PRINT", .label = "&Print"},
    {.id = GeneralOptions, .global = "GENOPTIONS", .label = "&General"},
    {.id = Help, .edit = "HELP"},
    {.id = Import, .edit = "IMPORT", .label = "&Import", .enabled = WithTask},
    {.id = PfKeys1, .global = "DIALOG KEYSBASE", .label = "F&01 to F12"},
    {.id = PfKeys13, .global = "DIALOG KEYSSHFT", .label = "F&13 to F24"},
    {.id = PfKeys25, .global = "DIALOG KEYSCTRL", .label = "F&25 to F36"},
    {.id = PfKeys37, .global = "DIALOG KEYSALT", .label = "F&37 to F48"},
    {.id = CtrlKeys, .global = "DIALOG KEYSATOZ", .label = "&Ctrl Keys"},
    {.id = EnterKeyOptions, .global = "DIALOG KEYSENTER", .label = "&Enter Key"},
    {.id = Left, .edit = "LEFT"},
    {.id = Locate, .edit = "LOCATE", .label = "&Locate...", .enabled = WithTask},
    {.id = Match, .edit = "MATCH", .label = "&Match", .enabled = WithTask},
    // The Utility menu shows it as "Find &Text".
    {.id = MultiList, .global = "MULTILIST", .label = "&Multi List"},
    {.id = New, .global = "NEW", .edit = "NEW", .label = "&New", .glyph = "+", .tooltip = "New"},
    {.id = Paste, .edit = "PASTE", .label = "&Paste", .enabled = WithTask, .glyph = "■↓", .tooltip = "Paste"},
    {.id = Paths, .global = "PATHS", .label = "&Paths"},
    {.id = PrimaryOptions, .edit = "PRIMOPT"},
    {.id = Print, .edit = "PRINT", .label = "Pr&int", .enabled = WithTask, .glyph = "≡", .tooltip = "Print"},
    {.id = PrintSetup, .global = "PRINTSETUP", .label = "Print Set&up"},
    {.id = PrintStyle, .global = "PRINTSTYLE", .label = "Print &Style"},
    {.id = FileProfiles, .global = "PROFILES", .label = "File Pr&ofiles"},
    {.id = ProjectList, .global = "PROJECTLIST", .label = "Pro&ject List"},
    {.id = RepeatChange,
     .edit = "RCHANGE",
     .label = "Repeat C&hange",
     .enabled = WithTask,
     .glyph = "→»",
     .tooltip = "RChange"},
    {.id = RecentList, .global = "REDIT", .label = "&Recent List"},
    {.id = Repeat, .edit = "REPEAT"},
    {.id = Reset, .edit = "RESET", .label = "&Reset", .enabled = WithTask},
    {.id = RestoreDefaults, .global = "DEFAULTS", .label = "Restore &Defaults"},
    {.id = RepeatFind,
     .edit = "RFIND",
     .label = "Repeat F&ind",
     .enabled = WithTask,
     .glyph = "?»",
     .tooltip = "RFind"},
    {.id = Right, .edit = "RIGHT"},
    {.id = UserRun, .edit = "USERCMD RUN", .glyph = "►", .tooltip = "Usercmd 'run'"},
    {.id = Save, .edit = "SAVE", .label = "&Save", .enabled = WithTask, .glyph = "↓", .tooltip = "Save"},
    {.id = SaveAs, .edit = "SAVEAS", .label = "Save &As...", .enabled = WithTask},
    {.id = SelectAll, .edit = "SELECT ALL", .label = "Select &All", .enabled = WithTask},
    {.id = SelectToLineEnd, .edit = "SELECT EOL"},
    {.id = StatusLineOptions, .edit = "SLOPTIONS"},
    {.id = Split, .edit = "SPLIT"},
    {.id = NextWindow, .global = "SWAP", .label = "---> &Next Window", .enabled = WithPartners},
    {.id = PrevWindow, .global = "SWAPBACK", .label = "<--- &Prev Window", .enabled = WithPartners},
    {.id = Top, .edit = "TOP", .label = "&Top", .enabled = WithTask},
    {.id = Undo, .edit = "UNDO", .label = "&Undo", .enabled = WithTask},
    {.id = Up, .edit = "UP"},
    {.id = UserCommands, .global = "USERCMD", .label = "&User Commands"},
    {.id = Vars, .edit = "VARS"},
    {.id = Overlay, .global = "WINOVERLAY", .label = "&Overlay", .enabled = WithPartners},
    {.id = OverlayFull, .global = "WINOVERLAYFULL", .label = "Overlay&Full", .enabled = WithPartners},
    {.id = StepHorizontal, .global = "WINSTEPH", .label = "Step &Horizontal", .enabled = WithOnePartner},
    {.id = TileHorizontal, .global = "WINTILEH", .label = "Tile Ho&rizontal", .enabled = WithPartners},
    {.id = StepVertical, .global = "WINSTEPV", .label = "Step &Vertical", .enabled = WithOnePartner},
    {.id = TileVertical, .global = "WINTILEV", .label = "Tile V&ertical", .enabled = WithPartners},
    {.id = QuickRefEditPrimary, .global = "DIALOG QRFEPCMD", .label = "&Edit Primary Commands"},
    {.id = QuickRefEditLine, .global = "DIALOG QRFELCMD", .label = "Edit &Line Commands"},
    {.id = QuickRefGeneral, .global = "DIALOG QRFGPCMD", .label = "&General Primary Commands"},
    {.id = QuickRefListPrimary, .global = "DIALOG QRFFPCMD", .label = "&File List Primary Commands"},
    {.id = QuickRefListLine, .global = "DIALOG QRFFLCMD", .label = "File List L&ine Commands"},
    {.id = HelpContents, .global = "DIALOG HELPTOC", .label = "&Contents"},
    {.id = HelpSearch, .global = "DIALOG HELPIX", .label = "&Search"},
    {.id = HelpFaq, .global = "HELP FAQ", .label = "&FAQ"},
    {.id = HelpLicense, .global = "HELP LICENSE", .label = "&License"},
    {.id = About, .global = "ABOUT", .label = "&About"},
    {.id = ReadmeChanges, .global = "HELP README CHANGES", .label = "&Changes"},
    {.id = ReadmeGeneral, .global = "HELP README GENERAL", .label = "&General"},
    {.id = ReadmeNetwork, .global = "HELP README NETWORK", .label = "&Network"},
    {.id = ReadmeMicroFocus, .global = "HELP README MICROFOCUS", .label = "&Micro Focus"},
    {.id = CtagsReadme, .global = "HELP CTAGS README", .label = "&Readme"},
    {.id = CtagsLicense, .global = "HELP CTAGS GNULICENSE", .label = "&GNU License"},
    {.id = CtagsOptions, .global = "HELP CTAGS CMDOPTIONS", .label = "&Command Options"},
    {.id = CtagsSource, .global = "HELP CTAGS SOURCE", .label = "&Source"},
});

// CommandFind searches by halves: one row per id, in order.
static_assert(std::adjacent_find(kCommands.begin(), kCommands.end(), [](const CommandRow& a, const CommandRow& b) {
                // Testing with >= catches a repeated id as well as a wrong order: Cut (117) placed
                // before Copy (116) stops the build, and so would two rows with 116. Checking
                // neighbours is enough, since if each id is above the one before it, the whole
                // table is ascending. Gaps are allowed; 128 and 180 have no row.
                return a.id >= b.id;
              }) == kCommands.end());

}  // namespace

// Works from its arguments alone, so the answer holds only for the moment they describe; ask again
// after a file opens or closes, a session starts or ends, or cooperation changes.
bool CommandIsEnabled(Enabled when, bool task, int sessions, bool cooperation) {
  // There is no default label, so a compiler that checks switches over enums can point out a new
  // Enabled value that has no case here.
  switch (when) {
    case Enabled::Always: return true;
    case Enabled::WithTask: return task;
    // With cooperation on, one session enables neither partner rule, two enable both, and three
    // enable only this one. With cooperation off, both are false whatever the count.
    case Enabled::WithPartners: return cooperation && sessions >= 2;
    // The count must be exactly 2, so a third session disables Step Horizontal and Step Vertical
    // while the tile and overlay items stay enabled.
    case Enabled::WithOnePartner: return cooperation && sessions == 2;
  }
  // Reached only by a number cast to Enabled that matches no enumerator; such an item counts as
  // enabled.
  return true;
}

// The span refers to the table itself, with no copy, and runs in ascending id order. It includes
// rows that no menu shows, such as DoubleClick, so a reader that wants menu items must test the
// label. A text field left out of a row is a default string_view whose data() is null, so test for
// empty before handing data() to anything that expects a C string.
std::span<const CommandRow> CommandTable() { return kCommands; }

// Takes a plain number, so one from a message can be looked up before it is known to be a valid
// id. Null is an ordinary result: the cursor actions, EnterKey, the popup, recent-file and session
// ranges, and TypedCommand have no row, and callers must handle those ids in another way. The
// pointer leads into the constant table and must not be freed.
const CommandRow* CommandFind(int id) {
  // Finds the first row whose id is not below the wanted one, in about seven comparisons. It
  // relies on the order asserted above; in an unsorted table it could miss rows that exist. The
  // comparison takes a row on the left and a number on the right, so no dummy row has to be built
  // for the search.
  auto it = std::lower_bound(kCommands.begin(), kCommands.end(), id,
                             [](const CommandRow& row, int want) { return IdNumber(row.id) < want; });
  // The search stops at the next higher id when the wanted one is absent, so the row must still be
  // compared: 128 lands on Exclude (129) and gives null. The end test has to come first, because
  // 342 is above the last row, CtagsSource (233), and leaves no row to read.
  return it != kCommands.end() && IdNumber(it->id) == id ? &*it : nullptr;
}
