// SPDX-License-Identifier: MIT
// A plain, step-by-step version of the numeric edit routine, kept beside the
// tests as the yardstick for RV_COM6B. It favours clarity over speed and is
// never linked into the product.
#pragma once

#include <string>
#include <string_view>

namespace NumEditReference {

/// What an edit did that its result may not show (RV_COM6B::EditStatus).
struct Status {
  bool overflow = false;    // integer digits did not fit, or other than '0' were lost
  bool noSignRoom = false;  // the floating sign filled the result with '*'
  bool truncated = false;   // fraction digits other than '0' were dropped
  bool signLost = false;    // a value below zero under a pattern with no sign
};

/// The edited text of `value` under `pattern`, computed step by step.
std::string NumEditStr(std::string_view value, std::string_view pattern);
/// The same, and what the edit did, found out step by step too.
std::string NumEditStr(std::string_view value, std::string_view pattern, Status& status);

}  // namespace NumEditReference
