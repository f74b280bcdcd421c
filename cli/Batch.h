// SPDX-License-Identifier: MIT
// Batch mode: each line's case edited into the output, a result line for every input line.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "LineMode.h"

namespace NumEditCli {

/// Edits the cases of one batch, a line at a time, into the output.
class Batch final : public LineMode {
 public:
  using LineMode::LineMode;
  /// Nothing follows the result lines.
  void Finish() override {}

 private:
  bool Line(std::span<char> text) override;
  void BadLine(std::string_view problem) override;

  std::string result_;  // the routine's bytes before they become UTF-8
};

}  // namespace NumEditCli
