#include "StdCtrls.h"

#include <QEvent>
#include <QFontMetrics>
#include <QList>
#include <QPainter>

#include "AnsiText.h"

TLabel::TLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TLabel::SetCaption(const QString& caption) {
  setText(caption);
  AdjustBounds();
}

void TLabel::AdjustBounds() { resize(sizeHint()); }

int TLabel::ColumnWidth() const { return QFontMetrics(font()).horizontalAdvance(u'0'); }

QSize TLabel::sizeHint() const {
  const QFontMetrics metrics(font());
  // horizontalAdvance, unlike QLabel's own hint, counts trailing spaces.
  const int width = font().fixedPitch() ? Vcl::DisplayColumns(text()) * ColumnWidth()
                                        : metrics.horizontalAdvance(text());
  return {width, metrics.height()};
}

QSize TLabel::minimumSizeHint() const { return sizeHint(); }

void TLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(foregroundRole()));
  const QFontMetrics metrics(font());
  const int baseline = metrics.ascent();
  // drawText at a point takes the text literally: no '&' mnemonics, no markup.
  if (!font().fixedPitch()) {
    painter.drawText(0, baseline, text());
    return;
  }
  // The fallback fonts draw some one-column characters (¥, U+FFFD) full
  // width, so each character is placed in its own cells and squeezed to them.
  const int column = ColumnWidth();
  int x = 0;
  for (const uint code : text().toUcs4()) {
    const char32_t c = code;
    const QString glyph = QString::fromUcs4(&c, 1);
    const int cells = Vcl::DisplayColumns(glyph) * column;
    const int advance = metrics.horizontalAdvance(glyph);
    if (c != U' ') {
      painter.save();
      painter.translate(x, 0);
      if (advance > cells) painter.scale(double(cells) / advance, 1.0);
      painter.drawText(0, baseline, glyph);
      painter.restore();
    }
    x += cells;
  }
}

void TLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) AdjustBounds();
}
