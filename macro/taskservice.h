// What the service call asks of the task a macro works on. The editor, which
// owns tasks, registers the answers from its own file at namespace scope.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct Session;

struct MacroTaskService {
  // The answer of a query selector (upper case); none when it is not a task's.
  std::optional<std::string> (*query)(Session* s, std::string_view selector, const std::optional<std::string>& operand);
  // Sets what the selector names (its messages shown); false when it is not a task's.
  bool (*set)(Session* s, std::string_view selector, std::string_view value);
  // Runs once the outermost macro of the session has returned.
  void (*afterRun)(Session* s) = nullptr;
};

bool MacroTaskServiceRegister(const MacroTaskService& service);
const MacroTaskService* MacroTaskServiceGet();
