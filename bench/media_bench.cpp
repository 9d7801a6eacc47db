/*
 * Times the real media player on generated fixture files of every format, registered per format at
 * static initialisation. Open alone and Open followed by Play up to the first moving position are
 * measured in wall time.
 */
#include "media/gst_media_player.h"
#include "support/media_fixtures.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <thread>

namespace {

// Each format's fixture is written once into a directory that lives as long as the program; later
// calls return the cached path.
const std::string& FixturePath(MediaFormat format) {
  static QTemporaryDir dir;
  static std::map<MediaFormat, std::string> made;
  auto found = made.find(format);
  if (found == made.end())
    found = made.emplace(format, WriteMediaFixture(format, dir.path().toStdString()).path).first;
  return found->second;
}

// Open of a file, as the program does it: closing the same file first.
void OpenMedia(benchmark::State& state, MediaFormat format) {
  GstMediaPlayer player;
  player.SetFileName(FixturePath(format));
  for (auto _ : state)
    player.Open();
}

// From Open until the position first moves: what the user waits for.
void OpenAndPlay(benchmark::State& state, MediaFormat format) {
  // An upper bound: a format whose position stays at zero for 5 s ends the benchmark with an error
  // instead of hanging.
  constexpr auto kBound = std::chrono::seconds(5);
  GstMediaPlayer player;
  player.SetFileName(FixturePath(format));
  for (auto _ : state) {
    player.Open();
    player.Play();
    const auto deadline = std::chrono::steady_clock::now() + kBound;
    while (player.Position() <= 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        state.SkipWithError("the position never moved");
        return;
      }
      // Polled every 100 µs, so each figure may be up to that much late.
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  }
}

// Runs before main; the lambda's value only makes it run. Real time is reported because the
// waiting is spent sleeping or off the benchmark thread.
const bool registered = [] {
  for (MediaFormat format : AllMediaFormats()) {
    benchmark::RegisterBenchmark(("Open/" + FormatName(format)).c_str(), OpenMedia, format)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("OpenAndPlay/" + FormatName(format)).c_str(), OpenAndPlay, format)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  return true;
}();

} // namespace
