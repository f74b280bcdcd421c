// SPDX-License-Identifier: MIT
// Fonts and colours as the forms name them.
// Part of vcl/, which mirrors the few pieces of the Windows form library that
// the original forms use, on Qt Widgets, so that app/ and launch/ keep the
// original code's names and shape.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

namespace Vcl {

/// The installed families to try for a face, best first: the face itself,
/// then look-alikes of the same pitch. "ＭＳ ゴシック" (fixed pitch) falls back to
/// IPAGothic and "ＭＳ Ｐゴシック" (proportional) to IPAPGothic.
QStringList FontFallbacks(const QString& face);

/// True for a face whose every half-width character is one column wide and
/// every double-byte character two.
bool IsFixedPitchFace(const QString& face);

/// A font for `face` at `pixelHeight` pixels: the first installed family of
/// FontFallbacks(face), else the system's fixed or proportional default. Its
/// fixedPitch() tells whether text in it is laid out in columns.
QFont ResolveFont(const QString& face, int pixelHeight, bool bold = false);

/// The colour a form description names ("clBtnFace", "clWhite",
/// "clWindowText"); an invalid QColor for an unknown name.
QColor ColorFromName(const QString& name);

}  // namespace Vcl
