// SPDX-License-Identifier: MIT
// Forms built from their Designer descriptions, and the application object.
// Part of vcl/, which mirrors the few pieces of the Windows form library that
// the original forms use, on Qt Widgets, so that app/ and launch/ keep the
// original code's names and shape.
//
// A description (.ui) gives what uic understands plus these dynamic
// properties (stdset="0") of the form or a component:
//   left, top      the form's designed position (uic keeps only its size)
//   pixelsPerInch  the density the form was designed at
//   scaled         false keeps the designed pixels on any screen
//   fontName, fontHeight, fontBold
//                  the font; a negative height is the character height in
//                  pixels; components without them use the form's font
//   color          the background, by name (see Vcl::ColorFromName)
#pragma once

#include <QApplication>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

namespace Vcl {

/// The factor a form designed at its pixelsPerInch is scaled by on its screen:
/// the screen's logical density over the designed one, 1 when not scaled.
double FormScale(const QWidget& form);

/// Finishes a form that setupUi has built: resolves its fonts, paints its
/// colour, scales positions, sizes and font heights from the designed density
/// to the screen's, and sizes its labels to their captions. Call once, after
/// setupUi and before the creation handler.
void LoadForm(QWidget& form);

/// Repaints `form` now, so that it is on the screen before the caller goes
/// on. A form just shown is first given up to `waitMs` ms to be exposed by
/// the window system, since a repaint before that draws nothing.
void RepaintNow(QWidget& form, int waitMs = 500);

}  // namespace Vcl

/// The application object: owns the Qt application and the forms created
/// through it, and runs the message loop until the main form closes.
class TApplication {
 public:
  /// Creates the Qt application; argc and argv must outlive this object.
  TApplication(int& argc, char** argv);
  /// Destroys the forms, newest first, then the Qt application.
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  /// Creates a form of class T owned by the application and stores it in
  /// `reference`; the first form created is the main form.
  template <class T>
  void CreateForm(T*& reference) {
    auto form = std::make_unique<T>();
    reference = form.get();
    Adopt(std::move(form));
  }

  /// Shows the main form and runs the message loop until it closes; returns
  /// the exit status (0 after a normal close).
  int Run();

 private:
  void Adopt(std::unique_ptr<QWidget> form);

  QApplication qt_;
  std::vector<std::unique_ptr<QWidget>> forms_;  // after qt_: destroyed before it
};
