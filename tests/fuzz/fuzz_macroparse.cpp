// The macro parser: any source that lexes is parsed into functions or
// refused with an error; a parsed function always ends with its exit node.
#include <cstdint>
#include <cstdlib>

#include "macro/lex.h"
#include "macro/parse.h"
#include "macro/run.h"
#include "tests/fuzz/fuzz_macro.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzMacroHost host(std::string_view(reinterpret_cast<const char*>(data), size));
  MacroContext ctx;
  FuzzMacroLoad(ctx, host);
  if (MacroLex(ctx) < 0) return 0;
  MacroAddArgcArgv(ctx);
  const int rc = MacroParse(ctx);
  if ((rc < 0) != ctx.error) std::abort();
  if (rc < 0) return 0;
  for (const auto& f : ctx.functions) {
    if (f->statements.empty() || f->statements.back()->type != PcodeType::Exit) std::abort();
    if (f->name.empty() || f->name.size() > kMacroNameMax) std::abort();
  }
  for (const auto& var : ctx.globals) {
    if (var->name.size() > kMacroNameMax || !var->global) std::abort();
  }
  return 0;
}
