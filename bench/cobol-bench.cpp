// SPDX-License-Identifier: MIT
// COBOL's editing beside the routine, in the same run: a compiled picture's
// EditTo into a caller's buffer against the routine's compiled EditTo, on
// pictures of the same width (the routine's ZZZ,ZZ9.99 and its COBOL twin),
// over the same values, as a ratio in CPU time. Repetitions run interleaved;
// the ratio is the median over them, with its range.
//
// With --loop N it instead edits the values of bench/cobol-move-loop.sh N
// times in turn and prints a checksum: the program that script times against
// GnuCOBOL's own MOVE.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "CobolPicture.h"
#include "RV_COM6B.h"
#include "ratios.h"

namespace {

// Eight values in ZZZ,ZZ9.99's range, as bench/cobol-move-loop.sh moves them.
constexpr std::array<std::string_view, 8> kValues{"1234.5", "-12.25",     "0",     "987654.32",
                                                  "5",      "-100000.01", "42.42", "7000.7"};
constexpr std::string_view kPicture = "ZZZ,ZZ9.99";

void BM_RoutineEditTo(benchmark::State& state) {
  const RV_COM6B::NumEditPattern pattern(kPicture);
  char out[16];
  for (auto _ : state) {
    for (const std::string_view value : kValues) {
      pattern.EditTo(value, out);
      benchmark::DoNotOptimize(out);
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kValues.size()));
}

void BM_CobolEditTo(benchmark::State& state) {
  const RV_COM6B::Cobol::Picture picture(kPicture);
  char out[16];
  for (auto _ : state) {
    for (const std::string_view value : kValues) {
      picture.EditTo(value, out);
      benchmark::DoNotOptimize(out);
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kValues.size()));
}

int Loop(long count) {
  const RV_COM6B::Cobol::Picture picture(kPicture);
  char out[16];
  unsigned sum = 0;
  for (long i = 0; i < count; ++i) {
    picture.EditTo(kValues[static_cast<std::size_t>(i) & 7], out);
    benchmark::DoNotOptimize(out);
    sum += static_cast<unsigned char>(out[6]);
  }
  std::printf("%u\n", sum);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "--loop") return Loop(std::atol(argv[2]));
  return bench::RunWithRatios(
      argc, argv, 15, bench::Clock::kCpu,
      {{"BM_RoutineEditTo", BM_RoutineEditTo}, {"BM_CobolEditTo", BM_CobolEditTo}},
      {{"BM_CobolEditTo", "BM_RoutineEditTo", 1.5}});
}
