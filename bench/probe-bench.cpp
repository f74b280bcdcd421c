// SPDX-License-Identifier: MIT
// numedit --probe on patterns of 10,000, 100,000 and 1,000,000 nines: its
// time grows in proportion to the pattern's width.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "NumEditCli.h"

namespace {

void Probe(benchmark::State& state) {
  const std::vector<std::string> args = {
      "--raw", "--probe", std::string(static_cast<std::size_t>(state.range(0)), '9')};
  std::FILE* const devNull = std::fopen("/dev/null", "w");
  for (auto _ : state) {
    if (NumEditCli::Run(args, stdin, devNull, devNull) != 0) state.SkipWithError("numedit failed");
  }
  std::fclose(devNull);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(Probe)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
