// SPDX-License-Identifier: MIT
// Text between the widgets (Unicode) and the routines (code page 932 bytes).
// Part of vcl/, which mirrors the few pieces of the Windows form library that
// the original forms use, on Qt Widgets, so that app/ and launch/ keep the
// original code's names and shape.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace Vcl {

/// Why no text can be converted here, as "cannot convert text: no code page
/// 932 converter (…)"; empty when the converters are available.
QString ConversionProblem();

/// Code page 932 bytes of a widget's text: '¥' and '\' both become 0x5C and a
/// character with no code page 932 form becomes '?', so nothing is dropped.
std::string ToCp932(const QString& text);

/// Text to show for code page 932 bytes: 0x5C as '¥', each byte that forms no
/// character as one U+FFFD.
QString FromCp932(std::string_view bytes);

}  // namespace Vcl
