// Controls whose behaviour the plain Qt widgets do not already give.
#pragma once

#include <QLabel>

/// A label that sizes itself to its caption and shows it as plain text:
/// no markup, no mnemonics, leading and trailing spaces kept. In a
/// fixed-pitch font each character fills as many columns as it has code page
/// 932 bytes, so a column ruler above it lines up whatever the glyph widths.
class TLabel : public QLabel {
  Q_OBJECT

 public:
  /// A label with no caption.
  explicit TLabel(QWidget* parent = nullptr);

  /// Sets the caption and resizes the label to show all of it.
  void SetCaption(const QString& caption);

  /// Resizes the label to its caption in its current font.
  void AdjustBounds();

  /// Width of one column of the fixed-pitch layout (a half-width character).
  int ColumnWidth() const;

  /// The size that shows the whole caption.
  QSize sizeHint() const override;
  /// Same as sizeHint(): a label is never shown cut.
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
};
