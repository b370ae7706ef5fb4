/*
 * Keeps one registered chooser function and passes requests on to it; with none registered, the
 * user is told and no files come back.
 */
#include "core/filechooser.h"

#include "core/message.h"

namespace {
// Filled as the program loads, from another file's namespace-scope initialiser.
FileChooserFunction& Chooser() {
  // Local to the function, so it is ready whichever file's initialiser runs first.
  static FileChooserFunction run = nullptr;
  return run;
}
}  // namespace

bool FileChooserRegister(FileChooserFunction run) {
  Chooser() = run;
  return true;
}

FileChooserFunction FileChooserRegistered() { return Chooser(); }

FileChooserResult FileChooserRun(Session* s, const FileChooserRequest& request) {
  if (Chooser()) return Chooser()(s, request);
  ShowNotAvailable(s, "The file-open dialog");
  return {.files = {}, .filterIndex = request.filterIndex, .readOnly = request.readOnly};
}
