// SPDX-License-Identifier: MIT
// The compiled patterns that batch and check mode keep, a bounded number of them.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "RV_COM6B.h"

namespace NumEditCli {

// The compiled forms of the patterns met last. A file with a handful of
// patterns compiles each once; one with a new pattern on every line replaces
// them in turn, so the cache never holds more than kSets * kWays patterns of
// at most kLongest bytes. A pattern can only sit in the kWays places of the
// set its hash names; a miss there replaces the one used longest ago.
class PatternCache {
 public:
  /// The compiled form of `pattern` when it is kept, else nullptr.
  const RV_COM6B::NumEditPattern* Kept(std::string_view pattern) {
    return pattern.size() > kLongest ? nullptr : InSet(SetOf(pattern), pattern);
  }

  /// The compiled form of `pattern`, compiled now when it is not kept, or
  /// nullptr when it is too long to keep.
  const RV_COM6B::NumEditPattern* Find(std::string_view pattern);

 private:
  static constexpr std::size_t kSets = 16;
  static constexpr std::size_t kWays = 4;
  static constexpr std::size_t kLongest = 256;

  struct Slot {
    std::string key;
    std::optional<RV_COM6B::NumEditPattern> compiled;
    unsigned long long used = 0;  // clock_ when last found
  };

  // A hash of the bytes, quick for the short patterns met on every line.
  static std::size_t Hash(std::string_view text);

  Slot* SetOf(std::string_view pattern) { return &slots_[Hash(pattern) % kSets * kWays]; }

  const RV_COM6B::NumEditPattern* InSet(Slot* set, std::string_view pattern);

  std::array<Slot, kSets * kWays> slots_;
  unsigned long long clock_ = 0;
};

}  // namespace NumEditCli
