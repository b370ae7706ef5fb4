#include "macro/macro.h"

#include "core/interp.h"
#include "core/message.h"
#include "core/text.h"
#include "filelist/filelist.h"
#include "platform/os.h"

namespace {

// NAME.C in the directory, the name matched without regard to case; "" when
// the directory holds no such file.
std::string SourceInDirectory(std::string_view directory, std::string_view fileName) {
  if (directory.empty()) return {};
  std::string path(directory);
  if (path.back() != '/') path += '/';
  path = OsPathFindCase(path + std::string(fileName));
  return OsStat(path).regular ? path : std::string();
}

}  // namespace

int MacroRun(Session* s, std::string_view commandLine) {
  std::size_t start = commandLine.find_first_not_of(' ');
  std::string_view name =
      start == std::string_view::npos ? std::string_view() : commandLine.substr(start);
  name = name.substr(0, name.find(' '));
  ShowMessage(s, "Macro '" + std::string(name) + "' can not run: macros are not available in this version yet.",
              MessageIn::Box);
  return -1;
}

std::string MacroSourcePath(Session* s, std::string_view name, MacroStart start) {
  std::string directory;
  std::size_t slash = name.rfind('/');
  if (slash != std::string_view::npos) {
    directory = std::string(name.substr(0, slash + 1));
    name.remove_prefix(slash + 1);
  }
  if (name.empty()) return {};
  const std::string fileName = TextUpper(name) + ".C";

  // A directory the caller named is where the macro is meant to come from.
  if (!directory.empty()) {
    std::string path = SourceInDirectory(directory, fileName);
    return path.empty() ? FindFileOnPath(s, "ZPATH.MACROS", fileName) : path;
  }
  std::string path = FindFileOnPath(s, "ZPATH.MACROS", fileName);
  if (!path.empty() || start == MacroStart::Automatic) return path;
  return SourceInDirectory(CommandDefaultDirectory(s), fileName);
}

namespace {

// A verb that no global command names runs as a macro.
[[maybe_unused]] const bool kRegistered =
    GlobalCommandRegisterOther([](Session* s, const PrimaryCommand& c) { MacroRun(s, c.text); });

}  // namespace
