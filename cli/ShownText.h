// SPDX-License-Identifier: MIT
// The routine's code page 932 bytes as the user sees them, and where their characters start.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace NumEditCli {

/// Appends a result of the routine as the user sees it: code page 932 bytes
/// unchanged when `raw`, else UTF-8.
void AppendShown(std::string_view result, bool raw, std::string& out);

/// Bytes of the character at `at` (a character's start) as
/// Cp932::AppendUtf8 reads it: a lead byte and the next when together they
/// form a character, else one.
std::size_t ShownLength(std::string_view bytes, std::size_t at);
/// Whether Cp932::AppendUtf8 shows the character that starts at `at` as U+FFFD.
bool ShownAsReplacement(std::string_view bytes, std::size_t at);

}  // namespace NumEditCli
