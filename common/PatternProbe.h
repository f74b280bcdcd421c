// SPDX-License-Identifier: MIT
// A pattern at its limits: what numedit --probe shows, for every interface
// (numedit, C, Python) to compute the same way.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "RV_COM6B.h"

namespace RV_COM6B {

/// One value edited under the probed pattern.
struct ProbeRow {
  std::string value;   // the value, ASCII
  std::string result;  // its edited text, code page 932 bytes
  EditStatus status;
};

/// What a pattern holds, found by editing values with the routine.
struct PatternLimits {
  /// Width of every result.
  std::size_t width = 0;
  /// The most integer digits of a value of 0 or more that fit (a run of 9s
  /// with every fraction digit); std::nullopt when not even 0 fits.
  std::optional<std::size_t> integerDigits;
  /// The same for a value below zero; std::nullopt when none fits.
  std::optional<std::size_t> negativeDigits;
  /// Fraction digits the result shows.
  std::size_t fractionDigits = 0;
  /// Whether overflow shows '*': the pattern has integer positions (else
  /// integer digits are lost).
  bool integerPositions = true;
  /// Whether a value's '-' moves with its number of digits.
  bool floatingSign = false;
  /// Whether the currency sign moves with the number of digits.
  bool floatingCurrency = false;
  /// 0, 1, -1, the smallest fraction and its negative, the largest values
  /// that fit and the first that overflows, each once, in that order.
  std::vector<ProbeRow> rows;
};

/// The limits of `pattern` (code page 932 bytes; empty means
/// kDefaultPattern). Each trial edit goes into one reused buffer: a pattern
/// a million positions wide is probed in time in proportion to its width.
PatternLimits ProbePattern(std::string_view pattern);

}  // namespace RV_COM6B
