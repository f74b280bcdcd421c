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

int DisplayColumns(QStringView text) {
  return static_cast<int>(Cp932::DisplayColumns(text.toUtf8().toStdString()));
}

int DisplayColumns(char32_t character) {
  // What is not a character is shown as one replacement mark.
  if ((character >= 0xD800 && character <= 0xDFFF) || character > 0x10FFFF) character = 0xFFFD;
  // The character as UTF-8, without a QString or std::string to allocate.
  char utf8[4];
  std::size_t size = 0;
  if (character < 0x80) {
    return 1;
  } else if (character < 0x800) {
    utf8[size++] = static_cast<char>(0xC0 | (character >> 6));
  } else if (character < 0x10000) {
    utf8[size++] = static_cast<char>(0xE0 | (character >> 12));
    utf8[size++] = static_cast<char>(0x80 | ((character >> 6) & 0x3F));
  } else {
    utf8[size++] = static_cast<char>(0xF0 | (character >> 18));
    utf8[size++] = static_cast<char>(0x80 | ((character >> 12) & 0x3F));
    utf8[size++] = static_cast<char>(0x80 | ((character >> 6) & 0x3F));
  }
  utf8[size++] = static_cast<char>(0x80 | (character & 0x3F));
  return static_cast<int>(Cp932::DisplayColumns(std::string_view(utf8, size)));
}

}  // namespace Vcl
