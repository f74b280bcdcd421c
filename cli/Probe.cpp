// SPDX-License-Identifier: MIT
// --probe: a pattern shown at its limits.
#include "Probe.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "Lint.h"
#include "Messages.h"
#include "Output.h"
#include "PatternProbe.h"
#include "RV_COM6B.h"
#include "ShownText.h"

namespace NumEditCli {
namespace {

// What a row's result does not show by itself.
std::string_view Note(const RV_COM6B::EditStatus& status, bool integerPositions) {
  if (status.overflow) return integerPositions ? "overflow" : "integer digits lost";
  if (status.noSignRoom) return "no room for the sign";
  if (status.truncated) return "fraction digits dropped";
  return {};
}

}  // namespace

// Shows the pattern at its limits, as the library finds them.
int RunProbe(const Options& options, std::FILE* out, std::FILE* err) {
  std::string pattern;
  if (!PatternBytes(options.operands[0], options.raw, pattern, err)) return 1;
  const RV_COM6B::PatternLimits limits = RV_COM6B::ProbePattern(pattern);

  std::size_t column = 0;
  for (const RV_COM6B::ProbeRow& row : limits.rows) column = std::max(column, row.value.size());
  Output output(out);
  std::string& text = output.Buffer();
  for (const RV_COM6B::ProbeRow& row : limits.rows) {
    text += row.value;
    text.append(column + 2 - row.value.size(), ' ');
    AppendShown(row.result, options.raw, text);
    if (const std::string_view note = Note(row.status, limits.integerPositions); !note.empty()) {
      ((text += "  (") += note) += ')';
    }
    text += '\n';
    output.FlushIfFull();
  }
  if (!limits.integerDigits) {
    text += limits.negativeDigits ? "no value of 0 or more fits: even 0 shows '*'\n"
                                  : "no value fits: even 0 shows '*'\n";
  } else if (*limits.integerDigits == 0 && limits.fractionDigits == 0) {
    text += "no value but 0 fits\n";
  }
  text += "width " + std::to_string(limits.width) + ", digit positions " +
          std::to_string(limits.integerDigits.value_or(0)) + " integer and " +
          std::to_string(limits.fractionDigits) + " fraction, floating sign " +
          (limits.floatingSign ? "yes" : "no") + ", floating currency sign " +
          (limits.floatingCurrency ? "yes" : "no") + "\n";
  AppendWarnings(pattern, text);
  return output.Finish(err);
}

}  // namespace NumEditCli
