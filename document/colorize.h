// Colouring data lines from their document's colorization type.
//
// A line's colours are worked out when it is painted or printed, never kept:
// one attribute byte per text position (fg * 16 + bg) from its text and the
// state it starts in. The state is the one bit each data line keeps,
// Line::clrOpen: whether a begin/end comment is still open after it, so the
// colours of any line shown come from its own text and the line before it,
// as colouring the whole file from its top would give them. Only a type with
// a begin/end comment carries state. When an edit changes the state after a
// line (a comment marker typed or deleted), the states of the lines after it
// are worked out again until one agrees with what it was; a keystroke that
// opens or closes no comment looks at its own line only.
//
// ColorizeText and ColorizeState are pure: the type, a line's text and the
// state before it are all they read.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

struct ClrDef;
struct Line;
struct Document;

// Text examined by a type that is not case-sensitive: an upper-cased copy of
// at most this many characters. Positions after them take the default colours.
inline constexpr int kColorizeCaseFoldMax = 1023;

struct ColorizeOutcome {
  bool commentOpen = false;  // a begin/end comment runs on past the text
  bool hadNul = false;       // the text holds X'00': it was left in the default colours
};

// Writes the attribute bytes of the text into attrs (at least as long as the
// text; field types fill all of it) with the default byte where nothing else
// claims a position. commentOpen: a comment is open before the text.
ColorizeOutcome ColorizeText(const ClrDef& def, std::string_view text, std::span<std::uint8_t> attrs,
                             std::uint8_t defaultAttr, bool commentOpen);

// Whether the type carries a state from line to line (a begin/end comment
// whose colours are on).
bool ColorizeCarriesState(const ClrDef& def);
// The state after the text (what ColorizeText's commentOpen would be),
// without colouring it when no marker in it can change the state.
bool ColorizeState(const ClrDef& def, std::string_view text, bool commentOpen);

// The type the document's lines are coloured by; none in a quiet session.
const ClrDef* ColorizeShownType(Document* doc);
// The comment state a line starts in: the state after the data line before it.
bool ColorizeOpenBefore(const Line* line);

// After the line's text changed (or it came into the document): its hits go,
// and for a data line the state after it, and after the lines that depend on
// it, is brought up to date. Names the file once when the line holds X'00'.
void ColorizeLine(Document* doc, Line* line);
// The same for the line's data neighbour after it and on: for after lines
// were taken out before it.
void ColorizeAfterRemoval(Document* doc, Line* next);
// Every line's hits go and every data line's state is worked out again from
// the top: for after the document's colorization or the whole file changed.
void ColorizeAllLines(Document* doc);
