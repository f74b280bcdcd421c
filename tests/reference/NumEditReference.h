// A plain, step-by-step version of the numeric edit routine, kept beside the
// tests as the yardstick for RV_COM6B. It favours clarity over speed and is
// never linked into the product.
#pragma once

#include <string>
#include <string_view>

namespace NumEditReference {

/// The edited text of `value` under `pattern`, computed step by step.
std::string NumEditStr(std::string_view value, std::string_view pattern);

}  // namespace NumEditReference
