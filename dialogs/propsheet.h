// Property sheets: one generic dialog that edits a list of typed settings.
//
// The sheet lists one row per property, its name and its value; Edit (or a
// double click, or Enter on a row) opens the small editor of the property's
// type, and OK confirms the sheet. The settings dialogs build a sheet, run it
// and apply what the user changed, always in this order:
//
//   PropSheet* sheet = PropSheetNew(s, "Editor Options", "help_gpcmd.txt", "EDOPTGEN");
//   if (PropertyAdd(s, sheet, "Wrap", "BOOL", "TRUE") == 0 &&
//       PropertyAdd(s, sheet, "Margin", "NUMBER,1,255", "72") == 0) {
//     PropSheetRun(s, sheet);
//     for (const Property& p : sheet->properties)
//       if (p.changed) ApplySetting(p.name, p.value);  // the caller's own
//   }
//   PropSheetFree(s, sheet);
//   FramePop(s);  // the sheet's dialog frame is left for the caller
//
// Changes are applied in property order, so a later property may override
// what an earlier one set. PropSheetChangedList and PropSheetGetProperty give
// the same as texts ("2 5 ", "Margin=80") for callers that work on texts.
//
// Type texts of PropertyAdd, compared in any case:
//   STRING                 free text (an empty one is listed as NONE)
//   OUTPUT                 text shown, not editable
//   BOOL                   "TRUE" or "FALSE"
//   NUMBER,min,max         decimal digits, from min to max (neither negative)
//   CHOICE,word,word,...   one of up to 8 words; the words keep their case
// After NUMBER, and CHOICE, the tokens end at ',' or a blank; after each, one
// ',' and then one blank are passed over, so "a, b" is two tokens and "a,,b"
// three (the middle one empty). Later NUMBER tokens replace the maximum;
// choices after the eighth are ignored.
//
// The dialogs (share/dialogs): "propsheet" (ZPROPSHEETTITLE, PropSheet.Header,
// the list PropSheet.List with the popup stem PropSheet.Popup, buttons OK,
// Edit, Cancel, Help) and the editors "psnumber" (PsNumber.Name,
// PsNumber.MinMax, PsNumber.Value), "psstring" (PsString.Name,
// PsString.Value), "pschoice" and "psbool" (their .Name, and a drop-down
// list .Value). A property's name must hold no blank: Edit finds the property
// by the row's text up to its first blank.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct Session;

// Limits of what a sheet holds; longer texts are refused by PropertyAdd and
// by the editors.
constexpr std::size_t kPropertyNameMax = 31;
constexpr std::size_t kPropertyValueMax = 95;
constexpr std::size_t kPropertyChoiceMax = 47;   // one word of a CHOICE
constexpr std::size_t kPropertyChoicesMax = 8;   // words of a CHOICE
// The sheet's title, with the hint added to the caller's title; the caller's
// title is cut so that the hint always shows.
constexpr std::size_t kPropSheetTitleMax = 127;
constexpr std::size_t kPropSheetHelpFileMax = 31;
constexpr std::size_t kPropSheetHelpTopicMax = 63;

enum class PropertyType : int { Number = 1, String = 2, Choice = 3, Output = 4, Bool = 5 };

struct Property {
  PropertyType type = PropertyType::String;
  int minimum = 0, maximum = 0;      // NUMBER
  bool changed = false;              // the user confirmed a new value
  std::string name;                  // unique within the sheet, compared exactly
  std::string value;
  std::vector<std::string> choices;  // CHOICE
};

struct PropSheet {
  std::vector<Property> properties;  // in the order they were added
  std::string title;                 // the caller's title and " (dbl-click on item to edit it)"
  std::string helpFile;              // F1 or Help opens this file (in the help directory)
  std::string helpTopic;             // at this topic; an editor's help adds the property's name
};

// A new sheet without properties; the texts are cut to their limits.
PropSheet* PropSheetNew(Session* s, std::string_view title, std::string_view helpFile, std::string_view helpTopic);

// Appends a property: 0, or -1 after a message box that says what is wrong
// (nothing is added then). A NUMBER's value must be digits (or empty), a
// BOOL's "TRUE" or "FALSE"; a CHOICE's value that is none of its words is
// taken as empty.
int PropertyAdd(Session* s, PropSheet* sheet, std::string_view name, std::string_view type, std::string_view value);

// Shows the sheet until the user confirms it (OK) or leaves it. After OK the
// properties whose new values the user confirmed are marked changed; after
// F3, Cancel, F4 or a sheet that could not be shown none is. The sheet's
// dialog frame ("dialog", PROPSHEET) is left on the frame stack for the
// caller to pop.
void PropSheetRun(Session* s, PropSheet* sheet);

// The 1-based positions of the changed properties, each followed by a blank
// ("2 5 "), or "" when none changed.
std::string PropSheetChangedList(Session* s, const PropSheet* sheet);
// "name=value" of property n (1-based), or "" when there is no property n.
std::string PropSheetGetProperty(Session* s, const PropSheet* sheet, int n);

// Frees the sheet and its properties; nothing for a null sheet.
void PropSheetFree(Session* s, PropSheet* sheet);
