// A file divided into records for printing it whole, and the records drawn
// into a PDF document in the display set's code page. The first three bytes
// choose the profile; the rest is the file:
//   byte 0: bit 0 RECFM F, bits 1-2 the file's character set (ISO 8859,
//           IBM-PC, EBCDIC), bit 3 the display character set IBM-PC;
//   bytes 1-2: the record length (small ones most often).
#include <sstream>

#include "document/fileprofile.h"
#include "editor/printcmd.h"
#include "tests/fuzz/fuzz_session.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::uint8_t flags = data[0];
  const unsigned length = data[1] | (data[2] << 8);
  FileProfile profile;
  profile.Recfm = flags & 1 ? 'F' : 'V';
  profile.CharsetFile = std::min((flags >> 1) & 3, 2);
  profile.CharsetDisplay = flags & 8 ? static_cast<int>(Charset::IbmPc) : static_cast<int>(Charset::Iso8859);
  profile.MaxRecLen = 8 + static_cast<int>(length & 0x8000 ? length % 63993 : length % 200);
  const std::string_view file = FuzzText(data + 3, size - 3);

  FuzzSession fs;
  std::istringstream in{std::string(file)};
  const std::vector<PrintLine> records = FilePrintRecords(fs.s, in, profile, "f.txt");
  std::size_t bytes = 0;
  for (const PrintLine& r : records) {
    if (r.text.size() > static_cast<std::size_t>(profile.MaxRecLen)) std::abort();
    if (profile.Recfm == 'V' && r.text.find('\n') != std::string::npos) std::abort();
    bytes += r.text.size();
  }
  // RECFM F keeps every byte; a file with anything in it has a record.
  if (profile.Recfm == 'F' && bytes != file.size()) std::abort();
  if (!file.empty() && records.empty()) std::abort();

  PrintJob job;
  job.geometry = PrintGeometryFor("a4", 10);
  job.lines = records;
  job.style.hdrShow = flags & 16;
  job.style.hdrText = "&f";
  job.path = std::string(file.substr(0, 64));
  const PrintLayout layout = PrintLayOut(job);
  const std::string pdf = PrintPdf(layout.pages, job.geometry, 10,
                                   flags & 8 ? CodePage::Cp437 : CodePage::Iso8859);
  if (!pdf.starts_with("%PDF-1.4\n") || !pdf.ends_with("%%EOF\n")) std::abort();
  return 0;
}
