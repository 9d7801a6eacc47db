#include "rules/entry_expansion.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A folder of 100,000 files in 100 subfolders, one in five of them no media.
const QTemporaryDir& BigFolder() {
  static const QTemporaryDir folder = [] {
    QTemporaryDir made;
    for (int sub = 0; sub < 100; ++sub) {
      const QString path = made.filePath(QStringLiteral("disc %1").arg(sub));
      QDir().mkpath(path);
      for (int i = 0; i < 1000; ++i)
        QFile(QStringLiteral("%1/track %2.%3").arg(path).arg(i).arg(i % 5 == 0 ? "txt" : "mp3"))
            .open(QIODevice::WriteOnly);
    }
    return made;
  }();
  return folder;
}

// A folder handed over by any way in, expanded into its media files.
void BM_ExpandFolder100k(benchmark::State& state) {
  const QByteArray folder = QFile::encodeName(BigFolder().path());
  for (auto _ : state)
    benchmark::DoNotOptimize(ExpandEntries({folder}));
  state.counters["entries"] = double(ExpandEntries({folder}).entries.size());
}
BENCHMARK(BM_ExpandFolder100k)->Unit(benchmark::kMillisecond);

} // namespace
