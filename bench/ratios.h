// SPDX-License-Identifier: MIT
// What the routine's benchmarks share: the typical cases, and a main that
// runs the benchmarks interleaved and prints each one's time as a ratio to
// the time of another, repetition by repetition, in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bench {

struct Case {
  std::string_view value;
  std::string_view pattern;
};

// Twelve typical cases: the default pattern, zero fill, commas, fractions,
// floating signs and currency, and an overflow.
inline constexpr std::array<Case, 12> kCases{{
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

// Counts every case as an item, so the report shows the time a case.
inline void CountCases(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kCases.size()));
}

using Function = void (*)(benchmark::State&);

// One line of the ratio table: `name`'s time over `over`'s, and its goal
// (0 for none).
struct Ratio {
  const char* name;
  const char* over;
  double goal;
};

enum class Clock { kReal, kCpu };

// Keeps the time of every repetition, besides printing as usual.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(Clock clock) : clock_(clock) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
        times_[run.run_name.function_name].push_back(
            clock_ == Clock::kCpu ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime());
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Each ratio repetition by repetition: the median and the range; and the
  // fastest repetition over the other's fastest, the least disturbed by
  // other work on the machine.
  void PrintRatios(std::initializer_list<Ratio> ratios) const {
    std::printf("\nRatios in %s time: median (range), fastest over fastest\n",
                clock_ == Clock::kCpu ? "CPU" : "real");
    for (const Ratio& ratio : ratios) {
      const auto found = times_.find(ratio.name);
      const auto base = times_.find(ratio.over);
      if (found == times_.end() || base == times_.end()) continue;
      std::vector<double> ratios;
      for (std::size_t i = 0; i < std::min(found->second.size(), base->second.size()); ++i) {
        ratios.push_back(found->second[i] / base->second[i]);
      }
      if (ratios.empty()) continue;
      std::sort(ratios.begin(), ratios.end());
      const std::size_t n = ratios.size();
      const double median = n % 2 == 1 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
      const double fastest = *std::min_element(found->second.begin(), found->second.end()) /
                             *std::min_element(base->second.begin(), base->second.end());
      std::printf("  %-17s over %-19s %5.2fx (%.2fx to %.2fx), fastest %.2fx", ratio.name + 3,
                  ratio.over + 3, median, ratios.front(), ratios.back(), fastest);
      if (ratio.goal > 0) std::printf("; goal %.1fx", ratio.goal);
      std::printf("\n");
    }
  }

 private:
  Clock clock_;
  std::map<std::string, std::vector<double>> times_;
};

// Runs `benchmarks` with `repetitions` interleaved repetitions (flags given
// on the command line win), then prints `ratios`. --fixed_iterations=N runs
// each benchmark exactly N times, for counting instructions under callgrind.
inline int RunWithRatios(int argc, char** argv, int repetitions, Clock clock,
                         std::initializer_list<std::pair<const char*, Function>> benchmarks,
                         std::initializer_list<Ratio> ratios) {
  std::vector<char*> args{argv[0]};
  std::string repetitionsFlag = "--benchmark_repetitions=" + std::to_string(repetitions);
  std::string interleaving = "--benchmark_enable_random_interleaving=true";
  args.push_back(repetitionsFlag.data());
  args.push_back(interleaving.data());
  long fixedIterations = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with("--fixed_iterations=")) {
      fixedIterations = std::atol(argv[i] + arg.find('=') + 1);
    } else {
      args.push_back(argv[i]);
    }
  }
  for (const auto& [name, function] : benchmarks) {
    benchmark::internal::Benchmark* registered = benchmark::RegisterBenchmark(name, function);
    if (fixedIterations > 0) registered->Iterations(fixedIterations);
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  RatioReporter reporter(clock);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios(ratios);
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
