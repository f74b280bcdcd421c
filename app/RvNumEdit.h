// RvNumEdit: the numeric edit window. Type a value and an edit pattern, press
// "変換実行" and read the edited text under the column ruler.
#pragma once

#include <QWidget>

#include "ui_RvNumEdit.h"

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

 private:
  Ui::TForm1 ui;
};

/// The main window, created at start-up and owned by the application object;
/// null before that and after it is destroyed.
extern TForm1* Form1;
