#include "RvNumEdit.h"

#include "AnsiText.h"
#include "Forms.h"
#include "RV_COM6B.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* owner) : QWidget(owner) {
  ui.setupUi(this);
  Vcl::LoadForm(*this);
  connect(ui.SpeedButton1, &QToolButton::clicked, this, &TForm1::SpeedButton1Click);
  connect(ui.SpeedButton2, &QToolButton::clicked, this, &TForm1::SpeedButton2Click);
  FormCreate();
}

TForm1::~TForm1() {
  if (Form1 == this) Form1 = nullptr;
}

void TForm1::FormCreate() {
  ui.Edit1->setText(QString());
  ui.Edit2->setText(QString());
  ui.Label4->SetCaption(QString());
}

void TForm1::SpeedButton1Click() {
  const std::string pattern = Vcl::ToCp932(ui.Edit2->text());
  const std::string value = Vcl::ToCp932(ui.Edit1->text());
  ui.Label4->SetCaption(Vcl::FromCp932(RV_COM6B::NumEditStr(value, pattern)));
}

void TForm1::SpeedButton2Click() { close(); }
