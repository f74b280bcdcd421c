// SPDX-License-Identifier: MIT
// RvNumEdit: the numeric edit window. Type a value and an edit pattern and
// read the edited text under the column ruler; it follows every change of
// either box, and "変換実行" (or Enter in either box) converts again.
// TForm1, Edit1, Edit2, Label4 and SpeedButton1Click are the original Windows
// form's names, kept so that this code reads line for line beside it.
#pragma once

#include <QWidget>
#include <memory>

class QLabel;
class QScrollArea;

namespace Ui {
class TForm1;
}

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  /// The most characters (code points) a box takes: longer input is refused
  /// with a message, never cut. Qt's edit box measures its whole text on every paint, so
  /// this keeps a key press and the cursor's blink quick.
  static constexpr int kMaxTextLength = 100'000;

  /// Builds the window from its description, then runs FormCreate.
  explicit TForm1(QWidget* owner = nullptr);
  ~TForm1() override;

  /// Creation: empties both boxes and the result.
  void FormCreate();
  /// "変換実行", and every change of either box: shows NumEditStr of the
  /// value (Edit1) under the pattern (Edit2), or under "COBOL の規則で編集"
  /// COBOL's edit of it; the hover shows the other's text where they differ.
  void SpeedButton1Click();
  /// "終了": closes the window, which ends the program when it is the main one.
  void SpeedButton2Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  /// The result's context menu, at `position` in Label4: "コピー",
  /// "空白を表示" and "COBOL の規則で編集", which switches the engine.
  void Label4ContextPopup(const QPoint& position);
  /// Shows the mark beside the result with `tip` as its hover, or hides it
  /// when `tip` is empty: the result needs a second look.
  void ShowResultMark(const QString& tip);
  /// Says beside `box` that what was typed or pasted into it was refused.
  void EditInputRejected(QWidget* box);
  /// Makes the ruler as wide as the result (ten columns at least) and the
  /// strip that holds them as large as both, in the current font.
  void FitStrip();
  /// Widens the window to show the whole result, within the screen's
  /// available width and never below the designed width, moving it left as
  /// far as needed to keep it inside the available area.
  void FitResult();
  /// Moves the window, frame and all, inside the screen's available area;
  /// one larger than the area goes to its top left.
  void KeepOnScreen();

  std::unique_ptr<Ui::TForm1> ui;
  // The ruler and the result, scrolled together when the result is wider
  // than the window can be.
  QScrollArea* resultArea = nullptr;
  // Beside the result when its status is not ok or the pattern has a lint
  // warning; its hover is the result's.
  QLabel* resultMark = nullptr;
  bool cobolRules = false;  // "COBOL の規則で編集": COBOL's edit, not the routine's
  int designedWidth = 0;
  int resultOffset = 0;  // from the ruler's top to the result's, as designed
  bool fitting = false;  // FitStrip is running: the resizes it makes need nothing more
};

/// The main window, created at start-up and owned by the application object;
/// null before that and after it is destroyed.
extern TForm1* Form1;
