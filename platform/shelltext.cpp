#include "platform/shelltext.h"

#include <algorithm>

std::string ShellQuote(std::string_view t) {
  std::string out = "'";
  for (char c : t) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

void ShellScanner::Feed(std::string_view text) {
  for (char c : text) Feed(c);
}

int ShellScanner::Backquotes() const {
  return static_cast<int>(std::count_if(frames_.begin(), frames_.end(), [](const Frame& f) { return f.kind == Kind::Backquote; }));
}

void ShellScanner::Feed(char c) {
  const bool afterDollar = dollar_, atWordStart = wordStart_;
  dollar_ = wordStart_ = false;
  if (escaped_) {
    escaped_ = false;
    return;
  }
  // The first unescaped '`' ends a `...`, whatever quotes were opened in it.
  const auto backquote = [this] {
    if (Backquotes() == 0) {
      Push(Kind::Backquote);
      return;
    }
    while (frames_.back().kind != Kind::Backquote) frames_.pop_back();
    frames_.pop_back();
  };
  Frame& f = frames_.back();
  switch (f.kind) {
    case Kind::Comment:
      if (c == '\n') {
        Pop();
        wordStart_ = true;
      }
      return;
    case Kind::Single:
      if (singleBackslash_) {
        singleBackslash_ = false;
        if (c == '\\' || c == '`' || c == '$') return;
      }
      if (c == '\'') {
        Pop();
      } else if (Backquotes() > 0) {
        // Inside `...` the backslashes before \, ` and $ are taken away
        // before the quotes are read.
        if (c == '\\') singleBackslash_ = true;
        if (c == '`') backquote();
      }
      return;
    case Kind::Double:
      if (c == '\\') {
        escaped_ = true;
      } else if (c == '"') {
        Pop();
      } else if (substitutions_) {
        if (c == '`') backquote();
        if (c == '$') dollar_ = true;
        if (c == '(' && afterDollar) Push(Kind::Dollar);
      }
      return;
    case Kind::Bare:
    case Kind::Backquote:
    case Kind::Dollar: break;
  }
  switch (c) {
    case '\\': escaped_ = true; break;
    case '\'': Push(Kind::Single); break;
    case '"': Push(Kind::Double); break;
    case '`':
      if (substitutions_) backquote();
      break;
    case '$': dollar_ = substitutions_; break;
    case '(':
      if (substitutions_ && afterDollar) {
        Push(Kind::Dollar);
      } else {
        ++f.parens;
        wordStart_ = true;
      }
      break;
    case ')':
      if (f.kind == Kind::Dollar && f.parens == 0) {
        Pop();
      } else {
        f.parens = std::max(f.parens - 1, 0);
        wordStart_ = true;
      }
      break;
    case '#':
      if (substitutions_ && atWordStart) Push(Kind::Comment);
      break;
    case ' ':
    case '\t':
    case '\n':
    case ';':
    case '&':
    case '|':
    case '<':
    case '>': wordStart_ = true; break;
    default: break;
  }
}

std::string ShellScanner::Quote(std::string_view value) {
  std::string q;
  const Kind kind = frames_.back().kind;
  // What the text before left pending is met first by something of no
  // meaning, so that it never joins the value's first character: a '\' by a
  // newline (the two are a line continuation, which the reader drops), a '\'
  // in '...' in `...` by closing and opening the quotes again, a '$' by an
  // empty quoted text.
  if (escaped_) q += "\n";
  if (singleBackslash_) q += "''";
  if (dollar_) q += kind == Kind::Double ? "\"\"" : "''";
  std::string v;
  switch (kind) {
    case Kind::Single:
      for (char c : value) v += c == '\'' ? std::string("'\\''") : std::string(1, c);
      break;
    case Kind::Double:
      for (char c : value) {
        if (c == '$' || c == '`' || c == '"' || c == '\\') v += '\\';
        v += c;
      }
      break;
    case Kind::Comment:
      // Only the end of the line means anything in a comment.
      v = value;
      std::replace(v.begin(), v.end(), '\n', ' ');
      break;
    case Kind::Bare:
    case Kind::Backquote:
    case Kind::Dollar: v = ShellQuote(value); break;
  }
  // Each `...` it lies in takes a backslash away before \ and `.
  for (int n = Backquotes(); n > 0; --n) {
    std::string escaped;
    for (char c : v) {
      if (c == '\\' || c == '`') escaped += '\\';
      escaped += c;
    }
    v = std::move(escaped);
  }
  escaped_ = singleBackslash_ = dollar_ = wordStart_ = false;
  return q + v;
}
