// Times NumEditStr over typical cases beside the floor of copying each
// pattern into a new std::string, which every call has to pay for its result.

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <string_view>

#include "RV_COM6B.h"

namespace {

struct Case {
  std::string_view value;
  std::string_view pattern;
};

constexpr std::array<Case, 12> kCases{{
    {"", ""},
    {"-1234567", ""},
    {"12", "999"},
    {"12.5", "999.99"},
    {"1234567", "Z,ZZZ,ZZ9"},
    {"1234", "Z,ZZZ,ZZ9"},
    {"12.3456", "ZZ9.99"},
    {"12.5", "ZZ9.ZZ"},
    {"-12", "---9"},
    {"-1234", "\\\\\\\\,\\\\9"},
    {"-123456.78", "--,---,--9.99"},
    {"12345", "ZZ9"},
}};

void BM_NumEditStr(benchmark::State& state) {
  for (auto _ : state) {
    for (const Case& c : kCases) {
      benchmark::DoNotOptimize(RV_COM6B::NumEditStr(c.value, c.pattern));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kCases.size()));
}
BENCHMARK(BM_NumEditStr);

void BM_CopyPattern(benchmark::State& state) {
  for (auto _ : state) {
    for (const Case& c : kCases) {
      benchmark::DoNotOptimize(
          std::string(c.pattern.empty() ? RV_COM6B::kDefaultPattern : c.pattern));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kCases.size()));
}
BENCHMARK(BM_CopyPattern);

}  // namespace

BENCHMARK_MAIN();
