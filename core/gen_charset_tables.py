#!/usr/bin/env python3
"""Writes core/charset_tables.cpp, the byte tables of the six character-set
translators, from the published code pages: EBCDIC code page 037, IBM-PC code
page 437 and ISO 8859-1 (Python's cp037 and cp437 codecs; ISO 8859-1 is the
first 256 Unicode code points).

Most entries are what the code pages say. The exceptions below are
deliberate and stay: text converted with them before must convert the same
way again.

Usage: gen_charset_tables.py [output]   (default: charset_tables.cpp beside
this script). With --check, compares instead of writing and exits 1 when the
file is out of date.
"""

import os
import sys

QUESTION = 0x3F  # '?' in both ASCII sets
SPACE = 0x20


def ebcdic_char(code):
    return bytes([code]).decode("cp037")


def pc_code(ch):
    try:
        return ch.encode("cp437")[0]
    except UnicodeEncodeError:
        return None


def pc_char(code):
    return bytes([code]).decode("cp437")


def ebcdic_code(ch):
    return ch.encode("cp037")[0]


def iso_code(ch):
    return ord(ch) if ord(ch) < 256 else None


# EBCDIC to ISO 8859-1. 0x20 to 0x3F are never looked up: the translator puts
# the substitution character there, so those entries only hold a '?'.
def ebcdic_to_iso():
    t = [0] * 256
    t[0x00] = SPACE
    for b in range(0x01, 0x20):
        t[b] = b
    for b in range(0x20, 0x40):
        t[b] = QUESTION
    for b in range(0x40, 0xFF):
        t[b] = iso_code(ebcdic_char(b))
    t[0x41] = SPACE  # no-break space
    t[0xCA] = SPACE  # soft hyphen
    t[0xFF] = SPACE
    return t


# ISO 8859-1 to EBCDIC. 0x80 to 0x9F are never looked up (substituted); their
# entries hold the EBCDIC '?'.
def iso_to_ebcdic():
    t = [0] * 256
    for b in range(0x00, 0x20):
        t[b] = b
    for b in range(0x20, 0x7F):
        t[b] = ebcdic_code(chr(b))
    t[0x7F] = 0x00
    for b in range(0x80, 0xA0):
        t[b] = ebcdic_code("?")
    for b in range(0xA0, 0x100):
        t[b] = ebcdic_code(chr(b))
    t[0xA0] = 0xA0
    t[0xA2] = 0xBA
    t[0xA6] = 0xBB
    t[0xAC] = 0xB0
    t[0xAD] = 0x60
    return t


# The EBCDIC codes without a code page 437 character, and the IBM-PC codes they
# take, so that the pair of tables is one-to-one and any record survives a trip
# through the other set.
RESIDUAL_PAIRS = {
    0x04: 0xEC, 0x06: 0xCA, 0x08: 0xE2, 0x09: 0xD2, 0x0A: 0xD3, 0x14: 0xEF,
    0x15: 0xC5, 0x17: 0xCB, 0x1A: 0xDC, 0x1B: 0xD8, 0x20: 0xB7, 0x21: 0xB8,
    0x22: 0xB9, 0x23: 0xBB, 0x24: 0xC4, 0x28: 0xCC, 0x29: 0xCD, 0x2A: 0xCF,
    0x2B: 0xD0, 0x2C: 0xD1, 0x30: 0xD9, 0x31: 0xDA, 0x33: 0xDD, 0x34: 0xDE,
    0x35: 0xDF, 0x36: 0xE0, 0x38: 0xE3, 0x39: 0xE5, 0x3A: 0xE9, 0x3B: 0xEB,
    0x3C: 0xB0, 0x3D: 0xB1, 0x3E: 0x9E, 0x46: 0xF2, 0x62: 0xB2, 0x64: 0xB4,
    0x65: 0xB5, 0x66: 0xB6, 0x6A: 0xB3, 0x70: 0xBA, 0x72: 0xBC, 0x73: 0xBD,
    0x74: 0xBE, 0x75: 0xF3, 0x76: 0xC0, 0x77: 0xC1, 0x78: 0xC2, 0x80: 0xC3,
    0x8C: 0xC6, 0x8D: 0xC7, 0x8E: 0xC8, 0x9D: 0xCE, 0x9F: 0xA9, 0xAC: 0xD4,
    0xAD: 0xD5, 0xAE: 0xD6, 0xAF: 0xD7, 0xB4: 0x9F, 0xB9: 0xFC, 0xBC: 0xE4,
    0xBD: 0xFE, 0xBE: 0xBF, 0xBF: 0xE7, 0xCA: 0xE8, 0xCF: 0xED, 0xDA: 0xEE,
    0xEB: 0xF5, 0xED: 0xF7, 0xEE: 0xF0, 0xEF: 0xF9, 0xFA: 0xDB, 0xFB: 0xFB,
    0xFD: 0xF4, 0xFE: 0xEA, 0xFF: 0xC9,
}

# Code page 437 draws pilcrow and section sign at 0x14 and 0x15, where ASCII
# has DC4 and NAK; the signs win, the two controls are paired with the rest.
PC_SIGNS = {"\u00b6": 0x14, "\u00a7": 0x15}


# EBCDIC to IBM-PC for fixed-length records (form F): one-to-one over all 256
# codes. EBCDIC's new line 0x25 is the line feed here.
def ebcdic_to_pc_f():
    t = [None] * 256
    for b in range(256):
        ch = ebcdic_char(b)
        if ch in PC_SIGNS:
            t[b] = PC_SIGNS[ch]
        elif ch in ("\x14", "\x15"):
            continue
        else:
            t[b] = pc_code(ch)
    rest = [b for b in range(256) if t[b] is None]
    if sorted(rest) != sorted(RESIDUAL_PAIRS):
        sys.exit("residual EBCDIC codes differ from the pair list: %s"
                 % sorted(set(rest) ^ set(RESIDUAL_PAIRS)))
    for b, pc in RESIDUAL_PAIRS.items():
        t[b] = pc
    if sorted(t) != list(range(256)):
        sys.exit("EBCDIC to IBM-PC table is not one-to-one")
    return t


def inverse(t):
    inv = [0] * 256
    for b, v in enumerate(t):
        inv[v] = b
    return inv


# Variable-length records (form V) carry their line ends as line feeds: a line
# feed stays one in both directions, and EBCDIC 0x25 is only a blank.
def v_form(e2p_f):
    e2p = list(e2p_f)
    p2e = inverse(e2p_f)
    e2p[0x0A] = 0x0A
    e2p[0x25] = SPACE
    p2e[0x0A] = 0x0A
    p2e[0xD3] = 0x40
    return e2p, p2e


def pc_to_iso():
    t = [0] * 256
    for b in range(0x01, 0x20):
        t[b] = QUESTION
    for b in (0x00, 0x09, 0x0A, 0x0D):
        t[b] = b
    t[0x14] = 0xB6
    t[0x15] = 0xA7
    for b in range(0x20, 0x80):
        t[b] = b
    for b in range(0x80, 0xFF):
        code = iso_code(pc_char(b))
        t[b] = QUESTION if code is None else code
    t[0xF9] = 0xB7  # bullet operator shown as the middle dot
    t[0xFA] = QUESTION
    t[0xFF] = SPACE
    return t


def iso_to_pc():
    t = [0] * 256
    for b in range(0x01, 0x20):
        t[b] = QUESTION
    for b in (0x00, 0x09, 0x0A, 0x0D):
        t[b] = b
    for b in range(0x20, 0xA0):
        t[b] = b
    t[0xA0] = SPACE
    for b in range(0xA1, 0x100):
        code = pc_code(chr(b))
        t[b] = QUESTION if code is None else code
    t[0xA7] = 0x15
    t[0xB6] = 0x14
    t[0xC2] = 0x8F
    t[0xC5] = QUESTION
    t[0xD3] = SPACE
    t[0xF8] = 0xED
    return t


def emit(name, comment, table):
    assert len(table) == 256 and all(0 <= v < 256 for v in table), name
    out = ["// %s" % comment, "const CharsetTable %s = {{" % name]
    for row in range(0, 256, 16):
        cells = ", ".join("0x%02X" % v for v in table[row:row + 16])
        out.append("    %s,  // %02X" % (cells, row))
    out.append("}};")
    return "\n".join(out) + "\n"


def generate():
    e2p_f = ebcdic_to_pc_f()
    p2e_f = inverse(e2p_f)
    e2p_v, p2e_v = v_form(e2p_f)
    parts = [
        "// Generated by core/gen_charset_tables.py from code pages 037, 437 and\n"
        "// ISO 8859-1. Do not edit: change the generator and run it again.\n"
        "\n"
        "#include \"core/charset.h\"\n",
        emit("kEbcdicToIso8859", "EBCDIC to ASCII-ISO8859; 0x20-0x3F are substituted, not looked up.",
             ebcdic_to_iso()),
        emit("kIso8859ToEbcdic", "ASCII-ISO8859 to EBCDIC; 0x80-0x9F are substituted, not looked up.",
             iso_to_ebcdic()),
        emit("kEbcdicToIbmPcF", "EBCDIC to ASCII-IBMPC, fixed-length records.", e2p_f),
        emit("kIbmPcToEbcdicF", "ASCII-IBMPC to EBCDIC, fixed-length records.", p2e_f),
        emit("kEbcdicToIbmPcV", "EBCDIC to ASCII-IBMPC, variable-length records.", e2p_v),
        emit("kIbmPcToEbcdicV", "ASCII-IBMPC to EBCDIC, variable-length records.", p2e_v),
        emit("kIso8859ToIbmPc", "ASCII-ISO8859 to ASCII-IBMPC.", iso_to_pc()),
        emit("kIbmPcToIso8859", "ASCII-IBMPC to ASCII-ISO8859.", pc_to_iso()),
    ]
    return "\n".join(parts)


def main(argv):
    check = "--check" in argv
    args = [a for a in argv if a != "--check"]
    path = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                             "charset_tables.cpp")
    text = generate()
    if check:
        try:
            with open(path, encoding="ascii") as f:
                current = f.read()
        except OSError:
            current = None
        if current != text:
            print("%s is out of date; run %s" % (path, sys.argv[0]), file=sys.stderr)
            return 1
        return 0
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="ascii", newline="\n") as f:
        f.write(text)
    os.replace(tmp, path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
