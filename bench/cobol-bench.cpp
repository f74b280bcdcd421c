// SPDX-License-Identifier: MIT
// COBOL's editing beside the routine, in the same run: a compiled picture's
// EditTo into a caller's buffer against the routine's compiled EditTo, on
// pictures of the same width (the routine's ZZZ,ZZ9.99 and its COBOL twin),
// over the same values, as a ratio in CPU time; and the same values read
// from an old record's stored bytes (a DISPLAY and a PACKED-DECIMAL sending
// item) and edited, over the compiled edit of their decimal texts; and the
// compiled edit under GnuCOBOL 3.1's dialect over the language's: on
// ZZZ,ZZ9.99, which the dialect edits as the language does, and on
// -$ZZZ,ZZ9.99, where its rules act (the sign shown as written, the digits
// the sign and the currency symbol hold).
// Repetitions run interleaved; the ratio is the median over them, with its
// range.
//
// With --loop N it instead edits the values of bench/cobol-move-loop.sh N
// times in turn and prints a checksum: the program that script times against
// GnuCOBOL's own MOVE; --loop N PICTURE DIALECT does the same under another
// picture and dialect (standard or gnucobol-3.1), for instructions an edit
// under callgrind. With --mix N it edits a report's line N times, each of
// eight amounts and rates in turn under the six pictures of the mix
// (tools/cobol-compare/cobolprogram.py's MIX_PICTURES, each compiled once),
// and prints the last line's six results, as the COBOL program of the mix
// displays its items. With --stored text|display|packed N it edits the eight
// values N times in turn, as decimal texts or as the sending items' stored
// bytes, and prints a checksum: what bench/cobol-sending-instructions.sh
// counts under callgrind.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "CobolPicture.h"
#include "CobolSending.h"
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

void CobolEditTo(benchmark::State& state, std::string_view text, RV_COM6B::Cobol::Dialect dialect) {
  const RV_COM6B::Cobol::Picture picture(text, {.dialect = dialect});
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

using RV_COM6B::Cobol::Dialect;
void BM_CobolEditTo(benchmark::State& state) { CobolEditTo(state, kPicture, Dialect::kStandard); }
void BM_CobolDialectEditTo(benchmark::State& state) {
  CobolEditTo(state, kPicture, Dialect::kGnuCobol31);
}
constexpr std::string_view kSignedPicture = "-$ZZZ,ZZ9.99";
void BM_CobolSignedEditTo(benchmark::State& state) {
  CobolEditTo(state, kSignedPicture, Dialect::kStandard);
}
void BM_CobolSignedDialectEditTo(benchmark::State& state) {
  CobolEditTo(state, kSignedPicture, Dialect::kGnuCobol31);
}

// The same eight values as an old record stores them: an S9(6)V99 item,
// DISPLAY (the sign over the last digit, 0x70-0x79 below zero) and
// PACKED-DECIMAL, read and edited by EditSendingTo under the same picture.
using namespace std::string_view_literals;
const std::array<std::string_view, 8> kZoned{"00123450"sv, "0000122u"sv, "00000000"sv,
                                             "98765432"sv, "00000500"sv, "1000000q"sv,
                                             "00004242"sv, "00700070"sv};
const std::array<std::string_view, 8> kPacked{"\x00\x01\x23\x45\x0C"sv, "\x00\x00\x01\x22\x5D"sv,
                                              "\x00\x00\x00\x00\x0C"sv, "\x09\x87\x65\x43\x2C"sv,
                                              "\x00\x00\x00\x50\x0C"sv, "\x01\x00\x00\x00\x1D"sv,
                                              "\x00\x00\x04\x24\x2C"sv, "\x00\x07\x00\x07\x0C"sv};

void EditStored(benchmark::State& state, std::string_view description,
                const std::array<std::string_view, 8>& stored) {
  const RV_COM6B::Cobol::Picture picture(kPicture);
  const RV_COM6B::Cobol::SendingItem item(description);
  char out[16];
  std::string error;
  RV_COM6B::EditStatus status;
  // The stored bytes hold the values: each edits as its decimal text does.
  for (std::size_t i = 0; i < stored.size(); ++i) {
    if (RV_COM6B::Cobol::EditSending(stored[i], item, RV_COM6B::Cobol::ValueForm::kBytes,
                                     RV_COM6B::Cobol::Charset::kAscii, picture)
            .text != picture.Edit(kValues[i])) {
      state.SkipWithError("the stored bytes do not edit as the values' texts");
      return;
    }
  }
  for (auto _ : state) {
    for (const std::string_view bytes : stored) {
      RV_COM6B::Cobol::EditSendingTo(bytes, item, RV_COM6B::Cobol::ValueForm::kBytes,
                                     RV_COM6B::Cobol::Charset::kAscii, picture, out, status, error);
      benchmark::DoNotOptimize(out);
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(stored.size()));
}

void BM_CobolDisplayItem(benchmark::State& state) { EditStored(state, "S9(6)V99", kZoned); }
void BM_CobolPackedItem(benchmark::State& state) { EditStored(state, "S9(6)V99 COMP-3", kPacked); }

// The mix, as cobolprogram.py's MIX_PICTURES, MIX_AMOUNTS and MIX_RATES
// have it: each picture with the values it is given, amounts (S9(7)V99) or
// rates (S9(3)V9(4)).
constexpr std::array<std::string_view, 8> kAmounts{"1234.5", "-12.25",      "0",     "9876543.21",
                                                   "5",      "-1000000.01", "42.42", "311299"};
constexpr std::array<std::string_view, 8> kRates{"1.5", "-12.3456",  "0",     "987.6543",
                                                 "5",   "-100.0001", "42.42", "7.0007"};
struct MixItem {
  std::string_view picture;
  const std::array<std::string_view, 8>* values;
};
constexpr std::array<MixItem, 6> kMix{{{"Z,ZZZ,ZZ9", &kAmounts},
                                       {"---,---,--9.99", &kAmounts},
                                       {"ZZ9.99", &kRates},
                                       {"+++9", &kRates},
                                       {"**,**9.99CR", &kAmounts},
                                       {"99/99/99", &kAmounts}}};

int Mix(long count) {
  std::vector<RV_COM6B::Cobol::Picture> pictures;
  std::size_t width = 0;
  for (const MixItem& item : kMix) {
    pictures.emplace_back(item.picture);
    width += pictures.back().Width();
  }
  std::string line(width, ' ');
  for (long i = 0; i < count; ++i) {
    const std::size_t j = static_cast<std::size_t>(i) & 7;
    char* out = line.data();
    for (std::size_t k = 0; k < kMix.size(); ++k) {
      pictures[k].EditTo((*kMix[k].values)[j], out);
      out += pictures[k].Width();
    }
    benchmark::DoNotOptimize(line.data());
    benchmark::ClobberMemory();
  }
  std::printf("%s\n", line.c_str());
  return 0;
}

int Loop(long count, std::string_view text = kPicture, Dialect dialect = Dialect::kStandard) {
  const RV_COM6B::Cobol::Picture picture(text, {.dialect = dialect});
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

// The eight values N times in turn, as `form` gives them: "text" (EditTo),
// "display" or "packed" (EditSendingTo of the stored bytes); 2 for another
// word.
int Stored(std::string_view form, long count) {
  const RV_COM6B::Cobol::Picture picture(kPicture);
  const bool text = form == "text", display = form == "display";
  if (!text && !display && form != "packed") {
    std::fprintf(stderr, "cobol_bench: --stored takes text, display or packed\n");
    return 2;
  }
  const RV_COM6B::Cobol::SendingItem item(display ? "S9(6)V99" : "S9(6)V99 COMP-3");
  const std::array<std::string_view, 8>& stored = display ? kZoned : kPacked;
  char out[16];
  std::string error;
  RV_COM6B::EditStatus status;
  unsigned sum = 0;
  for (long i = 0; i < count; ++i) {
    const std::size_t j = static_cast<std::size_t>(i) & 7;
    if (text) {
      picture.EditTo(kValues[j], out, status);
    } else {
      RV_COM6B::Cobol::EditSendingTo(stored[j], item, RV_COM6B::Cobol::ValueForm::kBytes,
                                     RV_COM6B::Cobol::Charset::kAscii, picture, out, status, error);
    }
    benchmark::DoNotOptimize(out);
    sum += static_cast<unsigned char>(out[6]);
  }
  std::printf("%u\n", sum);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "--loop") return Loop(std::atol(argv[2]));
  if (argc == 5 && std::string_view(argv[1]) == "--loop") {
    const std::string_view dialect = argv[4];
    if (dialect != "standard" && dialect != "gnucobol-3.1") {
      std::fprintf(stderr, "cobol_bench: --loop N PICTURE takes standard or gnucobol-3.1\n");
      return 2;
    }
    return Loop(std::atol(argv[2]), argv[3],
                dialect == "standard" ? Dialect::kStandard : Dialect::kGnuCobol31);
  }
  if (argc == 3 && std::string_view(argv[1]) == "--mix") return Mix(std::atol(argv[2]));
  if (argc == 4 && std::string_view(argv[1]) == "--stored") {
    return Stored(argv[2], std::atol(argv[3]));
  }
  return bench::RunWithRatios(argc, argv, 15, bench::Clock::kCpu,
                              {{"BM_RoutineEditTo", BM_RoutineEditTo},
                               {"BM_CobolEditTo", BM_CobolEditTo},
                               {"BM_CobolDialectEditTo", BM_CobolDialectEditTo},
                               {"BM_CobolSignedEditTo", BM_CobolSignedEditTo},
                               {"BM_CobolSignedDialectEditTo", BM_CobolSignedDialectEditTo},
                               {"BM_CobolDisplayItem", BM_CobolDisplayItem},
                               {"BM_CobolPackedItem", BM_CobolPackedItem}},
                              {{"BM_CobolEditTo", "BM_RoutineEditTo", 1.5},
                               {"BM_CobolDialectEditTo", "BM_CobolEditTo", 1.1},
                               {"BM_CobolSignedDialectEditTo", "BM_CobolSignedEditTo", 1.1},
                               {"BM_CobolDisplayItem", "BM_CobolEditTo", 1.3},
                               {"BM_CobolPackedItem", "BM_CobolEditTo", 1.3}});
}
