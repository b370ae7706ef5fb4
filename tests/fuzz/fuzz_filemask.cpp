// File-list masks, names and sort orders: the text up to the first newline is
// a mask text (ZFLIST.TYPE or a directory mask), the next line a file name
// and the rest a SORT order, applied to a small list of entries named by the
// same bytes.
#include "tests/fuzz/fuzz_session.h"

#include "filelist/dirlist.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;
  std::string_view text = FuzzText(data, size);
  const std::size_t first = std::min(text.find('\n'), text.size());
  const std::string_view masks = text.substr(0, first);
  std::string_view rest = text.substr(std::min(first + 1, text.size()));
  const std::size_t second = std::min(rest.find('\n'), rest.size());
  const std::string_view name = rest.substr(0, second);
  const std::string_view order = rest.substr(std::min(second + 1, rest.size()));

  const std::vector<std::string> words = FileMaskWords(masks);
  if (words.empty()) __builtin_trap();
  for (const std::string& word : words) {
    if (word.empty() || word.find_first_of("; ") != std::string::npos) __builtin_trap();
    FileMaskMatch(word, name);
  }
  if (!FileMaskMatch("*", name) || !FileMaskMatch("*.*", name)) __builtin_trap();
  // A name without wildcards is a mask that takes itself.
  if (name.find_first_of("*?") == std::string_view::npos && !FileMaskMatch(name, name)) __builtin_trap();
  if (FileNameGetExt(name).size() > 15) __builtin_trap();

  FuzzSession fs;
  auto* list = new DirList;
  for (std::size_t i = 0; i < 6; ++i) {
    DIRLISTENTRY* e = DirListAdd(list, false);
    e->name = std::string(name.substr(0, i * 3)) + static_cast<char>('a' + i % 3);
    e->ext = FileNameGetExt(e->name);
    e->size = i % 2 ? 10 : i;
    e->year = 2000 + static_cast<int>(i % 3);
    e->action = static_cast<int>(i * 5 % 14);
    e->dirPath = i % 2 ? "/b/" : "/a/";
  }
  const int rc = DirListSort(fs.s, list, order);
  if (rc != 0 && rc != -1) __builtin_trap();
  if (list->files.count != 6) __builtin_trap();
  int walked = 0;
  for (void* p = ListFirst(&list->files); p; p = ListNext(p)) ++walked;
  if (walked != 6) __builtin_trap();
  DirListFree(list);
  return 0;
}
