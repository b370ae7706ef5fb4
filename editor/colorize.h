// Colouring data lines from their task's colorization type.
//
// Each data line keeps one attribute byte per text position (fg * 16 + bg,
// Line::attrs, as long as its text capacity) and one byte of state,
// Line::clrOpen: whether a begin/end comment is still open after it. A line is
// coloured from the state after the data line before it, so colouring one
// line after an edit gives what colouring the whole file would; when its own
// state after it changes (a comment marker typed or deleted), the lines after
// it are coloured again until their state agrees with what it was. A
// keystroke that opens or closes no comment colours its own line only.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

struct ClrDef;
struct Line;
struct Task;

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

// Colours the line (a data line of a task whose profile has a type; any other
// line loses its attribute bytes) and, when the comment state after it
// changed, the lines after it that depend on it.
void ColorizeLine(Task* task, Line* line);
// Colours the line's data neighbour after it and on: for after lines were
// taken out before it.
void ColorizeAfterRemoval(Task* task, Line* next);
// Colours every line of the task in order, or frees every line's attribute
// bytes when the task has no colorization.
void ColorizeAllLines(Task* task);
// RECOLOR: the whole file (the rest of it loaded first) coloured again from
// its first line with the type already loaded, and repainted.
void RecolorCommand(Task* task);
