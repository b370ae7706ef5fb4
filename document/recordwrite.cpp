#include "document/recordwrite.h"

#include <cerrno>
#include <string>

#include "core/charset.h"
#include "core/lists.h"
#include "core/session.h"
#include "document/document.h"
#include "document/fileload.h"
#include "document/fileprofile.h"
#include "document/line.h"

namespace {

int (*g_writeHook)(std::int64_t, std::size_t) = nullptr;

// The bytes written after each RECFM V record for a terminator name.
std::string TerminatorBytes(std::string_view name) {
  if (name == "LF") return "\n";
  if (name == "CR") return "\r";
  return "\r\n";
}

}  // namespace

Written DocWriteRecords(Document* doc, SaveFile* out, int* tooLong) {
  Session* s = doc->session;
  const FileProfile* p = doc->profile;
  const int max = p->MaxRecLen;
  const bool fixed = p->Recfm == 'F';
  const bool ebcdic = p->CharsetFile == static_cast<int>(Charset::Ebcdic);
  const auto display = static_cast<Charset>(p->CharsetDisplay);
  // TABs are looked for in the file's own bytes when it is read, where an
  // EBCDIC file has none; compressing its blanks would change its text.
  const bool compress = !fixed && !ebcdic && p->TabsOut >= 1;
  std::string translated, compressed;
  int n = 0;
  for (auto* line = static_cast<Line*>(ListFirst(&doc->lines)); line; line = LineNext(line)) {
    if (line->type != LineType::Data) continue;
    ++n;
    if ((fixed || p->BOOLpadblanks) && line->length < max) LinePad(doc, line, max);
    int length = line->length;
    if (length > max) {
      // Blanks past the record length are padding; anything else would be
      // lost by writing the record cut.
      for (int c = max; c < length; ++c) {
        if (line->text[c] != ' ') {
          *tooLong = n;
          return Written::TooLong;
        }
      }
      length = max;
    }
    if (!fixed && p->BOOLstripblanks) {
      while (length > 0 && line->text[length - 1] == ' ') --length;
    }
    const char* data = line->text;
    if (compress && length > 0) {
      TabsCompress(compressed, std::string_view(data, static_cast<std::size_t>(length)), p->TabsOut);
      data = compressed.data();
      length = static_cast<int>(compressed.size());
    }
    if (ebcdic && length > 0) {
      translated.resize(static_cast<std::size_t>(length));
      if (CharsetTranslate(s, display, Charset::Ebcdic, data, translated.data(), length, fixed ? 'F' : 'V') < 0)
        CharsetWarnUntranslatable(s, doc->path, CharsetName(display), "EBCDIC", 1);
      data = translated.data();
    }
    if (SaveWriteTerminator(p, out, data, length) != 0) return Written::LineFailed;
  }
  return Written::All;
}

std::string DocRecordTerminator(Document* doc) {
  const TaskFile* f = doc ? doc->file : nullptr;
  const FileProfile* p = doc ? doc->profile : nullptr;
  if (f && !f->terminator.empty()) return TerminatorBytes(f->terminator);
  return TerminatorBytes(p ? std::string_view(p->NewFileRecordTerminator) : std::string_view("LF"));
}

void SaveSetWriteHook(int (*hook)(std::int64_t, std::size_t)) { g_writeHook = hook; }

int SaveWrite(SaveFile* file, const char* data, int length) {
  if (!file || length < 0) return -1;
  const auto size = static_cast<std::size_t>(length);
  if (g_writeHook && g_writeHook(file->written, size) != 0) {
    file->error = ENOSPC;  // as a full disk would answer
    return -1;
  }
  if (!file->file.Write(data, size)) {
    file->error = file->file.Error();
    return -1;
  }
  file->written += length;
  return 0;
}

int SaveWriteTerminator(const FileProfile* profile, SaveFile* file, const char* data, int length) {
  if (length > 0 && SaveWrite(file, data, length) != 0) return -1;
  if (profile->Recfm == 'F') return 0;
  return SaveWrite(file, file->terminator.data(), static_cast<int>(file->terminator.size()));
}

void TabsCompress(std::string& out, std::string_view in, int width) {
  out.clear();
  if (width < 1) {
    out.assign(in);
    return;
  }
  const auto w = static_cast<std::size_t>(width);
  std::size_t column = 0;
  std::size_t i = 0;
  while (i < in.size()) {
    if (in[i] == ' ') {
      std::size_t k = 0;
      while (k < w && i + k < in.size() && in[i + k] == ' ') ++k;
      // The blanks up to the tab position the run reaches, when it reaches
      // one and they are two or more.
      std::size_t stop = (column + k) / w * w;
      if (stop >= column + 2) {
        out.push_back('\t');
        i += stop - column;
        column = stop;
        continue;
      }
    }
    out.push_back(in[i]);
    ++i;
    ++column;
  }
}
