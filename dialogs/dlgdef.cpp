/*
 * Turns the text of a dialog definition into a DLGDEF, or into the list of faults that kept it
 * from becoming one. DlgDefParse makes a Parser for one run; Run cuts the text into lines, and
 * ReadLine walks each line with a state that lasts from line to line. ReadProperty takes one
 * NAME=value, Apply stores it in the object being read, and CloseObject moves that object into the
 * definition. A fault while reading travels up as false and ends the run, so Check sees only
 * definitions that were read to the end.
 */
#include "dialogs/dlgdef.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>

#include "core/text.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Property codes: the header has only TITLE; the objects have the rest.
enum class Prop {
  Unknown,
  Title,
  Cancel, Col, Color, Colwidth, Commit, Default, Depth, Focus, Halign, Hscroll, Lowcase, Modifiable,
  Multicol, Multiselect, Number, Password, Popup, Row, Sort, Text, Textside, Type, Upcase, Var, Vscroll,
  Width,
};

struct PropName {
  std::string_view name;
  Prop prop;
};

constexpr PropName kHeaderProps[] = {{"TITLE", Prop::Title}};

// Names stand in capitals because ReadProperty puts the name it read in capitals before comparing.
constexpr PropName kObjectProps[] = {
    {"CANCEL", Prop::Cancel},     {"COL", Prop::Col},           {"COLOR", Prop::Color},
    {"COLWIDTH", Prop::Colwidth}, {"COMMIT", Prop::Commit},     {"DEFAULT", Prop::Default},
    {"DEPTH", Prop::Depth},       {"FOCUS", Prop::Focus},       {"HALIGN", Prop::Halign},
    {"HSCROLL", Prop::Hscroll},   {"LOWCASE", Prop::Lowcase},   {"MODIFIABLE", Prop::Modifiable},
    {"MULTICOL", Prop::Multicol}, {"MULTISELECT", Prop::Multiselect}, {"NUMBER", Prop::Number},
    {"PASSWORD", Prop::Password}, {"POPUP", Prop::Popup},       {"ROW", Prop::Row},
    {"SORT", Prop::Sort},         {"TEXT", Prop::Text},         {"TEXTSIDE", Prop::Textside},
    {"TYPE", Prop::Type},         {"UPCASE", Prop::Upcase},     {"VAR", Prop::Var},
    {"VSCROLL", Prop::Vscroll},   {"WIDTH", Prop::Width},
};
// A property missing from the table would be reported as unknown, so the count must be changed
// together with the table.
static_assert(std::size(kObjectProps) == 26);

// The YES/NO properties and the switch each sets.
struct Switch {
  Prop prop;
  std::string_view name;
  bool DLGOBJ::*member;
};
// A property listed here is dealt with wholly by the loop in Apply and never reaches the switch
// below it.
constexpr Switch kSwitches[] = {
    {Prop::Cancel, "CANCEL", &DLGOBJ::cancel},
    {Prop::Commit, "COMMIT", &DLGOBJ::commit},
    {Prop::Default, "DEFAULT", &DLGOBJ::isDefault},
    {Prop::Focus, "FOCUS", &DLGOBJ::focus},
    {Prop::Hscroll, "HSCROLL", &DLGOBJ::hscroll},
    {Prop::Lowcase, "LOWCASE", &DLGOBJ::lowcase},
    {Prop::Modifiable, "MODIFIABLE", &DLGOBJ::modifiable},
    {Prop::Multiselect, "MULTISELECT", &DLGOBJ::multiselect},
    {Prop::Number, "NUMBER", &DLGOBJ::number},
    {Prop::Password, "PASSWORD", &DLGOBJ::password},
    {Prop::Sort, "SORT", &DLGOBJ::sort},
    {Prop::Upcase, "UPCASE", &DLGOBJ::upcase},
    {Prop::Vscroll, "VSCROLL", &DLGOBJ::vscroll},
};

// The TYPE words, in the order of DlgObjType from Static on.
constexpr std::string_view kTypeNames[] = {"STATIC", "OUTPUT", "INPUT", "LIST",
                                           "COMBO", "BUTTON", "CHECKBOX", "SEPARATOR"};

using T = DlgObjType;

bool TypeIn(T type, std::initializer_list<T> types) {
  return std::find(types.begin(), types.end(), type) != types.end();
}

// The message for a property the object's type (as given so far) may not have.
std::optional<std::string_view> TypeRefusal(Prop prop, T type) {
  // The type is still None until TYPE has been read, so the properties tested against a list of
  // allowed types are refused before it. WIDTH names the refused types instead, so None passes
  // there.
  switch (prop) {
    case Prop::Cancel:
    case Prop::Default:
      if (type != T::Button) return "only valid for BUTTON";
      break;
    case Prop::Commit:
      if (!TypeIn(type, {T::List, T::Combo, T::Button, T::Checkbox}))
        return "only valid for LIST, COMBO, BUTTON, or CHECKBOX";
      break;
    case Prop::Focus:
      if (!TypeIn(type, {T::Input, T::List, T::Combo, T::Button, T::Checkbox}))
        return "only valid for INPUT, LIST, COMBO, BUTTON, or CHECKBOX";
      break;
    case Prop::Modifiable:
      if (type != T::Combo) return "MODIFIABLE only valid for COMBO";
      break;
    case Prop::Multiselect:
      if (type != T::List) return "MULTISELECT only allowed on object type LIST";
      break;
    case Prop::Multicol:
      if (type != T::List) return "MULTICOL only allowed on object type LIST";
      break;
    case Prop::Colwidth:
      if (type != T::List) return "COLWIDTH only allowed on object type LIST";
      break;
    case Prop::Depth:
      if (!TypeIn(type, {T::Button, T::Combo, T::List})) return "DEPTH only valid for BUTTON, COMBO, or LIST";
      break;
    case Prop::Width:
      if (TypeIn(type, {T::Static, T::Checkbox, T::Separator}))
        return "WIDTH not allowed on object type STATIC, CHECKBOX, or SEPARATOR";
      break;
    // No rule at this point. SORT, COLOR and VAR also depend on the type, but Check judges them
    // once the object is complete.
    default:
      break;
  }
  return std::nullopt;
}

class Parser {
 public:
  // The file name is kept as a view and the lookup as a reference, so both must outlive the
  // parser. The name is copied, since it is cut and put in capitals.
  Parser(std::string_view name, std::string_view fileName, const DlgVarLookup& lookup)
      : name_(TextUpper(name.substr(0, kDlgNameMax))), fileName_(fileName), lookup_(lookup) {}

  // Good for one call: it moves the definition and the faults out, and the line count is not set
  // back.
  DlgDefResult Run(std::string_view text);

 private:
  enum class State { Outside, Header, Object };

  struct Property {
    Prop prop = Prop::Unknown;
    std::string value;
  };

  bool ReadLine(std::string_view line);
  std::optional<Property> ReadProperty(std::string_view line, std::size_t& pos,
                                       std::span<const PropName> table);
  bool Apply(Prop prop, std::string_view value);
  std::string Prefixed(std::string_view value) const;
  void CloseObject();
  void Check();
  bool Fault(std::string text, int line);

  std::string name_;
  std::string_view fileName_;
  const DlgVarLookup& lookup_;
  // Null until DIALOG has been read; ReadLine uses that to tell which word it must expect outside
  // the braces.
  std::unique_ptr<DLGDEF> def_;
  State state_ = State::Outside;
  DLGOBJ obj_;            // the object being read
  // Runs parallel to def_->objects: the same index gives the object and its line, so both must
  // grow together.
  std::vector<int> objLines_;  // the line of each object's OBJ
  int objLine_ = 0;
  int lineNumber_ = 0;
  std::vector<DlgDefFault> faults_;
};

// The result is false in every case, so that a caller can record a fault and stop in one return
// statement.
bool Parser::Fault(std::string text, int line) {
  faults_.push_back({"Dialog " + name_ + ": " + text, line});
  return false;
}

DlgDefResult Parser::Run(std::string_view text) {
  while (!text.empty()) {
    // Without a further line end, find gives npos and the rest of the text is the last line.
    // "a\nb" gives "a" and then "b"; a final line end adds no empty line.
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++lineNumber_;
    // The CR goes first, since blanks may stand before it. Neither it nor trailing blanks count
    // towards the length limit tested below.
    if (line.ends_with('\r')) line.remove_suffix(1);
    while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
    if (line.size() > static_cast<std::size_t>(kDlgLineMax)) {
      Fault("line " + std::to_string(lineNumber_) + " of " + std::string(fileName_) + " is longer than " +
                std::to_string(kDlgLineMax) + " characters",
            lineNumber_);
      return {nullptr, std::move(faults_)};
    }
    if (!ReadLine(line)) return {nullptr, std::move(faults_)};
  }
  // An object still open at the end is not part of the definition.
  if (!def_ || def_->objects.empty()) {
    Fault("has no OBJECTS", 0);
    return {nullptr, std::move(faults_)};
  }
  Check();
  if (!faults_.empty()) return {nullptr, std::move(faults_)};
  return {std::move(def_), {}};
}

bool Parser::ReadLine(std::string_view line) {
  std::size_t pos = 0;
  // Each pass takes one piece: DIALOG, OBJ, a closing brace or one property. So a line may hold
  // several objects, and an object may span several lines. For "OBJ { ROW=1 }" the passes take
  // OBJ, ROW=1 and '}'.
  for (;;) {
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    while (pos < line.size() && line[pos] == '{') ++pos;
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    // A comment is looked for only where a new piece would begin, so "//" inside a value stays
    // part of it.
    if (pos >= line.size() || line.substr(pos).starts_with("//")) return true;

    switch (state_) {
      case State::Header: {
        if (line[pos] == '}') {
          ++pos;
          state_ = State::Outside;
          break;
        }
        std::optional<Property> p = ReadProperty(line, pos, kHeaderProps);
        if (!p) return false;
        // A second TITLE replaces the first.
        def_->title = p->value.substr(0, kDlgTitleMax);
        break;
      }
      case State::Object: {
        if (line[pos] == '}') {
          ++pos;
          CloseObject();
          break;
        }
        std::optional<Property> p = ReadProperty(line, pos, kObjectProps);
        if (!p || !Apply(p->prop, p->value)) return false;
        break;
      }
      case State::Outside: {
        std::string_view rest = line.substr(pos);
        if (!def_) {
          // Only these two spellings; the scan goes on right after them.
          if (!rest.starts_with("DIALOG") && !rest.starts_with("dialog"))
            return Fault("expected DIALOG, got " + std::string(line), lineNumber_);
          def_ = std::make_unique<DLGDEF>();
          def_->name = name_;
          pos += 6;
          state_ = State::Header;
        } else {
          if (!rest.starts_with("OBJ") && !rest.starts_with("obj"))
            return Fault("expected OBJECT, got " + std::string(line), lineNumber_);
          // Starts from the defaults, so nothing carries over from an earlier object.
          obj_ = DLGOBJ{};
          objLine_ = lineNumber_;
          pos += 3;
          state_ = State::Object;
        }
        break;
      }
    }
  }
}

// NAME=value at pos; pos moves past the value. The name is looked up before
// the '=' is looked for, so a stray word is reported as an unknown property.
std::optional<Parser::Property> Parser::ReadProperty(std::string_view line, std::size_t& pos,
                                                     std::span<const PropName> table) {
  // With no blank or '=' left, find_first_of gives npos, and min brings that back to the end of
  // the line.
  std::size_t nameEnd = std::min(line.find_first_of(" \t=", pos), line.size());
  std::string name = TextUpper(line.substr(pos, nameEnd - pos));
  auto found = std::find_if(table.begin(), table.end(), [&](const PropName& p) { return p.name == name; });
  // The caller picks the table by state, so ROW in the header or TITLE in an object is unknown
  // too.
  if (found == table.end()) {
    Fault("unknown property " + name, lineNumber_);
    return std::nullopt;
  }
  // Whatever stands between the name and the first '=' is passed over.
  std::size_t equal = line.find('=', pos);
  if (equal == std::string_view::npos) {
    Fault("expected equal sign after " + name + ", got ", lineNumber_);
    return std::nullopt;
  }
  // Moving past the '=' even for an empty value makes sure that ReadLine's loop gets on.
  pos = equal + 1;
  while (pos < line.size() && IsBlank(line[pos])) ++pos;
  Property p{found->prop, {}};
  if (pos < line.size() && (line[pos] == '\'' || line[pos] == '"')) {
    // Only the same quote character closes the value, so the other kind may stand inside it.
    // Without a closing quote the value runs to the end of the line.
    std::size_t close = line.find(line[pos], pos + 1);
    std::size_t end = close == std::string_view::npos ? line.size() : close;
    p.value = line.substr(pos + 1, end - pos - 1);
    pos = close == std::string_view::npos ? line.size() : close + 1;
  } else {
    // The '}' is left in place for ReadLine, which needs it to close the object: in "COL=8}" the
    // value is "8" and pos stops at the brace.
    std::size_t end = std::min(line.find_first_of(" \t}", pos), line.size());
    p.value = line.substr(pos, end - pos);
    pos = end;
  }
  return p;
}

// A VAR or POPUP value: a name beginning with Z is a system variable; any
// other belongs to this dialog.
std::string Parser::Prefixed(std::string_view value) const {
  std::string upper = TextUpper(value);
  // In dialog FIND, "Text" becomes "FIND.TEXT", while "zname" becomes "ZNAME" with no prefix.
  if (upper.starts_with('Z')) return upper;
  return name_ + "." + upper;
}

bool Parser::Apply(Prop prop, std::string_view value) {
  // Comes before any look at the value, so a bad value on the wrong type is reported as a type
  // fault.
  if (std::optional<std::string_view> refusal = TypeRefusal(prop, obj_.type))
    return Fault(std::string(*refusal), lineNumber_);

  for (const Switch& sw : kSwitches) {
    if (sw.prop != prop) continue;
    std::string upper = TextUpper(value);
    if (upper == "YES" || upper == "NO") {
      obj_.*sw.member = upper == "YES";
      return true;
    }
    if (prop == Prop::Multiselect) return Fault("MULTISELECT must be YES or NO", lineNumber_);
    return Fault("invalid value, " + std::string(sw.name) + "=" + upper, lineNumber_);
  }

  // Numbers are stored here without a range check, which Check makes later. A WIDTH or DEPTH of 0
  // counts as not given, and CloseObject may then fill it in.
  switch (prop) {
    case Prop::Col:
      obj_.col = TextLeadingNumber(value);
      return true;
    case Prop::Row:
      obj_.row = TextLeadingNumber(value);
      return true;
    case Prop::Width:
      obj_.width = TextLeadingNumber(value);
      return true;
    case Prop::Depth:
      obj_.depth = TextLeadingNumber(value);
      return true;
    case Prop::Halign: {
      std::string upper = TextUpper(value);
      if (upper == "LEFT") obj_.halign = DlgHAlign::Left;
      else if (upper == "CENTER") obj_.halign = DlgHAlign::Center;
      else if (upper == "RIGHT") obj_.halign = DlgHAlign::Right;
      else return Fault("invalid value, HALIGN=" + upper, lineNumber_);
      return true;
    }
    case Prop::Textside: {
      std::string upper = TextUpper(value);
      if (upper == "LEFT") obj_.textSide = DlgTextSide::Left;
      else if (upper == "RIGHT") obj_.textSide = DlgTextSide::Right;
      else return Fault("invalid value, TEXTSIDE=" + upper, lineNumber_);
      return true;
    }
    case Prop::Type: {
      std::string upper = TextUpper(value);
      auto found = std::find(std::begin(kTypeNames), std::end(kTypeNames), upper);
      if (found == std::end(kTypeNames)) return Fault("invalid value, TYPE=" + upper, lineNumber_);
      // The 1 added skips None: STATIC at index 0 becomes 1, BUTTON at index 5 becomes 6. The
      // order of kTypeNames must therefore follow the enum.
      obj_.type = static_cast<T>(found - std::begin(kTypeNames) + 1);
      // A separator needs only ROW from the definition; these values let it pass Check, and
      // DlgBuildTemplate later stretches it to the dialog's full width.
      if (obj_.type == T::Separator) obj_.col = obj_.width = obj_.depth = 1;
      return true;
    }
    case Prop::Text:
      // An empty string in DLGOBJ means "not given", so an empty value could not be told from a
      // missing one.
      if (value.empty()) return Fault("TEXT keyword specified with no value", lineNumber_);
      obj_.text = value;
      return true;
    case Prop::Var:
      if (value.empty()) return Fault("VAR keyword specified with no value", lineNumber_);
      obj_.var = Prefixed(value);
      return true;
    case Prop::Popup:
      if (value.empty()) return Fault("POPUP keyword specified with no value", lineNumber_);
      obj_.popup = Prefixed(value);
      return true;
    case Prop::Multicol: {
      std::string upper = TextUpper(value);
      if (upper == "YES") obj_.multicol = "TRUE";
      else if (upper == "NO") obj_.multicol = "FALSE";
      else if (!upper.empty()) obj_.multicol = upper;
      return true;
    }
    case Prop::Colwidth:
      if (!value.empty()) obj_.colwidth = value;
      return true;
    case Prop::Color: {
      // A pair "fg,bg", or the name of a variable that holds one.
      std::string pair(value);
      // A leading digit marks a literal pair. The lookup is tested first because calling an empty
      // std::function throws.
      if (value.empty() || !IsDigit(value[0])) pair = value.empty() || !lookup_ ? "" : lookup_(value);
      // A variable without a value is no fault; the object simply stays without colours of its
      // own.
      if (pair.empty()) return true;
      int fg = TextLeadingNumber(pair);
      std::size_t comma = pair.find(',');
      // Without a comma the background is 0: "7" gives 7 on 0, "15,1" gives 15 on 1, and "0" is
      // refused below as equal colours.
      int bg = comma == std::string::npos ? 0 : TextLeadingNumber(std::string_view(pair).substr(comma + 1));
      if (fg > 15) return Fault("COLOR, foreground must be in range 0..15", lineNumber_);
      if (bg > 15) return Fault("COLOR, background must be in range 0..15", lineNumber_);
      if (fg == bg) return Fault("COLOR, FG must be different than BG", lineNumber_);
      obj_.foreground = fg;
      obj_.background = bg;
      // Needed as a flag of its own, because 0 is a valid palette index and cannot stand for "not
      // given".
      obj_.colorGiven = true;
      return true;
    }
    default:
      return true;
  }
}

void Parser::CloseObject() {
  // Done at the closing brace, so TEXT, TYPE and WIDTH may come in any order as far as this
  // default goes. TEXT='Find:' gives width 5; a checkbox with TEXT='Case' gives 4 + 3 = 7. With
  // neither WIDTH nor TEXT the width stays 0, which Check reports.
  if (obj_.width == 0 && !obj_.text.empty())
    obj_.width = static_cast<int>(obj_.text.size()) + (obj_.type == T::Checkbox ? 3 : 0);
  // After this a list with DEPTH=1 looks the same as one with no DEPTH, and Check gives both eight
  // rows.
  if (obj_.depth == 0) obj_.depth = 1;
  def_->objects.push_back(std::move(obj_));
  objLines_.push_back(objLine_);
  obj_ = DLGOBJ{};
  state_ = State::Outside;
}

// The checks of the whole objects, in file order; every fault of the first
// faulty object is reported.
void Parser::Check() {
  // The faults are tested only between objects, which lets one object collect several messages. It
  // relies on the list being empty at the start, as Run returns at once on a reading fault.
  for (std::size_t i = 0; i < def_->objects.size() && faults_.empty(); ++i) {
    DLGOBJ& o = def_->objects[i];
    const int line = objLines_[i];
    const std::string n = "OBJECT " + std::to_string(i + 1);
    // A list or a drop-down shows eight rows unless it is told more.
    if (TypeIn(o.type, {T::List, T::Combo}) && o.depth <= 1) o.depth = 8;
    // Such an object also falls into the VAR test below, so without a VAR it gets two messages.
    if (o.type == T::None) Fault(n + " has no TYPE", line);
    if (TypeIn(o.type, {T::Static, T::Separator, T::Button})) {
      if (!o.var.empty()) Fault(n + " must not have VAR", line);
    } else if (o.var.empty()) {
      Fault(n + " must have VAR", line);
    }
    // A variable's value is not known yet, so a variable name needs COLWIDTH just as YES does.
    if (!o.multicol.empty() && o.multicol != "FALSE" && o.colwidth.empty())
      Fault(n + " if MULTICOL=YES, COLWIDTH must be specified", line);
    // Row and column start at 0, so one that was left out is reported here as invalid, 0.
    if (o.col < 1) Fault(n + " column invalid, " + std::to_string(o.col), line);
    if (o.row < 1) Fault(n + " row invalid, " + std::to_string(o.row), line);
    if (o.width < 1) Fault(n + " width invalid, " + std::to_string(o.width), line);
    if (o.depth < 1) Fault(n + " depth invalid, " + std::to_string(o.depth), line);
    if (o.text.empty()) {
      if (TypeIn(o.type, {T::Static, T::Checkbox})) Fault(n + " must have TEXT", line);
      if (o.type == T::Button) Fault(n + " must have TEXT or ZVAR", line);
    }
    // Tested here and not in TypeRefusal, so SORT and COLOR may stand before TYPE.
    if (o.sort && o.type != T::List) Fault(n + " can not have SORT", line);
    if (o.colorGiven && !TypeIn(o.type, {T::Static, T::Output})) Fault(n + " can not have COLOR", line);
  }
}

}  // namespace

DlgDefResult DlgDefParse(std::string_view name, std::string_view text, std::string_view fileName,
                         const DlgVarLookup& lookup) {
  // The parser lives only for this statement, so its views of the caller's text stay valid; the
  // result owns its strings.
  return Parser(name, fileName, lookup).Run(text);
}
