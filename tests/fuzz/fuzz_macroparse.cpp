// The macro parser and executor: any source that lexes is parsed into
// functions or refused with an error; a parsed function always ends with its
// exit node. A parsed macro then runs, bounded by a step limit, and leaves no
// block or call frame behind.
#include <cstdint>
#include <cstdlib>

#include "macro/exec.h"
#include "macro/lex.h"
#include "macro/parse.h"
#include "macro/run.h"
#include "tests/fuzz/fuzz_macro.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::unique_ptr<MacroList> list =
      MacroListCreate(std::make_unique<FuzzMacroHost>(std::string_view(reinterpret_cast<const char*>(data), size)));
  MacroContext ctx;
  ctx.list = list.get();
  FuzzMacroLoad(ctx, static_cast<FuzzMacroHost&>(*list->host));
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
  ctx.tokens.clear();
  ctx.stepsLeft = 20000;
  const int run = MacroExecMain(ctx);
  if ((run < 0) != ctx.error || list->blocks != 0) std::abort();
  for (const auto& f : ctx.functions) {
    if (!f->frames[1].empty()) std::abort();  // a call left its frame
  }
  return 0;
}
