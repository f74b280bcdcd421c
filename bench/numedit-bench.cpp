// SPDX-License-Identifier: MIT
// Times the routine over typical cases beside a floor, and prints each as a
// ratio to that floor in the same run:
//   floor       building a std::string of the pattern's width, which every
//               call that returns its result has to pay for;
//   NumEditStr  the one-shot routine;
//   Edit        a pattern analysed once, a new string for each result;
//   EditTo      a pattern analysed once, results into a reused buffer;
// and each of the three again asking for the edit status (...Status).
// Repetitions run interleaved, so a noisy machine slows all of them alike;
// the ratios are the median over the repetitions, with their range.
// Each benchmark starts on a 64-byte boundary, so that code added elsewhere
// does not move its loop: before, the floor's unchanged code ran 17% faster
// (47.6 against 57.1 ns) after the library grew, and every ratio rose.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "RV_COM6B.h"
#include "ratios.h"

namespace {

using bench::Case;
using bench::kCases;

std::vector<RV_COM6B::NumEditPattern> CompiledPatterns() {
  std::vector<RV_COM6B::NumEditPattern> patterns;
  for (const Case& c : kCases) patterns.emplace_back(c.pattern);
  return patterns;
}

[[gnu::aligned(64)]] void BM_Floor(benchmark::State& state) {
  for (auto _ : state) {
    for (const Case& c : kCases) {
      benchmark::DoNotOptimize(
          std::string(c.pattern.empty() ? RV_COM6B::kDefaultPattern : c.pattern));
    }
  }
  bench::CountCases(state);
}

[[gnu::aligned(64)]] void BM_NumEditStr(benchmark::State& state) {
  for (auto _ : state) {
    for (const Case& c : kCases) {
      benchmark::DoNotOptimize(RV_COM6B::NumEditStr(c.value, c.pattern));
    }
  }
  bench::CountCases(state);
}

[[gnu::aligned(64)]] void BM_Edit(benchmark::State& state) {
  const std::vector<RV_COM6B::NumEditPattern> patterns = CompiledPatterns();
  for (auto _ : state) {
    for (std::size_t i = 0; i < kCases.size(); ++i) {
      benchmark::DoNotOptimize(patterns[i].Edit(kCases[i].value));
    }
  }
  bench::CountCases(state);
}

[[gnu::aligned(64)]] void BM_EditTo(benchmark::State& state) {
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

[[gnu::aligned(64)]] void BM_NumEditStrStatus(benchmark::State& state) {
  RV_COM6B::EditStatus status;
  for (auto _ : state) {
    for (const Case& c : kCases) {
      benchmark::DoNotOptimize(RV_COM6B::NumEditStr(c.value, c.pattern, status));
      benchmark::DoNotOptimize(status);
    }
  }
  bench::CountCases(state);
}

[[gnu::aligned(64)]] void BM_EditStatus(benchmark::State& state) {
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

[[gnu::aligned(64)]] void BM_EditToStatus(benchmark::State& state) {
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

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv, 15, bench::Clock::kReal,
                              {{"BM_Floor", BM_Floor},
                               {"BM_NumEditStr", BM_NumEditStr},
                               {"BM_Edit", BM_Edit},
                               {"BM_EditTo", BM_EditTo},
                               {"BM_NumEditStrStatus", BM_NumEditStrStatus},
                               {"BM_EditStatus", BM_EditStatus},
                               {"BM_EditToStatus", BM_EditToStatus}},
                              // The status variants have no goal of their own.
                              {{"BM_NumEditStr", "BM_Floor", 4.5},
                               {"BM_Edit", "BM_Floor", 3.0},
                               {"BM_EditTo", "BM_Floor", 2.5},
                               {"BM_NumEditStrStatus", "BM_Floor", 0},
                               {"BM_EditStatus", "BM_Floor", 0},
                               {"BM_EditToStatus", "BM_Floor", 0}});
}
