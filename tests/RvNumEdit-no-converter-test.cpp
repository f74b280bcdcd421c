// SPDX-License-Identifier: MIT
// The numeric edit window on a system where the code page 932 converters
// cannot be opened (as when the C library's conversion modules are missing):
// this program's own iconv_open, which the linker takes in place of the C
// library's, fails the way the C library's does then.

#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <cerrno>

#include "RvNumEdit.h"
#include "StdCtrls.h"

namespace {
int opens = 0;
}  // namespace

extern "C" void* iconv_open(const char*, const char*) {
  ++opens;
  errno = EINVAL;
  return reinterpret_cast<void*>(-1);
}

class RvNumEditNoConverterTest : public QObject {
  Q_OBJECT

 private slots:
  // The cause takes the result's place, whichever way the conversion runs.
  void resultShowsWhy() {
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* value = form.findChild<QLineEdit*>("Edit1");
    auto* pattern = form.findChild<QLineEdit*>("Edit2");
    const auto* result = form.findChild<TLabel*>("Label4");
    QTest::keyClicks(value, "1234");
    QTest::keyClicks(pattern, "ZZZ,ZZ9");
    const QString why("cannot convert text: no code page 932 converter (Invalid argument)");

    QTest::mouseClick(form.findChild<QToolButton*>("SpeedButton1"), Qt::LeftButton);
    QCOMPARE(result->text(), why);
    QVERIFY(opens > 0);

    form.FormCreate();
    QTest::keyClicks(value, "5");
    QTest::keyClick(value, Qt::Key_Return);
    QCOMPARE(result->text(), why);
  }
};

int main(int argc, char** argv) {
  // Run by hand without a display as under ctest: on the offscreen platform.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  RvNumEditNoConverterTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "RvNumEdit-no-converter-test.moc"
