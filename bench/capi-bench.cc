// Times the library's UTF-8 and C entries beside the C++ entries they wrap,
// in the same run, and prints each as a ratio to its own, in CPU time (the
// development machine is shared, and a benchmark often waits for a core):
//   C pattern edit  rvnumedit_pattern_edit, compiled pattern, caller's buffer,
//                   over NumEditPattern::EditTo into a reused string;
//   Utf8Edit        NumEditPatternUtf8::Edit over NumEditPattern::Edit with
//                   the edit status, which the UTF-8 entries always give;
//   NumEditStrUtf8  over NumEditStr with the edit status;
// and the last two over the C++ entries without the status.
// The texts are ASCII, as most texts are. Repetitions run interleaved, so a
// noisy machine slows all of them alike; the ratios are the median over the
// repetitions, with their range.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "NumEditUtf8.h"
#include "RV_COM6B.h"
#include "rvnumedit.h"

namespace {

struct Case {
  std::string_view value;
  std::string_view pattern;
};

// The routine's benchmark cases (numedit-bench.cc).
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

void Items(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kCases.size()));
}

void BM_EditTo(benchmark::State& state) {
  std::vector<RV_COM6B::NumEditPattern> patterns;
  for (const Case& c : kCases) patterns.emplace_back(c.pattern);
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
  Items(state);
}

void BM_CPatternEdit(benchmark::State& state) {
  std::vector<rvnumedit_pattern*> patterns;
  for (const Case& c : kCases) {
    patterns.push_back(rvnumedit_pattern_create(c.pattern.data(), c.pattern.size(), nullptr));
  }
  char out[64];
  rvnumedit_error error;
  for (auto _ : state) {
    for (std::size_t i = 0; i < kCases.size(); ++i) {
      benchmark::DoNotOptimize(rvnumedit_pattern_edit(patterns[i], kCases[i].value.data(),
                                                      kCases[i].value.size(), out, sizeof out,
                                                      nullptr, &error));
      benchmark::ClobberMemory();
    }
  }
  for (rvnumedit_pattern* pattern : patterns) rvnumedit_pattern_free(pattern);
  Items(state);
}

void BM_Edit(benchmark::State& state) {
  std::vector<RV_COM6B::NumEditPattern> patterns;
  for (const Case& c : kCases) patterns.emplace_back(c.pattern);
  for (auto _ : state) {
    for (std::size_t i = 0; i < kCases.size(); ++i) {
      benchmark::DoNotOptimize(patterns[i].Edit(kCases[i].value));
    }
  }
  Items(state);
}

void BM_EditStatus(benchmark::State& state) {
  std::vector<RV_COM6B::NumEditPattern> patterns;
  for (const Case& c : kCases) patterns.emplace_back(c.pattern);
  RV_COM6B::EditStatus status;
  for (auto _ : state) {
    for (std::size_t i = 0; i < kCases.size(); ++i) {
      benchmark::DoNotOptimize(patterns[i].Edit(kCases[i].value, status));
      benchmark::DoNotOptimize(status);
    }
  }
  Items(state);
}

void BM_Utf8Edit(benchmark::State& state) {
  std::vector<RV_COM6B::NumEditPatternUtf8> patterns;
  std::string error;
  for (const Case& c : kCases)
    patterns.push_back(*RV_COM6B::NumEditPatternUtf8::Compile(c.pattern, error));
  for (auto _ : state) {
    for (std::size_t i = 0; i < kCases.size(); ++i) {
      benchmark::DoNotOptimize(patterns[i].Edit(kCases[i].value));
    }
  }
  Items(state);
}

void BM_NumEditStr(benchmark::State& state) {
  for (auto _ : state) {
    for (const Case& c : kCases) benchmark::DoNotOptimize(RV_COM6B::NumEditStr(c.value, c.pattern));
  }
  Items(state);
}

void BM_NumEditStrStatus(benchmark::State& state) {
  RV_COM6B::EditStatus status;
  for (auto _ : state) {
    for (const Case& c : kCases) {
      benchmark::DoNotOptimize(RV_COM6B::NumEditStr(c.value, c.pattern, status));
      benchmark::DoNotOptimize(status);
    }
  }
  Items(state);
}

void BM_NumEditStrUtf8(benchmark::State& state) {
  for (auto _ : state) {
    for (const Case& c : kCases) {
      benchmark::DoNotOptimize(RV_COM6B::NumEditStrUtf8(c.value, c.pattern));
    }
  }
  Items(state);
}

struct Ratio {
  const char* name;
  const char* over;
  double goal;
};

// The UTF-8 entries always give the edit status, so their goals are over
// the C++ entries that give it too; the ratios over the plain ones, which
// give no status, are shown beside them.
constexpr std::array<Ratio, 5> kRatios{{
    {"BM_CPatternEdit", "BM_EditTo", 1.2},
    {"BM_Utf8Edit", "BM_EditStatus", 1.5},
    {"BM_NumEditStrUtf8", "BM_NumEditStrStatus", 1.5},
    {"BM_Utf8Edit", "BM_Edit", 0},
    {"BM_NumEditStrUtf8", "BM_NumEditStr", 0},
}};

// Keeps the CPU time of every repetition, besides printing as usual.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
        times_[run.run_name.function_name].push_back(run.GetAdjustedCPUTime());
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Each entry's time over the one it wraps, repetition by repetition: the
  // median and the range; and the fastest over the fastest.
  void PrintRatios() const {
    std::printf("\nRatio to the entry wrapped: median (range), fastest over fastest\n");
    for (const Ratio& ratio : kRatios) {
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
      std::printf("  %-15s over %-17s %5.2fx (%.2fx to %.2fx), fastest %.2fx", ratio.name + 3,
                  ratio.over + 3, median, ratios.front(), ratios.back(), fastest);
      if (ratio.goal > 0) std::printf("; goal %.1fx", ratio.goal);
      std::printf("\n");
    }
  }

 private:
  std::map<std::string, std::vector<double>> times_;
};

}  // namespace

int main(int argc, char** argv) {
  // Defaults first, so that flags given on the command line win.
  std::vector<char*> args{argv[0]};
  std::string repetitions = "--benchmark_repetitions=10";
  std::string interleaving = "--benchmark_enable_random_interleaving=true";
  args.push_back(repetitions.data());
  args.push_back(interleaving.data());
  // --fixed_iterations=N runs each benchmark exactly N times, for counting
  // instructions (bench/capi-count-instructions.sh).
  long fixedIterations = 0;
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
           {"BM_EditTo", BM_EditTo},
           {"BM_CPatternEdit", BM_CPatternEdit},
           {"BM_Edit", BM_Edit},
           {"BM_EditStatus", BM_EditStatus},
           {"BM_Utf8Edit", BM_Utf8Edit},
           {"BM_NumEditStr", BM_NumEditStr},
           {"BM_NumEditStrStatus", BM_NumEditStrStatus},
           {"BM_NumEditStrUtf8", BM_NumEditStrUtf8}}) {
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
