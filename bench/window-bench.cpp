// SPDX-License-Identifier: MIT
// Times the numeric edit window on Qt's offscreen platform (the default
// here; QT_QPA_PLATFORM chooses another):
//   - a repaint of the result label showing a 1,000,000-character result
//     beside one showing a 10-character result, and the same for the whole
//     window, boxes included;
//   - a whole click of "変換実行" on a 1,000,000-digit value under a
//     1,000,000-character pattern (conversion, layout, the window widening,
//     the paint that follows), the same click without the paint, and the
//     conversion alone (the text conversions and NumEditStr).
//   - a key press in the value box holding n characters (the result follows
//     it) to the painted result, and the share of a core the window takes
//     while that box has the focus and nothing happens but the cursor's
//     blink;
//   window_bench [--benchmark_filter=…] [--benchmark_repetitions=…]

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>
#include <ctime>
#include <memory>
#include <string>

#include "AnsiText.h"
#include "RV_COM6B.h"
#include "RvNumEdit.h"
#include "StdCtrls.h"

namespace {

// n digits, "1234567890" repeated; under n '9's they edit to themselves.
QString Digits(int n) {
  QString digits;
  digits.reserve(n);
  for (int i = 0; i < n; ++i) digits += QChar(u'0' + (i + 1) % 10);
  return digits;
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// Puts the window back as it is before a click: a short result at the
// designed width, and n digits in the value box under n '9's, put there
// without the result following them, so that the click does the whole work.
void Prepare(TForm1& form, int n) {
  form.FormCreate();
  form.SpeedButton1Click();
  auto* value = form.findChild<QLineEdit*>("Edit1");
  auto* pattern = form.findChild<QLineEdit*>("Edit2");
  const QSignalBlocker quietValue(value);
  const QSignalBlocker quietPattern(pattern);
  value->setText(Digits(n));
  pattern->setText(QString(n, u'9'));
  QApplication::processEvents();
}

// The window, shown, with an n-character result.
std::unique_ptr<TForm1> ShowingResult(benchmark::State& state, int n) {
  auto form = std::make_unique<TForm1>();
  form->show();
  Prepare(*form, n);
  form->SpeedButton1Click();
  QApplication::processEvents();
  if (form->findChild<TLabel*>("Label4")->text().size() != n) {
    state.SkipWithError("the result is not as long as the pattern");
  }
  return form;
}

// A repaint of the result label (with the window's background behind it).
// Only its visible characters are drawn: as many as the window's width holds.
void BM_ResultRepaint(benchmark::State& state) {
  auto form = ShowingResult(state, static_cast<int>(state.range(0)));
  QWidget* result = form->findChild<QWidget*>("Label4");
  for (auto _ : state) result->repaint();
}
BENCHMARK(BM_ResultRepaint)->Arg(10)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

// A repaint of the whole window, the boxes holding the value and the pattern.
void BM_WindowRepaint(benchmark::State& state) {
  auto form = ShowingResult(state, static_cast<int>(state.range(0)));
  for (auto _ : state) form->repaint();
}
BENCHMARK(BM_WindowRepaint)->Arg(10)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

// "変換実行" with an n-digit value under n '9's, then the events that follow
// it (painting = true) or without them.
void Click(benchmark::State& state, bool painting) {
  const int n = static_cast<int>(state.range(0));
  TForm1 form;
  form.show();
  auto* result = form.findChild<TLabel*>("Label4");
  PaintCounter counter(result);
  for (auto _ : state) {
    state.PauseTiming();
    Prepare(form, n);
    const int paintsBefore = counter.paints;
    state.ResumeTiming();

    form.SpeedButton1Click();
    if (painting) QApplication::processEvents();

    state.PauseTiming();
    QApplication::processEvents();
    if (counter.paints == paintsBefore || result->text().size() != n) {
      state.SkipWithError("the click did not paint an n-character result");
      break;
    }
    state.ResumeTiming();
  }
}
void BM_Click(benchmark::State& state) { Click(state, true); }
void BM_ClickWithoutPaint(benchmark::State& state) { Click(state, false); }
// A few clicks each: filling the boxes again for each one takes far longer.
BENCHMARK(BM_Click)
    ->Arg(TForm1::kMaxTextLength)
    ->Arg(1'000'000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClickWithoutPaint)->Arg(1'000'000)->Iterations(5)->Unit(benchmark::kMillisecond);

// What the click converts, without the window: the text conversions and
// NumEditStr.
void BM_Conversion(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const QString value = Digits(n);
  const QString pattern(n, u'9');
  for (auto _ : state) {
    const std::string patternBytes = Vcl::ToCp932(pattern);
    const std::string valueBytes = Vcl::ToCp932(value);
    QString shown = Vcl::FromCp932(RV_COM6B::NumEditStr(valueBytes, patternBytes));
    benchmark::DoNotOptimize(shown);
  }
}
BENCHMARK(BM_Conversion)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// A key press and its release in `box`, sent as the window system does.
void PressKey(QWidget* box, Qt::Key key, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(box, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(box, &release);
}

// The window with n digits in the value box under n '9's, the value box
// focused with its cursor at the end.
std::unique_ptr<TForm1> Typing(benchmark::State& state, int n) {
  auto form = std::make_unique<TForm1>();
  form->show();
  form->activateWindow();
  auto* value = form->findChild<QLineEdit*>("Edit1");
  value->setText(Digits(n));
  form->findChild<QLineEdit*>("Edit2")->setText(QString(n + 1, u'9'));
  value->setFocus();
  value->end(false);
  QApplication::processEvents();
  if (form->findChild<TLabel*>("Label4")->text().size() != n + 1) {
    state.SkipWithError("the result does not follow the boxes");
  }
  return form;
}

// One key in the value box holding n characters, to the painted result: a
// digit typed at its end, then (the next key) taken away with Backspace.
void BM_KeyToPaintedResult(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto form = Typing(state, n);
  auto* value = form->findChild<QLineEdit*>("Edit1");
  auto* result = form->findChild<TLabel*>("Label4");
  PaintCounter counter(result);
  bool typed = false;
  for (auto _ : state) {
    const int paintsBefore = counter.paints;
    if (typed) {
      PressKey(value, Qt::Key_Backspace, QString());
    } else {
      PressKey(value, Qt::Key_5, QStringLiteral("5"));
    }
    typed = !typed;
    QApplication::processEvents();
    state.PauseTiming();
    if (counter.paints == paintsBefore || value->text().size() != n + (typed ? 1 : 0)) {
      state.SkipWithError("the key did not change the box and paint the result");
      break;
    }
    state.ResumeTiming();
  }
}
// A box at the limit takes no key more: the limit less one.
BENCHMARK(BM_KeyToPaintedResult)
    ->Arg(1'000)
    ->Arg(TForm1::kMaxTextLength - 1)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

// The process's CPU time, in seconds.
double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Two seconds of the window doing nothing, its value box holding n
// characters and the focus: cpu_share is CPU time over those seconds.
void BM_IdleFocusedBox(benchmark::State& state) {
  auto form = Typing(state, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const double before = CpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QEventLoop idle;
    QTimer::singleShot(2000, &idle, &QEventLoop::quit);
    idle.exec();
    state.counters["cpu_share"] = (CpuSeconds() - before) / (wall.elapsed() / 1000.0);
  }
}
BENCHMARK(BM_IdleFocusedBox)
    ->Arg(10)
    ->Arg(TForm1::kMaxTextLength)
    ->Arg(1'000'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
