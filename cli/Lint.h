// SPDX-License-Identifier: MIT
// --lint: where a pattern does not mean what it seems.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "Options.h"

namespace NumEditCli {

/// Appends one line "warning: column N: TEXT" for each warning about
/// `pattern` (the routine's bytes); returns how many there are.
std::size_t AppendWarnings(std::string_view pattern, std::string& out);

/// Prints the warnings about the pattern operand; returns 0 when there are
/// none, else 1.
int RunLint(const Options& options, std::FILE* out, std::FILE* err);

}  // namespace NumEditCli
