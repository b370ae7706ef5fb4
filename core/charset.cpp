#include "core/charset.h"

#include <cstring>
#include <string>

#include "core/message.h"
#include "core/session.h"

namespace {

// The record-format form of the EBCDIC/IBM-PC pair. It is kept between calls,
// so a caller that names neither 'F' nor 'V' gets the form chosen last.
bool g_fixedForm = false;

// Each substituting translator takes the session's substitution character at
// its first call and keeps it for the run; the warning reads these so that it
// names the character actually put into the text.
char g_ebcdicToIsoSubst = '\0';
char g_isoToEbcdicSubst = '\0';

std::string g_lastWarnedFile;

constexpr std::string_view kEbcdicName = "EBCDIC";

bool Unusable(const char* src, const char* dst, std::ptrdiff_t length) {
  return src == nullptr || dst == nullptr || length < 1;
}

void Translate(const CharsetTable& table, const char* src, char* dst, std::ptrdiff_t length) {
  for (std::ptrdiff_t i = 0; i < length; ++i)
    dst[i] = static_cast<char>(table[static_cast<unsigned char>(src[i])]);
}

char SessionSubst(const Session* s) { return s != nullptr ? s->substChar : '?'; }

// Looks up every byte outside [lo, hi]; those inside become the substitution
// character, taken into the cache on first use.
int TranslateSubstituting(Session* s, char& cache, unsigned char lo, unsigned char hi,
                          const CharsetTable& table, const char* src, char* dst,
                          std::ptrdiff_t length) {
  if (Unusable(src, dst, length)) return 0;
  if (cache == '\0') cache = SessionSubst(s);
  int result = 0;
  for (std::ptrdiff_t i = 0; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(src[i]);
    if (byte >= lo && byte <= hi) {
      dst[i] = cache;
      result = -1;
    } else {
      dst[i] = static_cast<char>(table[byte]);
    }
  }
  return result;
}

void SetRecordForm(char recordFormat) {
  if (recordFormat == 'F')
    g_fixedForm = true;
  else if (recordFormat == 'V')
    g_fixedForm = false;
}

std::string Quoted(std::string_view path, std::string_view rest) {
  std::string text = "'";
  text += path;
  text += "'";
  text += rest;
  return text;
}

}  // namespace

std::string_view CharsetName(Charset cs) {
  switch (cs) {
    case Charset::Iso8859: return "ASCII-ISO8859";
    case Charset::IbmPc: return "ASCII-IBMPC";
    case Charset::Ebcdic: return kEbcdicName;
  }
  return "";
}

int EbcdicToIbmPc(Session*, const char* src, char* dst, std::ptrdiff_t length, char recordFormat) {
  if (Unusable(src, dst, length)) return 0;
  SetRecordForm(recordFormat);
  Translate(g_fixedForm ? kEbcdicToIbmPcF : kEbcdicToIbmPcV, src, dst, length);
  return 0;
}

int IbmPcToEbcdic(Session*, const char* src, char* dst, std::ptrdiff_t length, char recordFormat) {
  if (Unusable(src, dst, length)) return 0;
  SetRecordForm(recordFormat);
  Translate(g_fixedForm ? kIbmPcToEbcdicF : kIbmPcToEbcdicV, src, dst, length);
  return 0;
}

int EbcdicToIso8859(Session* s, const char* src, char* dst, std::ptrdiff_t length) {
  return TranslateSubstituting(s, g_ebcdicToIsoSubst, 0x20, 0x3F, kEbcdicToIso8859, src, dst,
                               length);
}

int Iso8859ToEbcdic(Session* s, const char* src, char* dst, std::ptrdiff_t length) {
  return TranslateSubstituting(s, g_isoToEbcdicSubst, 0x80, 0x9F, kIso8859ToEbcdic, src, dst,
                               length);
}

int Iso8859ToIbmPc(Session*, const char* src, char* dst, std::ptrdiff_t length) {
  if (Unusable(src, dst, length)) return 0;
  Translate(kIso8859ToIbmPc, src, dst, length);
  return 0;
}

int IbmPcToIso8859(Session*, const char* src, char* dst, std::ptrdiff_t length) {
  if (Unusable(src, dst, length)) return 0;
  Translate(kIbmPcToIso8859, src, dst, length);
  return 0;
}

int CharsetTranslate(Session* s, Charset from, Charset to, const char* src, char* dst,
                     std::ptrdiff_t length, char recordFormat) {
  if (Unusable(src, dst, length)) return 0;
  switch (from) {
    case Charset::Ebcdic:
      if (to == Charset::Iso8859) return EbcdicToIso8859(s, src, dst, length);
      if (to == Charset::IbmPc) return EbcdicToIbmPc(s, src, dst, length, recordFormat);
      break;
    case Charset::Iso8859:
      if (to == Charset::Ebcdic) return Iso8859ToEbcdic(s, src, dst, length);
      if (to == Charset::IbmPc) return Iso8859ToIbmPc(s, src, dst, length);
      break;
    case Charset::IbmPc:
      if (to == Charset::Ebcdic) return IbmPcToEbcdic(s, src, dst, length, recordFormat);
      if (to == Charset::Iso8859) return IbmPcToIso8859(s, src, dst, length);
      break;
  }
  // The same set (or a code that names none): the text stays as it is.
  if (src != dst) std::memmove(dst, src, static_cast<std::size_t>(length));
  return 0;
}

void CharsetWarnUntranslatable(Session* s, std::string_view fileName, std::string_view fromSet,
                               std::string_view toSet, int substituted) {
  if (substituted == 0 || fileName == g_lastWarnedFile) return;
  g_lastWarnedFile = fileName;
  // Name the character the translator of this direction actually put in; the
  // session's may have changed since that translator took its own.
  char subst = '\0';
  if (fromSet == kEbcdicName)
    subst = g_ebcdicToIsoSubst;
  else if (toSet == kEbcdicName)
    subst = g_isoToEbcdicSubst;
  if (subst == '\0') subst = SessionSubst(s);

  std::string text = "File ";
  text += Quoted(fileName, " has some ");
  text += fromSet;
  text += " character codes which do not translate to ";
  text += toSet;
  text += ".\n\nCharacter '";
  text += subst;
  text += "' substituted for non-tranlatable character codes.";
  ShowMessage(s, text, 1);
}

int CharsetCommandCheck(Session* s, std::string_view parameter, bool modified,
                        std::string_view path, Charset fileCharset, Charset displayCharset,
                        Charset* reopenAs) {
  if (parameter.empty()) {
    ShowMessage(s, "CHARSET command requires one parameter:  P1 = [ebcdic | ascii]", 1);
    return -1;
  }
  std::string word(parameter);
  for (char& c : word)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');

  if (modified) {
    ShowMessage(s, Quoted(path, " modified, can not change charset.\n\nInvoke CANCEL, then reload."),
                1);
    return -1;
  }
  Charset target;
  if (word == "EBCDIC") {
    if (fileCharset == Charset::Ebcdic) {
      ShowMessage(s, Quoted(path, " already loaded as EBCDIC, command ignored"), 1);
      return -1;
    }
    target = Charset::Ebcdic;
  } else if (word == "ASCII") {
    if (fileCharset == Charset::Iso8859 || fileCharset == Charset::IbmPc) {
      ShowMessage(s, Quoted(path, " already loaded as ASCII, command ignored"), 1);
      return -1;
    }
    target = displayCharset;
  } else {
    ShowMessage(s, "CHARSET parameter must be one of:  ebcdic | ascii", 1);
    return -1;
  }
  if (reopenAs != nullptr) *reopenAs = target;
  return 0;
}

void CharsetResetState() {
  g_fixedForm = false;
  g_ebcdicToIsoSubst = '\0';
  g_isoToEbcdicSubst = '\0';
  g_lastWarnedFile.clear();
}
