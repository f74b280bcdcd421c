// SPDX-License-Identifier: MIT
// The window tests' check that a run has the density it is meant for, so
// that a run at another density never silently repeats the usual one.
#pragma once

#include <QGuiApplication>
#include <QScreen>
#include <QString>

// Empty when the screen has the logical density EXPECTED_DPI names (96 when
// unset); else what is wrong and what to set.
inline QString DensityMismatch() {
  const QString expected = qEnvironmentVariable("EXPECTED_DPI", "96");
  const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInch();
  if (dpi == expected.toDouble()) return {};
  return QString(
             "the screen has %1 logical dpi, not the %2 expected: set EXPECTED_DPI to the "
             "density this run is for (the offscreen platform gives 96; QT_FONT_DPI changes it)")
      .arg(dpi)
      .arg(expected);
}
