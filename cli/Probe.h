// SPDX-License-Identifier: MIT
// --probe: a pattern shown at its limits.
#pragma once

#include <cstdio>

#include "Options.h"

namespace NumEditCli {

/// Prints the rows and figures of --probe for the pattern operand; returns
/// the exit status.
int RunProbe(const Options& options, std::FILE* out, std::FILE* err);

}  // namespace NumEditCli
