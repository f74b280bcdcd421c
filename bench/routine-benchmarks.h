// SPDX-License-Identifier: MIT
// The routine's own benchmarks over the typical cases: NumEditStr, Edit and
// EditTo, each with and without the edit status. numedit_bench times them
// over a floor; capi_bench times the UTF-8 and C entries over them, in the
// same run. Each starts on a 64-byte boundary, so that code added elsewhere
// does not move its loop: before, the floor's unchanged code ran 17% faster
// (47.6 against 57.1 ns) after the library grew, and every ratio rose.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "RV_COM6B.h"
#include "ratios.h"

namespace bench {

inline std::vector<RV_COM6B::NumEditPattern> CompiledPatterns() {
  std::vector<RV_COM6B::NumEditPattern> patterns;
  for (const Case& c : kCases) patterns.emplace_back(c.pattern);
  return patterns;
}

[[gnu::aligned(64)]] inline void BM_NumEditStr(benchmark::State& state) {
  for (auto _ : state) {
    for (const Case& c : kCases) {
      benchmark::DoNotOptimize(RV_COM6B::NumEditStr(c.value, c.pattern));
    }
  }
  bench::CountCases(state);
}

[[gnu::aligned(64)]] inline void BM_Edit(benchmark::State& state) {
  const std::vector<RV_COM6B::NumEditPattern> patterns = CompiledPatterns();
  for (auto _ : state) {
    for (std::size_t i = 0; i < kCases.size(); ++i) {
      benchmark::DoNotOptimize(patterns[i].Edit(kCases[i].value));
    }
  }
  bench::CountCases(state);
}

[[gnu::aligned(64)]] inline void BM_EditTo(benchmark::State& state) {
  const std::vector<RV_COM6B::NumEditPattern> patterns = CompiledPatterns();
  std::string out;
  out.reserve(64);
  for (auto _ : state) {
    for (std::size_t i = 0; i < kCases.size(); ++i) {
      out.clear();
      patterns[i].EditTo(kCases[i].value, out);
      benchmark::DoNotOptimize(out.data());
      benchmark::ClobberMemory();
    }
  }
  bench::CountCases(state);
}

[[gnu::aligned(64)]] inline void BM_NumEditStrStatus(benchmark::State& state) {
  RV_COM6B::EditStatus status;
  for (auto _ : state) {
    for (const Case& c : kCases) {
      benchmark::DoNotOptimize(RV_COM6B::NumEditStr(c.value, c.pattern, status));
      benchmark::DoNotOptimize(status);
    }
  }
  bench::CountCases(state);
}

[[gnu::aligned(64)]] inline void BM_EditStatus(benchmark::State& state) {
  const std::vector<RV_COM6B::NumEditPattern> patterns = CompiledPatterns();
  RV_COM6B::EditStatus status;
  for (auto _ : state) {
    for (std::size_t i = 0; i < kCases.size(); ++i) {
      benchmark::DoNotOptimize(patterns[i].Edit(kCases[i].value, status));
      benchmark::DoNotOptimize(status);
    }
  }
  bench::CountCases(state);
}

[[gnu::aligned(64)]] inline void BM_EditToStatus(benchmark::State& state) {
  const std::vector<RV_COM6B::NumEditPattern> patterns = CompiledPatterns();
  std::string out;
  out.reserve(64);
  RV_COM6B::EditStatus status;
  for (auto _ : state) {
    for (std::size_t i = 0; i < kCases.size(); ++i) {
      out.clear();
      patterns[i].EditTo(kCases[i].value, out, status);
      benchmark::DoNotOptimize(out.data());
      benchmark::DoNotOptimize(status);
      benchmark::ClobberMemory();
    }
  }
  bench::CountCases(state);
}

}  // namespace bench
