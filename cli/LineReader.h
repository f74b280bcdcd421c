// SPDX-License-Identifier: MIT
// Reading input a line at a time, in big blocks, with memory bounded by the longest line.
#pragma once

#include <cstdio>

#include "LineMode.h"
#include "Output.h"

namespace NumEditCli {

/// Feeds every line of `in` to `mode` (its Take and TooLong), reading in big
/// blocks, and hands the output on after each read: a writer may be waiting
/// for the answers before it writes more. Stops at the first failed write.
/// Returns the error number of a failed read, or 0; `allGood` turns false on
/// a bad line.
int ReadLines(std::FILE* in, LineMode& mode, Output& output, bool& allGood);

}  // namespace NumEditCli
