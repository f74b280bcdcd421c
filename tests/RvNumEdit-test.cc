// The numeric edit window, driven the way a user drives it: typing into the
// boxes and clicking the buttons, found by their object names.

#include "RvNumEdit.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QRawFont>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <limits>
#include <memory>

#include "AnsiText.h"
#include "Graphics.h"
#include "RV_COM6B.h"
#include "StdCtrls.h"

namespace {

// A length designed at 120 pixels per inch, on this test's screen.
int Scaled(int designed) {
  const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInch();
  return static_cast<int>(std::lround(designed * dpi / 120));
}

// Which columns of `area` (each `column` pixels wide) hold any ink, as a mask
// like "..XX": the background is the area's most common colour.
QString InkedColumns(const QImage& area, int column, int columns) {
  QHash<QRgb, int> counts;
  for (int y = 0; y < area.height(); ++y) {
    for (int x = 0; x < area.width(); ++x) ++counts[area.pixel(x, y)];
  }
  QRgb background = 0;
  int most = -1;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
    if (it.value() > most) most = it.value(), background = it.key();
  }
  const auto inked = [&](QRgb p) {
    return std::abs(qGray(p) - qGray(background)) > 64;  // not antialiasing fringe
  };
  QString mask;
  for (int c = 0; c < columns; ++c) {
    bool any = false;
    for (int x = c * column; x < (c + 1) * column && x < area.width() && !any; ++x) {
      for (int y = 0; y < area.height() && !any; ++y) any = inked(area.pixel(x, y));
    }
    mask += any ? u'X' : u'.';
  }
  return mask;
}

// Types text into `box`: Latin-1 as key presses, anything else the way an
// input method delivers it, as committed text.
void Type(QWidget* box, const QString& text) {
  for (const QChar c : text) {
    if (c.unicode() < 0x100) {
      QTest::keyClicks(box, QString(c));
    } else {
      QInputMethodEvent commit;
      commit.setCommitString(QString(c));
      QApplication::sendEvent(box, &commit);
    }
  }
}

}  // namespace

class RvNumEditTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm1> form;

  template <class T>
  T* Find(const char* name) const {
    return form->findChild<T*>(QLatin1String(name));
  }

  // Types value and pattern into the empty boxes and presses "変換実行".
  void Convert(const QString& value, const QString& pattern) {
    Type(Find<QLineEdit>("Edit1"), value);
    Type(Find<QLineEdit>("Edit2"), pattern);
    QTest::mouseClick(Find<QToolButton>("SpeedButton1"), Qt::LeftButton);
  }

 private slots:
  void init() {
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
  }
  void cleanup() { form.reset(); }

  void creationClearsBoxesAndResult() {
    QCOMPARE(Find<QLineEdit>("Edit1")->text(), QString());
    QCOMPARE(Find<QLineEdit>("Edit2")->text(), QString());
    QCOMPARE(Find<TLabel>("Label4")->text(), QString());
    QCOMPARE(Find<TLabel>("Label4")->width(), 0);
  }

  void convert_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("columns");  // what the label must be wide enough for
    // clang-format off
    // The default pattern "---------9" applied to the value "0".
    QTest::newRow("both empty") << "" << "" << "         0" << 10;
    QTest::newRow("comma pattern") << "1234" << "ZZZ,ZZ9" << "  1,234" << 7;
    // '¥' and '\' typed in the pattern are the same byte; the result shows ¥.
    QTest::newRow("currency typed as yen") << "12" << "¥¥¥9" << " ¥12" << 4;
    QTest::newRow("currency typed as backslash") << "12" << "\\\\\\9" << " ¥12" << 4;
    QTest::newRow("negative under currency") << "-1234" << "¥¥¥¥,¥¥9" << "  -1,234" << 8;
    // Results are never markup or mnemonics.
    QTest::newRow("markup value") << "<b>1</b>" << "" << "  <b>1</b>" << 10;
    QTest::newRow("ampersand value") << "&1" << "ZZ9" << " &1" << 3;
    // A double-byte character is two bytes of the result and two columns.
    QTest::newRow("double-byte value") << "1あ" << "ZZZZ9" << "  1あ" << 5;
    // The edit keeps only the lead byte of あ: one mark, one column.
    QTest::newRow("split double-byte") << ".あ" << "9.9" << "0.\uFFFD" << 3;
    // The routine sees what a code-page program would: '?'.
    QTest::newRow("no code page 932 form") << "1한" << "ZZZ9" << "  1?" << 4;
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + "1" << "ZZ9" << " ?1" << 3;
    QTest::newRow("overflow") << "12345" << "ZZ9" << "***" << 3;
    QTest::newRow("trailing spaces") << "12" << "ZZ9.ZZ" << " 12   " << 6;
    QTest::newRow("floating sign") << "-12.5" << "ZZ9.9-" << "-12.5 " << 6;

    QString digits;
    for (int i = 0; i < 40; ++i) digits += "1234567890";
    QTest::newRow("long value and pattern") << digits << QString(400, u'9') << digits << 400;
    QTest::newRow("long pattern")
        << "7" << QString(300, u'Z') + "9" << QString(300, u' ') + "7" << 301;
    // clang-format on
  }

  void convert() {
    QFETCH(QString, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QFETCH(int, columns);

    Convert(value, pattern);
    const TLabel* result = Find<TLabel>("Label4");
    QCOMPARE(result->text(), expected);
    // The window and the routine agree on the same inputs.
    const std::string routine =
        RV_COM6B::NumEditStr(Vcl::ToCp932(Find<QLineEdit>("Edit1")->text()),
                             Vcl::ToCp932(Find<QLineEdit>("Edit2")->text()));
    QCOMPARE(result->text(), Vcl::FromCp932(routine));
    // The label has grown to show all of it.
    QCOMPARE(result->width(), columns * result->ColumnWidth());
  }

  void convertingAgainShowsTheSameTextAndReplacesTheOld() {
    Convert("1234", "ZZZ,ZZ9");
    const TLabel* result = Find<TLabel>("Label4");
    const QString first = result->text();
    const QRect firstBounds = result->geometry();
    QTest::mouseClick(Find<QToolButton>("SpeedButton1"), Qt::LeftButton);
    QCOMPARE(result->text(), first);
    QCOMPARE(result->geometry(), firstBounds);

    Find<QLineEdit>("Edit2")->clear();
    Type(Find<QLineEdit>("Edit2"), "ZZZZ9");
    QTest::mouseClick(Find<QToolButton>("SpeedButton1"), Qt::LeftButton);
    QCOMPARE(result->text(), QString(" 1234"));
    QCOMPARE(result->width(), 5 * result->ColumnWidth());
  }

  void exitButtonClosesTheWindow() {
    QVERIFY(form->isVisible());
    QTest::mouseClick(Find<QToolButton>("SpeedButton2"), Qt::LeftButton);
    QVERIFY(!form->isVisible());
  }

  void designedLayout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("designed");  // at 120 dpi; labels size to their text
    QTest::addColumn<QString>("text");

    const auto row = [](const char* name, QRect designed, const char* text) {
      QTest::newRow(name) << name << designed << QString::fromUtf8(text);
    };
    row("SpeedButton1", {50, 14, 125, 22}, "変換実行");
    row("SpeedButton2", {362, 8, 133, 22}, "終了");
    row("Label1", {78, 54, 40, 20}, "数値");
    row("Label2", {192, 52, 80, 20}, "編集文字");
    row("Label3", {312, 92, 20, 20}, "→");
    row("Label4", {340, 90, 40, 20}, "");
    row("Label5", {340, 52, 100, 20}, "1234567890");
    row("Label6", {16, 138, 360, 20}, "※　編集文字として利用可能な文字列は");
    row("Label7", {54, 160, 380, 20}, "ＣＯＢＯＬ言語仕様書を参考にして下さい");
    row("Edit1", {50, 86, 121, 28}, "");
    row("Edit2", {184, 86, 121, 28}, "");
  }

  void designedLayout() {
    QFETCH(QString, name);
    QFETCH(QRect, designed);
    QFETCH(QString, text);

    const QWidget* widget = form->findChild<QWidget*>(name);
    QVERIFY(widget);
    QCOMPARE(widget->pos(), QPoint(Scaled(designed.x()), Scaled(designed.y())));
    if (const auto* label = qobject_cast<const TLabel*>(widget)) {
      QCOMPARE(label->text(), text);
      QCOMPARE(label->size(), QSize(Vcl::DisplayColumns(text) * label->ColumnWidth(),
                                    QFontMetrics(label->font()).height()));
    } else {
      QCOMPARE(widget->size(), QSize(Scaled(designed.width()), Scaled(designed.height())));
      if (const auto* button = qobject_cast<const QToolButton*>(widget)) {
        QCOMPARE(button->text(), text);
      }
    }
    QCOMPARE(widget->font(), form->font());
  }

  void formSettings() {
    QCOMPARE(form->windowTitle(), QString("数値編集"));
    QCOMPARE(form->pos(), QPoint(Scaled(255), Scaled(127)));
    QCOMPARE(form->size(), QSize(Scaled(563), Scaled(318)));
    QCOMPARE(form->palette().color(QPalette::Window),
             QApplication::palette().color(QPalette::Button));

    const QFont font = form->font();
    QCOMPARE(font.pixelSize(), Scaled(20));
    QVERIFY(font.fixedPitch());
    // The requested face or one of its fixed-pitch stand-ins, and it has a
    // glyph for every caption: no empty boxes.
    const QString family = QFontInfo(font).family();
    QVERIFY2(Vcl::FontFallbacks("ＭＳ ゴシック").contains(family), qPrintable(family));
    const QRawFont raw = QRawFont::fromFont(font);
    QString captions = form->windowTitle();
    for (const QWidget* w : form->findChildren<QWidget*>()) {
      if (auto* label = qobject_cast<const QLabel*>(w)) captions += label->text();
      if (auto* button = qobject_cast<const QToolButton*>(w)) captions += button->text();
    }
    for (const QChar c : captions) QVERIFY2(raw.supportsCharacter(c), qPrintable(QString(c)));

    // No length limit on the boxes.
    QCOMPARE(Find<QLineEdit>("Edit1")->maxLength(), std::numeric_limits<int>::max());
    QCOMPARE(Find<QLineEdit>("Edit2")->maxLength(), std::numeric_limits<int>::max());
  }

  void tabOrderIsValueThenPattern() {
    QApplication::setActiveWindow(form.get());
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    auto* value = Find<QLineEdit>("Edit1");
    auto* pattern = Find<QLineEdit>("Edit2");
    QTRY_COMPARE(QApplication::focusWidget(), value);
    // The speed buttons take no focus, so Tab goes round the two boxes.
    QTest::keyClick(value, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), pattern);
    QTest::keyClick(pattern, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), value);
    QTest::mouseClick(Find<QToolButton>("SpeedButton1"), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), value);
  }

  void rulerColumns_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("ink");  // per ruler column: X inked, . blank
    // clang-format off
    QTest::newRow("half-width") << "1 1" << "X.X";
    QTest::newRow("double-byte") << "あ あ" << "XX.XX";
    // The fonts draw these full width; the label keeps them in one column.
    QTest::newRow("yen") << "¥ ¥" << "X.X";
    QTest::newRow("replacement mark") << "\uFFFD \uFFFD" << "X.X";
    QTest::newRow("half-width katakana") << "ｱ ｱ" << "X.X";
    QTest::newRow("ampersand") << "&1 " << "XX.";
    // clang-format on
  }

  // The result's characters stand under the ruler's digits: one column per
  // half-width character, two per double-byte one, whatever the glyphs.
  void rulerColumns() {
    QFETCH(QString, caption);
    QFETCH(QString, ink);

    auto* result = Find<TLabel>("Label4");
    const auto* ruler = Find<TLabel>("Label5");
    QCOMPARE(result->x(), ruler->x());
    const QFontMetrics metrics(form->font());
    const int column = result->ColumnWidth();
    QCOMPARE(metrics.horizontalAdvance("1234567890"), 10 * column);
    QCOMPARE(metrics.horizontalAdvance("あ"), 2 * column);
    QCOMPARE(InkedColumns(form->grab(ruler->geometry()).toImage(), column, 10), QString(10, u'X'));

    result->SetCaption(caption);
    QCOMPARE(result->width(), ink.size() * column);
    QCOMPARE(InkedColumns(form->grab(result->geometry()).toImage(), column, ink.size()), ink);
  }

  void rulerDigitStandsOverFirstSpace() {
    Convert("1234", "ZZZ,ZZ9");
    const auto* result = Find<TLabel>("Label4");
    QCOMPARE(InkedColumns(form->grab(result->geometry()).toImage(), result->ColumnWidth(), 7),
             QString("..XXXXX"));
  }
};

QTEST_MAIN(RvNumEditTest)
#include "RvNumEdit-test.moc"
