// --probe: a pattern shown at its limits.
#include "Probe.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "Output.h"
#include "RV_COM6B.h"

namespace NumEditCli {

// Shows the pattern at its limits. Every figure comes from editing values
// with the routine: a limit is where a lengthening run of digits first
// overflows (shows '*').
int RunProbe(const Options& options, std::FILE* out, std::FILE* err) {
  std::string pattern, error;
  if (!ToRoutine(options.operands[0], options.raw, pattern, error)) {
    Message(err, "PATTERN: " + error);
    return 1;
  }
  const RV_COM6B::NumEditPattern compiled(pattern);
  const std::size_t width = compiled.Width();
  const auto overflows = [](const std::string& result) {
    return result.find('*') != std::string::npos;
  };

  // Fraction digits: the longest .0…01 whose result differs from that of 0.
  const std::string zero = compiled.Edit("0");
  std::size_t fraction = 0;
  while (fraction < width && compiled.Edit("." + std::string(fraction, '0') + "1") != zero) {
    ++fraction;
  }
  const std::string fractionNines = fraction > 0 ? "." + std::string(fraction, '9') : "";

  // Integer digits: the longest run of 9s that still fits and shows; then
  // the longest negative run that fits.
  std::size_t integer = 0;
  while (integer <= width) {
    const std::string nines(integer + 1, '9');
    if (overflows(compiled.Edit(nines + fractionNines)) || compiled.Edit(nines) == zero) break;
    ++integer;
  }
  std::optional<std::size_t> negative;
  for (std::size_t digits = integer + 1; digits-- > 0;) {
    if (digits == 0 && fraction == 0) break;  // no value to try
    std::string value = "-";
    value.append(digits, '9') += fractionNines;
    if (!overflows(compiled.Edit(value))) {
      negative = digits;
      break;
    }
  }

  std::vector<std::string> values = {"0", "1", "-1"};
  const auto show = [&](std::string value) {
    if (std::find(values.begin(), values.end(), value) == values.end()) values.push_back(value);
  };
  if (fraction > 0) {
    const std::string smallest = "." + std::string(fraction - 1, '0') + "1";
    show(smallest);
    show("-" + smallest);
  }
  if (integer > 0 || fraction > 0) show(std::string(integer, '9') + fractionNines);
  if (negative) show("-" + std::string(*negative, '9') + fractionNines);
  const std::string firstOverflow = "1" + std::string(integer, '0');
  if (overflows(compiled.Edit(firstOverflow))) show(firstOverflow);

  // A sign or currency sign floats when it moves with the number of digits.
  const auto floats = [&](std::string_view sign, char mark, std::optional<std::size_t> digits) {
    if (!digits || *digits < 2) return false;  // one place only
    const std::size_t one = compiled.Edit(std::string(sign) + "1").find(mark);
    const std::size_t many =
        compiled.Edit(std::string(sign) + "1" + std::string(*digits - 1, '0')).find(mark);
    return one != std::string::npos && many != std::string::npos && one != many;
  };
  const bool floatingSign = floats("-", '-', negative);
  const bool floatingCurrency = floats("", '\x5C', integer);

  std::size_t column = 0;
  for (const std::string& value : values) column = std::max(column, value.size());
  Output output(out);
  std::string& text = output.Buffer();
  for (const std::string& value : values) {
    text += value;
    text.append(column + 2 - value.size(), ' ');
    AppendShown(compiled.Edit(value), options.raw, text);
    text += '\n';
  }
  text += "width " + std::to_string(width) + ", digit positions " + std::to_string(integer) +
          " integer and " + std::to_string(fraction) + " fraction, floating sign " +
          (floatingSign ? "yes" : "no") + ", floating currency sign " +
          (floatingCurrency ? "yes" : "no") + "\n";
  return output.Finish(err);
}

}  // namespace NumEditCli
