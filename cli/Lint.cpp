// SPDX-License-Identifier: MIT
// --lint: where a pattern does not mean what it seems.
#include "Lint.h"

#include "Messages.h"
#include "NumEditUtf8.h"
#include "Output.h"
#include "RV_COM6B.h"

namespace NumEditCli {

// Adds to what `out` already holds, one newline-ended line per warning in the order LintPattern
// gives them.
std::size_t AppendWarnings(std::string_view pattern, std::string& out) {
  const std::vector<RV_COM6B::PatternWarning> warnings = RV_COM6B::LintPattern(pattern);
  for (const RV_COM6B::PatternWarning& warning : warnings) {
    out += "warning: column " + std::to_string(warning.column) + ": " + warning.text + '\n';
  }
  return warnings.size();
}

int RunLint(const Options& options, std::FILE* out, std::FILE* err) {
  std::string pattern;
  // PatternBytes has already reported the problem here, and no Output exists yet, so nothing is
  // written to `out`.
  if (!PatternBytes(options.operands[0], options.raw, pattern, err)) return 1;
  Output output(out);
  const std::size_t warnings = AppendWarnings(pattern, output.Buffer());
  // One warning is enough for exit status 1.
  return output.Finish(err, warnings == 0 ? 0 : 1);
}

}  // namespace NumEditCli
