// SPDX-License-Identifier: MIT
// Text for one-line messages: names and arguments may hold any byte.
#pragma once

#include <string>
#include <string_view>

/// `text` with each control byte (0x00 to 0x1F and 0x7F) shown as \xNN, so
/// that a message quoting it stays one line and is not cut at a NUL.
inline std::string EscapeControls(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      out += {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
    } else {
      out += c;
    }
  }
  return out;
}
