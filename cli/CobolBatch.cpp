// SPDX-License-Identifier: MIT
// Batch mode by COBOL's rules (--cobol), or by both engines side by side (--compare).
#include "CobolBatch.h"

#include <algorithm>
#include <new>
#include <utility>

#include "Cp932.h"
#include "EscapeControls.h"

namespace NumEditCli {

namespace Cobol = RV_COM6B::Cobol;

CobolBatch::CobolBatch(const Options& options, Output& output, std::FILE* err,
                       std::vector<LineError>* errors, std::optional<std::string> pattern)
    : LineMode(options, output, err, errors),
      compare_(options.compare),
      cobol_(CobolOptions(options)),
      pattern_(std::move(pattern)) {}

bool CobolBatch::Line(std::span<char> text) {
  if (!Prepare(text)) return false;
  const std::string_view line(text.data(), text.size());
  const std::size_t tab = line.find('\t');
  std::string_view value, pattern;
  if (pattern_) {
    if (tab != std::string_view::npos) {
      return Bad("a tab in VALUE (under --pattern a line is one VALUE)");
    }
    if (!ToRoutine(0, text, value)) return false;
    pattern = *pattern_;
  } else {
    if (tab != std::string_view::npos && line.find('\t', tab + 1) != std::string_view::npos) {
      return Bad("more than one tab");
    }
    if (!ToRoutine(0, text.first(std::min(tab, text.size())), value) ||
        (tab != std::string_view::npos && !ToRoutine(1, text.subspan(tab + 1), pattern))) {
      return false;
    }
  }
  if (!PlainIfStrict(value)) return false;
  const std::size_t mark = output_.Buffer().size();
  try {
    return compare_ ? Compare(value, pattern) : Edit(value, pattern);
  } catch (const std::bad_alloc&) {
    if (output_.Buffer().size() > mark) output_.Buffer().resize(mark);
    return Bad(kOutOfMemory);
  }
}

bool CobolBatch::Edit(std::string_view value, std::string_view picture) {
  const Cobol::Picture* compiled = FindPicture(pictures_, picture, cobol_, raw_, local_, refusal_);
  if (!compiled) return Bad(refusal_);
  std::string& out = output_.Buffer();
  const std::size_t mark = out.size();
  RV_COM6B::EditStatus status;
  if (!compiled->EditTo(value, out, status)) return Bad(Cobol::NotANumberMessage(value));
  if (!raw_ && !Cp932::SameInUtf8(std::string_view(out).substr(mark))) {
    result_.assign(out, mark);
    out.resize(mark);
    Cp932::AppendUtf8(result_, out);
  }
  if (status_) (out += '\t') += RV_COM6B::StatusWord(status);
  out += '\n';
  output_.FlushIfFull();
  return true;
}

bool CobolBatch::Compare(std::string_view value, std::string_view pattern) {
  RV_COM6B::EditStatus routineStatus, cobolStatus;
  routine_.clear();
  if (const RV_COM6B::NumEditPattern* compiled = cache_.Find(pattern)) {
    compiled->EditTo(value, routine_, routineStatus);
  } else {
    routine_ = RV_COM6B::NumEditStr(value, pattern, routineStatus);
  }
  result_.clear();
  refusal_.clear();
  if (const Cobol::Picture* compiled =
          FindPicture(pictures_, pattern, cobol_, raw_, local_, refusal_)) {
    if (!compiled->EditTo(value, result_, cobolStatus)) {
      refusal_ = Cobol::NotANumberMessage(value);
    }
  }
  return AppendComparison(output_, raw_, routine_, routineStatus, result_, cobolStatus, refusal_);
}

void CobolBatch::BadLine(std::string_view problem) {
  std::string& out = output_.Buffer();
  if (compare_) {
    (out += "bad\t") += EscapeControls(problem);
  } else if (status_) {
    (out += "\tbad\t") += EscapeControls(problem);
  }
  out += '\n';
}

}  // namespace NumEditCli
