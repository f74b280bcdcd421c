// SPDX-License-Identifier: MIT
// numedit --batch over a block of whole lines in memory, for programs that hold their input.
#include "BatchBlock.h"

#include <cstring>
#include <span>
#include <stdexcept>
#include <utility>

#include "Batch.h"
#include "Cp932.h"
#include "Messages.h"

namespace NumEditCli {

std::size_t EditBlock(std::string_view block, const BlockOptions& blockOptions, bool start,
                      std::string& out, std::vector<LineError>& errors) {
  if (!blockOptions.raw) {
    if (const std::string problem = Cp932::ConverterProblem(); !problem.empty()) {
      throw std::runtime_error("cannot convert text: " + problem);
    }
  }
  Options options;
  options.mode = Mode::Batch;
  options.raw = blockOptions.raw;
  options.status = blockOptions.status;
  options.strict = blockOptions.strict;
  options.header = blockOptions.header;
  std::optional<std::string> pattern;  // the routine's bytes
  if (blockOptions.pattern) {
    std::string error;
    if (!PatternBytes(*blockOptions.pattern, options.raw, pattern.emplace(), error)) {
      throw std::invalid_argument(error);
    }
  }

  // The lines are the mode's to spoil, so it works on a copy of the block.
  std::string lines(block);
  Output output(nullptr);
  output.Buffer().swap(out);  // results go straight after what `out` holds
  struct GiveBack {           // and `out` gets them back, even on an exception
    std::string& from;
    std::string& to;
    ~GiveBack() { from.swap(to); }
  } giveBack{output.Buffer(), out};

  Batch mode(options, output, nullptr, &errors, std::move(pattern));
  if (!start) mode.StartMidInput();
  char* const data = lines.data();
  std::size_t at = 0;
  while (at < lines.size() && !mode.Stopped()) {
    const void* newline = std::memchr(data + at, '\n', lines.size() - at);
    const std::size_t end =
        newline ? static_cast<std::size_t>(static_cast<const char*>(newline) - data) : lines.size();
    mode.Take(std::span<char>(data + at, end - at));
    at = end + 1;
  }
  if (!mode.Stopped()) mode.Finish();
  return mode.Lines();
}

}  // namespace NumEditCli
