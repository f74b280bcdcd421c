// SPDX-License-Identifier: MIT
#include "StdCtrls.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <algorithm>

#include "Cp932.h"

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

int TLabel::Columns() const { return Layout().firstColumn.back(); }

void TLabel::SetSpacesShown(bool shown) {
  if (shown == spacesShown_) return;
  spacesShown_ = shown;
  picture_ = {};
  update();
}

const TLabel::Cells& TLabel::Layout() const {
  const QString caption = text();
  // A changed caption has new data: the old stays alive in cells_.caption.
  if (caption.constData() == cells_.caption.constData() &&
      caption.size() == cells_.caption.size()) {
    return cells_;
  }
  cells_.caption = caption;
  picture_ = {};
  cells_.characters = caption.toStdU32String();
  cells_.firstColumn.resize(cells_.characters.size() + 1);
  int column = 0;
  for (std::size_t i = 0; i < cells_.characters.size(); ++i) {
    cells_.firstColumn[i] = column;
    column += static_cast<int>(Cp932::CharacterColumns(cells_.characters[i]));
  }
  cells_.firstColumn.back() = column;
  return cells_;
}

QSize TLabel::sizeHint() const {
  const QFontMetrics metrics(font());
  // horizontalAdvance, unlike QLabel's own hint, counts trailing spaces.
  const int width = font().fixedPitch() ? Layout().firstColumn.back() * ColumnWidth()
                                        : metrics.horizontalAdvance(text());
  return {width, metrics.height()};
}

QSize TLabel::minimumSizeHint() const { return sizeHint(); }

void TLabel::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.setPen(palette().color(foregroundRole()));
  // drawText at a point takes the text literally: no '&' mnemonics, no markup.
  if (!font().fixedPitch()) {
    painter.drawText(0, QFontMetrics(font()).ascent(), text());
    return;
  }
  const int column = ColumnWidth();
  if (column <= 0) return;
  const Cells& cells = Layout();
  // Only the columns that meet the area being repainted.
  const int first = std::max(0, event->rect().left()) / column;
  const int last = std::min(event->rect().right() / column, cells.firstColumn.back() - 1);
  if (last < first) return;

  // A repaint of columns already drawn shows their picture again; a picture
  // is made of at most a few screens' width.
  constexpr int kWidestPicture = 2048;  // columns
  const qreal ratio = devicePixelRatioF();
  const bool drawn = picture_.first <= first && last <= picture_.last &&
                     picture_.pixmap.height() == qRound(height() * ratio) &&
                     picture_.pixmap.devicePixelRatio() == ratio;
  if (!drawn) {
    if (last - first + 1 > kWidestPicture) {
      DrawColumns(painter, first, last);
      return;
    }
    QPixmap pixmap(QSize((last - first + 1) * column, height()) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter onPicture(&pixmap);
    onPicture.setFont(font());
    onPicture.setPen(painter.pen());
    onPicture.translate(-first * column, 0);
    DrawColumns(onPicture, first, last);
    picture_ = {std::move(pixmap), first, last};
  }
  painter.drawPixmap(picture_.first * column, 0, picture_.pixmap);
}

void TLabel::DrawColumns(QPainter& painter, int first, int last) const {
  const Cells& cells = Layout();
  const int column = ColumnWidth();
  const int baseline = QFontMetrics(font()).ascent();
  // From the last character that starts at or before the first column.
  const auto starts = cells.firstColumn.begin();
  std::size_t i = std::upper_bound(starts, cells.firstColumn.end() - 1, first) - starts;
  if (i > 0) --i;
  // Characters whose glyphs are exactly as wide as their cells are drawn a
  // run at a time. The fallback fonts draw some one-column characters (¥,
  // U+FFFD) full width: each of those is squeezed into its own cells.
  const QFontMetricsF exact(font());
  QString run;
  int runX = 0;
  const auto drawRun = [&] {
    if (!run.isEmpty()) painter.drawText(runX, baseline, run);
    run.clear();
  };
  for (; i < cells.characters.size() && cells.firstColumn[i] <= last; ++i) {
    const char32_t c = cells.characters[i];
    const int x = cells.firstColumn[i] * column;
    const int width = (cells.firstColumn[i + 1] - cells.firstColumn[i]) * column;
    const QString glyph = QString::fromUcs4(&c, 1);
    const bool space = c == U' ' || c == U'\u3000';
    if (space && spacesShown_) {
      // An open box over the baseline, inside the space's own columns, drawn
      // as lines so that no font needs a glyph for it.
      drawRun();
      const qreal unit = column / 10.0;
      const qreal left = x + 2 * unit, right = x + width - 2 * unit;
      const qreal bottom = baseline - unit, top = bottom - 3 * unit;
      painter.save();
      QPen pen = painter.pen();
      pen.setWidthF(std::max<qreal>(1.0, unit));
      painter.setPen(pen);
      const QPointF box[] = {{left, top}, {left, bottom}, {right, bottom}, {right, top}};
      painter.drawPolyline(box, 4);
      painter.restore();
      continue;
    }
    const qreal advance = exact.horizontalAdvance(glyph);
    if (advance == width) {
      if (run.isEmpty()) runX = x;
      run += glyph;
      continue;
    }
    drawRun();
    if (space) continue;
    painter.save();
    painter.translate(x, 0);
    if (advance > width) painter.scale(width / advance, 1.0);
    painter.drawText(0, baseline, glyph);
    painter.restore();
  }
  drawRun();
}

void TLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) {
    picture_ = {};
  }
  if (event->type() == QEvent::FontChange) AdjustBounds();
}
