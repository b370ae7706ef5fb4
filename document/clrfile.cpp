// Colorization files on disk: found along ZPATH.COLORIZATION, faults shown in
// message boxes, written through a temporary file put in place when whole.
#include <cstdio>
#include <string>

#include "core/session.h"
#include "document/clr.h"
#include "document/document.h"
#include "core/searchpath.h"

namespace {

constexpr std::string_view kPathVariable = "ZPATH.COLORIZATION";

}  // namespace

// The caller owns the returned record and frees it with ClrFree.
ClrDef* ClrRead(Session* s, std::string_view typeName) {
  if (typeName.empty()) return nullptr;
  const std::string fileName = std::string(typeName) + ".clr";
  PathFile file = FileOpenByPath(s, kPathVariable, fileName, "r");
  if (!file) return nullptr;
  std::string text;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) text.append(buffer, n);
  // fread gives 0 both at the end and on an error, so the error flag must be asked for, and before
  // the file is closed. Otherwise half a file would be parsed as a whole one.
  const bool readError = std::ferror(file.get()) != 0;
  file.Close();
  if (readError) {
    DocumentMessage(s, "Colorization file " + fileName + " could not be read.", MessageIn::Box);
    return nullptr;
  }
  // The flag travels through a local copy, so reading also works without a session; the message
  // may then appear on each read.
  bool shown = s ? s->clrWordBeforeSetShown : false;
  ClrParseResult result = ClrParse(typeName, fileName, text, &shown);
  if (s) s->clrWordBeforeSetShown = shown;
  // Messages are shown for an accepted type too, for instance for duplicate words.
  for (const std::string& m : result.messages) DocumentMessage(s, m, MessageIn::Box);
  // Gives up ownership, as the result would otherwise free the record on return; null when the
  // type was rejected.
  return result.def.release();
}

void ClrWrite(Session* s, const ClrDef* def) {
  if (!def) return;
  const std::string fileName = def->typeName + ".clr";
  PathFile file = FileOpenByPath(s, kPathVariable, fileName, "w");
  bool ok = static_cast<bool>(file);
  if (ok) {
    const std::string text = ClrFormat(*def);
    ok = std::fwrite(text.data(), 1, text.size(), file.get()) == text.size();
    // Close stands first so that it runs even after a short write, and its own failure counts as
    // well.
    ok = file.Close() && ok;
  }
  if (!ok) DocumentMessage(s, "Unable to open '" + fileName + "' for write.", MessageIn::Box);
}
