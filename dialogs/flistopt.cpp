// FLISTOPT: the display options of the file list (the widths of its name and
// extension columns, the most entries of a list, the date form) and what
// opening or deleting from a list does. Nothing is stored until every value
// passes its check.
#include <array>
#include <string>

#include "core/frames.h"
#include "core/interp.h"
#include "core/message.h"
#include "core/session.h"
#include "core/text.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"

namespace {

struct Option {
  const char* dialogVar;
  const char* setting;
};
constexpr Option kOptions[] = {
    {"FlistOpt.MaxWidthName", "ZFLIST.MAXWIDTHNAME"}, {"FlistOpt.MaxWidthExt", "ZFLIST.MAXWIDTHEXT"},
    {"FlistOpt.MaxEntries", "ZFLIST.MAXENTRIES"},     {"FlistOpt.ExtSeparate", "ZFLIST.EXTSEPARATE"},
    {"FlistOpt.Dismiss", "ZFLIST.DISMISS"},           {"FlistOpt.ConfirmDelete", "ZFLIST.CONFIRMDELETE"},
};
constexpr std::array<const char*, 4> kDateFormats{"USA", "EUR", "ISO", "JIS"};
constexpr int kExtWidthMax = 15;

int Number(Session* s, std::string_view name) { return TextLeadingNumber(VarGetValue(s, name)); }

std::string Refusal(Session* s) {
  const int name = Number(s, "FlistOpt.MaxWidthName");
  const int ext = Number(s, "FlistOpt.MaxWidthExt");
  const int entries = Number(s, "FlistOpt.MaxEntries");
  if (name <= 0) return "Max NAME width must be greater than 0.";
  if (ext < 1 || ext > kExtWidthMax) return "Max EXT width must be between 1 and " + std::to_string(kExtWidthMax) + ".";
  if (entries < 1000 || entries > 200000) return "Max list entries must be between 1000 and 200000.";
  // The columns the list has for names beside its line-command and size columns.
  const int listWidth = s->clientWidth - 6;
  if (VarIsTrue(s, "FlistOpt.ExtSeparate")) {
    if (name + ext > listWidth) return "Max NAME width plus max EXT width may not exceed File List width.";
  } else if (name > listWidth) {
    return "Max NAME width may not exceed File List width.";
  }
  return "";
}

void DlgFlistOptReply(Session* s) {
  if (const std::string refusal = Refusal(s); !refusal.empty()) {
    ShowMessage(s, refusal, MessageIn::Box);
    FrameDrop(s);
    WinPostCommand(s->mainWindow, 0, "DIALOG FLISTOPT");
    return;
  }
  for (const Option& o : kOptions) VarSetValue(s, o.setting, VarGetValue(s, o.dialogVar));
  const int select = Number(s, "FlistOpt.DateFormat.Select");
  if (select >= 1 && select <= static_cast<int>(kDateFormats.size()))
    VarSetValue(s, "ZFLIST.FORMAT.DATE", kDateFormats[static_cast<std::size_t>(select - 1)]);
  FramePop(s);
}

}  // namespace

void DlgFlistOptShow(Session* s) {
  for (const Option& o : kOptions) VarSetValue(s, o.dialogVar, VarGetValue(s, o.setting));
  VarSetValue(s, "FlistOpt.DateFormat.0", std::to_string(kDateFormats.size()));
  const std::string date(VarGetValue(s, "ZFLIST.FORMAT.DATE"));
  for (std::size_t i = 0; i < kDateFormats.size(); ++i) {
    VarSetValue(s, "FlistOpt.DateFormat." + std::to_string(i + 1), kDateFormats[i]);
    // A form that is none of these leaves the selection of the last run.
    if (date == kDateFormats[i]) VarSetValue(s, "FlistOpt.DateFormat.Select", std::to_string(i + 1));
  }
  if (DlgReplied(s, DlgShow(s, "flistopt"))) DlgFlistOptReply(s);
}

namespace {

[[maybe_unused]] const bool kRegistered = DialogRegister({"FLISTOPT", DlgFlistOptShow});

}  // namespace
