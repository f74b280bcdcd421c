#include "AnsiText.h"

#include <QList>

#include "Cp932.h"

namespace Vcl {

std::string ToCp932(const QString& text) {
  // toUtf8 turns a lone surrogate into a replacement character, so the UTF-8
  // is always valid and the conversion cannot fail; '?' per character below
  // is only a guard should that ever change.
  Cp932::Encoded encoded = Cp932::FromUtf8(text.toStdString(), Cp932::Unmappable::Question);
  if (encoded.ok()) return std::move(encoded.bytes);
  std::string bytes;
  for (const uint code : text.toUcs4()) {
    const char32_t c = code;
    const Cp932::Encoded one =
        Cp932::FromUtf8(QString::fromUcs4(&c, 1).toStdString(), Cp932::Unmappable::Question);
    bytes += one.ok() ? one.bytes : "?";
  }
  return bytes;
}

QString FromCp932(std::string_view bytes) { return QString::fromStdString(Cp932::ToUtf8(bytes)); }

int DisplayColumns(QStringView text) {
  return static_cast<int>(Cp932::DisplayColumns(text.toUtf8().toStdString()));
}

}  // namespace Vcl
