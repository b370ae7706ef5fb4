// The lexer: every token, every refused character and form, positions.
#include <gtest/gtest.h>

#include "tests/macro/macrotest.h"

namespace {

// A source either lexes or is refused: a null tokens means that error must be the whole list after
// its heading line.
struct LexCase {
  const char* source;
  const char* tokens;  // when it lexes
  const char* error;   // else the error line
};

// Some rows are easy to misread. Both => and >= give the token >=, and BYTE is printed as char.
// 'it''s' is two literals, since a doubled quote is no escape. Control and high bytes are skipped
// between tokens but kept inside a literal. The character x'1A' ends the source, and a lone CR
// separates tokens as a blank would. A name, number or open literal that runs into the end of the
// file is refused, while a last ; is not.
const LexCase kCases[] = {
    {"== > < >= => <= != = + - * / % ++ -- += -= *= /= %= && || ! ( ) : { } [ ] ; , &\n",
     "op:== op:> op:< op:>= op:>= op:<= op:!= op:= op:+ op:- op:* op:/ op:% op:++ op:-- op:+= op:-= op:*= op:/= "
     "op:%= op:&& op:|| op:! op:( op:) op:: op:{ op:} op:[ op:] op:; op:, op:&",
     nullptr},
    {"a=>b;\n", "id:a op:>= id:b op:;", nullptr},
    {"BOOL BYTE bool break case char const default do else for if int return switch void while\n",
     "kw:bool kw:char kw:bool kw:break kw:case kw:char kw:const kw:default kw:do kw:else kw:for kw:if kw:int "
     "kw:return kw:switch kw:void kw:while",
     nullptr},
    {"TRUE FALSE NULL Int If\n", "lit:'TRUE' lit:'FALSE' lit:'NULL' id:Int id:If", nullptr},
    {"a.b$c_d x@y 12abc;\n", "id:a.b$c_d id:x@y lit:'12' id:abc op:;", nullptr},
    {"x /* a /* b */ c */ y // z\n;", "id:x id:y op:;", nullptr},
    {"'it''s' '' ;\n", "lit:'it' lit:'s' lit:'' op:;", nullptr},
    {"'A\\x41\\x2a' \"\\\"\\'\\?\\\\\" ;\n", "lit:'AA*' lit:'\"'?\\' op:;", nullptr},
    {"x\t\x01\x80\xff y;\n", "id:x id:y op:;", nullptr},
    {"'\x80\xfe';\n", "lit:'\\x80\\xFE' op:;", nullptr},  // kept, shown as hex
    {"x;\x1a y z\n", "id:x op:;", nullptr},
    {"a\rb\r\nc\nd;", "id:a id:b id:c id:d op:;", nullptr},
    {"x /* a /* b */\n", nullptr, "/macros/MYMAC.C(1,1) unexpected end of file"},
    {"x // a", nullptr, "/macros/MYMAC.C(1,7) unexpected end of file"},
    {"x;\n'ab'c\n", nullptr, "/macros/MYMAC.C(2,1) unexpected alphanumeric following quoted string."},
    {"'\\x4G'\n", nullptr, "/macros/MYMAC.C(1,1) hex digit must be in set 0-9 or A-F."},
    {"'\\101'\n", nullptr, "/macros/MYMAC.C(1,1) octal form of escape sequence in string is not currently supported."},
    {"'\\q'\n", nullptr, "/macros/MYMAC.C(1,1) unknown form of escape sequence in string."},
    {"'\\x00'\n", nullptr, "/macros/MYMAC.C(1,1) character x'00' not allowed in string"},
    {"'abc\n'\n", nullptr, "/macros/MYMAC.C(1,1) unexpected end of line parsing literal."},
    {"x 'abc", nullptr, "/macros/MYMAC.C(1,3) unexpected end of file"},
    {"x 12", nullptr, "/macros/MYMAC.C(1,3) unexpected end of file"},
    {"x;\n  abc", nullptr, "/macros/MYMAC.C(2,3) unexpected end of file"},
    {"x ` y\n", nullptr, "/macros/MYMAC.C(1,3) APOSTROPHE not allowed outside literal."},
    {"x \\ y\n", nullptr, "/macros/MYMAC.C(1,3) BACKSLASH not allowed outside literal."},
    {"x ^ y\n", nullptr, "/macros/MYMAC.C(1,3) CARET operator (bitwise XOR) not supported in this implementation."},
    {"#define X\n", nullptr,
     "/macros/MYMAC.C(1,1) HASHMARK operator (preprocessor escape) not supported in this implementation."},
    {"a ? b\n", nullptr,
     "/macros/MYMAC.C(1,3) QUESTION-MARK operator (trinary 'if' EXP2) not supported in this implementation."},
    {"~a\n", nullptr, "/macros/MYMAC.C(1,1) TILDE operator (one's complement) not supported in this implementation."},
    {"a | b\n", nullptr,
     "/macros/MYMAC.C(1,3) unary VERTICAL-BAR operator (bitwise OR) not supported in this implementation."},
};

TEST(MacroLex, TokensAndRefusals) {
  for (const LexCase& c : kCases) {
    SCOPED_TRACE(c.source);
    TestMacro m(c.source);
    // Lex gives 0 or -1, and the list is printed when a source that should lex does not.
    const int rc = m.Lex();
    if (c.tokens) {
      EXPECT_EQ(rc, 0) << m.ErrorList();
      EXPECT_EQ(TokensText(m.ctx.tokens), c.tokens);
    } else {
      EXPECT_EQ(rc, -1);
      EXPECT_EQ(m.ErrorList(), c.error);  // only the first error is reported
    }
  }
}

TEST(MacroLex, TokensCarryTheirLineAndColumn) {
  TestMacro m("int x;\n\tif (a=>'q')\n  y = 2;\n");
  ASSERT_EQ(m.Lex(), 0);
  std::string positions;
  for (const TOKEN& t : m.ctx.tokens) positions += std::to_string(t.pos.line) + ":" + std::to_string(t.pos.column) + " ";
  // A tab counts as one column, so the if is at 2:2. Columns follow the source text and not the
  // token: => takes two, and 'q' takes three with its quotes, which puts the closing parenthesis
  // at 2:12.
  EXPECT_EQ(positions, "1:1 1:5 1:6 2:2 2:5 2:6 2:7 2:9 2:12 3:3 3:5 3:7 3:8 ");
  // A token's position holds the bare file name; the directory appears only in the messages.
  EXPECT_EQ(m.ctx.tokens.front().pos.file, "MYMAC.C");
}

TEST(MacroLex, AnIdentifierIsCutAt255Characters) {
  std::string name(300, 'a');
  TestMacro m(name + " b;\n");
  ASSERT_EQ(m.Lex(), 0);
  // The 45 characters beyond the limit are dropped; they do not become a second identifier.
  EXPECT_EQ(m.ctx.tokens.front().text, std::string(255, 'a'));
  // Columns 1 to 255 are the kept name and 256 is the blank, so b is at 257, though in the source
  // it stands at 302.
  EXPECT_EQ(std::next(m.ctx.tokens.begin())->pos.column, 257);  // the column moves by the kept length
}

TEST(MacroLex, ALineLongerThanOneReadLexesAcrossItsPieces) {
  // The identifier straddles the 254-character read; the token after it
  // keeps the line's own line number and column.
  std::string line = std::string(250, ' ') + "abcdefghij = 1;\n";
  TestMacro m("x;\n" + line);
  ASSERT_EQ(m.Lex(), 0);
  EXPECT_EQ(TokensText(m.ctx.tokens), "id:x op:; id:abcdefghij op:= lit:'1' op:;");
  // Index 3 is the = sign, after x, ; and the long name.
  const TOKEN& assign = *std::next(m.ctx.tokens.begin(), 3);
  EXPECT_EQ(assign.pos.line, 2);
  // Column 261 is the blank after the name. A column counted from the start of the second piece
  // would be far smaller.
  EXPECT_EQ(assign.pos.column, 262);
}

}  // namespace
