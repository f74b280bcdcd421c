// The program-launch screen: registration, the designed look, the global
// instance and the self-closing timer. Timings are behaviour checks with
// strict lower and loose upper bounds, not benchmarks.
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

namespace {

// Sits 100 ms under the 3000 ms interval that designedLook checks. The slack is needed because the
// clocks start after the form's timer does, so a measured time comes out a little short.
constexpr qint64 kEarliestClose = 2900;  // ms after the timer was (re)started
constexpr int kWaitLimit = 15000;        // generous for a loaded machine under ASan

// Records, on a clock started by the test, when a form was last hidden and
// how many paint events it received.
class FormWatch : public QObject {
 public:
  // The clock is kept by reference, so it must outlive the watch. Events delivered before
  // construction are not counted, which showRepaintsAtOnce relies on.
  FormWatch(QWidget* form, const QElapsedTimer& clock) : clock_(clock) {
    form->installEventFilter(this);
  }
  // -1 stands for "not hidden yet". Each hide overwrites the value, so a test that waits for a
  // second hide has to set it back to -1 first.
  qint64 hiddenAt = -1;
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Hide) hiddenAt = clock_.elapsed();
    if (event->type() == QEvent::Paint) ++paints;
    // The filter only observes: returning true would keep the hide and paint events from reaching
    // the form.
    return false;
  }

 private:
  const QElapsedTimer& clock_;
};

}  // namespace

// Each slot builds its own forms and destroys them before it returns, because the global instance
// pointer is shared by all of them.
class TestPrgExecScrV6b : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test runs this before each test function, so a form left alive by an earlier test and still
  // named by the global fails here.
  void init() { QVERIFY(FMPrgExecV6B.isNull()); }

  void foundAndCreatedByName() {
    const TPersistentClass* cls = GetClass("TFMPrgExecV6B");
    QVERIFY(cls != nullptr);
    QCOMPARE(cls->metaObject, &TFMPrgExecV6B::staticMetaObject);
    // Owning the created form here destroys it at the end of the test, which the null check in
    // init() depends on.
    std::unique_ptr<QWidget> form(CreateClass("TFMPrgExecV6B"));
    QVERIFY(qobject_cast<TFMPrgExecV6B*>(form.get()) != nullptr);
    QCOMPARE(FMPrgExecV6B.data(), form.get());
  }

  void designedLook() {
    TFMPrgExecV6B form;
    QCOMPARE(form.windowTitle(), QString("プログラム起動中画面"));
    const Qt::WindowFlags flags = form.windowFlags();
    // The window type is compared under the mask because Qt::Tool shares bits with other types: a
    // plain flag test would also accept Qt::SplashScreen.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint) && flags.testFlag(Qt::WindowTitleHint));
    for (Qt::WindowType hint : {Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
                                Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint})
      QVERIFY2(!flags.testFlag(hint), QByteArray::number(int(hint), 16));
    QCOMPARE(form.size(), QSize(383, 246));
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QCOMPARE(form.palette().color(QPalette::Window), QColor(Qt::white));
    QVERIFY(form.autoFillBackground());
    QCOMPARE(QFontInfo(form.font()).pixelSize(), 15);

    QCOMPARE(form.Image1->geometry(), form.rect());
    QVERIFY(form.Image1->hasScaledContents());
    // The picture is larger than the 383 by 246 label, so it is the scaling checked above that
    // makes it fit.
    QCOMPARE(form.Image1->pixmap().size(), QSize(463, 321));

    QCOMPARE(form.Label1->text(), QString("指定プログラム起動中"));
    QCOMPARE(form.Label1->geometry(), QRect(114, 97, 170, 16));
    QCOMPARE(form.Label1->font().pixelSize(), 16);
    QVERIFY(form.Label1->font().bold() && !form.font().bold());
    QVERIFY(!form.Label1->autoFillBackground());

    QCOMPARE(form.ProgressBar1->geometry(), QRect(26, 140, 321, 20));
    QCOMPARE(form.ProgressBar1->minimum(), 0);
    QCOMPARE(form.ProgressBar1->maximum(), 100);
    QCOMPARE(form.ProgressBar1->value(), 0);

    // Later siblings are drawn over earlier ones.
    const QObjectList& children = form.children();
    QVERIFY(children.indexOf(form.Image1) < children.indexOf(form.Label1));
    QVERIFY(children.indexOf(form.Label1) < children.indexOf(form.ProgressBar1));

    // The form has not been shown here, so the countdown already runs from construction.
    QCOMPARE(form.Timer1->interval(), 3000);
    QVERIFY(form.Timer1->isActive());
  }

  void japaneseFontsResolve() {
    TFMPrgExecV6B form;
    for (const QFont& font : {form.font(), form.Label1->font()}) {
      // QFontInfo gives the family really in use after font matching, not the one requested, so a
      // substitute without Japanese is caught.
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
    // Reads the form's position afresh at each call. The limit of 2 allows one pixel of rounding
    // on each axis: an offset of (1, -1) gives 2.
    const auto offCentre = [&form] {
      const QPoint offset = form.frameGeometry().center() - form.screen()->geometry().center();
      return offset.manhattanLength();
    };
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY2(offCentre() <= 2, qPrintable(QString::number(offCentre())));

    form.hide();
    // Moves the form away so that the second show has to centre it again; the old position would
    // otherwise pass.
    form.move(0, 0);
    form.show();
    QVERIFY2(offCentre() <= 2, qPrintable(QString::number(offCentre())));
  }

  void pictureIsA24BitBitmap() {
    QFile file(":/launch/Image1.bmp");
    QVERIFY(file.open(QIODevice::ReadOnly));
    // 54 bytes are the 14-byte file header and the 40-byte info header of a BMP.
    const QByteArray header = file.read(54);
    QCOMPARE(header.size(), 54);
    QCOMPARE(header.left(2), QByteArray("BM"));
    const auto* bytes = reinterpret_cast<const uchar*>(header.constData());
    QCOMPARE(qFromLittleEndian<qint32>(bytes + 18), 463);
    // A BMP stored top row first has a negative height, so only the magnitude counts.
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
    // A plain QDialog rejects itself on Escape, which would hide it.
    QTest::keyClick(&form, Qt::Key_Escape);
    QVERIFY(form.isVisible());
  }

  void showRepaintsAtOnce() {
    QElapsedTimer clock;
    clock.start();
    TFMPrgExecV6B form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Installed only after the first exposure, so the paints of the initial show are not counted.
    // No event loop runs between FormShow() and the check, so a merely queued update would not
    // pass.
    FormWatch watch(&form, clock);
    form.FormShow();
    QVERIFY(watch.paints > 0);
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
    QVERIFY(!form->Timer1->isActive());
    QCOMPARE(FMPrgExecV6B.data(), form.get());  // hidden, not destroyed

    QTRY_VERIFY_WITH_TIMEOUT(!neverShown->Timer1->isActive(), kWaitLimit);
    QVERIFY(neverShown->isHidden());

    // Without this reset the wait below would end at once on the first hide's time.
    watch.hiddenAt = -1;
    clock.restart();
    form->show();
    QVERIFY(form->Timer1->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(watch.hiddenAt >= 0, kWaitLimit);
    QVERIFY2(watch.hiddenAt >= kEarliestClose, qPrintable(QString::number(watch.hiddenAt)));
    QVERIFY(!form->Timer1->isActive());
  }

  void showingLaterKeepsTheRunningInterval() {
    QElapsedTimer clock;
    auto form = std::make_unique<TFMPrgExecV6B>();
    clock.start();
    FormWatch watch(form.get(), clock);
    QTest::qWait(1000);

    // Shown at 1000 ms, the timer may have at most 2050 ms left, 50 of them tolerance.
    const qint64 shownAt = clock.elapsed();
    if (shownAt >= kEarliestClose) QSKIP("the one-second wait overran the whole interval");
    form->show();
    // A restarted timer would have close to 3000 ms left.
    QVERIFY2(form->Timer1->remainingTime() <= 3000 - shownAt + 50,
             qPrintable(QString::number(form->Timer1->remainingTime())));

    QTRY_VERIFY_WITH_TIMEOUT(watch.hiddenAt >= 0, kWaitLimit);
    QVERIFY2(watch.hiddenAt >= kEarliestClose, qPrintable(QString::number(watch.hiddenAt)));
    // Shown at 1000 ms, the form must hide before 4000 ms, the earliest a restarted timer would
    // allow.
    QVERIFY2(watch.hiddenAt < shownAt + 3000, qPrintable(QString::number(watch.hiddenAt)));
  }

  void modalShowEndsWithCancel() {
    QElapsedTimer clock;
    TFMPrgExecV6B form;
    clock.start();
    // If the form never closes itself, end the loop with the other result.
    QTimer::singleShot(kWaitLimit, &form, [&form] { form.done(QDialog::Accepted); });
    // Blocks in its own event loop until the form ends it. Rejected therefore proves that the form
    // closed itself, since the fallback gives Accepted.
    const int result = form.exec();
    const qint64 elapsed = clock.elapsed();
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY2(elapsed >= kEarliestClose, qPrintable(QString::number(elapsed)));
    QVERIFY(!form.isVisible());
    QVERIFY(!form.Timer1->isActive());
  }
};

int main(int argc, char** argv) {
  PrgExecScrV6b::Initialize();  // at start-up, before the application object exists
  QApplication app(argc, argv);
  // The forms close themselves while tests still run; losing the last visible window must not make
  // the application quit.
  app.setQuitOnLastWindowClosed(false);
  TestPrgExecScrV6b test;
  return QTest::qExec(&test, argc, argv);
}

#include "PrgExecScrV6b-test.moc"
