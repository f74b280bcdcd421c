// SPDX-License-Identifier: MIT
// The program-launch screen: registration, the designed look, the global
// instance and the self-closing timer. Timings are behaviour checks with
// strict lower and loose upper bounds, not benchmarks.
//   prgexecscrv6b_test [FUNCTION…]   on Qt's offscreen platform unless
//                                    QT_QPA_PLATFORM says otherwise, at
//                                    EXPECTED_DPI (96 when unset)
#include "PrgExecScrV6b.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QtEndian>
#include <memory>

#include "Classes.h"
#include "ExpectedDensity.h"

namespace {

constexpr qint64 kEarliestClose = 2900;  // ms after the timer was (re)started
constexpr int kWaitLimit = 15000;        // generous for a loaded machine under ASan

// Records, on a clock started by the test, when a form was last hidden and
// how many paint events it received.
class FormWatch : public QObject {
 public:
  FormWatch(QWidget* form, const QElapsedTimer& clock) : clock_(clock) {
    form->installEventFilter(this);
  }
  qint64 hiddenAt = -1;
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Hide) hiddenAt = clock_.elapsed();
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }

 private:
  const QElapsedTimer& clock_;
};

// The component of `form` named `name`.
template <class T>
T* Find(const QWidget& form, const char* name) {
  T* component = form.findChild<T*>(QLatin1String(name));
  if (!component) qFatal("no component %s", name);
  return component;
}

// The share of pixels of `a` that equal those of `b` (same size), and of
// pixels of `a` that are black.
double SameShare(const QImage& a, const QImage& b) {
  qint64 same = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) same += a.pixel(x, y) == b.pixel(x, y);
  }
  return double(same) / (qint64(a.width()) * a.height());
}
double BlackShare(const QImage& a) {
  qint64 black = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) black += (a.pixel(x, y) & 0xFFFFFF) == 0;
  }
  return double(black) / (qint64(a.width()) * a.height());
}

}  // namespace

class TestPrgExecScrV6b : public QObject {
  Q_OBJECT
 private slots:
  // A run at another density must not silently repeat the usual one.
  void initTestCase() {
    const QString problem = DensityMismatch();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
  }

  void init() { QVERIFY(FMPrgExecV6B.isNull()); }

  void foundAndCreatedByName() {
    const TPersistentClass* cls = GetClass("TFMPrgExecV6B");
    QVERIFY(cls != nullptr);
    QCOMPARE(cls->metaObject, &TFMPrgExecV6B::staticMetaObject);
    std::unique_ptr<QWidget> form(CreateClass("TFMPrgExecV6B"));
    QVERIFY(qobject_cast<TFMPrgExecV6B*>(form.get()) != nullptr);
    QCOMPARE(FMPrgExecV6B.data(), form.get());
  }

  void designedLook() {
    TFMPrgExecV6B form;
    const auto* Image1 = Find<QLabel>(form, "Image1");
    const auto* Label1 = Find<QLabel>(form, "Label1");
    const auto* ProgressBar1 = Find<QProgressBar>(form, "ProgressBar1");
    const auto* Timer1 = Find<QTimer>(form, "Timer1");
    QCOMPARE(form.windowTitle(), QString("プログラム起動中画面"));
    const Qt::WindowFlags flags = form.windowFlags();
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint) && flags.testFlag(Qt::WindowTitleHint));
    for (Qt::WindowType hint : {Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
                                Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint})
      QVERIFY2(!flags.testFlag(hint), QByteArray::number(int(hint), 16));
    QCOMPARE(form.size(), QSize(383, 246));
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QCOMPARE(form.palette().color(QPalette::Window), QColor(Qt::white));
    QVERIFY(form.autoFillBackground());
    QCOMPARE(QFontInfo(form.font()).pixelSize(), 15);

    QCOMPARE(Image1->geometry(), form.rect());
    QVERIFY(Image1->hasScaledContents());
    QCOMPARE(Image1->pixmap().size(), QSize(463, 321));

    QCOMPARE(Label1->text(), QString("指定プログラム起動中"));
    QCOMPARE(Label1->geometry(), QRect(114, 97, 170, 16));
    QCOMPARE(Label1->font().pixelSize(), 16);
    QVERIFY(Label1->font().bold() && !form.font().bold());
    QVERIFY(!Label1->autoFillBackground());

    QCOMPARE(ProgressBar1->geometry(), QRect(26, 140, 321, 20));
    QCOMPARE(ProgressBar1->minimum(), 0);
    QCOMPARE(ProgressBar1->maximum(), 100);
    QCOMPARE(ProgressBar1->value(), 0);

    // Later siblings are drawn over earlier ones.
    const QObjectList& children = form.children();
    QVERIFY(children.indexOf(Image1) < children.indexOf(Label1));
    QVERIFY(children.indexOf(Label1) < children.indexOf(ProgressBar1));

    QCOMPARE(Timer1->interval(), 3000);
    QVERIFY(Timer1->isActive());
  }

  void japaneseFontsResolve() {
    TFMPrgExecV6B form;
    for (const QFont& font : {form.font(), Find<QLabel>(form, "Label1")->font()}) {
      const QString family = QFontInfo(font).family();
      QVERIFY2(QFontDatabase::writingSystems(family).contains(QFontDatabase::Japanese),
               qPrintable(family));
    }
  }

  void shownCentredOnTheScreenEachTime() {
    // An owner off to one side: a plain dialog would centre over it instead.
    QWidget owner;
    owner.setGeometry(10, 10, 200, 150);
    owner.show();
    TFMPrgExecV6B form(&owner);
    const auto offCentre = [&form] {
      const QPoint offset = form.frameGeometry().center() - form.screen()->geometry().center();
      return offset.manhattanLength();
    };
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY2(offCentre() <= 2, qPrintable(QString::number(offCentre())));

    form.hide();
    form.move(0, 0);
    form.show();
    QVERIFY2(offCentre() <= 2, qPrintable(QString::number(offCentre())));
  }

  void pictureIsA24BitBitmap() {
    QFile file(":/launch/Image1.bmp");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray header = file.read(54);
    QCOMPARE(header.size(), 54);
    QCOMPARE(header.left(2), QByteArray("BM"));
    const auto* bytes = reinterpret_cast<const uchar*>(header.constData());
    QCOMPARE(qFromLittleEndian<qint32>(bytes + 18), 463);
    QCOMPARE(qAbs(qFromLittleEndian<qint32>(bytes + 22)), 321);
    QCOMPARE(qFromLittleEndian<quint16>(bytes + 28), 24);
    QCOMPARE(qFromLittleEndian<quint32>(bytes + 30), 0u);  // uncompressed
    QCOMPARE(QImage(":/launch/Image1.bmp").size(), QSize(463, 321));
  }

  void globalNamesTheFirstInstanceOnly() {
    auto first = std::make_unique<TFMPrgExecV6B>();
    auto second = std::make_unique<TFMPrgExecV6B>();
    QCOMPARE(FMPrgExecV6B.data(), first.get());
    first.reset();
    QVERIFY(FMPrgExecV6B.isNull());  // not left dangling; the second does not take over
    auto third = std::make_unique<TFMPrgExecV6B>();
    QCOMPARE(FMPrgExecV6B.data(), third.get());
  }

  void escDoesNotClose() {
    TFMPrgExecV6B form;
    form.show();
    QTest::keyClick(&form, Qt::Key_Escape);
    QVERIFY(form.isVisible());
  }

  void showRepaintsAtOnce() {
    QElapsedTimer clock;
    clock.start();
    TFMPrgExecV6B form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    FormWatch watch(&form, clock);
    form.FormShow();
    QVERIFY(watch.paints > 0);
  }

  // On a real X server a window is mapped some time after show() asks for
  // it; the form must still be on the screen, drawn, when show() returns.
  void drawnWhenShowReturns() {
    if (QGuiApplication::platformName() != "xcb")
      QSKIP("needs an X server: see prgexecscrv6b_xvfb");
    TFMPrgExecV6B form;
    form.show();
    const QImage onScreen = form.screen()->grabWindow(form.winId()).toImage();
    QCOMPARE(onScreen.size(), form.size());
    const QImage drawn = form.grab().toImage().convertToFormat(onScreen.format());
    QVERIFY2(BlackShare(onScreen) < 0.05, qPrintable(QString::number(BlackShare(onScreen))));
    QVERIFY2(SameShare(onScreen, drawn) > 0.95,
             qPrintable(QString::number(SameShare(onScreen, drawn))));
  }

  void hidesThreeSecondsAfterCreationThenOneIntervalAfterEachShow() {
    QElapsedTimer clock;
    auto form = std::make_unique<TFMPrgExecV6B>();
    clock.start();  // after creation, so the measured time is never too long
    auto neverShown = std::make_unique<TFMPrgExecV6B>();
    FormWatch watch(form.get(), clock);
    form->show();

    QTRY_VERIFY_WITH_TIMEOUT(watch.hiddenAt >= 0, kWaitLimit);
    QVERIFY2(watch.hiddenAt >= kEarliestClose, qPrintable(QString::number(watch.hiddenAt)));
    QVERIFY(!Find<QTimer>(*form, "Timer1")->isActive());
    QCOMPARE(FMPrgExecV6B.data(), form.get());  // hidden, not destroyed

    QTRY_VERIFY_WITH_TIMEOUT(!Find<QTimer>(*neverShown, "Timer1")->isActive(), kWaitLimit);
    QVERIFY(neverShown->isHidden());

    watch.hiddenAt = -1;
    clock.restart();
    form->show();
    QVERIFY(Find<QTimer>(*form, "Timer1")->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(watch.hiddenAt >= 0, kWaitLimit);
    QVERIFY2(watch.hiddenAt >= kEarliestClose, qPrintable(QString::number(watch.hiddenAt)));
    QVERIFY(!Find<QTimer>(*form, "Timer1")->isActive());
  }

  // Shown while its interval runs, the form closes when that interval ends:
  // the bounds come from what the timer had left when the form was shown.
  void showingLaterKeepsTheRunningInterval() {
    QElapsedTimer clock;
    auto form = std::make_unique<TFMPrgExecV6B>();
    clock.start();
    FormWatch watch(form.get(), clock);
    QTest::qWait(1000);

    auto* timer = Find<QTimer>(*form, "Timer1");
    const int left = timer->remainingTime();
    const qint64 shownAt = clock.elapsed();
    QVERIFY2(left > 0, qPrintable(QString("the interval ended %1 ms into a one-second wait: the "
                                          "machine was too slow to show the form within it")
                                      .arg(shownAt)));
    form->show();
    // A restarted timer would have close to 3000 ms left.
    const int leftAfterShow = timer->remainingTime();
    QVERIFY2(
        leftAfterShow <= left,
        qPrintable(QString("%1 ms left after the show, %2 before").arg(leftAfterShow).arg(left)));

    QTRY_VERIFY_WITH_TIMEOUT(watch.hiddenAt >= 0, kWaitLimit);
    QVERIFY2(watch.hiddenAt >= kEarliestClose, qPrintable(QString::number(watch.hiddenAt)));
    // Closed when the running interval ended, not a whole interval after the
    // show: strictly before what a restarted timer gives.
    QVERIFY2(watch.hiddenAt < shownAt + 3000, qPrintable(QString::number(watch.hiddenAt)));
  }

  void modalShowEndsWithCancel() {
    QElapsedTimer clock;
    TFMPrgExecV6B form;
    clock.start();
    // If the form never closes itself, end the loop with the other result.
    QTimer::singleShot(kWaitLimit, &form, [&form] { form.done(QDialog::Accepted); });
    const int result = form.exec();
    const qint64 elapsed = clock.elapsed();
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY2(elapsed >= kEarliestClose, qPrintable(QString::number(elapsed)));
    QVERIFY(!form.isVisible());
    QVERIFY(!Find<QTimer>(form, "Timer1")->isActive());
  }
};

int main(int argc, char** argv) {
  // Run by hand without a display as under ctest: on the offscreen platform.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  PrgExecScrV6b::Initialize();  // at start-up, before the application object exists
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  TestPrgExecScrV6b test;
  return QTest::qExec(&test, argc, argv);
}

#include "PrgExecScrV6b-test.moc"
