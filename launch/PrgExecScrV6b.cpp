#include "PrgExecScrV6b.h"

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

#include "Classes.h"
#include "ui_PrgExecScrV6b.h"

QPointer<TFMPrgExecV6B> FMPrgExecV6B;

namespace {

constexpr int kTimerInterval = 3000;  // ms

// The designed faces first, then installed Japanese faces of the same kind
// (proportional for the form, fixed-pitch for the label).
const QStringList kFormFaces = {"ＭＳ Ｐゴシック", "IPAPGothic", "IPA Pゴシック",
                                "Noto Sans CJK JP", "VL PGothic"};
const QStringList kLabelFaces = {"ＭＳ ゴシック", "IPAGothic", "IPAゴシック",
                                 "Noto Sans Mono CJK JP", "VL Gothic"};

QFont PixelFont(const QStringList& faces, int pixels, bool bold) {
  QFont font;
  font.setFamilies(faces);
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

}  // namespace

TFMPrgExecV6B::TFMPrgExecV6B(QWidget* owner) : QDialog(owner) {
  Ui::TFMPrgExecV6B ui;
  ui.setupUi(this);
  Label1 = ui.Label1;
  Image1 = ui.Image1;
  ProgressBar1 = ui.ProgressBar1;

  // Tool-window frame with a caption but no system menu, close, minimise or
  // maximise box; sizes are pixels as designed, not scaled to the screen.
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(383, 246);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  setAutoFillBackground(true);
  setFont(PixelFont(kFormFaces, 15, false));
  Label1->setFont(PixelFont(kLabelFaces, 16, true));
  Label1->setAutoFillBackground(false);  // transparent over the picture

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
