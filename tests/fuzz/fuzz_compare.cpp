// The two files of a compare: any bytes, under any options, give records of
// the columns asked for, and a matching after which every record is either
// matched or reported, and a report that ends with its trailer.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "filelist/compare.h"
#include "fuzz_session.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzSession fuzz;
  if (size < 4) return 0;
  // Four bytes choose the options, the rest is the old file, a NUL NUL pair,
  // and the new file.
  CompareState st;
  const std::uint8_t flags = data[0];
  st.terminators = !(flags & 1);
  st.ebcdic = flags & 2;
  st.blank = st.ebcdic ? '\x40' : ' ';
  st.ignoreWhitespace = flags & 4;
  st.ignoreEmptyLines = flags & 8;
  st.ignoreCase = flags & 16;
  st.mode = flags & 32 ? "Full" : "Summary";
  st.fromColumn = 1 + data[1] % 40;
  st.toColumn = 1 + data[2] % 60;
  const int max = st.toColumn + data[3] % 8;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 4, size - 4);
  const std::size_t split = rest.find(std::string_view("\0\0", 2));
  const std::string_view oldBytes = rest.substr(0, split);
  const std::string_view newBytes = split == std::string_view::npos ? std::string_view() : rest.substr(split + 2);
  CompareReadRecords(st, oldBytes, max, st.oldList);
  CompareReadRecords(st, newBytes, max, st.newList);
  for (const CompareList* list : {&st.oldList, &st.newList}) {
    for (const COMPREC& r : list->records) Check(r.textLength <= static_cast<std::size_t>(st.toColumn));
  }
  ComparePrepare(st);
  int rounds = 0;
  while (MatchLongestBlock(fuzz.s, st) == 0) Check(++rounds <= static_cast<int>(st.oldList.records.size()));
  const std::string report = CompareReportText(fuzz.s, st, "/old", "/new");
  int dropped = 0, droppedNew = 0;
  for (const COMPREC& r : st.oldList.records) dropped += st.ignoreEmptyLines && r.blank;
  for (const COMPREC& r : st.newList.records) droppedNew += st.ignoreEmptyLines && r.blank;
  Check(st.matchedCount + st.deletedCount + dropped == static_cast<int>(st.oldList.records.size()));
  Check(st.matchedCount + st.insertedCount + droppedNew == static_cast<int>(st.newList.records.size()));
  Check(report.ends_with("\n-------------\nEnd of Report\n-------------\n\n"));
  return 0;
}
