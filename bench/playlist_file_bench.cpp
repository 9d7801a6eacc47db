/*
 * Times the playlist path end to end on one 100,000-line list: the in-memory parse and format, the
 * file read and write, and the window's load and save commands driven through scripted dialogs.
 * Every benchmark builds its input once, outside the timed loop.
 */
#include "rules/playlist_file.h"
#include "support/fake_window.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kLines = 100000;

// Twelve tracks per album folder, with a leading space: i = 25 gives " /home/listener/music/album
// 2/track 25.mp3".
std::vector<QByteArray> LongList() {
  std::vector<QByteArray> entries;
  entries.reserve(kLines);
  for (int i = 0; i < kLines; ++i)
    entries.push_back(" /home/listener/music/album " + QByteArray::number(i / 12) + "/track " +
                      QByteArray::number(i) + ".mp3");
  return entries;
}

void BM_ParsePlaylist(benchmark::State& state) {
  // Parsed text is formatted from the same list, so parse and format work on matching data.
  const QByteArray text = FormatPlaylist(LongList());
  for (auto _ : state)
    benchmark::DoNotOptimize(ParsePlaylist(text));
}
BENCHMARK(BM_ParsePlaylist)->Unit(benchmark::kMillisecond);

void BM_FormatPlaylist(benchmark::State& state) {
  const std::vector<QByteArray> entries = LongList();
  for (auto _ : state)
    benchmark::DoNotOptimize(FormatPlaylist(entries));
}
BENCHMARK(BM_FormatPlaylist)->Unit(benchmark::kMillisecond);

void BM_ReadPlaylistFile(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath("long.flist");
  WritePlaylistFile(path, LongList());
  for (auto _ : state)
    benchmark::DoNotOptimize(ReadPlaylistFile(path));
}
BENCHMARK(BM_ReadPlaylistFile)->Unit(benchmark::kMillisecond);

void BM_WritePlaylistFile(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath("long.flist");
  const std::vector<QByteArray> entries = LongList();
  for (auto _ : state)
    WritePlaylistFile(path, entries);
}
BENCHMARK(BM_WritePlaylistFile)->Unit(benchmark::kMillisecond);

// The window is shown so that loading also updates the on-screen list.
void BM_LoadListCommand(benchmark::State& state) {
  FakeWindow shown;
  shown.Show();
  const QString path = shown.programDir.filePath("long.flist");
  WritePlaylistFile(path, LongList());
  for (auto _ : state) {
    // One answer is queued per command, the path the scripted open dialog hands back.
    shown.dialogs.openAnswers.push_back({path});
    shown.form.loadlist1Click();
    // Lets the view finish updating, so its cost falls inside the timed part.
    QCoreApplication::processEvents();
  }
  // Reports how many entries the last load left in the list.
  state.counters["entries"] = shown.form.Controller().List().Count();
}
BENCHMARK(BM_LoadListCommand)->Unit(benchmark::kMillisecond);

void BM_SaveListCommand(benchmark::State& state) {
  FakeWindow shown;
  shown.Show();
  const QString path = shown.programDir.filePath("long.flist");
  shown.form.Controller().List().SetItems(LongList());
  for (auto _ : state) {
    // Each save needs its own queued answer from the scripted save dialog.
    shown.dialogs.saveAnswers.push_back(path);
    shown.form.savelist1Click();
  }
}
BENCHMARK(BM_SaveListCommand)->Unit(benchmark::kMillisecond);

} // namespace
