// SPDX-License-Identifier: MIT
// Draws the program's icon, a column ruler over an edited number on a blue
// tile, SIZE pixels square (256 when absent). app/RvNumEditP.png is the 256
// one, app/icons/ holds the smaller sizes the package installs. Run when the
// design changes:
//   cmake --build <dir> --target make_icon
//   <dir>/tools/make_icon app/RvNumEditP.png
//   for n in 16 22 24 32 48 64 128; do <dir>/tools/make_icon app/icons/RvNumEditP-$n.png $n; done
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
  QGuiApplication app(argc, argv);
  const int size = argc == 3 ? std::atoi(argv[2]) : 256;
  if (argc < 2 || argc > 3 || size < 16 || size > 1024) {
    std::fputs("usage: make_icon OUTPUT.png [SIZE]   (SIZE 16 to 1024, default 256)\n", stderr);
    return 2;
  }
  // The design is drawn on a 256-pixel grid and scaled to the size asked for.
  constexpr int kSize = 256;
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(double(size) / kSize, double(size) / kSize);

  QLinearGradient tile(0, 0, 0, kSize);
  tile.setColorAt(0, QColor(0x2f, 0x6f, 0xc0));
  tile.setColorAt(1, QColor(0x1b, 0x3f, 0x7a));
  QPainterPath shape;
  shape.addRoundedRect(QRectF(8, 8, kSize - 16, kSize - 16), 40, 40);
  p.fillPath(shape, tile);

  // The ruler: ten columns with a longer tick every fifth.
  const QRectF ruler(36, 44, 184, 44);
  p.fillRect(ruler, QColor(0xf4, 0xd0, 0x3f));
  p.setPen(QPen(QColor(0x33, 0x2a, 0x10), 4));
  for (int i = 1; i < 10; ++i) {
    const double x = ruler.left() + ruler.width() * i / 10;
    p.drawLine(QPointF(x, ruler.bottom()), QPointF(x, ruler.bottom() - (i == 5 ? 30 : 16)));
  }

  // The result box with its digits standing in the columns.
  const QRectF box(36, 108, 184, 104);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawRoundedRect(box, 12, 12);
  QFont font(QStringLiteral("DejaVu Sans Mono"));
  font.setPixelSize(60);
  font.setBold(true);
  p.setFont(font);
  p.setPen(QColor(0x1b, 0x3f, 0x7a));
  p.drawText(box, Qt::AlignCenter, QStringLiteral("1,234"));

  p.end();
  return image.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
