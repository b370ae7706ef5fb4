// Property sheets: the list of settings, its reply, and the editor of each
// type of property.
#include "dialogs/propsheet.h"

#include <algorithm>
#include <string>

#include "core/frames.h"
#include "core/message.h"
#include "core/text.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"

namespace {

constexpr std::string_view kTitleHint = " (dbl-click on item to edit it)";
// The name column is never narrower than the header's "Property".
constexpr std::size_t kNameColumnMin = 8;

int Refuse(Session* s, const std::string& text) {
  ShowMessage(s, text, MessageIn::Box);
  return -1;
}

void Box(Session* s, const std::string& text) { ShowMessage(s, text, MessageIn::Box); }

std::string Var(Session* s, std::string_view name) { return std::string(VarGetValue(s, name)); }

bool AllDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A run of digits as a number; past the largest bound it stays there, so a
// long run neither wraps nor passes the bounds.
long long DigitsValue(std::string_view digits) {
  constexpr long long kAboveAnyBound = 10'000'000'000LL;
  long long n = 0;
  for (char c : digits) n = std::min(n * 10 + (c - '0'), kAboveAnyBound);
  return n;
}

// The tokens after "NUMBER," or "CHOICE,": each ends at ',' or a blank, and
// one ',' then one blank after it are passed over.
std::vector<std::string> TypeTokens(std::string_view rest) {
  std::vector<std::string> tokens;
  std::size_t at = 0;
  while (at < rest.size()) {
    std::size_t end = std::min(rest.find_first_of(", ", at), rest.size());
    tokens.emplace_back(rest.substr(at, end - at));
    at = end;
    if (at < rest.size() && rest[at] == ',') ++at;
    if (at < rest.size() && rest[at] == ' ') ++at;
  }
  return tokens;
}

// The type, bounds and choices a type text gives; "" or the message that refuses it.
std::string ReadType(std::string_view type, Property& p) {
  const std::string upper = TextUpper(type);
  const std::string unknown =
      "PropertyAdd: unknown property type or missing required parameters,\n\n'" + std::string(type) + "'";
  if (upper == "STRING") p.type = PropertyType::String;
  else if (upper == "OUTPUT") p.type = PropertyType::Output;
  else if (upper == "BOOL") p.type = PropertyType::Bool;
  else if (upper.starts_with("NUMBER,")) {
    p.type = PropertyType::Number;
    const std::vector<std::string> tokens = TypeTokens(type.substr(7));
    for (const std::string& t : tokens) {
      // A bound is a 32-bit number that is never negative.
      if (t.empty() || !AllDigits(t) || DigitsValue(t) > 2147483647LL)
        return "PropertyAdd: for NUMBER, min or max value is invalid.";
    }
    if (tokens.size() < 2) return "PropertyAdd: for NUMBER, min and max values are required.";
    p.minimum = static_cast<int>(DigitsValue(tokens.front()));
    p.maximum = static_cast<int>(DigitsValue(tokens.back()));
  } else if (upper.starts_with("CHOICE,")) {
    p.type = PropertyType::Choice;
    std::vector<std::string> tokens = TypeTokens(type.substr(7));
    if (tokens.size() > kPropertyChoicesMax) tokens.resize(kPropertyChoicesMax);
    for (const std::string& t : tokens)
      if (t.size() > kPropertyChoiceMax) return "PropertyAdd: choice too long: " + t;
    if (tokens.empty()) return unknown;
    p.choices = std::move(tokens);
  } else {
    return unknown;
  }
  return "";
}

Property* Find(PropSheet& sheet, std::string_view name) {
  for (Property& p : sheet.properties)
    if (p.name == name) return &p;
  return nullptr;
}

// ---------------------------------------------------------------------------
// The editors: each shows its dialog, drops its frame, and returns how the
// dialog ended. A value is taken only when it is confirmed and sound.

std::string Named(std::string_view before, const Property& p, std::string_view after) {
  return std::string(before) + p.name + std::string(after);
}

int EditorShow(Session* s, const PropSheet& sheet, const Property& p, std::string_view dialog) {
  const int outcome = DlgShow(s, dialog);
  FrameDrop(s);
  if (outcome == kDlgHelp) HelpOpenTopic(s, sheet.helpFile, sheet.helpTopic, p.name);
  return outcome;
}

int EditNumber(Session* s, const PropSheet& sheet, Property& p) {
  VarSetValue(s, "PsNumber.Name", p.name);
  VarSetValue(s, "PsNumber.Value", p.value);
  VarSetValue(s, "PsNumber.MinMax", "Min=" + std::to_string(p.minimum) + "   Max=" + std::to_string(p.maximum));
  const int outcome = EditorShow(s, sheet, p, "PsNumber");
  if (outcome != kDlgEnded) return outcome;
  const std::string text = Var(s, "PsNumber.Value");
  if (text.size() > kPropertyValueMax) Box(s, Named("Property '", p, "' value too long."));
  else if (text.empty()) Box(s, Named("Property '", p, "' may not be null."));
  else if (!AllDigits(text)) Box(s, Named("Property '", p, "' must be an integer number."));
  else if (DigitsValue(text) < p.minimum) Box(s, Named("Property '", p, "' less than minimum allowed."));
  else if (DigitsValue(text) > p.maximum) Box(s, Named("Property '", p, "' greater than maximum allowed."));
  else {
    p.value = text;
    p.changed = true;
  }
  return outcome;
}

int EditString(Session* s, const PropSheet& sheet, Property& p) {
  VarSetValue(s, "PsString.Name", p.name);
  VarSetValue(s, "PsString.Value", p.value);
  const int outcome = EditorShow(s, sheet, p, "PsString");
  if (outcome != kDlgEnded) return outcome;
  const std::string text = Var(s, "PsString.Value");
  if (text.size() > kPropertyValueMax) {
    Box(s, Named("Property '", p, "' value too long."));
  } else {
    p.value = text;
    p.changed = true;
  }
  return outcome;
}

// A drop-down list of words (the stem <dialog>.Value) with the property's
// value chosen. After OK, `chosen` is the number of the word taken, or 0
// when none was chosen.
int ChooseWord(Session* s, const PropSheet& sheet, const Property& p, std::string_view dialog,
               const std::vector<std::string>& words, int& chosen) {
  const std::string stem = std::string(dialog) + ".Value";
  VarSetValue(s, std::string(dialog) + ".Name", p.name);
  VarSetValue(s, stem + ".0", std::to_string(words.size()));
  int select = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    VarSetValue(s, stem + "." + std::to_string(i + 1), words[i]);
    if (!select && words[i] == p.value) select = static_cast<int>(i + 1);
  }
  // A value that is none of the words (an empty CHOICE) shows no word chosen.
  VarSetValue(s, stem + ".Select", std::to_string(select));
  const int outcome = EditorShow(s, sheet, p, dialog);
  const std::string n = Var(s, stem + ".Select");
  chosen = !n.empty() && AllDigits(n) && DigitsValue(n) <= static_cast<long long>(words.size())
               ? static_cast<int>(DigitsValue(n))
               : 0;
  return outcome;
}

int EditChoice(Session* s, const PropSheet& sheet, Property& p) {
  int chosen = 0;
  const int outcome = ChooseWord(s, sheet, p, "PsChoice", p.choices, chosen);
  // Confirmed with no word chosen, the value stays: there is no word to take.
  if (outcome == kDlgEnded && chosen > 0) {
    p.value = p.choices[chosen - 1];
    p.changed = true;
  }
  return outcome;
}

int EditBool(Session* s, const PropSheet& sheet, Property& p) {
  int chosen = 0;
  const int outcome = ChooseWord(s, sheet, p, "PsBool", {"TRUE", "FALSE"}, chosen);
  if (outcome == kDlgEnded) {
    p.value = chosen == 1 ? "TRUE" : "FALSE";
    p.changed = true;
  }
  return outcome;
}

// ---------------------------------------------------------------------------
// The sheet

// The list opens with its caret on row `at` (from 0): the row edited last.
void SheetFill(Session* s, const PropSheet& sheet, int at) {
  std::size_t width = kNameColumnMin;
  for (const Property& p : sheet.properties) width = std::max(width, p.name.size());
  VarSetValue(s, "ZPROPSHEETTITLE", sheet.title);
  // The rows stand one column to the right of the header inside the list's frame.
  VarSetValue(s, "PropSheet.Header", " Property" + std::string(width - kNameColumnMin, ' ') + "   Value");
  int i = 0;
  for (const Property& p : sheet.properties) {
    std::string row = p.name;
    row.resize(width, ' ');
    row += "   ";
    row += p.type == PropertyType::String && p.value.empty() ? "NONE" : p.value;
    VarSetValue(s, "PropSheet.List." + std::to_string(++i), row);
  }
  VarSetValue(s, "PropSheet.List.0", std::to_string(i));
  VarSetValue(s, "PropSheet.List.TOP", std::to_string(at));
  DlgSetPopup(s, "PropSheet", {"Edit"});
}

enum class SheetNext { Again, Done, Cancel };

SheetNext SheetEdit(Session* s, PropSheet& sheet, int& at) {
  if (TextLeadingNumber(Var(s, "PropSheet.List.Reply.0")) < 1) {
    Box(s, "Select a property before clicking on 'Edit'");
    return SheetNext::Again;
  }
  const std::string row = Var(s, "PropSheet.List.Reply.1");
  Property* p = Find(sheet, std::string_view(row).substr(0, row.find(' ')));
  if (!p) return SheetNext::Again;
  at = static_cast<int>(p - sheet.properties.data());
  int outcome = kDlgEnded;
  switch (p->type) {
    case PropertyType::Number: outcome = EditNumber(s, sheet, *p); break;
    case PropertyType::String: outcome = EditString(s, sheet, *p); break;
    case PropertyType::Choice: outcome = EditChoice(s, sheet, *p); break;
    case PropertyType::Bool: outcome = EditBool(s, sheet, *p); break;
    case PropertyType::Output: Box(s, Named("Property '", *p, "' is read-only, it can not be edited.")); break;
  }
  // RETURN asked in an editor leaves the whole sheet, as in the sheet itself.
  return outcome == kDlgReturn ? SheetNext::Cancel : SheetNext::Again;
}

SheetNext SheetReply(Session* s, PropSheet& sheet, int& at) {
  std::string operation = Var(s, "PropSheet.Popup.Reply");
  if (operation.empty()) operation = Var(s, "PropSheet.BtnPushed");
  operation = TextUpper(operation);
  if (operation == "OK") return SheetNext::Done;
  if (operation == "EDIT") return SheetEdit(s, sheet, at);
  Box(s, "PropertSheet: unknown operation requested: " + operation);
  return SheetNext::Again;
}

void ClearChanged(PropSheet& sheet) {
  for (Property& p : sheet.properties) p.changed = false;
}

}  // namespace

PropSheet* PropSheetNew(Session*, std::string_view title, std::string_view helpFile, std::string_view helpTopic) {
  auto* sheet = new PropSheet;
  sheet->title = std::string(title.substr(0, kPropSheetTitleMax - kTitleHint.size())) + std::string(kTitleHint);
  sheet->helpFile = helpFile.substr(0, kPropSheetHelpFileMax);
  sheet->helpTopic = helpTopic.substr(0, kPropSheetHelpTopicMax);
  return sheet;
}

int PropertyAdd(Session* s, PropSheet* sheet, std::string_view name, std::string_view type, std::string_view value) {
  if (!sheet) return -1;
  if (name.size() > kPropertyNameMax) return Refuse(s, "PropertyAdd: name too long: " + std::string(name));
  if (value.size() > kPropertyValueMax) return Refuse(s, "PropertyAdd: value too long: " + std::string(value));
  if (Find(*sheet, name)) return Refuse(s, "PropertyAdd: duplicate property: " + std::string(name));
  Property p;
  p.name = name;
  if (const std::string fault = ReadType(type, p); !fault.empty()) return Refuse(s, fault);
  p.value = value;
  switch (p.type) {
    case PropertyType::Number:
      if (!AllDigits(value))
        return Refuse(s, "PropertyAdd: invalid NUMBER value, must be integer,\n\n'" + p.value + "'");
      break;
    case PropertyType::Bool:
      if (value != "TRUE" && value != "FALSE")
        return Refuse(s, "PropertyAdd: invalid BOOL value, must be TRUE or FALSE,\n\n'" + p.value + "'");
      break;
    case PropertyType::Choice:
      if (std::find(p.choices.begin(), p.choices.end(), p.value) == p.choices.end()) p.value.clear();
      break;
    default: break;
  }
  sheet->properties.push_back(std::move(p));
  return 0;
}

void PropSheetRun(Session* s, PropSheet* sheet) {
  if (!sheet) return;
  int at = 0;
  for (;;) {
    SheetFill(s, *sheet, at);
    const int outcome = DlgShow(s, "PropSheet");
    if (outcome == kDlgEnded) {
      const SheetNext next = SheetReply(s, *sheet, at);
      if (next == SheetNext::Done) return;
      if (next == SheetNext::Cancel) break;
    } else if (outcome == kDlgHelp) {
      HelpOpenTopic(s, sheet->helpFile, sheet->helpTopic, "");
    } else {
      break;
    }
    // Shown again, with the values as they now stand.
    FrameDrop(s);
  }
  ClearChanged(*sheet);
}

std::string PropSheetChangedList(Session*, const PropSheet* sheet) {
  std::string list;
  if (!sheet) return list;
  for (std::size_t i = 0; i < sheet->properties.size(); ++i)
    if (sheet->properties[i].changed) list += std::to_string(i + 1) + " ";
  return list;
}

std::string PropSheetGetProperty(Session*, const PropSheet* sheet, int n) {
  if (!sheet || n < 1 || n > static_cast<int>(sheet->properties.size())) return "";
  const Property& p = sheet->properties[n - 1];
  return p.name + "=" + p.value;
}

void PropSheetFree(Session*, PropSheet* sheet) { delete sheet; }
