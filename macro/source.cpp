// The macro loader. Lines end at LF, CR LF or a lone CR. A line
// "#include "NAME"" or "#include <NAME>" (leading blanks allowed) loads NAME
// in its place; it makes no record of its own, but it counts as a line, so
// every record carries the line number the line has in its own file. A file
// already loaded, or being loaded (an include cycle), is not loaded again.
#include "macro/source.h"

#include <set>
#include <string>

#include "core/text.h"
#include "macro/context.h"

namespace {

constexpr std::string_view kInclude = "#include ";

// The length of the next piece of the text read at once: up to and including
// its line end, at most kSourceReadMax characters (a CR LF pair is not split).
std::size_t NextPiece(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') return i + 1;
    if (text[i] == '\r') return i + 1 < text.size() && text[i + 1] == '\n' ? i + 2 : i + 1;
    if (i + 1 == kSourceReadMax) return kSourceReadMax;
  }
  return text.size();
}

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

class Loader {
 public:
  explicit Loader(MacroContext& ctx) : ctx_(ctx) {}

  int Load(const std::string& fileName) {
    MacroHost& host = *ctx_.host;
    if (fileName.size() > kMacroNameMax) {
      host.ShowMessage("Macro source file name too long, " + fileName);
      return -1;
    }
    std::string path = host.FindInDirectory(ctx_.directory, fileName);
    std::optional<std::string> text;
    // Stamped before the read: an edit while it is read shows as a change.
    MacroHost::FileStamp stamp;
    if (!path.empty()) {
      stamp = host.Stamp(path);
      text = host.ReadFile(path);
    }
    if (!text) {
      path = host.FindOnMacroPath(fileName);
      if (!path.empty()) {
        stamp = host.Stamp(path);
        text = host.ReadFile(path);
      }
    }
    if (!text) {
      host.ShowMessage("Unable to read macro " + fileName);
      return -1;
    }
    ctx_.sourceFiles.emplace(fileName, path);
    ctx_.sourceStamps.emplace_back(path, stamp);
    loading_.insert(fileName);
    int rc = Read(fileName, *text);
    loading_.erase(fileName);
    return rc;
  }

 private:
  int Read(const std::string& fileName, std::string_view text) {
    int line = 0;
    bool lineStart = true;
    while (!text.empty()) {
      std::size_t n = NextPiece(text);
      std::string_view piece = text.substr(0, n);
      text.remove_prefix(n);
      if (lineStart) ++line;
      const bool continuing = lineStart;
      lineStart = IsLineEnd(piece.back()) || text.empty();
      if (continuing) {
        std::string_view rest = piece.substr(std::min(piece.find_first_not_of(' '), piece.size()));
        if (rest.starts_with(kInclude)) {
          if (Include(rest.substr(kInclude.size())) < 0) return -1;
          // The rest of a long include line is not source either.
          while (!lineStart && !text.empty()) {
            std::size_t m = NextPiece(text);
            lineStart = IsLineEnd(text[m - 1]);
            text.remove_prefix(m);
          }
          lineStart = true;
          continue;
        }
      }
      ctx_.sources.push_back({line, fileName, std::string(piece)});
    }
    return 0;
  }

  // An include line after "#include ": -1 stops the including file.
  int Include(std::string_view rest) {
    MacroHost& host = *ctx_.host;
    rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
    char close = 0;
    if (!rest.empty() && rest[0] == '"') close = '"';
    if (!rest.empty() && rest[0] == '<') close = '>';
    if (!close) {
      host.ShowMessage("#include name must be enclosed in double quotes or <>");
      return -1;
    }
    rest.remove_prefix(1);
    std::size_t end = 0;
    while (end < rest.size() && rest[end] != close && !IsLineEnd(rest[end])) ++end;
    if (end == rest.size() || rest[end] != close) {
      host.ShowMessage("#include name missing end quote or >");
      return -1;
    }
    std::string name = TextUpper(rest.substr(0, end));
    if (loading_.contains(name) || HasRecordOf(name)) {
      host.ShowMessage("Already processed #include for " + name);
      return 0;
    }
    // A missing include has its own message; the including file goes on.
    Load(name);
    return 0;
  }

  bool HasRecordOf(const std::string& name) const {
    for (const SRCREC& rec : ctx_.sources) {
      if (rec.file == name) return true;
    }
    return false;
  }

  MacroContext& ctx_;
  std::set<std::string> loading_;  // the files whose loading has begun and not ended
};

}  // namespace

int MacroSourceLoad(MacroContext& ctx, std::string_view fileName) {
  return Loader(ctx).Load(std::string(fileName));
}
