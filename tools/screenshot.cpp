// SPDX-License-Identifier: MIT
// Renders the program's windows to PNG files for the README, one function
// per window. Run it on a display or under Xvfb: scripts/screenshot.sh.
//   screenshot OUTPUT_DIR   writes OUTPUT_DIR/window.png, …

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <cstdio>

#include "PrgExecScrV6b.h"
#include "RvNumEdit.h"

namespace {

// Draws `form` as it is on the screen once its pending paints are done.
QImage Shoot(QWidget& form) {
  form.show();
  QApplication::processEvents();
  return form.grab().toImage();
}

// The numeric edit window with a conversion shown under the ruler.
QImage NumericEditWindow() {
  TForm1 form;
  form.findChild<QLineEdit*>("Edit1")->setText(QStringLiteral("-1234.5"));
  form.findChild<QLineEdit*>("Edit2")->setText(QStringLiteral("¥¥¥,¥¥9.99"));
  form.SpeedButton1Click();
  return Shoot(form);
}

// The numeric edit window as it opens, before any conversion.
QImage NumericEditWindowAtStart() {
  TForm1 form;
  return Shoot(form);
}

// The program-launch screen as it first appears.
QImage LaunchScreen() {
  TFMPrgExecV6B form;
  return Shoot(form);
}

struct Picture {
  const char* file;
  QImage (*draw)();
};

constexpr Picture kPictures[] = {
    {"window.png", NumericEditWindow},
    {"window-start.png", NumericEditWindowAtStart},
    {"launch.png", LaunchScreen},
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fputs("usage: screenshot OUTPUT_DIR\n", stderr);
    return 2;
  }
  const QDir output(QString::fromLocal8Bit(argv[1]));
  for (const Picture& picture : kPictures) {
    const QString path = output.filePath(QString::fromUtf8(picture.file));
    if (!picture.draw().save(path)) {
      std::fprintf(stderr, "screenshot: cannot write %s\n", qPrintable(path));
      return 1;
    }
    std::printf("%s\n", qPrintable(path));
  }
  return 0;
}
