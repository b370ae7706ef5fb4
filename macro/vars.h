// Variables and arrays of the macro language. Every value is a text, or none:
// a new variable has none, and storing an empty text into a variable that has
// none leaves it so. An array's elements are variables of their own.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct MacroContext;
struct SourcePos;

inline constexpr std::size_t kMacroNameMax = 31;  // variable, function and source file names

enum class VarType { Bool = 0, String = 1, Int = 2 };

struct CTVAR {
  std::string name;  // elements carry their array's name
  VarType type = VarType::Bool;
  std::optional<std::string> value;
  std::vector<std::unique_ptr<CTVAR>> elements;
  bool array = false;    // declared with []
  bool element = false;  // an element of an array
  bool isConst = false;
  bool global = false;   // a global, or an element of one
  bool pointer = false;  // declared with *
};

// A list of variables: the globals, or a function's frame. Lookups find the first of a name.
using VarList = std::vector<std::unique_ptr<CTVAR>>;

// A new variable, in no list yet; null after "VarNew: name too long: %s" when
// the name has more than 31 characters (reported at the position given).
std::unique_ptr<CTVAR> VarNew(MacroContext& ctx, std::string_view name, const SourcePos& at);

// The context's RESULT for the name RESULT, else the first variable of the
// name (case matters), else null.
CTVAR* MacroVarFind(MacroContext& ctx, const VarList& list, std::string_view name);

// Stores a text by the value model: an empty text makes a value empty but
// gives none to a variable that has none.
void MacroVarSetString(CTVAR* var, std::string_view text);

// The variable's text: "" when it has none.
inline std::string_view MacroVarText(const CTVAR& var) { return var.value ? std::string_view(*var.value) : ""; }

// A new element at the array's end, with the array's name, type and flags.
CTVAR* ArrayAddElement(CTVAR& array);
// The element at the index, or null when the array has none there.
CTVAR* ArrayGetElement(CTVAR& array, std::size_t index);
