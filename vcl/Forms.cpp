#include "Forms.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QWindow>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "Graphics.h"
#include "StdCtrls.h"

namespace Vcl {
namespace {

// The value of Qt's command-line option -NAME (or --NAME), as Qt reads it.
const char* Argument(int argc, const char* const* argv, std::string_view name) {
  for (int i = 1; i + 1 < argc; ++i) {
    std::string_view option = argv[i];
    if (option.starts_with("--")) option.remove_prefix(1);
    if (option.starts_with('-') && option.substr(1) == name) return argv[i + 1];
  }
  return nullptr;
}

// An environment variable's value, or null when it is unset or empty.
const char* Environment(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

// `name` in quotes when it is printable ASCII: a message stays one line.
std::string Quoted(std::string_view name) {
  if (!std::all_of(name.begin(), name.end(), [](char c) { return c >= 0x20 && c < 0x7F; })) {
    return "(unprintable name)";
  }
  std::string quoted(1, '"');
  quoted.append(name);
  quoted += '"';
  return quoted;
}

// Why the X server of `display` cannot be reached the way the xcb platform
// connects to it; empty when it can.
std::string XProblem(const char* display) {
  if (!display) return "an X display (DISPLAY is unset)";
  int screen = 0;
  xcb_connection_t* connection = xcb_connect(display, &screen);
  const int error = xcb_connection_has_error(connection);
  xcb_disconnect(connection);
  if (error == 0) return {};
  const char* reason = error == XCB_CONN_CLOSED_PARSE_ERR ? "not a display name"
                       : error == XCB_CONN_CLOSED_INVALID_SCREEN
                           ? "no such screen"
                           : "no X server accepts the connection";
  return "X display " + Quoted(display) + " (" + reason + ")";
}

// Why the Wayland socket `name` (relative to XDG_RUNTIME_DIR unless absolute)
// takes no connection; empty when it does.
std::string WaylandProblem(const char* name) {
  if (!name) return "a Wayland display (WAYLAND_DISPLAY is unset)";
  const std::string shown = "Wayland display " + Quoted(name);
  std::string path = name;
  if (path.front() != '/') {
    const char* runtime = Environment("XDG_RUNTIME_DIR");
    if (!runtime) return shown + " (XDG_RUNTIME_DIR is unset)";
    path = std::string(runtime) + "/" + path;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return shown + " (socket path too long)";
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return shown + " (" + std::strerror(errno) + ")";
  const bool connected =
      connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  const int error = errno;
  close(fd);
  if (connected) return {};
  return shown + " (" + std::strerror(error) + ")";
}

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

std::string DisplayProblem(int argc, const char* const* argv) {
  const char* platforms = Argument(argc, argv, "platform");
  if (!platforms) platforms = Environment("QT_QPA_PLATFORM");
  const char* x = Argument(argc, argv, "display");
  if (!x) x = Environment("DISPLAY");
  const char* wayland = Environment("WAYLAND_DISPLAY");

  std::vector<std::string> problems;
  if (platforms) {
    // Qt tries the listed platforms in order and fails only when all do.
    std::string_view list = platforms;
    while (!list.empty()) {
      const std::string_view entry = list.substr(0, list.find(';'));
      list.remove_prefix(std::min(list.size(), entry.size() + 1));
      const std::string_view name = entry.substr(0, entry.find(':'));
      if (name.empty()) continue;
      std::string problem;
      if (name == "xcb") {
        problem = XProblem(x);
      } else if (name.starts_with("wayland")) {
        problem = WaylandProblem(wayland);
      } else {
        return {};  // offscreen, vnc, …: nothing to try here
      }
      if (problem.empty()) return {};
      problems.push_back(std::move(problem));
    }
    if (problems.empty()) return {};
  } else {
    if (!x && !wayland) return "no display to open (DISPLAY and WAYLAND_DISPLAY are unset)";
    if (x) problems.push_back(XProblem(x));
    if (wayland) problems.push_back(WaylandProblem(wayland));
    for (const std::string& problem : problems) {
      if (problem.empty()) return {};
    }
  }
  std::string line = "cannot open ";
  for (std::size_t i = 0; i < problems.size(); ++i) line += (i ? " nor " : "") + problems[i];
  return line;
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
