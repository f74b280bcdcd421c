// SPDX-License-Identifier: MIT
// Batch mode by COBOL's rules (--cobol), or by both engines side by side (--compare).
#include "CobolBatch.h"

#include <new>
#include <utility>

namespace NumEditCli {

namespace Cobol = RV_COM6B::Cobol;

CobolBatch::CobolBatch(const Options& options, Output& output, std::FILE* err,
                       std::vector<LineError>* errors, std::optional<std::string> pattern,
                       std::optional<Cobol::SendingItem> sending)
    : BatchLines(options, output, err, errors, std::move(pattern)),
      cobol_(CobolOptions(options)),
      sending_(std::move(sending)),
      form_(StoredForm(options)),
      charset_(StoredCharset(options)) {}

bool CobolBatch::Line(std::span<char> text) {
  std::string_view value, pattern;
  if (!Fields(text, value, pattern, [](std::string_view) { return false; })) return false;
  // Stored bytes in hex are no number for --strict to judge.
  if (form_ == Cobol::ValueForm::kNumber && !PlainIfStrict(value)) return false;
  const std::size_t mark = output_.Buffer().size();
  try {
    return compare_ ? Compare(value, pattern) : Edit(value, pattern);
  } catch (const std::bad_alloc&) {
    return OutOfMemory(mark);
  }
}

bool CobolBatch::Edit(std::string_view value, std::string_view picture) {
  const Cobol::Picture* compiled = FindPicture(pictures_, picture, cobol_, raw_, local_, refusal_);
  if (!compiled) return Bad(refusal_);
  const std::size_t mark = output_.Buffer().size();
  RV_COM6B::EditStatus status;
  if (sending_) {
    std::string& out = output_.Buffer();
    out.resize(mark + compiled->Width(), ' ');
    if (!Cobol::EditSendingTo(value, *sending_, form_, charset_, *compiled, out.data() + mark,
                              status, refusal_)) {
      out.resize(mark);
      return Bad(refusal_);
    }
  } else if (!compiled->EditTo(value, output_.Buffer(), status)) {
    return Bad(Cobol::NotANumberMessage(value));
  }
  ShowResult(mark);
  EndResult(status);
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

}  // namespace NumEditCli
