// The macro lexer. Every byte has a class; each class has a handler that
// consumes one token (or blanks, a line end, a comment) and appends it. The C
// characters and operators the language does not have are refused, each with
// its own message.
#include "macro/lex.h"

#include <array>

#include "macro/errlist.h"

namespace {

// Turns the text of ctx.sources into ctx.tokens in one pass that ends once ctx.error is set. Scan
// picks a handler by the class of the current byte, and the handlers read through Peek, PeekNext
// and Advance. The cursor (record, offset, column) is kept in the MacroContext rather than in the
// Lexer, which has no state of its own. Records are read as one run of characters, so a token may
// start in one record and end in the next. TokenCodeText works the other way, from a token code to
// its spelling.
enum class LexClass : unsigned char {
  Skip = 0, Plus, Amp, Grave, Backslash, Blank, LBrace, RBrace, LBracket, RBracket, Caret, Colon, Comma,
  Slash, EndOfFile, Equal, Greater, Less, LineEnd, Quote, Percent, Star, Bang, Digit, Bar, LParen, RParen,
  Hash, Question, Semicolon, Minus, Tilde, Identifier,
};

constexpr std::array<LexClass, 256> MakeClassTable() {
  std::array<LexClass, 256> t{};  // control characters and bytes 0x80-0xFF: Skip
  auto set = [&t](std::string_view chars, LexClass c) {
    // The cast keeps the index in 0-255 where plain char is signed; a byte above 0x7F would
    // otherwise index below the table.
    for (char ch : chars) t[static_cast<unsigned char>(ch)] = c;
  };
  set("+", LexClass::Plus);
  set("&", LexClass::Amp);
  set("`", LexClass::Grave);
  set("\\", LexClass::Backslash);
  set(" \t", LexClass::Blank);
  set("{", LexClass::LBrace);
  set("}", LexClass::RBrace);
  set("[", LexClass::LBracket);
  set("]", LexClass::RBracket);
  set("^", LexClass::Caret);
  set(":", LexClass::Colon);
  set(",", LexClass::Comma);
  set("/", LexClass::Slash);
  set("\x1a", LexClass::EndOfFile);
  set("=", LexClass::Equal);
  set(">", LexClass::Greater);
  set("<", LexClass::Less);
  set("\n\r", LexClass::LineEnd);
  set("\"'", LexClass::Quote);
  set("%", LexClass::Percent);
  set("*", LexClass::Star);
  set("!", LexClass::Bang);
  set("0123456789", LexClass::Digit);
  set("|", LexClass::Bar);
  set("(", LexClass::LParen);
  set(")", LexClass::RParen);
  set("#", LexClass::Hash);
  set("?", LexClass::Question);
  set(";", LexClass::Semicolon);
  set("-", LexClass::Minus);
  set("~", LexClass::Tilde);
  set("$.@_ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", LexClass::Identifier);
  return t;
}
constexpr std::array<LexClass, 256> kLexClassTable = MakeClassTable();

// kNone (-1) turns into byte 255 here, whose class is Skip, so the end of the source looks like an
// ordinary skipped byte. Callers test for kNone themselves.
LexClass ClassOf(int c) { return kLexClassTable[static_cast<unsigned char>(c)]; }
bool IsIdentifierChar(int c) { return ClassOf(c) == LexClass::Identifier || ClassOf(c) == LexClass::Digit; }

struct CodeText {
  TokenCode code;
  std::string_view text;
};
// One spelling for each code, so a token does not always print as it was typed: BYTE has the code
// String and comes back as "char", BOOL comes back as "bool".
constexpr CodeText kCodeTexts[] = {
    {TokenCode::Eq, "=="}, {TokenCode::Gt, ">"}, {TokenCode::Lt, "<"}, {TokenCode::Ge, ">="},
    {TokenCode::Le, "<="}, {TokenCode::Ne, "!="}, {TokenCode::Assign, "="}, {TokenCode::Plus, "+"},
    {TokenCode::Minus, "-"}, {TokenCode::Star, "*"}, {TokenCode::Slash, "/"}, {TokenCode::Percent, "%"},
    {TokenCode::Inc, "++"}, {TokenCode::Dec, "--"}, {TokenCode::PlusAssign, "+="}, {TokenCode::MinusAssign, "-="},
    {TokenCode::StarAssign, "*="}, {TokenCode::SlashAssign, "/="}, {TokenCode::PercentAssign, "%="},
    {TokenCode::And, "&&"}, {TokenCode::Or, "||"}, {TokenCode::Not, "!"}, {TokenCode::LParen, "("},
    {TokenCode::RParen, ")"}, {TokenCode::Colon, ":"}, {TokenCode::LBrace, "{"}, {TokenCode::RBrace, "}"},
    {TokenCode::LBracket, "["}, {TokenCode::RBracket, "]"}, {TokenCode::Semicolon, ";"}, {TokenCode::Comma, ","},
    {TokenCode::Amp, "&"}, {TokenCode::Bool, "bool"}, {TokenCode::String, "char"}, {TokenCode::Int, "int"},
    {TokenCode::Void, "void"}, {TokenCode::Const, "const"}, {TokenCode::Break, "break"}, {TokenCode::Case, "case"},
    {TokenCode::Default, "default"}, {TokenCode::Do, "do"}, {TokenCode::Else, "else"}, {TokenCode::For, "for"},
    {TokenCode::If, "if"}, {TokenCode::Return, "return"}, {TokenCode::Switch, "switch"},
    {TokenCode::While, "while"},
};

// The keywords, compared exactly. TRUE, FALSE and NULL are literals.
struct Keyword {
  std::string_view word;
  TokenCode code;  // None: a literal
};
// Must stay ordered by first character in ASCII, capitals before small letters, because Identifier
// stops searching at the first entry whose initial is greater than the word's. Order among words
// with the same initial does not matter.
constexpr Keyword kLexKeywordTable[] = {
    {"BOOL", TokenCode::Bool}, {"BYTE", TokenCode::String}, {"FALSE", TokenCode::None},
    {"NULL", TokenCode::None}, {"TRUE", TokenCode::None}, {"bool", TokenCode::Bool},
    {"break", TokenCode::Break}, {"case", TokenCode::Case}, {"char", TokenCode::String},
    {"const", TokenCode::Const}, {"default", TokenCode::Default}, {"do", TokenCode::Do},
    {"else", TokenCode::Else}, {"for", TokenCode::For}, {"if", TokenCode::If}, {"int", TokenCode::Int},
    {"return", TokenCode::Return}, {"switch", TokenCode::Switch}, {"void", TokenCode::Void},
    {"while", TokenCode::While},
};

// Peek gives bytes as 0-255, so a negative value cannot be mistaken for a character, not even for
// 0xFF.
constexpr int kNone = -1;  // past the end of the source

class Lexer {
 public:
  // Only the cursor is reset. Tokens are added after those already in the context, and an error
  // flag already set keeps Scan from reading anything.
  explicit Lexer(MacroContext& ctx) : ctx_(ctx) {
    ctx_.record = 0;
    ctx_.offset = 0;
    ctx_.column = 1;
    // Peek indexes the text without a length check, so the cursor has to stand on a real
    // character, or past the last record, before the first Peek.
    SkipEmptyRecords();
  }

  void Scan() {
    // Refuse leaves its character unread, so after a refusal the loop ends only because ctx_.error
    // is set.
    while (Peek() != kNone && !ctx_.error) {
      const int c = Peek();
      switch (ClassOf(c)) {
        // A skipped byte does not count as a column.
        case LexClass::Skip: Advance(); break;
        case LexClass::Blank: Blanks(); break;
        case LexClass::LineEnd: LineEnd(); break;
        // Byte 0x1A ends the whole source, not just its record: all records after it are ignored.
        // Inside a comment or a literal it never reaches this switch and is a character like
        // others.
        case LexClass::EndOfFile: ctx_.record = ctx_.sources.size(); break;
        case LexClass::LBrace: Single(TokenCode::LBrace); break;
        case LexClass::RBrace: Single(TokenCode::RBrace); break;
        case LexClass::LBracket: Single(TokenCode::LBracket); break;
        case LexClass::RBracket: Single(TokenCode::RBracket); break;
        case LexClass::LParen: Single(TokenCode::LParen); break;
        case LexClass::RParen: Single(TokenCode::RParen); break;
        case LexClass::Colon: Single(TokenCode::Colon); break;
        case LexClass::Comma: Single(TokenCode::Comma); break;
        case LexClass::Semicolon: Single(TokenCode::Semicolon); break;
        case LexClass::Plus: Pair(TokenCode::Plus, {{'=', TokenCode::PlusAssign}, {'+', TokenCode::Inc}}); break;
        case LexClass::Minus: Pair(TokenCode::Minus, {{'=', TokenCode::MinusAssign}, {'-', TokenCode::Dec}}); break;
        case LexClass::Star: Pair(TokenCode::Star, {{'=', TokenCode::StarAssign}}); break;
        case LexClass::Percent: Pair(TokenCode::Percent, {{'=', TokenCode::PercentAssign}}); break;
        case LexClass::Bang: Pair(TokenCode::Not, {{'=', TokenCode::Ne}}); break;
        // Both `=>` and `>=` give the code Ge.
        case LexClass::Equal: Pair(TokenCode::Assign, {{'=', TokenCode::Eq}, {'>', TokenCode::Ge}}); break;
        case LexClass::Greater: Pair(TokenCode::Gt, {{'=', TokenCode::Ge}}); break;
        case LexClass::Less: Pair(TokenCode::Lt, {{'=', TokenCode::Le}}); break;
        case LexClass::Amp: Pair(TokenCode::Amp, {{'&', TokenCode::And}}); break;
        case LexClass::Bar: Bar(); break;
        case LexClass::Slash: Slash(); break;
        case LexClass::Digit: Number(); break;
        case LexClass::Identifier: Identifier(); break;
        case LexClass::Quote: Literal(); break;
        case LexClass::Grave: Refuse("APOSTROPHE not allowed outside literal."); break;
        case LexClass::Backslash: Refuse("BACKSLASH not allowed outside literal."); break;
        case LexClass::Caret:
          Refuse("CARET operator (bitwise XOR) not supported in this implementation.");
          break;
        case LexClass::Hash:
          Refuse("HASHMARK operator (preprocessor escape) not supported in this implementation.");
          break;
        case LexClass::Question:
          Refuse("QUESTION-MARK operator (trinary 'if' EXP2) not supported in this implementation.");
          break;
        case LexClass::Tilde:
          Refuse("TILDE operator (one's complement) not supported in this implementation.");
          break;
      }
    }
  }

 private:
  struct Second {
    char c;
    TokenCode code;
  };

  // Relies on the cursor rule that SkipEmptyRecords restores after each move: either record is
  // past the end, or offset lies inside that record's text.
  int Peek() const {
    if (ctx_.record >= ctx_.sources.size()) return kNone;
    return static_cast<unsigned char>(ctx_.sources[ctx_.record].text[ctx_.offset]);
  }
  // The character after the current one, also in the next record.
  int PeekNext() const {
    if (ctx_.record >= ctx_.sources.size()) return kNone;
    std::size_t record = ctx_.record, offset = ctx_.offset + 1;
    // A loop rather than one step, since several empty records may lie between the two characters.
    // With "+" ending one record and "=" starting the next, Pair still sees `+=`.
    while (record < ctx_.sources.size() && offset >= ctx_.sources[record].text.size()) {
      ++record;
      offset = 0;
    }
    return record < ctx_.sources.size() ? static_cast<unsigned char>(ctx_.sources[record].text[offset]) : kNone;
  }
  // Leaves the column alone; each handler adds what it consumed, and LineEnd sets it back to 1.
  void Advance() {
    if (ctx_.record >= ctx_.sources.size()) {
      MacroErrorReport(ctx_, Here(), "Internal error, can not increment null BufPtr.");
      return;
    }
    ++ctx_.offset;
    SkipEmptyRecords();
  }
  void SkipEmptyRecords() {
    while (ctx_.record < ctx_.sources.size() && ctx_.offset >= ctx_.sources[ctx_.record].text.size()) {
      ++ctx_.record;
      ctx_.offset = 0;
    }
  }
  // The current record's file and line (the last record's at the end) and the column.
  SourcePos Here() const {
    if (ctx_.sources.empty()) return {"Unknown file", 1, 1};
    // At the end of the source record equals sources.size(), so it is held at the last record to
    // give errors there a file and line.
    const SRCREC& rec = ctx_.sources[std::min(ctx_.record, ctx_.sources.size() - 1)];
    return {rec.file, rec.line, ctx_.column};
  }

  // Operators and keywords carry their code and no text; identifiers and literals carry their text
  // and the code None. The literal 12 and the quoted "12" therefore give the same kind, code and
  // text, as do TRUE and "TRUE".
  TOKEN& Append(TokenKind kind, TokenCode code, const SourcePos& at, std::string text = {}) {
    ctx_.tokens.push_back({kind, code, std::move(text), at});
    return ctx_.tokens.back();
  }

  void Refuse(std::string_view message) { MacroErrorReport(ctx_, Here(), message); }

  void Blanks() {
    while (Peek() == ' ' || Peek() == '\t') {
      Advance();
      ++ctx_.column;
    }
  }

  // LF, CR LF, or a lone CR, which leaves the next character alone.
  void LineEnd() {
    // Taken before Advance, because only a CR may absorb a following LF. LF CR thus counts as two
    // line ends. The line number needs no update here: it comes from the record.
    const int c = Peek();
    Advance();
    if (c == '\r' && Peek() == '\n') Advance();
    ctx_.column = 1;
  }

  void Single(TokenCode code) {
    Append(TokenKind::Operator, code, Here());
    Advance();
    ++ctx_.column;
  }

  // Takes the longer operator when the next character completes one, else the single. `a+++b`
  // gives `++` and then `+`; `===` gives `==` and then `=`.
  void Pair(TokenCode single, std::initializer_list<Second> seconds) {
    // The position is taken before anything is consumed, so a token is placed at its first
    // character.
    const SourcePos at = Here();
    const int next = PeekNext();
    for (const Second& s : seconds) {
      if (next == static_cast<unsigned char>(s.c)) {
        Append(TokenKind::Operator, s.code, at);
        Advance();
        Advance();
        ctx_.column += 2;
        return;
      }
    }
    Append(TokenKind::Operator, single, at);
    Advance();
    ++ctx_.column;
  }

  void Bar() {
    if (PeekNext() != '|') {
      Refuse("unary VERTICAL-BAR operator (bitwise OR) not supported in this implementation.");
      return;
    }
    // The second bar is already known to be there, so Pair's single code is never used.
    Pair(TokenCode::Or, {{'|', TokenCode::Or}});
  }

  void Slash() {
    const int next = PeekNext();
    if (next == '/') {
      const SourcePos at = Here();
      // Stops in front of the line end and leaves it to Scan, whose LineEnd call resets the
      // column. The comment needs that line end: running into the end of the source is an error.
      while (Peek() != kNone && Peek() != '\n' && Peek() != '\r') {
        Advance();
        ++ctx_.column;
      }
      if (Peek() == kNone) MacroErrorReport(ctx_, {at.file, at.line, ctx_.column}, "unexpected end of file");
      return;
    }
    if (next == '*') {
      Comment();
      return;
    }
    Pair(TokenCode::Slash, {{'=', TokenCode::SlashAssign}});
  }

  // A /* */ comment; comments nest.
  void Comment() {
    const SourcePos at = Here();
    Advance();
    Advance();
    ctx_.column += 2;
    int depth = 1;
    while (depth > 0) {
      const int c = Peek();
      if (c == kNone) {
        MacroErrorReport(ctx_, {at.file, at.line, ctx_.column}, "unexpected end of file");
        return;
      }
      const int next = PeekNext();
      if ((c == '/' && next == '*') || (c == '*' && next == '/')) {
        depth += c == '/' ? 1 : -1;
        Advance();
        Advance();
        ctx_.column += 2;
      } else if (c == '\n' || c == '\r') {
        // Taken through LineEnd so that the column restarts and a CR LF pair counts as one line
        // end.
        LineEnd();
      } else {
        Advance();
        ++ctx_.column;
      }
    }
  }

  // Takes decimal digits only and keeps them as text, with no limit on the value. A sign is an
  // operator of its own; `0x1F` becomes the literal 0 and the identifier x1F, and `1.5` the
  // literal 1 and the identifier .5, because a dot belongs to the identifier characters.
  void Number() {
    const SourcePos at = Here();
    std::string digits;
    while (Peek() != kNone && ClassOf(Peek()) == LexClass::Digit) {
      digits += static_cast<char>(Peek());
      Advance();
    }
    ctx_.column += static_cast<int>(digits.size());
    Append(TokenKind::Literal, TokenCode::None, at, std::move(digits));
    // Digits may not be the very last thing in the source. The token is already appended by then,
    // but the error makes MacroLex return -1.
    if (Peek() == kNone) MacroErrorReport(ctx_, at, "unexpected end of file");
  }

  void Identifier() {
    const SourcePos at = Here();
    std::string word;
    while (Peek() != kNone && IsIdentifierChar(Peek())) {
      // Characters beyond kIdentifierMax are consumed but dropped, so two names that agree up to
      // that length become the same identifier.
      if (word.size() < kIdentifierMax) word += static_cast<char>(Peek());
      Advance();
    }
    ctx_.column += static_cast<int>(word.size());
    const Keyword* keyword = nullptr;
    for (const Keyword& k : kLexKeywordTable) {
      // The table's order allows the early exit: for "count" the search passes the c words and
      // stops at "default", while a name starting with `$` stops at the first entry.
      if (k.word.front() > word.front()) break;
      if (k.word == word) {
        keyword = &k;
        break;
      }
    }
    if (!keyword) {
      Append(TokenKind::Identifier, TokenCode::None, at, std::move(word));
    } else if (keyword->code == TokenCode::None) {
      Append(TokenKind::Literal, TokenCode::None, at, std::move(word));
    } else {
      Append(TokenKind::Keyword, keyword->code, at);
    }
    if (Peek() == kNone) MacroErrorReport(ctx_, at, "unexpected end of file");
  }

  // Gives -1 for kNone as well, so a source that ends within a \x escape is reported as a bad hex
  // digit.
  static int HexValue(int c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // A literal in double quotes or apostrophes, with its escapes decoded.
  void Literal() {
    const SourcePos at = Here();
    const int quote = Peek();
    Advance();
    // Kept apart from text.size(), since an escape is longer in the source than its result. For
    // "a\x41" the text is aA, 2 characters, while length reaches 7 and moves the column by 7.
    int length = 1;  // characters of the source, both quotes included
    std::string text;
    auto fail = [this, &at](std::string_view message) { MacroErrorReport(ctx_, at, message); };
    while (true) {
      const int c = Peek();
      if (c == kNone) return fail("unexpected end of file");
      if (c == quote) break;
      // A literal cannot run over a line end. A backslash in front of the line end does not
      // continue it either; that falls to the unknown escape below.
      if (c == '\n' || c == '\r') return fail("unexpected end of line parsing literal.");
      if (c == 0) return fail("character x'00' not allowed in string");
      Advance();
      ++length;
      if (c != '\\') {
        text += static_cast<char>(c);
        continue;
      }
      const int e = Peek();
      if (e == kNone) return fail("unexpected end of file");
      Advance();
      ++length;
      switch (e) {
        case '"': text += '"'; break;
        case '\'': text += '\''; break;
        case '?': text += '?'; break;
        case '\\': text += '\\'; break;
        case 'a': text += '\a'; break;
        case 'b': text += '\b'; break;
        case 'f': text += '\f'; break;
        case 'n': text += '\n'; break;
        case 'r': text += '\r'; break;
        case 't': text += '\t'; break;
        case 'v': text += '\v'; break;
        case 'x': {
          int value = 0;
          // Exactly two digits are read: `\x414` is the character 0x41 followed by a plain 4, and
          // `\x4` before a quote fails. The value therefore stays within 1-255 once zero is
          // refused.
          for (int i = 0; i < 2; ++i) {
            const int h = HexValue(Peek());
            if (h < 0) return fail("hex digit must be in set 0-9 or A-F.");
            value = value * 16 + h;
            Advance();
            ++length;
          }
          if (value == 0) return fail("character x'00' not allowed in string");
          text += static_cast<char>(value);
          break;
        }
        default:
          // Covers all ten digits, so `\0` is refused here as well.
          if (ClassOf(e) == LexClass::Digit) return fail("octal form of escape sequence in string is not currently supported.");
          return fail("unknown form of escape sequence in string.");
      }
    }
    Advance();
    ++length;
    // A letter or digit right behind the closing quote is refused, as in "ab"c. Other characters
    // may follow directly, so "a""b" gives two literals, which are not joined here.
    const int after = Peek();
    if (after != kNone && ((after >= '0' && after <= '9') || (after >= 'A' && after <= 'Z') ||
                           (after >= 'a' && after <= 'z'))) {
      return fail("unexpected alphanumeric following quoted string.");
    }
    ctx_.column += length;
    Append(TokenKind::Literal, TokenCode::None, at, std::move(text));
  }

  MacroContext& ctx_;
};

}  // namespace

// After -1 the tokens read before the error are still in ctx.tokens, so the result has to be
// checked before they are used.
int MacroLex(MacroContext& ctx) {
  Lexer(ctx).Scan();
  return ctx.error ? -1 : 0;
}

// Empty for a code without an entry, such as None, the code of identifiers and literals; their
// text is in the token. The view points to a string constant and stays valid for the whole run.
std::string_view TokenCodeText(TokenCode code) {
  for (const CodeText& c : kCodeTexts) {
    if (c.code == code) return c.text;
  }
  return {};
}
