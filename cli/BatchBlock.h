// SPDX-License-Identifier: MIT
// numedit --batch over a block of whole lines in memory, for programs that hold their input.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "LineMode.h"

namespace NumEditCli {

/// The options of `numedit --batch` that a block takes.
struct BlockOptions {
  bool raw = false;                    // code page 932 bytes in and out, else UTF-8
  bool status = false;                 // a status word after each result
  bool strict = false;                 // a VALUE that is not a plain number is a bad line
  bool header = false;                 // the input's first line is a heading, skipped
  std::optional<std::string> pattern;  // --pattern: every line is a VALUE under it
};

/// Edits the lines of `block` as `numedit --batch` edits its input, and
/// appends to `out` exactly what it prints for them. Text after the last
/// newline is a line of its own, so a block should end with a whole line.
/// `start` says that the block starts its input: only there is UTF-16 looked
/// for and a byte-order mark skipped (so input whose first block holds only
/// empty lines is not looked at for UTF-16 in the next: its NULs make every
/// line bad instead). Each bad line appends its problem to
/// `errors`, numbered from 1 within the block, where numedit prints
/// "line N: PROBLEM"; input that proves to be UTF-16 appends the message as
/// line 0 and stops, as numedit does. Returns the number of lines read.
/// Throws std::invalid_argument for a `pattern` with no code page 932 form
/// ("PATTERN: …"), std::runtime_error when, without `raw`, no code page 932
/// converter can be opened, and std::bad_alloc when out of memory.
std::size_t EditBlock(std::string_view block, const BlockOptions& options, bool start,
                      std::string& out, std::vector<LineError>& errors);

/// As EditBlock, but writes the results to `file` as numedit writes its
/// output, Output::kBlock bytes or so at a time, and holds no more of them.
/// A failed write stops the edit, and `writeError` receives its error
/// number (else 0); the lines read up to then are returned.
std::size_t EditBlockTo(std::FILE* file, std::string_view block, const BlockOptions& options,
                        bool start, std::vector<LineError>& errors, int& writeError);

}  // namespace NumEditCli
