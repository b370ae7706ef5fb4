// Print styles: any style file gives settings that lay out a few lines on a
// page without end, every run on the page and no longer than a header may be
// (in characters), and a document that can be made.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/pobj.h"
#include "filelist/print.h"
#include "platform/codepage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const PObjText slots = PObjParse(text, kPrintStyleFields);
  PrintJob job;
  job.style = PrintStyleFromKeywords(slots.keywords, slots.values);
  job.geometry = {1200, 1000, 100, 60};
  job.path = std::string(300, 'p');
  job.dateTime = {"1/2/2026", "3:04PM", true};
  job.ruler = "----+----1";
  job.lines = {{"short", ""}, {std::string(90, 'x'), std::string(90, '\x21')}, {"\fafter", ""}, {"", ""}};
  const PrintLayout layout = PrintLayOut(job);
  if (layout.pages.empty()) std::abort();
  std::size_t rows = 0;
  for (const PrintLine& l : job.lines) rows += l.text.size() + 1;
  if (layout.pages.size() > rows + 1) std::abort();
  for (const PrintPage& page : layout.pages) {
    for (const PrintRun& run : page.runs) {
      if (run.y < 0 || run.y >= job.geometry.pageHeight || run.x < 0 ||
          static_cast<std::size_t>(Utf8Length(run.text)) > kPrintHdrFtrMax)
        std::abort();
    }
  }
  if (PrintPdf(layout.pages, job.geometry, 10).find("%%EOF") == std::string::npos) std::abort();
  return 0;
}
