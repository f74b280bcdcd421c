// SPDX-License-Identifier: MIT
// Controls whose behaviour the plain Qt widgets do not already give.
// Part of vcl/, which mirrors the few pieces of the Windows form library that
// the original forms use, on Qt Widgets, so that app/ and launch/ keep the
// original code's names and shape.
#pragma once

#include <QLabel>
#include <QPixmap>
#include <string>
#include <vector>

class QPainter;

/// A label that sizes itself to its caption and shows it as plain text:
/// no markup, no mnemonics, leading and trailing spaces kept. In a
/// fixed-pitch font each character fills as many columns as it has code page
/// 932 bytes, so a column ruler above it lines up whatever the glyph widths.
/// A repaint draws only the characters in the area being repainted, so a
/// caption of any length costs what its visible part costs, and shows the
/// picture of those columns again when they were drawn before.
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
  /// Columns the caption takes in the fixed-pitch layout.
  int Columns() const;

  /// Whether each space (half-width or ideographic) is drawn as a visible
  /// mark in its own columns; the caption keeps its spaces. Off at first.
  void SetSpacesShown(bool shown);
  bool SpacesShown() const { return spacesShown_; }

  /// The size that shows the whole caption.
  QSize sizeHint() const override;
  /// Same as sizeHint(): a label is never shown cut.
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The caption laid out in columns, made again when the caption changes.
  struct Cells {
    QString caption;                     // what it was made for; shares its data
    std::u32string characters;           // the caption's characters
    std::vector<int> firstColumn = {0};  // each character's first column, then the total
  };
  const Cells& Layout() const;
  // Draws the characters that meet columns first to last (inclusive).
  void DrawColumns(QPainter& painter, int first, int last) const;

  mutable Cells cells_;
  // The columns last drawn, as a picture: a repaint of them shows it again.
  struct Picture {
    QPixmap pixmap;
    int first = 0;
    int last = -1;
  };
  mutable Picture picture_;  // emptied with a new caption, font or palette
  bool spacesShown_ = false;
};
