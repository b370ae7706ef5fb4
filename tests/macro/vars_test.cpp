// Variables: names, the value model, RESULT, arrays.
#include <gtest/gtest.h>

#include "tests/macro/macrotest.h"

namespace {

TEST(MacroVars, NamesOverTheLimitAreRefusedWhereTheyStand) {
  TestMacro m("x\n");
  // A name may have 31 characters. One more gives a null pointer and sets the error, reported at
  // the position that was passed in.
  EXPECT_NE(VarNew(m.ctx, std::string(31, 'a'), {"MYMAC.C", 3, 7}), nullptr);
  EXPECT_FALSE(m.ctx.error);
  EXPECT_EQ(VarNew(m.ctx, std::string(32, 'a'), {"MYMAC.C", 3, 7}), nullptr);
  EXPECT_EQ(m.ErrorList(), "/macros/MYMAC.C(3,7) VarNew: name too long: " + std::string(32, 'a'));
}

TEST(MacroVars, NoneAndEmptyAreTwoThings) {
  CTVAR var;
  MacroVarSetString(&var, "");
  // Setting an empty text on a variable without a value leaves it without one. After "x", below,
  // the same call stores an empty value instead. MacroVarText gives "" for a variable that has
  // none.
  EXPECT_FALSE(var.value);
  EXPECT_EQ(MacroVarText(var), "");
  MacroVarSetString(&var, "x");
  EXPECT_EQ(var.value, "x");
  MacroVarSetString(&var, "");
  EXPECT_EQ(var.value, "");
  MacroVarSetString(nullptr, "x");  // nothing happens
}

TEST(MacroVars, LookupsAreExactAndRESULTIsAlwaysTheContexts) {
  TestMacro m("x\n");
  m.ctx.result = VarNew(m.ctx, "RESULT", {});
  VarList list;
  for (const char* name : {"abc", "ABC", "abc", "RESULT"}) list.push_back(VarNew(m.ctx, name, {}));
  // Of two variables with the same name the first one in the list is found.
  EXPECT_EQ(MacroVarFind(m.ctx, list, "abc"), list[0].get());
  EXPECT_EQ(MacroVarFind(m.ctx, list, "ABC"), list[1].get());
  EXPECT_EQ(MacroVarFind(m.ctx, list, "Abc"), nullptr);
  // The list has a RESULT of its own, but the context's is returned, as it is for an empty list.
  EXPECT_EQ(MacroVarFind(m.ctx, list, "RESULT"), m.ctx.result.get());
  EXPECT_EQ(MacroVarFind(m.ctx, {}, "RESULT"), m.ctx.result.get());
}

TEST(MacroVars, ArrayElementsTakeTheArraysNameAndFlags) {
  CTVAR array;
  array.name = "list";
  array.type = VarType::Int;
  array.array = array.global = array.pointer = true;
  EXPECT_EQ(ArrayGetElement(array, 0), nullptr);
  for (int i = 0; i < 120; ++i) MacroVarSetString(ArrayAddElement(array), std::to_string(i));
  CTVAR* e = ArrayGetElement(array, 119);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->value, "119");
  EXPECT_EQ(e->name, "list");
  EXPECT_EQ(e->type, VarType::Int);
  EXPECT_TRUE(e->element && e->global && e->pointer);
  // An element takes over the other flags but is not an array itself.
  EXPECT_FALSE(e->array);
  EXPECT_EQ(ArrayGetElement(array, 50)->value, "50");
  // Asking past the end gives null and adds nothing.
  EXPECT_EQ(ArrayGetElement(array, 120), nullptr);
}

}  // namespace
