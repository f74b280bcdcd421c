// SPDX-License-Identifier: MIT
// PrgExecScrV6b: the program-launch screen, a small splash form that shows
// "指定プログラム起動中" and a progress bar over a picture and closes itself
// three seconds after it is created or shown.
// TFMPrgExecV6B and its unit name are the original Windows program's, kept so
// that this code reads line for line beside it.
#pragma once

#include <QDialog>
#include <QPointer>
#include <memory>

class QTimer;

namespace Ui {
class TFMPrgExecV6B;
}

// A QDialog, so that a modally shown instance (exec()) ends with the cancel
// result when it closes itself, while a modeless one just hides.
class TFMPrgExecV6B : public QDialog {
  Q_OBJECT

 public:
  /// Builds the form from its description and starts Timer1.
  explicit TFMPrgExecV6B(QWidget* owner = nullptr);
  ~TFMPrgExecV6B() override;

  /// Makes this the global FMPrgExecV6B unless an instance already is.
  void FormCreate();
  /// Enables Timer1 (a running timer keeps its interval) and repaints the form
  /// at once: when it returns, the picture, text and bar are on the screen.
  void FormShow();
  /// Stops Timer1 and closes the form.
  void Timer1Timer();

  /// Showing runs FormShow once the window is on its way to the screen, so
  /// that show() and exec() return with the form drawn.
  void setVisible(bool visible) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::unique_ptr<Ui::TFMPrgExecV6B> ui;
  QTimer* Timer1;        // named "Timer1", owned by the form
  bool showing = false;  // a show event came from showing the form, not the system
};

/// The first instance created; empty before that and after it is destroyed.
extern QPointer<TFMPrgExecV6B> FMPrgExecV6B;

namespace PrgExecScrV6b {

/// Unit initialisation: registers TFMPrgExecV6B with the class registry.
/// Needs no application object.
void Initialize();

}  // namespace PrgExecScrV6b
