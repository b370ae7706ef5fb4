// Opening a file under every record format and profile setting. The first
// four bytes choose the profile; the rest is the file:
//   byte 0: bit 0 RECFM F, bits 1-2 the file's character set (ISO 8859,
//           IBM-PC, EBCDIC), bit 3 0x1A ends the file, bit 4 strip trailing
//           blanks, bit 5 pad to the record length, bits 6-7 what a long
//           record does (fold, truncate, raise the length, raise and tell);
//   bytes 1-2: the record length (small ones most often);
//   byte 3: bits 0-3 TabsIn, bits 4-5 the sequence-number type, bit 6 the
//           display character set, bit 7 load in chunks (virtual load).
// The file is opened as a document alone, with no task, view or screen.

#include "core/session.h"
#include "core/varstore.h"
#include "document/document.h"
#include "document/fileload.h"
#include "tests/fuzz/document_check.h"
#include "tests/fuzz/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const std::uint8_t flags = data[0], more = data[3];
  const unsigned length = data[1] | (data[2] << 8);
  static const char* const kCharsets[] = {"ASCII-ISO8859", "ASCII-IBMPC", "EBCDIC", "EBCDIC"};
  static const char* const kNumberTypes[] = {"NONE", "COBOL", "STD", "COB+STD"};
  const int maxRecLen = 8 + static_cast<int>(length & 0x8000 ? length % 63993 : length % 200);
  auto flag = [](bool on) { return on ? "TRUE" : "FALSE"; };
  std::string profile;
  profile += std::string("Recfm=") + (flags & 1 ? "Fixed" : "Variable") + "\n";
  profile += std::string("CharsetFile=") + kCharsets[(flags >> 1) & 3] + "\n";
  profile += std::string("CharsetDisplay=") + (more & 0x40 ? "ASCII-IBMPC" : "ASCII-ISO8859") + "\n";
  profile += std::string("BOOLeofread=") + flag(flags & 8) + "\n";
  profile += std::string("BOOLstripblanks=") + flag(flags & 16) + "\n";
  profile += std::string("BOOLpadblanks=") + flag(flags & 32) + "\n";
  const int policy = flags >> 6;
  profile += std::string("BOOLtruncate=") + flag(policy == 1) + "\n";
  profile += std::string("BOOLautoincreasereclen=") + flag(policy >= 2) + "\n";
  profile += std::string("BOOLautoincreasenotify=") + flag(policy == 3) + "\n";
  profile += "MaxRecLen=" + std::to_string(maxRecLen) + "\n";
  profile += "TabsIn=" + std::to_string((more & 15) % 10) + "\n";
  profile += std::string("NumberType=") + kNumberTypes[(more >> 4) & 3] + "\n";

  Session s;
  s.varStore = VarStoreCreate();
  VarSetValue(&s, "ZPATH.FILEPROFILES", (FuzzDir() / "profiles").string());
  VarSetValue(&s, "ZEDITWRITELOCK", "FALSE");
  VarSetValue(&s, "ZEDITVIRTUALLOAD", more & 0x80 ? "TRUE" : "FALSE");
  VarSetValue(&s, "ZPROFILE", "FUZZ");
  FuzzWriteFile("profiles/FUZZ.fp", profile);
  Document doc;
  if (DocOpen(&doc, &s, FuzzWriteFile("f.txt", FuzzText(data + 4, size - 4))) == 0) {
    FuzzCheckDocument(&doc);
    while (LoadNextChunk(&doc) == 1) {
    }
    FuzzCheckDocument(&doc);
  }
  DocRelease(&doc);
  return 0;
}
