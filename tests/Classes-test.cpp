// SPDX-License-Identifier: MIT
// The class registry and GetParentForm. The first group runs before the
// QApplication exists, as registration does at start-up.
#include "Classes.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

// Checks that widget classes can be registered, found and created by name, and that GetParentForm
// finds the window a widget belongs to. The two test classes share one process and one registry:
// the first registers TFakeForm while no QApplication exists, and the second creates it by name
// without registering it again, so it cannot run alone. The static counter in TFakeForm shows
// whether a refused creation still constructed a widget.
class TFakeForm : public QWidget {
  Q_OBJECT
 public:
  explicit TFakeForm(QWidget* owner = nullptr) : QWidget(owner) { ++created; }
  static inline int created = 0;
};

class RegistryWithoutApplication : public QObject {
  Q_OBJECT
 private slots:
  // QtTest calls initTestCase before the other slots, so they can all count on the class being
  // registered.
  void initTestCase() { RegisterClass<TFakeForm>(); }

  void foundByNameIgnoringAsciiCase_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QByteArray>("shownAs");  // in the not-found message
    QTest::newRow("exact") << QByteArray("TFakeForm") << true << QByteArray();
    QTest::newRow("other case") << QByteArray("tFAKEform") << true << QByteArray();
    QTest::newRow("empty") << QByteArray() << false << QByteArray();
    QTest::newRow("prefix") << QByteArray("TFake") << false << QByteArray("TFake");
    QTest::newRow("trailing space")
        << QByteArray("TFakeForm ") << false << QByteArray("TFakeForm ");
    // The name is 9 letters, a NUL, an x and a newline, 12 bytes in all. Without the explicit
    // length it would end at the NUL and become the registered "TFakeForm". The message must show
    // the control bytes as \x00 and \x0a.
    QTest::newRow("control bytes")
        << QByteArray("TFakeForm\0x\n", 12) << false << QByteArray("TFakeForm\\x00x\\x0a");
    // The literal is split because a hex escape takes every hex digit that follows: joined, the F
    // of "Form" would become part of \x81.
    const char* const highBytesName =
        "TFake\xff\x81"
        "Form";
    const QByteArray highBytes(highBytesName);
    QTest::newRow("high bytes") << highBytes << false << highBytes;
    QTest::newRow("very long") << QByteArray(100000, 'T') << false << QByteArray(100000, 'T');
  }
  void foundByNameIgnoringAsciiCase() {
    QFETCH(QByteArray, name);
    QFETCH(bool, found);
    QFETCH(QByteArray, shownAs);
    // The view carries the size, so a NUL inside the name reaches the lookup instead of cutting it
    // short.
    const std::string_view key(name.constData(), size_t(name.size()));
    const TPersistentClass* cls = GetClass(key);
    QCOMPARE(cls != nullptr, found);
    if (found) {
      QCOMPARE(cls->metaObject, &TFakeForm::staticMetaObject);
      // Compares addresses: FindClass must return the very entry that GetClass points to, not an
      // equal copy.
      QCOMPARE(&FindClass(key), cls);
    } else {
      try {
        FindClass(key);
        QFAIL("FindClass accepted an unknown name");
      } catch (const EClassNotFound& e) {
        QCOMPARE(QByteArray(e.what()), "Class " + shownAs + " not found");
      }
    }
  }

  void registeringAgainIsHarmless() {
    const TPersistentClass* before = GetClass("TFakeForm");
    RegisterClass<TFakeForm>();
    // The same meta-object comes with another factory, one that returns null. The call must be
    // accepted without replacing the entry, and the later creation tests need the first factory to
    // be still in place.
    RegisterClass(TFakeForm::staticMetaObject, [](QWidget*) -> QWidget* { return nullptr; });
    QCOMPARE(GetClass("TFakeForm"), before);
    QCOMPARE(before->metaObject, &TFakeForm::staticMetaObject);
  }

  void takenNameOrMissingFactoryIsRefused() {
    // A distinct meta-object carrying the same class name.
    static const QMetaObject impostor = TFakeForm::staticMetaObject;
    // The copy has the same class name but another address, and that makes it a different class
    // claiming a taken name.
    QVERIFY_THROWS_EXCEPTION(std::logic_error,
                             RegisterClass(impostor, [](QWidget*) -> QWidget* { return nullptr; }));
    QCOMPARE(GetClass("TFakeForm")->metaObject, &TFakeForm::staticMetaObject);

    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             RegisterClass(QDialog::staticMetaObject, TFormFactory()));
    // The refused registration must leave no entry behind.
    QVERIFY(GetClass("QDialog") == nullptr);
  }

  void creatingNeedsTheApplication() {
    const int before = TFakeForm::created;
    try {
      CreateClass("TFakeForm");
      QFAIL("created a widget without a QApplication");
    } catch (const std::logic_error& e) {
      QCOMPARE(std::string(e.what()), "Cannot create TFakeForm before the QApplication exists");
    }
    QCOMPARE(TFakeForm::created, before);
    // An unknown name is reported as not found even with no QApplication, so that error takes
    // precedence over the one above.
    QVERIFY_THROWS_EXCEPTION(EClassNotFound, CreateClass("TNoSuchForm"));
  }
};

class RegistryWithApplication : public QObject {
  Q_OBJECT
 private slots:
  void createdByNameWithOwner() {
    QWidget owner;
    // The owner becomes the Qt parent and deletes the widget when it goes out of scope, so `made`
    // must not be deleted here.
    QWidget* made = CreateClass("tfakeform", &owner);
    QVERIFY(qobject_cast<TFakeForm*>(made) != nullptr);
    QCOMPARE(made->parent(), &owner);

    // Without an owner the widget belongs to the caller, hence the unique_ptr.
    std::unique_ptr<QWidget> unowned(CreateClass("TFakeForm"));
    QVERIFY(qobject_cast<TFakeForm*>(unowned.get()) != nullptr);
    QVERIFY(unowned->parent() == nullptr);
    QVERIFY_THROWS_EXCEPTION(EClassNotFound, CreateClass("TNoSuchForm", &owner));
  }

  void getParentForm() {
    QVERIFY(GetParentForm(nullptr) == nullptr);

    QMainWindow main;
    QCOMPARE(GetParentForm(&main), &main);
    auto* panel = new QWidget(&main);
    auto* button = new QPushButton(panel);
    // The search climbs two levels, from the button through the panel to the main window.
    QCOMPARE(GetParentForm(button), &main);

    // A form embedded in another is not a window: the outer form contains it.
    auto* embedded = new TFakeForm(panel);
    auto* inner = new QPushButton(embedded);
    QCOMPARE(GetParentForm(inner), &main);

    // An owned dialog is a window of its own.
    auto* dialog = new QDialog(&main);
    // A QDialog is a window even when it has a parent, so the search from this button stops there
    // and does not go on to `main`.
    auto* onDialog = new QPushButton(dialog);
    QCOMPARE(GetParentForm(onDialog), dialog);
    QCOMPARE(GetParentForm(dialog), dialog);
  }
};

int main(int argc, char** argv) {
  // Run by hand without a display as under ctest: on the offscreen platform.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int failures = 0;
  {
    // This group must finish before the QApplication below is constructed, since
    // creatingNeedsTheApplication expects none to exist.
    RegistryWithoutApplication early;
    failures += QTest::qExec(&early, argc, argv);
  }
  QApplication app(argc, argv);
  RegistryWithApplication late;
  failures += QTest::qExec(&late, argc, argv);
  // qExec returns a count of failures. Many systems keep only the low 8 bits of an exit status, so
  // 256 failures returned as they are would read as 0.
  return failures == 0 ? 0 : 1;
}

#include "Classes-test.moc"
