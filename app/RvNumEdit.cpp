#include "RvNumEdit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "AnsiText.h"
#include "Forms.h"
#include "RV_COM6B.h"
#include "ui_RvNumEdit.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* owner) : QWidget(owner), ui(std::make_unique<Ui::TForm1>()) {
  ui->setupUi(this);
  Vcl::LoadForm(*this);
  designedWidth = width();
  setMinimumWidth(designedWidth);

  // The ruler and the result go on one strip in a sideways scrolling area
  // from the ruler's top left to the window's right edge, so a result wider
  // than the screen scrolls and the ruler's columns stay over its columns.
  const QPoint origin = ui->Label5->pos();
  auto* strip = new QWidget;
  strip->setObjectName(QStringLiteral("ResultStrip"));
  for (QWidget* label : {static_cast<QWidget*>(ui->Label5), static_cast<QWidget*>(ui->Label4)}) {
    const QPoint at = label->pos() - origin;
    label->setParent(strip);
    label->move(at);
  }
  strip->resize(ui->Label5->geometry().united(ui->Label4->geometry()).bottomRight().x() + 1,
                ui->Label4->geometry().bottom() + 1);
  resultArea = new QScrollArea(this);
  resultArea->setObjectName(QStringLiteral("ResultArea"));
  resultArea->setFrameShape(QFrame::NoFrame);
  resultArea->setFocusPolicy(Qt::NoFocus);  // Tab goes round the two boxes only
  resultArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  resultArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  resultArea->setWidget(strip);
  // The window's own colour shows through, as under the labels before.
  resultArea->viewport()->setAutoFillBackground(false);
  strip->setAutoFillBackground(false);
  resultArea->setGeometry(origin.x(), origin.y(), width() - origin.x(),
                          strip->height() + resultArea->horizontalScrollBar()->sizeHint().height());

  connect(ui->SpeedButton1, &QToolButton::clicked, this, &TForm1::SpeedButton1Click);
  connect(ui->SpeedButton2, &QToolButton::clicked, this, &TForm1::SpeedButton2Click);
  // Enter (either key) in a box converts, as the button does.
  connect(ui->Edit1, &QLineEdit::returnPressed, this, &TForm1::SpeedButton1Click);
  connect(ui->Edit2, &QLineEdit::returnPressed, this, &TForm1::SpeedButton1Click);
  ui->Label4->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ui->Label4, &QWidget::customContextMenuRequested, this, &TForm1::Label4ContextPopup);
  FormCreate();
}

TForm1::~TForm1() {
  if (Form1 == this) Form1 = nullptr;
}

void TForm1::FormCreate() {
  ui->Edit1->setText(QString());
  ui->Edit2->setText(QString());
  ui->Label4->SetCaption(QString());
}

void TForm1::SpeedButton1Click() {
  if (const QString problem = Vcl::ConversionProblem(); !problem.isEmpty()) {
    ui->Label4->SetCaption(problem);  // no text can be converted: say why
  } else {
    const std::string pattern = Vcl::ToCp932(ui->Edit2->text());
    const std::string value = Vcl::ToCp932(ui->Edit1->text());
    ui->Label4->SetCaption(Vcl::FromCp932(RV_COM6B::NumEditStr(value, pattern)));
  }
  FitResult();
}

void TForm1::SpeedButton2Click() { close(); }

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (resultArea) resultArea->resize(width() - resultArea->x(), resultArea->height());
}

void TForm1::Label4ContextPopup(const QPoint& position) {
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  // The caption as shown: spaces kept, byte 0x5C as ¥.
  menu->addAction(QStringLiteral("コピー"), this,
                  [this] { QGuiApplication::clipboard()->setText(ui->Label4->text()); });
  menu->popup(ui->Label4->mapToGlobal(position));
}

void TForm1::FitResult() {
  QWidget* strip = resultArea->widget();
  strip->resize(std::max(ui->Label4->geometry().right(), ui->Label5->geometry().right()) + 1,
                strip->height());
  resultArea->horizontalScrollBar()->setSingleStep(ui->Label4->ColumnWidth());
  resultArea->horizontalScrollBar()->setValue(0);

  // The note's left margin, kept on the right of the result too.
  const int margin = static_cast<int>(std::lround(16 * Vcl::FormScale(*this)));
  int wanted = resultArea->x() + strip->width() + margin;
  if (const QScreen* s = screen()) {
    const int frame = frameGeometry().width() - width();
    wanted = std::min(wanted, s->availableGeometry().width() - frame);
  }
  resize(std::max(wanted, designedWidth), height());
}
