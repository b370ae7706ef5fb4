// Entry points the program exports for macros to try DLLEPREGISTER and
// DLLEPCALL on without a library of their own: test0 to test8 show their
// parameters in a message box, test9 to test17 return a text made of them.
#include <string>

#include "platform/msgbox.h"

namespace {

std::string SampleText(int number, std::initializer_list<const char*> parameters) {
  std::string text = "TEST" + std::to_string(number) + ":";
  int n = 0;
  for (const char* p : parameters) text += " p" + std::to_string(++n) + "=" + (p ? p : "");
  return text;
}

void SampleShow(int number, std::initializer_list<const char*> parameters) {
  std::string text = parameters.size() ? SampleText(number, parameters) + ", no return"
                                       : "TEST0: no parms in, no return";
  MessageBoxRun(0, text, "", MsgBoxButtons::Ok);
}

// The text a returning sample gives stays valid until the next call.
const char* SampleReturn(int number, std::initializer_list<const char*> parameters) {
  static std::string text;
  text = parameters.size() ? SampleText(number, parameters) : "TEST9: no parms in";
  return text.c_str();
}

}  // namespace

using P = const char*;
extern "C" {
void test0() { SampleShow(0, {}); }
void test1(P a) { SampleShow(1, {a}); }
void test2(P a, P b) { SampleShow(2, {a, b}); }
void test3(P a, P b, P c) { SampleShow(3, {a, b, c}); }
void test4(P a, P b, P c, P d) { SampleShow(4, {a, b, c, d}); }
void test5(P a, P b, P c, P d, P e) { SampleShow(5, {a, b, c, d, e}); }
void test6(P a, P b, P c, P d, P e, P f) { SampleShow(6, {a, b, c, d, e, f}); }
void test7(P a, P b, P c, P d, P e, P f, P g) { SampleShow(7, {a, b, c, d, e, f, g}); }
void test8(P a, P b, P c, P d, P e, P f, P g, P h) { SampleShow(8, {a, b, c, d, e, f, g, h}); }
P test9() { return SampleReturn(9, {}); }
P test10(P a) { return SampleReturn(10, {a}); }
P test11(P a, P b) { return SampleReturn(11, {a, b}); }
P test12(P a, P b, P c) { return SampleReturn(12, {a, b, c}); }
P test13(P a, P b, P c, P d) { return SampleReturn(13, {a, b, c, d}); }
P test14(P a, P b, P c, P d, P e) { return SampleReturn(14, {a, b, c, d, e}); }
P test15(P a, P b, P c, P d, P e, P f) { return SampleReturn(15, {a, b, c, d, e, f}); }
P test16(P a, P b, P c, P d, P e, P f, P g) { return SampleReturn(16, {a, b, c, d, e, f, g}); }
P test17(P a, P b, P c, P d, P e, P f, P g, P h) { return SampleReturn(17, {a, b, c, d, e, f, g, h}); }
}
