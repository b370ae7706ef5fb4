// Reporting errors into errmsg.txt and merging the list into the source.
#include "macro/errlist.h"

#include <string>

#include "macro/context.h"

namespace {

constexpr std::string_view kErrorListName = "errmsg.txt";

std::string JoinPath(std::string_view directory, std::string_view name) {
  std::string path(directory);
  if (!path.empty() && path.back() != '/') path += '/';
  return path + std::string(name);
}

// The full name of a source file of the macro: where it was read from, else
// where it would be looked for; the bare name when it is nowhere.
std::string SourceFullName(MacroContext& ctx, const std::string& file) {
  if (auto it = ctx.sourceFiles.find(file); it != ctx.sourceFiles.end()) return it->second;
  std::string path = ctx.host->FindInDirectory(ctx.directory, file);
  if (path.empty()) path = ctx.host->FindOnMacroPath(file);
  return path.empty() ? file : path;
}

// The error list's first line: the name of the source file of the first error.
std::string FirstLine(std::string_view text) { return std::string(text.substr(0, text.find('\n'))); }

// A command operand that a blank, ';' or quote in it cannot split: quoted.
// Empty when the text holds both kinds of quote.
std::string QuotedOperand(std::string_view text) {
  const char quote = text.find('"') == std::string_view::npos ? '"' : '\'';
  if (text.find(quote) != std::string_view::npos) return {};
  return quote + std::string(text) + quote;
}

}  // namespace

void MacroErrorReport(MacroContext& ctx, const SourcePos& at, std::string_view message) {
  ctx.error = true;
  ctx.lastMessage = std::string(message);
  const std::string fullName = SourceFullName(ctx, at.file);
  const std::string line =
      fullName + "(" + std::to_string(at.line) + "," + std::to_string(at.column) + ") " + std::string(message);

  if (!ctx.errorListOpen) {
    // The list goes beside the source actually loaded, never over a file of
    // the user's elsewhere; else into the user's own state directory.
    const std::string text = fullName + "\n" + line + "\n";
    for (const std::string& directory : {ctx.directory, ctx.host->UserStateDirectory()}) {
      if (directory.empty()) continue;
      std::string path = JoinPath(directory, kErrorListName);
      if (ctx.host->WriteFile(path, text)) {
        ctx.errorListOpen = true;
        ctx.errorListPath = path;
        ctx.errorListText = text;
        return;
      }
    }
    ctx.host->ShowMessage(line);
    return;
  }
  std::string text = ctx.errorListText + line + "\n";
  if (ctx.host->WriteFile(ctx.errorListPath, text)) {
    ctx.errorListText = std::move(text);
  } else {
    ctx.host->ShowMessage(line);
  }
}

void MacroErrorListMerge(MacroContext& ctx) {
  if (!ctx.errorListOpen) return;
  ctx.errorListOpen = false;
  MacroHost& host = *ctx.host;
  if (host.GetVariable("ZNEWEDITS") != "KeepInCurrentSession") {
    host.ShowMessage(
        "Options, Editor, 'NewEdits' must be set to 'KeepInCurrentSession' to enable merging of error messages "
        "with macro source.\n\nOtherwise we browse raw message file.");
    if (std::string list = QuotedOperand(ctx.errorListPath); !list.empty()) host.RunGlobalCommand("browse " + list);
    return;
  }
  std::optional<std::string> text = host.ReadFile(ctx.errorListPath);
  if (!text) return;
  std::string source = QuotedOperand(FirstLine(*text).substr(0, 255));
  std::string list = QuotedOperand(ctx.errorListPath);
  if (source.empty() || list.empty()) return;
  host.RunGlobalCommand("edit " + source);
  host.RunCommand("mergemsg " + list);
  host.RunCommand("top;locate special");
}
