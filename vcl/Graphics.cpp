// SPDX-License-Identifier: MIT
#include "Graphics.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>

namespace Vcl {
namespace {

struct Face {
  const char* name;
  bool fixedPitch;
  QStringList fallbacks;
};

// The Japanese Windows faces the forms ask for, and what stands in for them
// on Linux (IPA fonts from fonts-ipafont-gothic first, then Noto CJK).
const QList<Face>& KnownFaces() {
  static const QList<Face> faces = {
      {"ＭＳ ゴシック",
       true,
       {"MS Gothic", "IPAGothic", "IPAゴシック", "Noto Sans Mono CJK JP", "VL Gothic"}},
      {"ＭＳ Ｐゴシック",
       false,
       {"MS PGothic", "IPAPGothic", "IPA Pゴシック", "Noto Sans CJK JP", "VL PGothic"}},
  };
  return faces;
}

const Face* FindFace(const QString& name) {
  for (const Face& face : KnownFaces()) {
    if (name == QString::fromUtf8(face.name)) return &face;
  }
  return nullptr;
}

}  // namespace

QStringList FontFallbacks(const QString& face) {
  QStringList families{face};
  if (const Face* known = FindFace(face)) families += known->fallbacks;
  return families;
}

bool IsFixedPitchFace(const QString& face) {
  const Face* known = FindFace(face);
  return known ? known->fixedPitch : QFontDatabase::isFixedPitch(face);
}

QFont ResolveFont(const QString& face, int pixelHeight, bool bold) {
  const bool fixed = IsFixedPitchFace(face);
  const QStringList installed = QFontDatabase::families();
  QFont font =
      QFontDatabase::systemFont(fixed ? QFontDatabase::FixedFont : QFontDatabase::GeneralFont);
  for (const QString& family : FontFallbacks(face)) {
    if (installed.contains(family, Qt::CaseInsensitive)) {
      font.setFamilies({family});
      break;
    }
  }
  font.setPixelSize(qMax(1, pixelHeight));
  font.setBold(bold);
  // The IPA fonts hold half- and full-width glyphs, so fontconfig does not
  // call them monospaced; record the pitch the form asked for instead.
  font.setFixedPitch(fixed);
  return font;
}

QColor ColorFromName(const QString& name) {
  const QPalette palette = QApplication::palette();
  if (name == u"clBtnFace") return palette.color(QPalette::Button);
  if (name == u"clWindowText") return palette.color(QPalette::WindowText);
  if (name == u"clWhite") return Qt::white;
  return {};
}

}  // namespace Vcl
