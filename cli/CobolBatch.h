// SPDX-License-Identifier: MIT
// Batch mode by COBOL's rules (--cobol), or by both engines side by side (--compare).
#pragma once

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "BatchLines.h"
#include "Cobol.h"
#include "CobolSending.h"

namespace NumEditCli {

/// Edits the cases of one batch a line at a time, each line
/// VALUE<TAB>PATTERN or, given `pattern` (its code page 932 bytes), VALUE:
/// by COBOL's rules into a result line, or under --compare by both engines
/// into a comparison line (AppendComparison). A line whose engines differ
/// counts as a bad one for the exit status. Given `sending` (--from), each
/// VALUE is read as that item has it: a number moved into it, or its
/// stored bytes in hexadecimal (--stored hex).
class CobolBatch final : public BatchLines {
 public:
  CobolBatch(const Options& options, Output& output, std::FILE* err, std::vector<LineError>* errors,
             std::optional<std::string> pattern = std::nullopt,
             std::optional<RV_COM6B::Cobol::SendingItem> sending = std::nullopt);

 private:
  bool Line(std::span<char> text) override;
  /// COBOL's edit of `value` under `picture`, as a result line.
  bool Edit(std::string_view value, std::string_view picture);
  /// Both engines' edits of `value` under `pattern`, as a comparison line.
  bool Compare(std::string_view value, std::string_view pattern);

  RV_COM6B::Cobol::Options cobol_;
  std::optional<RV_COM6B::Cobol::SendingItem> sending_;
  RV_COM6B::Cobol::ValueForm form_;
  RV_COM6B::Cobol::Charset charset_;
  PictureCache pictures_;
  std::optional<RV_COM6B::Cobol::Picture> local_;  // one too long to keep
  std::string routine_;                            // the routine's bytes
  std::string result_;                             // COBOL's bytes
  std::string refusal_;
};

}  // namespace NumEditCli
