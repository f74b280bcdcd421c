// SPDX-License-Identifier: MIT
// The routine's code page 932 bytes as the user sees them, and where their characters start.
#include "ShownText.h"

#include "Cp932.h"
#include "Cp932Bytes.h"

namespace NumEditCli {

void AppendShown(std::string_view result, bool raw, std::string& out) {
  if (raw) {
    out += result;
  } else {
    Cp932::AppendUtf8(result, out);
  }
}

bool ShownAsReplacement(std::string_view bytes, std::size_t at) {
  const auto b = static_cast<unsigned char>(bytes[at]);
  if (b < 0x80 || (b >= 0xA1 && b <= 0xDF)) return false;
  return Cp932::ToUtf8(bytes.substr(at, 2)).starts_with("\xEF\xBF\xBD");
}

std::size_t ShownLength(std::string_view bytes, std::size_t at) {
  if (!Cp932::detail::IsLeadByte(bytes[at]) || at + 1 == bytes.size()) return 1;
  return ShownAsReplacement(bytes, at) ? 1 : 2;
}

}  // namespace NumEditCli
