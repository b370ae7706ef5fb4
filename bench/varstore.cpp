// The variable store is read on every command (settings are looked up by name
// when they are needed): a lookup among the few hundred settings must stay cheap.
#include <benchmark/benchmark.h>

#include <string>

#include "core/session.h"
#include "core/varstore.h"

static void BM_VarGetValueAmongDefaults(benchmark::State& state) {
  Session s;
  for (int i = 0; i < 400; ++i) VarSetValue(&s, "ZSETTING." + std::to_string(i), "value");
  VarSetValue(&s, "ZMSGSOUND", "Sound1");
  for (auto _ : state) benchmark::DoNotOptimize(VarGetValue(&s, "ZMSGSOUND"));
}
BENCHMARK(BM_VarGetValueAmongDefaults);
