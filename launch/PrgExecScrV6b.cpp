// SPDX-License-Identifier: MIT
#include "PrgExecScrV6b.h"

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <utility>

#include "Classes.h"
#include "Forms.h"
#include "ui_PrgExecScrV6b.h"

QPointer<TFMPrgExecV6B> FMPrgExecV6B;

namespace {

constexpr int kTimerInterval = 3000;  // ms

}  // namespace

TFMPrgExecV6B::TFMPrgExecV6B(QWidget* owner)
    : QDialog(owner), ui(std::make_unique<Ui::TFMPrgExecV6B>()) {
  ui->setupUi(this);
  Vcl::LoadForm(*this);  // position, fonts and colour; kept at designed pixels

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

TFMPrgExecV6B::~TFMPrgExecV6B() = default;

void TFMPrgExecV6B::FormCreate() {
  if (!FMPrgExecV6B) FMPrgExecV6B = this;
}

void TFMPrgExecV6B::FormShow() {
  // start() would restart a running timer's interval.
  if (!Timer1->isActive()) Timer1->start();
  Vcl::RepaintNow(*GetParentForm(this));
}

void TFMPrgExecV6B::Timer1Timer() {
  Timer1->stop();
  // QDialog::close hides a modeless instance and ends exec() with Rejected.
  close();
}

void TFMPrgExecV6B::setVisible(bool visible) {
  showing = false;
  QDialog::setVisible(visible);
  // The show event comes before the window is handed to the window system,
  // when a repaint can draw nothing yet; the show handler runs after that.
  if (std::exchange(showing, false)) FormShow();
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
  showing = true;
}

void TFMPrgExecV6B::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  ui->Image1->setGeometry(rect());  // the picture always fills the client area
}

void TFMPrgExecV6B::keyPressEvent(QKeyEvent* event) {
  // Unlike a QDialog, the form has no cancel key: Esc must not close it.
  QWidget::keyPressEvent(event);
}

namespace PrgExecScrV6b {

void Initialize() { RegisterClass<TFMPrgExecV6B>(); }

}  // namespace PrgExecScrV6b
