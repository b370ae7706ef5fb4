// The service call: a macro reads and sets the session's variables, waits,
// shows a dialog, runs a command where the main window points, and asks
// questions of the session. Its failures are messages, not run-time errors.
#include <ctime>

#include "core/text.h"
#include "macro/builtins.h"
#include "macro/exec.h"

namespace {

// BuiltinService turns the call's arguments into a selector and up to two optional texts, and
// MacroService compares the upper-cased selector with the services it knows. QUERY and SET pass on
// to their own functions, which send selectors they don't handle to the host's task calls. The
// code keeps no state between calls: session work goes through the MacroHost. An empty string
// comes back both from a refused request and from an action that has no result, so the macro can't
// tell them apart by the value.
constexpr std::size_t kSelectorMax = 31;
// The limit itself is allowed: 15000 sleeps, 15001 is refused. The message in MacroService spells
// the number out, so change both together.
constexpr int kSleepMaxMs = 15000;

std::string Cap(std::string text) {
  if (text.size() > kBuiltinTextMax) text.resize(kBuiltinTextMax);
  return text;
}

// The current local date and time in the form USA, EUR, ISO or JIS.
std::string QueryDate(MacroHost& host, std::string_view form) {
  const std::time_t now = static_cast<std::time_t>(host.Now());
  std::tm t{};
  // When the time can't be converted, the zero text keeps the date-and-time shape instead of
  // reading an unfilled tm.
  if (!localtime_r(&now, &t)) return "00/00/0000 00:00:00";
  const int year = t.tm_year + 1900, month = t.tm_mon + 1;
  char text[80];
  if (form == "USA") {
    // Hours after noon drop by 12, so 15:07 on 5 March 2024 gives " 3/05/2024 3:07PM"; the leading
    // %2d pads with a space, not a zero.
    const int hour = t.tm_hour > 12 ? t.tm_hour - 12 : t.tm_hour;
    std::snprintf(text, sizeof text, "%2d/%02d/%04d %d:%02d%s", month, t.tm_mday, year, hour, t.tm_min,
                  t.tm_hour < 12 ? "AM" : "PM");
  } else if (form == "EUR") {
    std::snprintf(text, sizeof text, "%2d.%02d.%04d %2d.%02d.%02d", t.tm_mday, month, year, t.tm_hour, t.tm_min, t.tm_sec);
  } else if (form == "ISO") {
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d.%02d.%02d", year, month, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  } else {
    // JIS and any form not matched above land here; the only difference from ISO is colons instead
    // of dots in the time.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  }
  return text;
}

std::string Query(MacroHost& host, const std::string& selector, const std::optional<std::string>& operand) {
  if (selector.empty()) {
    host.ShowMessage("KOVService, QUERY, requires selector.");
    return "";
  }
  const std::string upper = TextUpper(selector);
  if (upper == "DATE" || upper == "DATE_USA") return QueryDate(host, "USA");
  if (upper == "DATE_EUR") return QueryDate(host, "EUR");
  if (upper == "DATE_ISO") return QueryDate(host, "ISO");
  if (upper == "DATE_JIS") return QueryDate(host, "JIS");
  if (upper == "ENVVAR") {
    if (!operand || operand->empty()) {
      host.ShowMessage("KOVservice, QUERY, ENVVAR, requires var name.");
      return "";
    }
    // An unset variable reads as empty text without a message; only a missing name is reported.
    return Cap(host.GetEnvironment(*operand).value_or(""));
  }
  if (upper == "FONT_FACE" || upper == "FONT_SIZE") {
    const std::string font = host.GetVariable("ZFONT.EDIT");
    // The font variable holds face and size around a comma: "Mono,12" gives "Mono" and "12".
    // Without a comma the whole text is the face and the size is empty.
    const std::size_t comma = font.find(',');
    if (upper == "FONT_FACE") return font.substr(0, comma);
    return comma == std::string::npos ? std::string() : font.substr(comma + 1);
  }
  if (upper == "TASK_COUNT") return std::to_string(host.TaskCount());
  // The host is asked last, so the selectors above can't be overridden by a task. An empty answer
  // still counts as an answer; only nullopt leads to the message.
  if (std::optional<std::string> answer = host.TaskQuery(upper, operand)) return *answer;
  host.ShowMessage("KOVService, QUERY, '" + selector + "', is not supported.");
  return "";
}

void Set(MacroHost& host, const std::optional<std::string>& selector, const std::optional<std::string>& value) {
  if (!selector || selector->empty()) {
    host.ShowMessage("KOVservice, SET, requires selector");
    return;
  }
  // An empty value is refused like a missing one, so SET can't be used to clear something; VPUT
  // does accept an empty value.
  if (!value || value->empty()) {
    host.ShowMessage("KOVservice, SET, '" + *selector + "', requires value");
    return;
  }
  if (!host.TaskSet(TextUpper(*selector), *value)) host.ShowMessage("KOVservice, SET, '" + *selector + "' not supported.");
}

}  // namespace

std::string MacroService(MacroHost& host, std::string_view selectorText, const std::optional<std::string>& operand,
                         const std::optional<std::string>& value) {
  const std::string selector(selectorText);
  // 31 characters pass and 32 are refused, with the message showing just the first 31.
  if (selector.size() > kSelectorMax) {
    host.ShowMessage("KOVService, '" + selector.substr(0, kSelectorMax) + "', selector too long");
    return "";
  }
  const std::string upper = TextUpper(selector);
  // A missing operand and an empty one are treated alike by the services that test this flag.
  const bool has = operand && !operand->empty();
  if (upper == "CMD") {
    if (!has) {
      host.ShowMessage("KOVservice, CMD, requres one parameter");
    } else {
      host.RunCommand(*operand);
    }
    return "";
  }
  if (upper == "DIALOG") {
    if (!has) {
      host.ShowMessage("KOVservice, DIALOG, requires one parameter");
      return "";
    }
    // Indexed by the dialog's outcome, so the order matters: 0 is OK, 2 is the empty reply, 3 is
    // CANCEL. Outcomes outside 0 to 4 read as ERROR, the same as 4.
    static const char* const kReplies[] = {"OK", "HELP", "", "CANCEL", "ERROR"};
    const int outcome = host.ShowDialog(*operand);
    return outcome >= 0 && outcome <= 4 ? kReplies[outcome] : "ERROR";
  }
  // The arguments move down one place: for QUERY, ENVVAR, HOME the operand ENVVAR becomes the
  // query's selector and the value HOME its operand.
  if (upper == "QUERY") return Cap(Query(host, operand.value_or(""), value));
  if (upper == "SET") {
    Set(host, operand, value);
    return "";
  }
  if (upper == "SLEEP") {
    if (!has) {
      host.ShowMessage("KOVservice, SLEEP, requires one parameter");
      return "";
    }
    const int ms = MacroAtoi(*operand);
    if (ms < 1) {
      host.ShowMessage("Sleep duration must be greater than 0 milliseconds.");
    } else if (ms > kSleepMaxMs) {
      host.ShowMessage("Sleep duration greater than 15000 milliseconds not allowed.");
    } else {
      host.Sleep(ms);
    }
    return "";
  }
  if (upper == "VGET" || upper == "VDELETE" || upper == "VPERSIST") {
    if (!has) {
      host.ShowMessage("KOVservice, " + upper + ", requires one parameter");
      return "";
    }
    if (upper == "VGET") return Cap(host.GetVariable(*operand));
    if (upper == "VDELETE") {
      host.DeleteVariable(*operand);
    } else {
      host.PersistVariable(*operand);
    }
    return "";
  }
  if (upper == "VPUT") {
    // The value may be empty but must be present, so a macro can store an empty variable.
    if (!has || !value) {
      host.ShowMessage("KOVservice, VPUT, requires two parameters");
    } else {
      host.SetVariable(*operand, *value);
    }
    return "";
  }
  host.ShowMessage("KOVService,'" + selector + "', is not supported.");
  return "";
}

std::string BuiltinService(MacroContext& ctx, MacroFunction* fn, Pcode* call) {
  const BuiltinCall c{ctx, fn, call};
  // A call without arguments goes through Fail, unlike the mistakes in MacroService, which are
  // shown through the host.
  if (c.Count() < 1) return c.Fail("RUNTIME: one parm required: P1=service-selector, P2=optional, P3=optional");
  CTVAR* var = c.Receiver(0);
  std::string selector = var ? std::string(MacroVarText(*var)) : c.Text(0);
  // The upper-cased selector is written back, so a macro that passes a variable finds its content
  // changed after the call. The local copy is taken before this write.
  if (var) MacroVarSetString(var, TextUpper(selector));
  std::optional<std::string> operand, value;
  if (c.Count() > 1) operand = c.Text(1);
  if (c.Count() > 2) value = c.Text(2);
  // Tested once the arguments have been fetched and before anything acts on them, so an error
  // already set in the context keeps the service from running. An empty selector ends quietly
  // here.
  if (ctx.error || selector.empty()) return "";
  // A service may take its time (a command, a dialog, SLEEP): the statement
  // after it looks whether to stop.
  MacroLookForStopSoon(ctx);
  return MacroService(*ctx.host, TextUpper(selector), operand, value);
}
