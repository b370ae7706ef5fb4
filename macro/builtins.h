// The built-in functions a macro calls by name, and what they share.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "macro/context.h"

inline constexpr std::size_t kBuiltinTextMax = 1023;  // the longest text a built-in builds

// The handler of a built-in name (upper case), or null.
MacroBuiltin MacroBuiltinFind(std::string_view name);

// Closes the files that macro runs opened at the depth given or deeper.
void MacroFilesClose(MacroList& list, int depth);

// For the handlers: the call's arguments.
struct BuiltinCall {
  MacroContext& ctx;
  MacroFunction* fn;
  Pcode* call;
  std::size_t Count() const { return call->list.size(); }
  std::string Text(std::size_t i) const;  // evaluated; "" when absent
  int Number(std::size_t i) const;        // evaluated, read like atoi
  // The variable an argument names; null when it is not a variable.
  CTVAR* Receiver(std::size_t i) const;
  bool IsVariable(std::size_t i) const;
  // Reports the message and gives the result.
  std::string Fail(std::string_view message, std::string_view result = "") const;
};

// The service call: selector, operand and value (absent ones absent); its reply.
std::string MacroService(MacroHost& host, std::string_view selector, const std::optional<std::string>& operand,
                         const std::optional<std::string>& value);

// The file, environment, time, message, service and library built-ins.
#define KOV_BUILTIN(name) std::string name(MacroContext& ctx, MacroFunction* fn, Pcode* call)
KOV_BUILTIN(BuiltinDate);
KOV_BUILTIN(BuiltinDllEpCall);
KOV_BUILTIN(BuiltinDllEpRegister);
KOV_BUILTIN(BuiltinGetEnv);
KOV_BUILTIN(BuiltinPutEnv);
KOV_BUILTIN(BuiltinFileClose);
KOV_BUILTIN(BuiltinFileCopy);
KOV_BUILTIN(BuiltinFileDelete);
KOV_BUILTIN(BuiltinFileExist);
KOV_BUILTIN(BuiltinFileIsDir);
KOV_BUILTIN(BuiltinFileOpen);
KOV_BUILTIN(BuiltinFilePrint);
KOV_BUILTIN(BuiltinFileRecRead);
KOV_BUILTIN(BuiltinFileRecWrite);
KOV_BUILTIN(BuiltinMsg);
KOV_BUILTIN(BuiltinService);
KOV_BUILTIN(BuiltinTime);
#undef KOV_BUILTIN
