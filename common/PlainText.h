// SPDX-License-Identifier: MIT
// Whether a text is all ASCII other than one byte: the quick test, shared by
// the code page 932 conversion and the UTF-8 entries, that a text needs no
// conversion. Not installed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace Cp932::detail {

// Whether every byte of `text` is ASCII other than `except`: PlainRun over
// the whole text, quicker for the short texts most are. Looks at eight
// bytes at a time, the last eight overlapping what was seen; a text shorter
// than eight bytes is looked at as one word, padded with NUL.
inline bool AllPlain(std::string_view text, char except) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
  const std::uint64_t exceptBytes = kOnes * static_cast<unsigned char>(except);
  // A NUL byte where `except` is, or a high bit: not plain. The padding's NUL
  // never matches `except`, which is never NUL here.
  const auto plain = [&](std::uint64_t word) {
    const std::uint64_t matches = word ^ exceptBytes;
    return ((word | ((matches - kOnes) & ~matches)) & kHighBits) == 0;
  };
  const std::size_t n = text.size();
  std::uint64_t word = 0;
  if (n < 8) {
    if (n >= 4) {  // two halves, overlapping
      std::uint32_t low, high;
      std::memcpy(&low, text.data(), 4);
      std::memcpy(&high, text.data() + n - 4, 4);
      word = low | std::uint64_t{high} << 32;
    } else {
      for (std::size_t i = 0; i < n; ++i) {
        word |= std::uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
      }
    }
    return plain(word);
  }
  for (std::size_t i = 0; i + 8 < n; i += 8) {
    std::memcpy(&word, text.data() + i, 8);
    if (!plain(word)) return false;
  }
  std::memcpy(&word, text.data() + n - 8, 8);
  return plain(word);
}

/// True when the UTF-8 `text` is its own code page 932 form: SameInCp932.
inline bool SameInCp932(std::string_view text) { return AllPlain(text, '\x80'); }

/// True when the code page 932 `bytes` are their own UTF-8 form: SameInUtf8.
inline bool SameInUtf8(std::string_view bytes) { return AllPlain(bytes, '\x5C'); }

}  // namespace Cp932::detail
