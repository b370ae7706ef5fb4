// The program's menu bar.
#include <array>
#include <vector>

#include "core/commandids.h"
#include "core/mainwnd.h"
#include "platform/menu.h"

namespace {

// A row of the menu bar's layout: a command's item (with its label from the
// command table unless the row gives another), a separator, or a submenu,
// whose items follow its title up to its end.
struct MenuRow {
  // Submenu and End work as a pair of brackets around the rows between them; their nesting, not
  // the indentation of the table, decides where an item lands.
  enum class Kind { Item, Separator, Submenu, End } kind = Kind::Item;
  // Read for Item rows only; the other kinds leave it None.
  CommandId id = CommandId::None;
  std::string_view text{};
};

constexpr MenuRow Sub(std::string_view title) { return {MenuRow::Kind::Submenu, CommandId::None, title}; }
constexpr MenuRow End() { return {MenuRow::Kind::End}; }
constexpr MenuRow Sep() { return {MenuRow::Kind::Separator}; }
// An empty label makes MainMenuCreate take the one from the command table. MultiList stands under
// &File with that label and under &Utility as "Find &Text", both with the same id.
constexpr MenuRow Item(CommandId id, std::string_view label = {}) { return {MenuRow::Kind::Item, id, label}; }

using enum CommandId;

// Rows are in menu order, and to_array counts them, so one can be added without changing a size.
// Each Sub needs its End: a missing one would put the menus that follow inside that submenu, and
// one too many would take the bar itself off the stack in MainMenuCreate.
constexpr std::array kMenuBar = std::to_array<MenuRow>({
    Sub("&File"),
      Item(New), Item(Open), Item(FileList), Item(MultiList), Item(RecentList), Item(DriveList), Item(ProjectList),
      Sep(),
      Item(Save), Item(SaveAs), Item(Close), Item(Cancel),
      Sep(),
      Item(Import), Item(Export), Item(Print), Item(PrintSetup),
      Sep(),
      Item(Exit),
    End(),
    Sub("&Edit"),
      Item(Undo),
      Sep(),
      Item(Cut), Item(Copy), Item(Paste), Item(ColsPaste), Item(Delete), Item(SelectAll),
      Sep(),
      Item(Reset),
    End(),
    Sub("&Search"),
      Item(Find), Item(RepeatFind), Item(Change), Item(RepeatChange), Item(Locate), Item(Match),
      Sep(),
      Item(Top), Item(Bottom),
    End(),
    Sub("&Utility"),
      Sub("&Compare"), Item(CompareFiles), Item(CompareDirectories), End(),
      Item(ConvertFile), Item(ScanFile), Item(MultiList, "Find &Text"), Item(UserCommands),
      Sub("&Dialog Test"), Item(DisplayDialog), Item(EditVariables), Item(ExecuteMacro), End(),
    End(),
    Sub("&Options"),
      Item(EditorOptions), Item(GeneralOptions), Item(Paths), Item(Filters), Item(FileProfiles), Item(FileListOptions),
      Item(BackupPaths), Item(AliasCommands), Item(AliasProfiles),
      Sub("Colo&r"), Item(ColorPalette), Item(EditColors), Item(SourceColors), End(),
      Sub("Fo&nt"), Item(DialogFont), Item(EditFont), Item(PrintFont), End(),
      Sub("&Keys"),
        Sub("&PF Keys"), Item(PfKeys1), Item(PfKeys13), Item(PfKeys25), Item(PfKeys37), End(),
        Item(CtrlKeys), Item(EnterKeyOptions),
      End(),
      Item(PrintStyle),
      Sep(),
      Item(RestoreDefaults),
    End(),
    Sub("&Window"),
      Item(Overlay), Item(OverlayFull), Item(StepHorizontal), Item(TileHorizontal), Item(StepVertical),
      Item(TileVertical),
      Sep(),
      Item(NextWindow), Item(PrevWindow), Item(CloseAll),
    End(),
    Sub("&Help"),
      Item(HelpContents), Item(HelpSearch),
      Sub("Command &QuickRef"),
        Item(QuickRefEditPrimary), Item(QuickRefEditLine), Item(QuickRefGeneral), Item(QuickRefListPrimary),
        Item(QuickRefListLine),
      End(),
      Item(HelpFaq), Item(HelpLicense),
      Sub("&Readme"), Item(ReadmeChanges), Item(ReadmeGeneral), Item(ReadmeNetwork), Item(ReadmeMicroFocus), End(),
      Sub("C&TAGS"), Item(CtagsReadme), Item(CtagsLicense), Item(CtagsOptions), Item(CtagsSource), End(),
      Sep(),
      Item(About),
    End(),
});

}  // namespace

Menu* MainMenuCreate() {
  Menu* bar = MenuCreate();
  // The menus still open, innermost last, with the bar at the bottom. At PfKeys1 it holds the bar,
  // &Options, &Keys and &PF Keys; their three Ends bring it back to the bar alone.
  std::vector<Menu*> open = {bar};
  for (const MenuRow& row : kMenuBar) {
    switch (row.kind) {
      case MenuRow::Kind::Item: {
        const CommandRow* command = CommandFind(row.id);
        // A row without its own text takes the label from command, so its id must be one that
        // CommandFind knows.
        MenuAppend(open.back(), IdNumber(row.id), row.text.empty() ? command->label : row.text);
        break;
      }
      case MenuRow::Kind::Separator: MenuAppendSeparator(open.back()); break;
      // The submenu is attached to its parent before it has items; the rows that follow reach it
      // through back().
      case MenuRow::Kind::Submenu: open.push_back(MenuAppendSubmenu(open.back(), row.text)); break;
      case MenuRow::Kind::End: open.pop_back(); break;
    }
  }
  return bar;
}

// The menu bar's own colours set it apart: a line of one pixel has no height in cells.
void MenuSeparatorDraw(Session*) {}
