// Times the numeric edit window on Qt's offscreen platform (the default
// here; QT_QPA_PLATFORM chooses another):
//   - a repaint of the result label showing a 1,000,000-character result
//     beside one showing a 10-character result, and the same for the whole
//     window, boxes included;
//   - a whole click of "変換実行" on a 1,000,000-digit value under a
//     1,000,000-character pattern (conversion, layout, the window widening,
//     the paint that follows), the same click without the paint, and the
//     conversion alone (the text conversions and NumEditStr).
//   window_bench [--benchmark_filter=…] [--benchmark_repetitions=…]

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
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

// Puts the window back as a user finds it before a click: a short result at
// the designed width, and n digits in the value box under n '9's.
void Prepare(TForm1& form, int n) {
  form.FormCreate();
  form.SpeedButton1Click();
  form.findChild<QLineEdit*>("Edit1")->setText(Digits(n));
  form.findChild<QLineEdit*>("Edit2")->setText(QString(n, u'9'));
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
    }
    state.ResumeTiming();
  }
}
void BM_Click(benchmark::State& state) { Click(state, true); }
void BM_ClickWithoutPaint(benchmark::State& state) { Click(state, false); }
// A few clicks each: filling the boxes again for each one takes far longer.
BENCHMARK(BM_Click)->Arg(1'000'000)->Iterations(5)->Unit(benchmark::kMillisecond);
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
