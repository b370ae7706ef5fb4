// Creating, finding and setting variables, and growing arrays.
#include "macro/vars.h"

#include "macro/context.h"
#include "macro/errlist.h"

// Creates, finds and sets macro variables and appends elements to arrays. VarNew passes ownership
// to its caller, while the lookups and ArrayAddElement return plain pointers to variables still
// owned by their list, array or context.
std::unique_ptr<CTVAR> VarNew(MacroContext& ctx, std::string_view name, const SourcePos& at) {
  if (name.size() > kMacroNameMax) {
    MacroErrorReport(ctx, at, "VarNew: name too long: " + std::string(name));
    return nullptr;
  }
  auto var = std::make_unique<CTVAR>();
  var->name = std::string(name);
  return var;
}

CTVAR* MacroVarFind(MacroContext& ctx, const VarList& list, std::string_view name) {
  // Answered before the list is searched, so a listed variable named RESULT is never reached here.
  if (name == "RESULT") return ctx.result.get();
  for (const auto& var : list) {
    if (var->name == name) return var.get();
  }
  return nullptr;
}

void MacroVarSetString(CTVAR* var, std::string_view text) {
  if (!var) return;
  if (text.empty() && !var->value) return;
  var->value = std::string(text);
}

CTVAR* ArrayAddElement(CTVAR& array) {
  auto element = std::make_unique<CTVAR>();
  element->name = array.name;
  element->type = array.type;
  element->global = array.global;
  element->pointer = array.pointer;
  element->element = true;
  array.elements.push_back(std::move(element));
  // The vector holds pointers to the elements, so this address stays valid when the array grows
  // later.
  return array.elements.back().get();
}

CTVAR* ArrayGetElement(CTVAR& array, std::size_t index) {
  return index < array.elements.size() ? array.elements[index].get() : nullptr;
}
