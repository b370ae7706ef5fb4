// Texts put into a command line that /bin/sh, or the external-command
// runner's own word splitter, reads: each is quoted for the place it lands in,
// so that a file name stays one file name whatever it holds.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// A text as one /bin/sh word: in single quotes, each ' written as '\''.
std::string ShellQuote(std::string_view text);

// Follows a command line as it is written, character by character, the way
// the shell reads it: outside quotes, inside '...', inside "...", inside a
// command substitution ($(...) or `...`, when the reader has them) or a
// comment. Quote() writes a value at the place reached so far so that it is
// read back as exactly that text and nothing else.
class ShellScanner {
 public:
  // substitutions false: the reader is the word splitter of a command that
  // runs without a shell ($, ` and # are ordinary characters).
  explicit ShellScanner(bool substitutions = true) : substitutions_(substitutions) {}

  void Feed(std::string_view text);
  // The value as it is to be written where the text fed so far ends. The
  // caller writes it there and feeds nothing for it: a value never changes
  // the place the command's own text is read in.
  std::string Quote(std::string_view value);

 private:
  enum class Kind { Bare, Single, Double, Backquote, Dollar, Comment };
  struct Frame {
    Kind kind;
    int parens = 0;  // '(' open in a bare part, closed before a $(...) can end
  };
  void Feed(char c);
  void Push(Kind kind) { frames_.push_back({kind}); }
  void Pop() {
    if (frames_.size() > 1) frames_.pop_back();
  }
  int Backquotes() const;

  bool substitutions_;
  std::vector<Frame> frames_{{Kind::Bare}};
  bool escaped_ = false;        // the next character is taken as it stands
  bool singleBackslash_ = false;  // a '\' inside '...' inside `...`
  bool dollar_ = false;         // the last character was an unquoted '$'
  bool wordStart_ = true;       // the next character begins a word
};
