// SPDX-License-Identifier: MIT
// Times the library's UTF-8 and C entries beside the C++ entries they wrap,
// in the same run, and prints each as a ratio to its own, in CPU time (the
// development machine is shared, and a benchmark often waits for a core):
//   C pattern edit  rvnumedit_pattern_edit, compiled pattern, caller's buffer,
//                   over NumEditPattern::EditTo into a reused string;
//   C UTF-8 edit    the same under a pattern compiled from UTF-8, over the
//                   raw C pattern edit;
//   Utf8Edit        NumEditPatternUtf8::Edit over NumEditPattern::Edit with
//                   the edit status, which the UTF-8 entries always give;
//   NumEditStrUtf8  over NumEditStr with the edit status;
// and the last two over the C++ entries without the status. The batches,
// for their instruction counts: rvnumedit_pattern_edit_many (raw and UTF-8),
// rvnumedit_cobol_picture_edit_many, of numbers and of stored records, each
// a batch of kBatch values a case.
// The texts are ASCII, as most texts are. Repetitions run interleaved, so a
// noisy machine slows all of them alike; the ratios are the median over the
// repetitions, with their range.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "NumEditUtf8.h"
#include "RV_COM6B.h"
#include "ratios.h"
#include "routine-benchmarks.h"
#include "rvnumedit.h"

namespace {

using namespace bench;

// rvnumedit_pattern_edit under patterns made by `create`: the raw entry, or
// the UTF-8 one, whose ASCII values take the library's fast path.
template <auto create>
void CPatternEdit(benchmark::State& state) {
  std::vector<rvnumedit_pattern*> patterns;
  for (const Case& c : kCases) {
    patterns.push_back(create(c.pattern.data(), c.pattern.size(), nullptr));
  }
  char out[256];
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
  bench::CountCases(state);
}

void BM_CPatternEdit(benchmark::State& state) { CPatternEdit<rvnumedit_pattern_create>(state); }
void BM_CPatternEditUtf8(benchmark::State& state) {
  CPatternEdit<rvnumedit_pattern_create_utf8>(state);
}

// Values in a batch of each case.
constexpr std::size_t kBatch = 16;

// Counts every value of the batches as an item.
void CountBatchValues(benchmark::State& state, std::size_t batches) {
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(batches * kBatch));
}

// rvnumedit_pattern_edit_many of kBatch copies of each case's value under
// its pattern made by `create`.
template <auto create>
void CPatternEditMany(benchmark::State& state) {
  std::vector<rvnumedit_pattern*> patterns;
  std::vector<std::string> batches;
  for (const Case& c : kCases) {
    patterns.push_back(create(c.pattern.data(), c.pattern.size(), nullptr));
    std::string batch;
    for (std::size_t k = 0; k < kBatch; ++k) (batch += c.value) += '\0';
    batches.push_back(batch);
  }
  std::vector<char> out(kBatch * 256);
  unsigned char statuses[kBatch];
  rvnumedit_error error;
  std::size_t done = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < kCases.size(); ++i) {
      benchmark::DoNotOptimize(rvnumedit_pattern_edit_many(patterns[i], batches[i].data(),
                                                           batches[i].size(), kBatch, out.data(),
                                                           out.size(), statuses, &done, &error));
      benchmark::ClobberMemory();
    }
  }
  for (rvnumedit_pattern* pattern : patterns) rvnumedit_pattern_free(pattern);
  CountBatchValues(state, kCases.size());
}

void BM_CPatternEditMany(benchmark::State& state) {
  CPatternEditMany<rvnumedit_pattern_create>(state);
}
void BM_CPatternEditManyUtf8(benchmark::State& state) {
  CPatternEditMany<rvnumedit_pattern_create_utf8>(state);
}

// rvnumedit_cobol_picture_edit_many under `picture` with `options` of
// `values` (their bytes as the batch takes them), kBatch of them.
void CobolEditMany(benchmark::State& state, const char* picture,
                   const rvnumedit_cobol_options& options, const std::string& values) {
  rvnumedit_cobol_picture* compiled =
      rvnumedit_cobol_picture_create_with(picture, RVNUMEDIT_NUL_TERMINATED, &options, nullptr);
  std::vector<char> out(kBatch * 64);
  unsigned char statuses[kBatch];
  rvnumedit_error error;
  std::size_t done = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        rvnumedit_cobol_picture_edit_many(compiled, values.data(), values.size(), kBatch,
                                          out.data(), out.size(), statuses, &done, &error));
    benchmark::ClobberMemory();
  }
  if (done != kBatch) state.SkipWithError(error.message);
  rvnumedit_cobol_picture_free(compiled);
  CountBatchValues(state, 1);
}

void BM_CCobolEditMany(benchmark::State& state) {
  std::string values;
  for (std::size_t k = 0; k < kBatch; ++k) (values += std::to_string(k * 7919) + ".25") += '\0';
  CobolEditMany(state, "ZZZ,ZZ9.99-", rvnumedit_cobol_options RVNUMEDIT_COBOL_OPTIONS_INIT, values);
}

void BM_CCobolRecordsEditMany(benchmark::State& state) {
  rvnumedit_cobol_options options = RVNUMEDIT_COBOL_OPTIONS_INIT;
  options.sending = "S9(5)V99 COMP-3";
  options.sending_length = RVNUMEDIT_NUL_TERMINATED;
  options.value_form = RVNUMEDIT_VALUE_BYTES;
  std::string values;
  for (std::size_t k = 0; k < kBatch; ++k) values += std::string("\x01\x23\x45\x6D", 4);
  CobolEditMany(state, "ZZZ,ZZ9.99-", options, values);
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
  bench::CountCases(state);
}

void BM_NumEditStrUtf8(benchmark::State& state) {
  for (auto _ : state) {
    for (const Case& c : kCases) {
      benchmark::DoNotOptimize(RV_COM6B::NumEditStrUtf8(c.value, c.pattern));
    }
  }
  bench::CountCases(state);
}

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv, 10, bench::Clock::kCpu,
                              {{"BM_EditTo", BM_EditTo},
                               {"BM_CPatternEdit", BM_CPatternEdit},
                               {"BM_CPatternEditUtf8", BM_CPatternEditUtf8},
                               {"BM_Edit", BM_Edit},
                               {"BM_EditStatus", BM_EditStatus},
                               {"BM_Utf8Edit", BM_Utf8Edit},
                               {"BM_NumEditStr", BM_NumEditStr},
                               {"BM_NumEditStrStatus", BM_NumEditStrStatus},
                               {"BM_NumEditStrUtf8", BM_NumEditStrUtf8},
                               {"BM_CPatternEditMany", BM_CPatternEditMany},
                               {"BM_CPatternEditManyUtf8", BM_CPatternEditManyUtf8},
                               {"BM_CCobolEditMany", BM_CCobolEditMany},
                               {"BM_CCobolRecordsEditMany", BM_CCobolRecordsEditMany}},
                              // The UTF-8 entries always give the edit status, so their goals are
                              // over the C++ entries that give it too; the ratios over the plain
                              // ones, which give no status, are shown beside them.
                              {{"BM_CPatternEdit", "BM_EditTo", 1.2},
                               {"BM_CPatternEditUtf8", "BM_CPatternEdit", 1.15},
                               {"BM_Utf8Edit", "BM_EditStatus", 1.5},
                               {"BM_NumEditStrUtf8", "BM_NumEditStrStatus", 1.5},
                               {"BM_Utf8Edit", "BM_Edit", 0},
                               {"BM_NumEditStrUtf8", "BM_NumEditStr", 0}});
}
