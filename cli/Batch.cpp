// SPDX-License-Identifier: MIT
// Batch mode: each line's case edited into the output, a result line for every input line.
#include "Batch.h"

#include <algorithm>
#include <new>
#include <utility>

#include "Cp932.h"
#include "EscapeControls.h"
#include "RV_COM6B.h"

namespace NumEditCli {

Batch::Batch(const Options& options, Output& output, std::FILE* err, std::vector<LineError>* errors,
             std::optional<std::string> pattern)
    : LineMode(options, output, err, errors), pattern_(std::move(pattern)) {
  // The only pattern this batch edits under: nothing else enters the cache,
  // so it is never put out and the pointer stays good.
  if (pattern_) compiled_ = cache_.Find(*pattern_);
}

bool Batch::Line(std::span<char> text) {
  if (!Prepare(text)) return false;
  if (pattern_) return ValueLine(text);
  // The tab is found before the conversion: no byte of a UTF-8 character
  // other than the tab itself is a tab, nor of a code page 932 one.
  const std::string_view line(text.data(), text.size());
  const std::size_t tab = line.find('\t');
  std::string_view value, pattern;
  if (raw_ || Cp932::SameInCp932(line)) {  // most lines: nothing to convert
    value = line.substr(0, tab);
    if (tab != std::string_view::npos) pattern = line.substr(tab + 1);
  } else if (!ToRoutine(0, text.first(std::min(tab, text.size())), value) ||
             (tab != std::string_view::npos && !ToRoutine(1, text.subspan(tab + 1), pattern))) {
    return false;
  }
  // Only patterns without a tab are kept, so one found kept needs no look.
  const RV_COM6B::NumEditPattern* kept = cache_.Kept(pattern);
  if (kept == nullptr && pattern.find('\t') != std::string_view::npos) {
    return Bad("more than one tab");
  }
  return Edit(value, pattern, kept);
}

bool Batch::ValueLine(std::span<char> text) {
  const std::string_view line(text.data(), text.size());
  if (line.find('\t') != std::string_view::npos) {
    return Bad("a tab in VALUE (under --pattern a line is one VALUE)");
  }
  std::string_view value = line;
  if (!raw_ && !Cp932::SameInCp932(line) && !ToRoutine(0, text, value)) return false;
  return Edit(value, *pattern_, compiled_);
}

bool Batch::Edit(std::string_view value, std::string_view pattern,
                 const RV_COM6B::NumEditPattern* kept) {
  if (!PlainIfStrict(value)) return false;
  std::string& out = output_.Buffer();
  const std::size_t mark = out.size();
  RV_COM6B::EditStatus status;
  try {
    if (const RV_COM6B::NumEditPattern* compiled = kept ? kept : cache_.Find(pattern)) {
      if (status_) {
        compiled->EditTo(value, out, status);
      } else {
        compiled->EditTo(value, out);
      }
      // Most results read the same in UTF-8; the others are converted.
      if (!raw_ && !Cp932::SameInUtf8(std::string_view(out).substr(mark))) {
        result_.assign(out, mark);
        out.resize(mark);
        Cp932::AppendUtf8(result_, out);
      }
    } else {
      // A pattern too long to keep, and as long a result: edited once and
      // handed on in blocks, so that a line needs little more memory than
      // itself and its result.
      output_.AppendLong(RV_COM6B::NumEditStr(value, pattern, status), raw_);
    }
  } catch (const std::bad_alloc&) {
    // Drop what the line added, unless a long result was already handed on.
    if (output_.Buffer().size() > mark) output_.Buffer().resize(mark);
    return Bad(kOutOfMemory);
  }
  if (status_) (output_.Buffer() += '\t') += RV_COM6B::StatusWord(status);
  output_.Buffer() += '\n';
  output_.FlushIfFull();
  return true;
}

void Batch::BadLine(std::string_view problem) {
  std::string& out = output_.Buffer();
  if (status_) ((out += "\tbad\t") += EscapeControls(problem));
  out += '\n';
}

}  // namespace NumEditCli
