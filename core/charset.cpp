#include "core/charset.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "core/message.h"
#include "core/session.h"
#include "core/text.h"

namespace {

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
// character, which the session's field taken keeps from the first use on.
int TranslateSubstituting(Session* s, char Session::*taken, unsigned char lo, unsigned char hi,
                          const CharsetTable& table, const char* src, char* dst,
                          std::ptrdiff_t length) {
  if (Unusable(src, dst, length)) return 0;
  char noSession = '\0';
  char& cache = s != nullptr ? s->*taken : noSession;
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

// Whether the EBCDIC/IBM-PC pair takes its fixed-record form. The session
// keeps the form chosen last for a caller that names neither 'F' nor 'V'.
bool FixedForm(Session* s, char recordFormat) {
  bool noSession = false;
  bool& fixed = s != nullptr ? s->ebcdicPcFixedForm : noSession;
  if (recordFormat == 'F')
    fixed = true;
  else if (recordFormat == 'V')
    fixed = false;
  return fixed;
}

// The tables an EBCDIC file is edited through: one-to-one, so that every code
// of the file comes back as it was when the text is saved. Each code shows as
// the translator to the display set has it, unless that translator folds it
// together with others: then the code that the way back gives that display
// code keeps it, and the codes folded away (and those of the substituted
// range) take the display codes no other EBCDIC code shows as, the blank-like
// ones (NUL, no-break space, soft hyphen) first for codes shown as a blank.
struct FilePair {
  CharsetTable load{}, save{};
};

FilePair MakeFilePair(const CharsetTable& shown, const CharsetTable& back, int substLo, int substHi) {
  auto substituted = [&](int e) { return e >= substLo && e <= substHi; };
  std::array<int, 256> users{};
  for (int e = 0; e < 256; ++e)
    if (!substituted(e)) ++users[shown[e]];
  FilePair pair;
  std::array<bool, 256> taken{}, placed{};
  for (int e = 0; e < 256; ++e) {
    if (substituted(e)) continue;
    const int t = shown[e];
    if (users[t] == 1 || back[t] == e) {
      pair.load[e] = static_cast<unsigned char>(t);
      taken[t] = placed[e] = true;
    }
  }
  std::vector<int> spare;
  for (int t : {0x00, 0xA0, 0xAD})
    if (!taken[t]) spare.push_back(t);
  for (int t = 0; t < 256; ++t)
    if (!taken[t] && t != 0x00 && t != 0xA0 && t != 0xAD) spare.push_back(t);
  std::size_t next = 0;
  for (bool blank : {true, false}) {
    for (int e = 0; e < 256; ++e) {
      if (placed[e] || (!substituted(e) && shown[e] == 0x20) != blank) continue;
      pair.load[e] = static_cast<unsigned char>(spare[next++]);
      placed[e] = true;
    }
  }
  for (int e = 0; e < 256; ++e) pair.save[pair.load[e]] = static_cast<unsigned char>(e);
  return pair;
}

const FilePair& IsoFilePair() {
  static const FilePair pair = MakeFilePair(kEbcdicToIso8859, kIso8859ToEbcdic, 0x20, 0x3F);
  return pair;
}

const FilePair& IbmPcFilePairV() {
  static const FilePair pair = MakeFilePair(kEbcdicToIbmPcV, kIbmPcToEbcdicV, 256, 256);
  return pair;
}

// EBCDIC to the display set and back for an edited file; the F form of the
// IBM-PC pair is one-to-one already. Codes the display set cannot show are
// still reported (-1), for the warning at load.
int TranslateFile(Session* s, Charset from, Charset to, const char* src, char* dst, std::ptrdiff_t length,
                  char recordFormat) {
  const bool load = from == Charset::Ebcdic;
  if (to == Charset::Iso8859 || from == Charset::Iso8859) {
    int result = 0;
    if (load) {
      for (std::ptrdiff_t i = 0; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(src[i]);
        if (byte >= 0x20 && byte <= 0x3F) result = -1;
      }
    }
    Translate(load ? IsoFilePair().load : IsoFilePair().save, src, dst, length);
    return result;
  }
  if (FixedForm(s, recordFormat))
    Translate(load ? kEbcdicToIbmPcF : kIbmPcToEbcdicF, src, dst, length);
  else
    Translate(load ? IbmPcFilePairV().load : IbmPcFilePairV().save, src, dst, length);
  return 0;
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

int EbcdicToIbmPc(Session* s, const char* src, char* dst, std::ptrdiff_t length, char recordFormat) {
  if (Unusable(src, dst, length)) return 0;
  Translate(FixedForm(s, recordFormat) ? kEbcdicToIbmPcF : kEbcdicToIbmPcV, src, dst, length);
  return 0;
}

int IbmPcToEbcdic(Session* s, const char* src, char* dst, std::ptrdiff_t length, char recordFormat) {
  if (Unusable(src, dst, length)) return 0;
  Translate(FixedForm(s, recordFormat) ? kIbmPcToEbcdicF : kIbmPcToEbcdicV, src, dst, length);
  return 0;
}

int EbcdicToIso8859(Session* s, const char* src, char* dst, std::ptrdiff_t length) {
  return TranslateSubstituting(s, &Session::ebcdicToIsoSubst, 0x20, 0x3F, kEbcdicToIso8859, src, dst,
                               length);
}

int Iso8859ToEbcdic(Session* s, const char* src, char* dst, std::ptrdiff_t length) {
  return TranslateSubstituting(s, &Session::isoToEbcdicSubst, 0x80, 0x9F, kIso8859ToEbcdic, src, dst,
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
  const Charset other = from == Charset::Ebcdic ? to : to == Charset::Ebcdic ? from : Charset::Ebcdic;
  if (other == Charset::Iso8859 || other == Charset::IbmPc) return TranslateFile(s, from, to, src, dst, length, recordFormat);
  if (from == Charset::Iso8859 && to == Charset::IbmPc) return Iso8859ToIbmPc(s, src, dst, length);
  if (from == Charset::IbmPc && to == Charset::Iso8859) return IbmPcToIso8859(s, src, dst, length);
  // The same set (or a code that names none): the text stays as it is.
  if (src != dst) std::memmove(dst, src, static_cast<std::size_t>(length));
  return 0;
}

void CharsetWarnUntranslatable(Session* s, std::string_view fileName, std::string_view fromSet,
                               std::string_view toSet, int substituted) {
  if (substituted == 0 || (s != nullptr && fileName == s->charsetWarnedFile)) return;
  if (s != nullptr) s->charsetWarnedFile = fileName;
  // Name the character the translator of this direction actually put in; the
  // session's may have changed since that translator took its own.
  char subst = '\0';
  if (s != nullptr && fromSet == kEbcdicName)
    subst = s->ebcdicToIsoSubst;
  else if (s != nullptr && toSet == kEbcdicName)
    subst = s->isoToEbcdicSubst;
  if (subst == '\0') subst = SessionSubst(s);

  std::string text = "File ";
  text += Quoted(fileName, " has some ");
  text += fromSet;
  text += " character codes which do not translate to ";
  text += toSet;
  text += ".\n\nCharacter '";
  text += subst;
  text += "' substituted for non-tranlatable character codes.";
  ShowMessage(s, text, MessageIn::Box);
}

int CharsetCommandCheck(Session* s, std::string_view parameter, bool modified,
                        std::string_view path, Charset fileCharset, Charset displayCharset,
                        Charset* reopenAs) {
  if (parameter.empty()) {
    ShowMessage(s, "CHARSET command requires one parameter:  P1 = [ebcdic | ascii]", MessageIn::Box);
    return -1;
  }
  const std::string word = TextUpper(parameter);

  if (modified) {
    ShowMessage(s, Quoted(path, " modified, can not change charset.\n\nInvoke CANCEL, then reload."),
                MessageIn::Box);
    return -1;
  }
  Charset target;
  if (word == "EBCDIC") {
    if (fileCharset == Charset::Ebcdic) {
      ShowMessage(s, Quoted(path, " already loaded as EBCDIC, command ignored"), MessageIn::Box);
      return -1;
    }
    target = Charset::Ebcdic;
  } else if (word == "ASCII") {
    if (fileCharset == Charset::Iso8859 || fileCharset == Charset::IbmPc) {
      ShowMessage(s, Quoted(path, " already loaded as ASCII, command ignored"), MessageIn::Box);
      return -1;
    }
    target = displayCharset;
  } else {
    ShowMessage(s, "CHARSET parameter must be one of:  ebcdic | ascii", MessageIn::Box);
    return -1;
  }
  if (reopenAs != nullptr) *reopenAs = target;
  return 0;
}

