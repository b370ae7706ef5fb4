// Character sets of edited files and the translators between them: EBCDIC
// (code page 037), ASCII in the IBM-PC code page (437) and ASCII in ISO 8859-1.
// Each translator runs its bytes through a 256-entry table; the tables are
// generated into charset_tables.cpp by gen_charset_tables.py.
//
// Also the parts of the CHARSET edit command that do not need a task: its
// operand checks and messages.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

struct Session;

// The codes a file profile stores for a file's character set and its display set.
enum class Charset : int { Iso8859 = 0, IbmPc = 1, Ebcdic = 2 };

// "ASCII-ISO8859", "ASCII-IBMPC" or "EBCDIC", as messages name the sets; "" for
// a code that is none of them.
std::string_view CharsetName(Charset cs);

// Translators. Each takes the source bytes, the destination (which may be the
// source itself) and the length; with a null buffer or a length below 1 they do
// nothing and return 0.
//
// The EBCDIC/IBM-PC pair has two forms. For fixed-length records ('F') the pair
// is one-to-one over all 256 codes and EBCDIC 0x25 is the line feed; for
// variable-length records ('V') a line feed stays a line feed both ways and
// EBCDIC 0x25 is a blank. A record format of 'F' or 'V' selects that form for
// this and every later call of either translator in the session; any other
// value keeps the form the session chose last ('V' at start, and always 'V'
// without a session).
int EbcdicToIbmPc(Session* s, const char* src, char* dst, std::ptrdiff_t length, char recordFormat);
int IbmPcToEbcdic(Session* s, const char* src, char* dst, std::ptrdiff_t length, char recordFormat);
// These two have codes with no counterpart (EBCDIC 0x20-0x3F, ISO 0x80-0x9F):
// each becomes the substitution character and the result is -1, else 0. The
// substitution character is the session's, taken at the first call of each and
// kept in the session for the rest of the run.
int EbcdicToIso8859(Session* s, const char* src, char* dst, std::ptrdiff_t length);
int Iso8859ToEbcdic(Session* s, const char* src, char* dst, std::ptrdiff_t length);
int Iso8859ToIbmPc(Session* s, const char* src, char* dst, std::ptrdiff_t length);
int IbmPcToIso8859(Session* s, const char* src, char* dst, std::ptrdiff_t length);

// The translator from one set to another (a copy when both are the same),
// for the text of an edited file; the record format is as above. Between
// EBCDIC and an ASCII set it is one-to-one, so that a file opened and saved
// gives back every byte: each code shows as the translators above show it,
// but for the codes they fold together or substitute, which take display
// codes no other EBCDIC code uses. -1 when EBCDIC codes were met that the
// ISO-8859 set has no character for (0x20-0x3F, shown by those stand-ins),
// else 0.
int CharsetTranslate(Session* s, Charset from, Charset to, const char* src, char* dst,
                     std::ptrdiff_t length, char recordFormat);

// Tells the user, in a message box, that a file held codes of one set that do
// not translate to the other. Nothing when substituted is 0, or when the
// session's last warning was about the same file name, so a file is reported once per load
// however many of its records were affected.
void CharsetWarnUntranslatable(Session* s, std::string_view fileName, std::string_view fromSet,
                               std::string_view toSet, int substituted);

// CHARSET EBCDIC | ASCII, everything before the file profile changes: checks the
// operand and the file's state (modified, the set the file was loaded in) and
// shows the refusal in a message box. Returns -1 after a refusal; 0 with the set
// the file is to be reopened in otherwise (ASCII reopens in the display set).
int CharsetCommandCheck(Session* s, std::string_view parameter, bool modified,
                        std::string_view path, Charset fileCharset, Charset displayCharset,
                        Charset* reopenAs);

// The tables, indexed by the source byte. The entries of the substituted
// ranges are never read.
using CharsetTable = std::array<unsigned char, 256>;
extern const CharsetTable kEbcdicToIso8859;
extern const CharsetTable kIso8859ToEbcdic;
extern const CharsetTable kEbcdicToIbmPcF;
extern const CharsetTable kIbmPcToEbcdicF;
extern const CharsetTable kEbcdicToIbmPcV;
extern const CharsetTable kIbmPcToEbcdicV;
extern const CharsetTable kIso8859ToIbmPc;
extern const CharsetTable kIbmPcToIso8859;
