#include "core/pobj.h"

#include <cstdio>

#include "core/message.h"
#include "core/searchpath.h"

namespace {

// Walks a text line by line: each line without its line feed and a CR before
// it, cut to what a line read keeps. A long line is one line: what is cut off
// never reads as a line of its own.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : rest_(text) {}
  bool Next(std::string_view& line) {
    if (rest_.empty()) return false;
    size_t lf = rest_.find('\n');
    line = rest_.substr(0, lf);
    rest_ = lf == std::string_view::npos ? std::string_view() : rest_.substr(lf + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    line = line.substr(0, kPObjLineMax);
    return true;
  }

 private:
  std::string_view rest_;
};

// The whole of a file opened along a search path, which is closed; false
// when it could not be opened or read.
bool ReadAll(PathFile file, std::string& text) {
  if (!file) return false;
  char chunk[4096];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) text.append(chunk, got);
  return file.Close();
}

std::string FileName(std::string_view baseName, std::string_view extension) {
  return std::string(baseName) + std::string(extension);
}

}  // namespace

PObjText PObjParse(std::string_view text, int n) {
  PObjText out;
  if (n < 1) return out;
  out.keywords.assign(static_cast<size_t>(n), "");
  out.values.assign(static_cast<size_t>(n), "");
  LineReader lines(text);
  std::string_view line;
  for (size_t i = 0; i < out.keywords.size() && lines.Next(line); ++i) {
    size_t eq = line.find('=');
    std::string_view keyword = line.substr(0, eq);
    std::string_view value = eq == std::string_view::npos ? std::string_view() : line.substr(eq + 1);
    if (keyword.size() > kPObjKeywordMax || value.size() > kPObjValueMax) {
      out.fault = keyword.size() > kPObjKeywordMax ? PObjFault::KeywordTooLong : PObjFault::ValueTooLong;
      out.faultKeyword = keyword;
      break;
    }
    out.keywords[i] = keyword;
    out.values[i] = value;
  }
  return out;
}

std::string PObjFindValue(std::string_view text, std::string_view keyword) {
  LineReader lines(text);
  std::string_view line;
  while (lines.Next(line)) {
    if (line.size() > keyword.size() && line.starts_with(keyword) && line[keyword.size()] == '=') {
      return std::string(line.substr(keyword.size() + 1));
    }
  }
  return "";
}

std::string PObjFormat(int n, const std::vector<std::string>& keywords, const std::vector<std::string>& values) {
  std::string text;
  for (size_t i = 0; n > 0 && i < static_cast<size_t>(n); ++i) {
    if (i < keywords.size()) text += keywords[i];
    text += '=';
    if (i < values.size()) text += values[i];
    text += '\n';
  }
  return text;
}

int PObjRead(Session* s, std::string_view pathVariable, std::string_view baseName, std::string_view extension,
             int n, std::vector<std::string>& keywords, std::vector<std::string>& values) {
  if (n < 1) return 0;
  keywords.assign(static_cast<size_t>(n), "");
  values.assign(static_cast<size_t>(n), "");
  std::string fileName = FileName(baseName, extension);
  std::string text;
  if (!ReadAll(FileOpenByPath(s, pathVariable, fileName, "r"), text)) {
    ShowMessage(s, "PObjRead: unable to open control file '" + fileName + "' for read.", MessageIn::Box);
    return -1;
  }
  PObjText parsed = PObjParse(text, n);
  keywords = std::move(parsed.keywords);
  values = std::move(parsed.values);
  switch (parsed.fault) {
    case PObjFault::None: return 0;
    case PObjFault::KeywordTooLong:
      ShowMessage(s,
                  "PObjRead: control file '" + fileName + "', keyword '" + parsed.faultKeyword +
                      "' exceeds max length allowed.",
                  MessageIn::Box);
      return -1;
    case PObjFault::ValueTooLong:
      ShowMessage(s,
                  "PObjRead: control file '" + fileName + "', keyword '" + parsed.faultKeyword +
                      "' has value which exceeds max length allowed.",
                  MessageIn::Box);
      return -1;
  }
  return -1;
}

std::string PObjGetValue(Session* s, std::string_view pathVariable, std::string_view baseName,
                         std::string_view extension, std::string_view keyword) {
  std::string text;
  if (!ReadAll(FileOpenByPath(s, pathVariable, FileName(baseName, extension), "r"), text)) return "";
  return PObjFindValue(text, keyword);
}

int PObjWrite(Session* s, std::string_view pathVariable, std::string_view baseName, std::string_view extension,
              int n, const std::vector<std::string>& keywords, const std::vector<std::string>& values) {
  if (n < 1) return 0;
  // Every slot is checked before anything is written, so that a short slot
  // list never leaves a control file cut short.
  for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
    if (i >= keywords.size()) {
      ShowMessage(s, "PObjWrite: internal error, null keyword pointer.", MessageIn::Box);
      return -1;
    }
    if (i >= values.size()) {
      ShowMessage(s, "PObjWrite: internal error, null value pointer.", MessageIn::Box);
      return -1;
    }
  }
  std::string fileName = FileName(baseName, extension);
  // The file is put in place whole when it is closed, or not at all.
  PathFile file = FileOpenByPath(s, pathVariable, fileName, "w");
  std::string text = PObjFormat(n, keywords, values);
  if (!file || std::fwrite(text.data(), 1, text.size(), file.get()) != text.size() || !file.Close()) {
    ShowMessage(s, "PObjWrite: unable to open control file '" + fileName + "' for write.", MessageIn::Box);
    return -1;
  }
  return 0;
}
