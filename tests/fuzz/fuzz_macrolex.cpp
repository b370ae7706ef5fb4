// The macro lexer: any source (includes refer to nothing) lexes into tokens
// or stops at its first error; either way every token lies where a line is.
#include <cstdint>
#include <cstdlib>

#include "macro/lex.h"
#include "tests/fuzz/fuzz_macro.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzMacroHost host(std::string_view(reinterpret_cast<const char*>(data), size));
  MacroContext ctx;
  FuzzMacroLoad(ctx, host);
  const int rc = MacroLex(ctx);
  if ((rc < 0) != ctx.error) std::abort();
  if (ctx.error && ctx.errorListText.empty()) std::abort();  // an error is always listed
  for (const TOKEN& t : ctx.tokens) {
    if (t.pos.line < 1 || t.pos.column < 1 || t.pos.file != "MYMAC.C") std::abort();
    if (t.text.size() > kIdentifierMax && t.kind == TokenKind::Identifier) std::abort();
  }
  return 0;
}
