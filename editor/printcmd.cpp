// PRINT: the lines of a task handed to the print engine; and a whole file
// printed without opening it as a task.
#include "editor/printcmd.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "core/charset.h"
#include "core/message.h"
#include "core/session.h"
#include "core/text.h"
#include "document/colorize.h"
#include "editor/colorizeline.h"
#include "document/fileload.h"
#include "editor/taskload.h"
#include "document/fileprofile.h"
#include "document/line.h"
#include "editor/linecmd.h"
#include "editor/selection.h"
#include "editor/task.h"
#include "editor/taskframe.h"
#include "filelist/print.h"
#include "platform/os.h"

namespace {

// The choice made by the PRINT operand; LinesToPrint applies it to data lines only.
enum class Which { All, OnlyExcluded, OnlyShown };

// Walks from first up to and including last, or to the end of the list if last is not met. A null
// first gives an empty result.
std::vector<PrintLine> LinesToPrint(Task* task, Line* first, Line* last, Which which) {
  std::vector<PrintLine> out;
  std::vector<std::uint8_t> attrs;
  for (Line* line = first; line; line = LineNext(line)) {
    // For OnlyShown the left side is true, so visible lines match; for OnlyExcluded it is false,
    // so hidden ones do.
    const bool wanted = which == Which::All || (which == Which::OnlyShown) == static_cast<bool>(line->visible);
    if (LineIsData(line) && wanted) {
      PrintLine& p = out.emplace_back();
      p.text.assign(line->text ? line->text : "", static_cast<std::size_t>(line->length));
      // The attribute string stays empty for a line that gets no colours; the attrs buffer is
      // reused from line to line.
      if (ColorizeLineAttrs(task, line, attrs))
        p.attrs.assign(reinterpret_cast<const char*>(attrs.data()), static_cast<std::size_t>(line->length));
    }
    // Tested after the line was handled, so that last itself is printed.
    if (line == last) break;
  }
  return out;
}

CodePage DisplayCodePage(int charsetDisplay) {
  return static_cast<Charset>(charsetDisplay) == Charset::IbmPc ? CodePage::Cp437 : CodePage::Iso8859;
}

std::string PrintRuler(Session* s) {
  std::string ruler;
  ColsRulerBuild(s, &ruler, kPrintRulerMax);
  return ruler;
}

}  // namespace

std::vector<PrintLine> FilePrintRecords(Session* s, std::istream& in, const FileProfile& profile,
                                        std::string_view path) {
  // At least 1, because with 0 neither loop below would ever advance through its input.
  const auto maxRecLen = static_cast<std::size_t>(std::max(profile.MaxRecLen, 1));
  std::vector<PrintLine> records;
  auto add = [&](std::string text) { records.push_back({std::move(text), ""}); };
  if (profile.Recfm == 'F') {
    std::string record(maxRecLen, '\0');
    // A short read fails but still counts its bytes, so the rest is kept: 200 bytes with MaxRecLen
    // 80 give records of 80, 80 and 40. The next read counts 0 and ends the loop.
    while (in.read(record.data(), static_cast<std::streamsize>(maxRecLen)) || in.gcount() > 0)
      add(record.substr(0, static_cast<std::size_t>(in.gcount())));
  } else {
    for (std::string line; std::getline(in, line);) {
      if (line.ends_with('\r')) line.pop_back();
      std::size_t at = 0;
      // The body runs once even for an empty line, which therefore prints as an empty record. With
      // MaxRecLen 80, a line of 160 characters gives exactly two records.
      do {
        add(line.substr(at, maxRecLen));
        at += maxRecLen;
      } while (at < line.size());
    }
  }
  const auto fileSet = static_cast<Charset>(profile.CharsetFile);
  const auto display = static_cast<Charset>(profile.CharsetDisplay);
  // Translated in place after the division, so record lengths are counted in the file's own bytes.
  if (fileSet == Charset::Ebcdic) {
    bool substituted = false;
    for (PrintLine& r : records) {
      if (CharsetTranslate(s, Charset::Ebcdic, display, r.text.data(), r.text.data(),
                           static_cast<std::ptrdiff_t>(r.text.size()), profile.Recfm) < 0)
        substituted = true;
    }
    CharsetWarnUntranslatable(s, path, "EBCDIC", CharsetName(display), substituted);
  }
  return records;
}

namespace {

bool PrintFile(Session* s, std::string_view path) {
  const std::string name(path);
  std::ifstream in;
  // A directory is not opened at all and so ends in the same message as a file that can't be
  // opened.
  if (!OsStat(name).directory) in.open(name, std::ios::binary);
  if (!in.is_open()) {
    ShowMessage(s, "Unable to open file '" + name + "' for print.", MessageIn::Box);
    return false;
  }
  // Reading a profile tells the session how typed characters are taken; the
  // file printed is not the one typed into.
  const bool ibmPcDisplay = s->ibmPcDisplay;
  FileProfile* profile = ReadFileProfile(s, ResolveProfileName(s, name));
  s->ibmPcDisplay = ibmPcDisplay;
  const std::vector<PrintLine> records = FilePrintRecords(s, in, *profile, name);
  const CodePage codePage = DisplayCodePage(profile->CharsetDisplay);
  // The profile must live until here: both the records and the code page are taken from it.
  FileProfileFree(s, profile);
  if (records.empty()) {
    ShowMessage(s, "'" + name + "' has no records to print.", MessageIn::Box);
    return false;
  }
  const bool printed = PrintLines(s, records, name, PrintRuler(s), codePage);
  SessionRefreshTitle(s);
  return printed;
}

// Runs during static initialisation and hands PrintFile to the print module, so nothing here has
// to call it.
[[maybe_unused]] const bool kRegistered = FilePrintRegister(PrintFile);

}  // namespace

void PrintPartCommand(Task* task, std::string_view operand) {
  Session* s = task->session;
  const std::string op = TextUpper(operand);
  if (op == "PART") {
    ShowMessage(s,
                "To print part of file, use mouse or ZZ line command to select lines to be printed, then invoke "
                "PRINT command.",
                MessageIn::Box);
    return;
  }
  // Any other operand, an unknown word included, prints everything.
  const Which which = op == "X" ? Which::OnlyExcluded : op == "NX" ? Which::OnlyShown : Which::All;
  Line* first = nullptr;
  Line* last = nullptr;
  if (TaskHasSelection(task) && !SelIsEmpty(task)) {
    first = task->selStartLine;
    // The selection's end line is the one after the last selected, so the walk has to stop at its
    // predecessor.
    last = LinePrev(task->selEndLine);
  } else {
    // Without a selection the whole file must be in memory before its last line can be taken; if
    // loading fails, nothing is printed.
    if (!TaskLoadAll(task)) return;
    first = TaskGetFirstLine(task);
    last = TaskGetLastLine(task);
  }
  PrintLines(s, LinesToPrint(task, first, last, which), task->path, PrintRuler(s),
             DisplayCodePage(TaskGetCharsetDisplay(task)));
  SessionRefreshTitle(s);
  // Done whatever PrintLines returned; only PART and a failed load leave before this.
  SelClear(task);
}
