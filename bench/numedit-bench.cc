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
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kCases.size()));
}

[[gnu::aligned(64)]] void BM_NumEditStr(benchmark::State& state) {
  for (auto _ : state) {
    for (const Case& c : kCases) {
      benchmark::DoNotOptimize(RV_COM6B::NumEditStr(c.value, c.pattern));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kCases.size()));
}

[[gnu::aligned(64)]] void BM_Edit(benchmark::State& state) {
  const std::vector<RV_COM6B::NumEditPattern> patterns = CompiledPatterns();
  for (auto _ : state) {
    for (std::size_t i = 0; i < kCases.size(); ++i) {
      benchmark::DoNotOptimize(patterns[i].Edit(kCases[i].value));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kCases.size()));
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
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kCases.size()));
}

[[gnu::aligned(64)]] void BM_NumEditStrStatus(benchmark::State& state) {
  RV_COM6B::EditStatus status;
  for (auto _ : state) {
    for (const Case& c : kCases) {
      benchmark::DoNotOptimize(RV_COM6B::NumEditStr(c.value, c.pattern, status));
      benchmark::DoNotOptimize(status);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kCases.size()));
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
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kCases.size()));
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
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kCases.size()));
}

// Keeps the time of every repetition, besides printing as usual.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
        times_[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Each benchmark's time over the floor's, repetition by repetition: the
  // median and the range; and the fastest repetition over the floor's
  // fastest, the least disturbed by other work on the machine.
  void PrintRatios() const {
    const auto floor = times_.find("BM_Floor");
    if (floor == times_.end()) return;
    std::printf("\nRatio to the floor (%zu repetitions): median (range), fastest over fastest\n",
                floor->second.size());
    // The status variants have no goal of their own (0 here).
    for (const auto& [name, goal] :
         std::vector<std::pair<std::string, double>>{{"BM_NumEditStr", 4.5},
                                                     {"BM_Edit", 3.0},
                                                     {"BM_EditTo", 2.5},
                                                     {"BM_NumEditStrStatus", 0},
                                                     {"BM_EditStatus", 0},
                                                     {"BM_EditToStatus", 0}}) {
      const auto found = times_.find(name);
      if (found == times_.end()) continue;
      std::vector<double> ratios;
      for (std::size_t i = 0; i < std::min(found->second.size(), floor->second.size()); ++i) {
        ratios.push_back(found->second[i] / floor->second[i]);
      }
      if (ratios.empty()) continue;
      std::sort(ratios.begin(), ratios.end());
      const std::size_t n = ratios.size();
      const double median = n % 2 == 1 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
      const double fastest = *std::min_element(found->second.begin(), found->second.end()) /
                             *std::min_element(floor->second.begin(), floor->second.end());
      std::printf("  %-17s %5.2fx (%.2fx to %.2fx), fastest %.2fx", name.c_str() + 3, median,
                  ratios.front(), ratios.back(), fastest);
      if (goal > 0) std::printf("; goal %.1fx", goal);
      std::printf("\n");
    }
  }

 private:
  std::map<std::string, std::vector<double>> times_;
};

}  // namespace

int main(int argc, char** argv) {
  // --fixed_iterations=N runs each benchmark exactly N times, for counting
  // instructions (bench/count-instructions.sh).
  long fixedIterations = 0;
  // Defaults first, so that flags given on the command line win.
  std::vector<char*> args{argv[0]};
  std::string repetitions = "--benchmark_repetitions=15";
  std::string interleaving = "--benchmark_enable_random_interleaving=true";
  args.push_back(repetitions.data());
  args.push_back(interleaving.data());
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with("--fixed_iterations=")) {
      fixedIterations = std::atol(argv[i] + arg.find('=') + 1);
    } else {
      args.push_back(argv[i]);
    }
  }
  for (const auto& [name, function] :
       std::vector<std::pair<const char*, void (*)(benchmark::State&)>>{
           {"BM_Floor", BM_Floor},
           {"BM_NumEditStr", BM_NumEditStr},
           {"BM_Edit", BM_Edit},
           {"BM_EditTo", BM_EditTo},
           {"BM_NumEditStrStatus", BM_NumEditStrStatus},
           {"BM_EditStatus", BM_EditStatus},
           {"BM_EditToStatus", BM_EditToStatus}}) {
    benchmark::internal::Benchmark* registered = benchmark::RegisterBenchmark(name, function);
    if (fixedIterations > 0) registered->Iterations(fixedIterations);
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
