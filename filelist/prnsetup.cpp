// The printer set-up: the dialog "PrnSetup" choosing where print jobs go (a
// printer the spooler lists, or a PDF file) and the number of copies. The
// session keeps the set-up from its first confirmed run on; cancelling the
// first run leaves the session without one.
#include <string>
#include <string_view>
#include <vector>

#include "core/frames.h"
#include "core/message.h"
#include "core/session.h"
#include "core/text.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"
#include "filelist/filelist.h"
#include "filelist/print.h"

namespace {

std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

constexpr std::string_view kPrintToFile = "Print to file";
constexpr int kCopiesMax = 999;

// The set-up the dialog's values give, or the refusal.
std::string ApplyValues(Session* s, PrintSetup& setup) {
  const std::string copies = Trimmed(VarGetValue(s, "PrnSetup.Copies"));
  const bool digits = !copies.empty() && copies.size() <= 3 && copies.find_first_not_of("0123456789") == std::string::npos;
  const int n = digits ? TextLeadingNumber(copies) : 0;
  if (n < 1 || n > kCopiesMax) return "Copies must be a number from 1 to " + std::to_string(kCopiesMax) + ".";
  // Without a row chosen the destination stays (a file at first).
  const std::string row = Trimmed(VarGetValue(s, "PrnSetup.List.Reply.1"));
  if (TextLeadingNumber(VarGetValue(s, "PrnSetup.List.Reply.0")) >= 1 && !row.empty())
    setup.printer = row == kPrintToFile ? "" : row;
  setup.file = Trimmed(VarGetValue(s, "PrnSetup.File"));
  setup.copies = n;
  return "";
}

}  // namespace

void DlgPrnSetupShow(Session* s) {
  const PrintSetup current = s->printSetup.value_or(PrintSetup{});
  std::vector<std::string> rows{std::string(kPrintToFile)};
  for (std::string& p : PrintPrinterList()) rows.push_back(std::move(p));
  for (std::size_t i = 0; i < rows.size(); ++i) VarSetValue(s, "PrnSetup.List." + std::to_string(i + 1), rows[i]);
  VarSetValue(s, "PrnSetup.List.0", std::to_string(rows.size()));
  VarSetValue(s, "PrnSetup.File", current.file);
  VarSetValue(s, "PrnSetup.Copies", std::to_string(current.copies));
  for (;;) {
    if (!DlgReplied(s, DlgShow(s, "PrnSetup"))) return;
    if (TextUpper(VarGetValue(s, "PrnSetup.BtnPushed")).starts_with("CANCEL")) break;
    PrintSetup setup = current;
    const std::string refusal = ApplyValues(s, setup);
    if (refusal.empty()) {
      s->printSetup = setup;
      break;
    }
    ShowMessage(s, refusal, MessageIn::Box);
  }
  FramePop(s);
}
