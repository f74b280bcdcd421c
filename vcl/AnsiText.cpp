// SPDX-License-Identifier: MIT
#include "AnsiText.h"

#include "Cp932.h"

namespace Vcl {

QString ConversionProblem() {
  const std::string problem = Cp932::ConverterProblem();
  return problem.empty() ? QString() : QString::fromStdString("cannot convert text: " + problem);
}

std::string ToCp932(const QString& text) {
  // toUtf8 turns a lone surrogate into a replacement character, so the UTF-8
  // is always valid, and with '?' for what has no code page 932 form the
  // conversion cannot fail.
  return Cp932::FromUtf8(text.toStdString(), Cp932::Unmappable::Question).bytes;
}

QString FromCp932(std::string_view bytes) { return QString::fromStdString(Cp932::ToUtf8(bytes)); }

}  // namespace Vcl
