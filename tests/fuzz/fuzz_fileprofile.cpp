// A file profile (.fp) as the editor reads it. What is read is written back,
// and reading and writing that again gives the same file. The document
// library alone reads and writes it.
#include <cstdio>

#include "core/session.h"
#include "core/varstore.h"
#include "document/fileprofile.h"
#include "tests/fuzz/fuzz_files.h"
#include "tests/support/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Session s;
  s.varStore = VarStoreCreate();
  VarSetValue(&s, "ZPATH.FILEPROFILES", (FuzzDir() / "profiles").string());
  FuzzWriteFile("profiles/FUZZ.fp", FuzzText(data, size));
  std::string written[2];
  for (std::string& text : written) {
    FileProfile* p = ReadFileProfile(&s, "FUZZ");
    p->readIncomplete = false;
    if (WriteFileProfile(&s, p, 0) != 0) __builtin_trap();
    FileProfileFree(&s, p);
    text = ReadAll(FuzzDir() / "profiles" / "FUZZ.fp");
  }
  if (written[0] != written[1]) {
    std::fprintf(stderr, "first written:\n%s\nsecond written:\n%s\n", written[0].c_str(), written[1].c_str());
    __builtin_trap();
  }
  return 0;
}
