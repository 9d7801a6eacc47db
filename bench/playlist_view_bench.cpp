#include "platform/widgets/list_box.h"
#include "support/fake_window.h"

#include <QApplication>
#include <QTest>
#include <benchmark/benchmark.h>

namespace {

std::vector<QByteArray> Entries(int count) {
  std::vector<QByteArray> entries;
  entries.reserve(size_t(count));
  for (int i = 0; i < count; ++i)
    entries.push_back(" /home/user/Music/album/track-" + QByteArray::number(i) + ".mp3");
  return entries;
}

// Appending a large list, showing it and jumping to its end.
void BM_AddAndShow100k(benchmark::State& state) {
  const auto entries = Entries(100000);
  for (auto _ : state) {
    state.PauseTiming();
    FakeWindow window;
    window.Show();
    state.ResumeTiming();
    window.form.Controller().List().AddAll(entries);
    window.form.Controller().List().SetItemIndex(99999);
    QApplication::processEvents();
  }
}
BENCHMARK(BM_AddAndShow100k)->Unit(benchmark::kMillisecond);

// One ordered step through a 100,000-entry list that is on screen.
void BM_StepIn100k(benchmark::State& state) {
  FakeWindow window;
  window.Show();
  window.form.Controller().List().AddAll(Entries(100000));
  window.form.Controller().List().SetItemIndex(0);
  for (auto _ : state) {
    window.form.PlayStep(1);
    QApplication::processEvents();
  }
}
BENCHMARK(BM_StepIn100k)->Unit(benchmark::kMicrosecond);

// Typing the name of the last entry into the focused list from its top, key by
// key as a user types it: each key looks on from the entry that the keys
// before found, so the walk ends at the last entry.
void BM_TypeAheadIn100k(benchmark::State& state) {
  FakeWindow window;
  window.Show();
  window.form.Controller().List().AddAll(Entries(100000));
  auto* list = window.form.findChild<ListBox*>();
  list->setFocus();
  for (auto _ : state) {
    state.PauseTiming();
    // A key that types nothing ends the finding before, and Home goes back
    // to the top.
    QTest::keyClick(list, Qt::Key_Home);
    QApplication::processEvents();
    state.ResumeTiming();
    QTest::keyClicks(list, QStringLiteral("track-99999"));
    QApplication::processEvents();
  }
  if (list->currentIndex().row() != 99999)
    state.SkipWithError("the typed name did not reach the last entry");
}
BENCHMARK(BM_TypeAheadIn100k)->Unit(benchmark::kMillisecond);

} // namespace
