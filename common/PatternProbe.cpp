// SPDX-License-Identifier: MIT
// ProbePattern: a pattern's limits, found by editing values with the routine.
#include "PatternProbe.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace RV_COM6B {
namespace {

// Edits values under one pattern into one reused buffer, so that a trial
// edit allocates nothing, however wide the pattern.
class Trials {
 public:
  explicit Trials(std::string_view pattern) : compiled_(pattern) {}

  std::size_t Width() const { return compiled_.Width(); }
  /// The result of `value`, valid until the next edit, and its status.
  std::string_view Edit(std::string_view value, EditStatus& status) {
    result_.clear();
    compiled_.EditTo(value, result_, status);
    return result_;
  }
  /// Whether `value` fits: no '*' and no integer digit lost.
  bool Fits(std::string_view value) {
    EditStatus status;
    Edit(value, status);
    return !status.overflow && !status.noSignRoom;
  }

 private:
  NumEditPattern compiled_;
  std::string result_;
};

// The largest n in [first, limit] for which fits(n) holds, given that it
// holds for every n from `first` up to some point and for none after;
// std::nullopt when it holds for none. `guess` and its neighbours are tried
// first, so that a good guess costs two trials, not a search.
template <typename Fits>
std::optional<std::size_t> Largest(std::size_t first, std::size_t guess, std::size_t limit,
                                   Fits fits) {
  guess = std::clamp(guess, first, limit);
  if (fits(guess)) {
    if (guess == limit || !fits(guess + 1)) return guess;
  } else if (guess > first && fits(guess - 1)) {
    return guess - 1;
  }
  if (!fits(first)) return std::nullopt;
  std::size_t low = first, high = limit + 1;  // fits(low); not fits(high) where high <= limit
  while (high - low > 1) {
    const std::size_t middle = low + (high - low) / 2;
    (fits(middle) ? low : high) = middle;
  }
  return low;
}

// The integer digits the pattern has room for, as the routine counts them:
// the positions before the first point (or NUL) less every comma before the
// NUL. Only a first guess: the trials decide.
std::size_t IntegerRoom(std::string_view pattern) {
  if (pattern.empty()) pattern = kDefaultPattern;
  pattern = pattern.substr(0, pattern.find('\0'));
  const std::size_t positions = std::min(pattern.find('.'), pattern.size());
  const auto commas = static_cast<std::size_t>(std::count(pattern.begin(), pattern.end(), ','));
  return positions > commas ? positions - commas : 0;
}

}  // namespace

PatternLimits ProbePattern(std::string_view pattern) {
  PatternLimits limits;
  Trials trials(pattern);
  const std::size_t width = trials.Width();
  limits.width = width;
  EditStatus status;

  // Fraction digits: each '1' of .111… that the result shows is one.
  std::string value = "." + std::string(width, '1');
  const std::string_view ones = trials.Edit(value, status);
  const auto fraction = static_cast<std::size_t>(std::count(ones.begin(), ones.end(), '1'));
  limits.fractionDigits = fraction;
  const std::string fractionNines = fraction > 0 ? "." + std::string(fraction, '9') : "";

  // Integer digits: the longest run of 9s that fits, with every fraction
  // digit; then the longest negative one.
  const auto valueOf = [&](bool minus, std::size_t digits) -> std::string_view {
    value.assign(minus ? 1 : 0, '-');
    value.append(digits, '9');
    value += fractionNines;
    if (value.empty()) value += '0';
    return value;
  };
  const std::optional<std::size_t> integer =
      Largest(0, IntegerRoom(pattern), width,
              [&](std::size_t n) { return trials.Fits(valueOf(false, n)); });
  // A negative value needs a digit, before or after the point.
  const std::optional<std::size_t> negative =
      Largest(fraction > 0 ? 0 : 1, integer.value_or(0), width,
              [&](std::size_t n) { return trials.Fits(valueOf(true, n)); });
  limits.integerDigits = integer;
  limits.negativeDigits = negative;
  // Overflow shows '*' where the pattern has integer positions; where it
  // starts with its point, integer digits are lost instead.
  const std::string_view inForce = pattern.empty() ? kDefaultPattern : pattern;
  limits.integerPositions = !inForce.starts_with('.') && !inForce.starts_with('\0');

  std::vector<std::string> values = {"0", "1", "-1"};
  const auto show = [&](std::string shown) {
    if (std::find(values.begin(), values.end(), shown) == values.end()) {
      values.push_back(std::move(shown));
    }
  };
  if (fraction > 0) {
    const std::string smallest = "." + std::string(fraction - 1, '0') + "1";
    show(smallest);
    show("-" + smallest);
  }
  if (integer && (*integer > 0 || fraction > 0)) show(std::string(valueOf(false, *integer)));
  if (negative) show(std::string(valueOf(true, *negative)));
  if (integer) {
    std::string firstOverflow = "1" + std::string(*integer, '0');
    if (!trials.Fits(firstOverflow)) show(std::move(firstOverflow));
  }

  // A sign or currency sign floats when it moves with the number of digits.
  const auto floats = [&](std::string_view sign, char mark, std::optional<std::size_t> digits) {
    if (!digits || *digits < 2) return false;  // one place only
    value.assign(sign);
    value += '1';
    const std::size_t one = trials.Edit(value, status).find(mark);
    value.append(*digits - 1, '0');
    const std::size_t many = trials.Edit(value, status).find(mark);
    return one != std::string::npos && many != std::string::npos && one != many;
  };
  limits.floatingSign = floats("-", '-', negative);
  limits.floatingCurrency = floats("", '\x5C', integer);

  limits.rows.reserve(values.size());
  for (std::string& shown : values) {
    ProbeRow row;
    row.result = trials.Edit(shown, row.status);
    row.value = std::move(shown);
    limits.rows.push_back(std::move(row));
  }
  return limits;
}

}  // namespace RV_COM6B
