// SPDX-License-Identifier: MIT
// The compiled patterns that batch and check mode keep, a bounded number of them.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "RV_COM6B.h"

namespace NumEditCli {

/// A hash of the bytes, quick for the short patterns met on every line.
std::size_t PatternHash(std::string_view text);

// The compiled forms of the patterns met last. A file with a handful of
// patterns compiles each once; one with a new pattern on every line replaces
// them in turn, so the cache never holds more than kSets * kWays patterns of
// at most kLongest bytes. A pattern can only sit in the kWays places of the
// set its hash names; a miss there replaces the one used longest ago.
// `Compiled` is built from the pattern's bytes and the arguments of Find.
template <typename Compiled>
class CompiledCache {
 public:
  /// The compiled form of `pattern` when it is kept, else nullptr.
  const Compiled* Kept(std::string_view pattern) {
    return pattern.size() > kLongest ? nullptr : InSet(SetOf(pattern), pattern);
  }

  /// The compiled form of `pattern`, compiled now as Compiled(pattern,
  /// args...) when it is not kept, or nullptr when it is too long to keep.
  /// What the compilation throws goes to the caller, and nothing is kept.
  template <typename... Args>
  const Compiled* Find(std::string_view pattern, const Args&... args) {
    if (pattern.size() > kLongest) return nullptr;
    Slot* const set = SetOf(pattern);
    if (const Compiled* kept = InSet(set, pattern)) return kept;
    Slot* const oldest = std::min_element(
        set, set + kWays, [](const Slot& a, const Slot& b) { return a.used < b.used; });
    // In this order a failure leaves the slot empty, never mismatched.
    oldest->compiled.reset();
    oldest->key.assign(pattern);
    oldest->compiled.emplace(pattern, args...);
    oldest->used = ++clock_;
    return &*oldest->compiled;
  }

 private:
  static constexpr std::size_t kSets = 16;
  static constexpr std::size_t kWays = 4;
  static constexpr std::size_t kLongest = 256;

  struct Slot {
    std::string key;
    std::optional<Compiled> compiled;
    unsigned long long used = 0;  // clock_ when last found
  };

  Slot* SetOf(std::string_view pattern) { return &slots_[PatternHash(pattern) % kSets * kWays]; }

  const Compiled* InSet(Slot* set, std::string_view pattern) {
    for (Slot* slot = set; slot != set + kWays; ++slot) {
      if (slot->compiled && slot->key == pattern) {
        slot->used = ++clock_;
        return &*slot->compiled;
      }
    }
    return nullptr;
  }

  std::array<Slot, kSets * kWays> slots_;
  unsigned long long clock_ = 0;
};

/// The routine's compiled patterns.
using PatternCache = CompiledCache<RV_COM6B::NumEditPattern>;

}  // namespace NumEditCli
