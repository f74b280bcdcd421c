// SPDX-License-Identifier: MIT
// The compiled patterns that batch and check mode keep, a bounded number of them.
#include "PatternCache.h"

#include <cstdint>
#include <cstring>

namespace NumEditCli {

// Patterns are short and this runs for every line: the length and two
// overlapping loads, from the front and the back, cover a pattern of up to
// sixteen bytes whole; a longer one adds its middle a word at a time.
std::size_t PatternHash(std::string_view text) {
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
  const char* const data = text.data();
  const std::size_t size = text.size();
  std::uint64_t front = 0, back = 0;
  if (size >= 8) {
    std::memcpy(&front, data, 8);
    std::memcpy(&back, data + size - 8, 8);
  } else if (size >= 4) {
    std::uint32_t front4, back4;
    std::memcpy(&front4, data, 4);
    std::memcpy(&back4, data + size - 4, 4);
    front = front4;
    back = back4;
  } else if (size > 0) {
    front = static_cast<unsigned char>(data[0]) | static_cast<unsigned char>(data[size / 2]) << 8 |
            static_cast<unsigned char>(data[size - 1]) << 16;
  }
  std::uint64_t hash = ((size * kMultiplier) ^ front) * kMultiplier ^ back;
  for (std::size_t i = 8; i + 8 < size; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, data + i, 8);
    hash = (hash * kMultiplier) ^ word;
  }
  hash *= kMultiplier;
  return static_cast<std::size_t>(hash >> 40);
}

}  // namespace NumEditCli
