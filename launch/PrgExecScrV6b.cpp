#include "PrgExecScrV6b.h"

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

#include "Classes.h"
#include "Forms.h"
#include "ui_PrgExecScrV6b.h"

QPointer<TFMPrgExecV6B> FMPrgExecV6B;

namespace {

constexpr int kTimerInterval = 3000;  // ms

}  // namespace

TFMPrgExecV6B::TFMPrgExecV6B(QWidget* owner) : QDialog(owner) {
  Ui::TFMPrgExecV6B ui;
  ui.setupUi(this);
  Vcl::LoadForm(*this);  // position, fonts and colour; kept at designed pixels
  Label1 = ui.Label1;
  Image1 = ui.Image1;
  ProgressBar1 = ui.ProgressBar1;

  // Tool-window frame with a caption but no system menu, close, minimise or
  // maximise box, and not resizable.
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(size());

  // Precise, because a coarse timer may fire up to 5% early.
  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setTimerType(Qt::PreciseTimer);
  Timer1->setInterval(kTimerInterval);
  connect(Timer1, &QTimer::timeout, this, &TFMPrgExecV6B::Timer1Timer);
  Timer1->start();

  FormCreate();
}

void TFMPrgExecV6B::FormCreate() {
  if (!FMPrgExecV6B) FMPrgExecV6B = this;
}

void TFMPrgExecV6B::FormShow() {
  // start() would restart a running timer's interval.
  if (!Timer1->isActive()) Timer1->start();
  GetParentForm(this)->repaint();
}

void TFMPrgExecV6B::Timer1Timer() {
  Timer1->stop();
  // QDialog::close hides a modeless instance and ends exec() with Rejected.
  close();
}

void TFMPrgExecV6B::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system (e.g. restoring a
  // minimised window), not from showing the form.
  if (event->spontaneous()) return;
  if (QScreen* s = screen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(s->geometry().center());
    move(frame.topLeft());
  }
  FormShow();
}

void TFMPrgExecV6B::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  Image1->setGeometry(rect());  // the picture always fills the client area
}

void TFMPrgExecV6B::keyPressEvent(QKeyEvent* event) {
  // Unlike a QDialog, the form has no cancel key: Esc must not close it.
  QWidget::keyPressEvent(event);
}

namespace PrgExecScrV6b {

void Initialize() { RegisterClass<TFMPrgExecV6B>(); }

}  // namespace PrgExecScrV6b
