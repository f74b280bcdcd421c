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
// Each benchmark starts on a 64-byte boundary (routine-benchmarks.h says why).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "RV_COM6B.h"
#include "ratios.h"
#include "routine-benchmarks.h"

namespace {

using namespace bench;

[[gnu::aligned(64)]] void BM_Floor(benchmark::State& state) {
  for (auto _ : state) {
    for (const Case& c : kCases) {
      benchmark::DoNotOptimize(
          std::string(c.pattern.empty() ? RV_COM6B::kDefaultPattern : c.pattern));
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
