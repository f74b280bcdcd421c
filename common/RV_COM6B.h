// RV_COM6B: shared routines of the RV library, free of any GUI dependency.
#pragma once

#include <string>
#include <string_view>

namespace RV_COM6B {

/// Edits a value text after the manner of a COBOL numeric-edited picture and
/// returns a text exactly as wide as the pattern in force ("---------9" when
/// the pattern is empty). Texts are code page 932 bytes, one byte a character.
std::string NumEditStr(std::string_view value, std::string_view pattern);

}  // namespace RV_COM6B
