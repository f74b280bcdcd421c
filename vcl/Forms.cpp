#include "Forms.h"

#include <QScreen>
#include <cmath>
#include <cstdlib>
#include <cstring>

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
    form.move(Scale(form.property("left").toInt(), factor),
              Scale(form.property("top").toInt(), factor));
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

bool CanOpenWindows(int argc, const char* const* argv) {
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
  };
  if (set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM")) return true;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) {
      return true;
    }
  }
  return false;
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
