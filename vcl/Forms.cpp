// SPDX-License-Identifier: MIT
#include "Forms.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "Graphics.h"
#include "StdCtrls.h"

namespace Vcl {
namespace {

int Scale(int value, double factor) { return static_cast<int>(std::lround(value * factor)); }

// Gives `widget` its own font when its description names one.
void ApplyFont(QWidget& widget, double factor) {
  const QVariant name = widget.property("fontName");
  const QVariant height = widget.property("fontHeight");
  if (!name.isValid() && !height.isValid()) return;
  const QString face = name.isValid() ? name.toString() : widget.font().family();
  const int pixels = height.isValid() ? std::abs(height.toInt()) : widget.font().pixelSize();
  widget.setFont(ResolveFont(face, Scale(pixels, factor), widget.property("fontBold").toBool()));
}

}  // namespace

double FormScale(const QWidget& form) {
  const int designed = form.property("pixelsPerInch").toInt();
  const QVariant scaled = form.property("scaled");
  if (designed <= 0 || (scaled.isValid() && !scaled.toBool())) return 1.0;
  const QScreen* screen = form.screen();
  if (!screen) return 1.0;
  // Qt already maps device pixels to logical ones (devicePixelRatio), so the
  // logical density is the one a design in pixels has to follow.
  return screen->logicalDotsPerInch() / designed;
}

void LoadForm(QWidget& form) {
  const double factor = FormScale(form);

  // Only the form's own components: the inner widgets of a composite one are
  // laid out by it.
  for (QWidget* component : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    const QRect designed = component->geometry();
    component->setGeometry(Scale(designed.x(), factor), Scale(designed.y(), factor),
                           Scale(designed.width(), factor), Scale(designed.height(), factor));
  }
  const QSize size = form.size();
  form.resize(Scale(size.width(), factor), Scale(size.height(), factor));
  if (form.property("left").isValid() || form.property("top").isValid()) {
    // Where designed, as far as the screen's available area allows: a form
    // scaled up is moved in until it fits, or to the area's top left.
    QPoint at(Scale(form.property("left").toInt(), factor),
              Scale(form.property("top").toInt(), factor));
    if (const QScreen* screen = form.screen(); screen && form.isWindow()) {
      const QRect area = screen->availableGeometry();
      at.setX(std::max(area.left(), std::min(at.x(), area.right() + 1 - form.width())));
      at.setY(std::max(area.top(), std::min(at.y(), area.bottom() + 1 - form.height())));
    }
    form.move(at);
  }

  // The form's font first, so components that use it inherit the result.
  ApplyFont(form, factor);
  for (QWidget* component : form.findChildren<QWidget*>()) ApplyFont(*component, factor);

  if (const QColor color = ColorFromName(form.property("color").toString()); color.isValid()) {
    QPalette palette = form.palette();
    palette.setColor(QPalette::Window, color);
    form.setPalette(palette);
    form.setAutoFillBackground(true);
  }

  for (TLabel* label : form.findChildren<TLabel*>()) label->AdjustBounds();
}

void RepaintNow(QWidget& form, int waitMs) {
  const QPointer<QWindow> window = form.windowHandle();
  if (form.isVisible() && window && !window->isExposed()) {
    QElapsedTimer clock;
    clock.start();
    // As a splash screen does: let the window system map and expose the
    // window, taking no input meanwhile.
    while (window && !window->isExposed() && clock.elapsed() < waitMs) {
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents,
                                      static_cast<int>(waitMs - clock.elapsed()));
      if (window && !window->isExposed()) QThread::msleep(5);
    }
  }
  form.repaint();
}

}  // namespace Vcl

TApplication::TApplication(int& argc, char** argv) : qt_(argc, argv) {}

TApplication::~TApplication() {
  while (!forms_.empty()) forms_.pop_back();
}

void TApplication::Adopt(std::unique_ptr<QWidget> form) {
  // Only the main form ends the message loop when it closes, as in the form
  // library; other windows may be open or hidden at that moment.
  form->setAttribute(Qt::WA_QuitOnClose, forms_.empty());
  forms_.push_back(std::move(form));
}

int TApplication::Run() {
  if (forms_.empty()) return 0;
  forms_.front()->show();
  return QApplication::exec();
}
