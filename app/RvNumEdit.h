// RvNumEdit: the numeric edit window. Type a value and an edit pattern, press
// "変換実行" (or Enter in either box) and read the edited text under the
// column ruler.
#pragma once

#include <QWidget>
#include <memory>

class QScrollArea;

namespace Ui {
class TForm1;
}

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  /// Builds the window from its description, then runs FormCreate.
  explicit TForm1(QWidget* owner = nullptr);
  ~TForm1() override;

  /// Creation: empties both boxes and the result.
  void FormCreate();
  /// "変換実行": shows NumEditStr of the value (Edit1) under the pattern (Edit2).
  void SpeedButton1Click();
  /// "終了": closes the window, which ends the program when it is the main one.
  void SpeedButton2Click();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  /// The result's context menu, at `position` in Label4: "コピー".
  void Label4ContextPopup(const QPoint& position);
  /// Widens the window to show the whole result, within the screen's
  /// available width and never below the designed width.
  void FitResult();

  std::unique_ptr<Ui::TForm1> ui;
  // The ruler and the result, scrolled together when the result is wider
  // than the window can be.
  QScrollArea* resultArea;
  int designedWidth;
};

/// The main window, created at start-up and owned by the application object;
/// null before that and after it is destroyed.
extern TForm1* Form1;
