#include "app/handoff_watch.h"
#include "platform/mdk_error.h"
#include "platform/random_source.h"
#include "rules/handoff_writer.h"
#include "support/captured_errors.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileSystemWatcher>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

TEST(HandOffWatch, RunsTheReaderSoonAfterAFileAppearsAndGuardsIt) {
  QTemporaryDir dir;
  CapturedErrors errors;
  CLibraryRandom random;
  int runs = 0;
  HandOffWatch watch({dir.path(), dir.filePath("missing")}, [&] {
    ++runs;
    throw MdkError("reader failed");
  });

  ASSERT_TRUE(WriteHandOffFileIn(dir.path().toStdString(), "/m/a.wav", random));
  EXPECT_TRUE(WaitFor([&] { return runs > 0; }));
  EXPECT_TRUE(WaitFor([&] { return !errors.messages.isEmpty(); }));
  EXPECT_EQ(errors.messages.value(0), "reader failed");
}

// A run that waits (an error box has a loop of its own) must not have a second
// run start inside it; the file that came meanwhile is read right after.
TEST(HandOffWatch, AFileArrivingDuringARunIsReadByTheNextRunNotInsideIt) {
  QTemporaryDir dir;
  CLibraryRandom random;
  int runs = 0;
  int depth = 0;
  int deepest = 0;
  HandOffWatch watch({dir.path()}, [&] {
    ++runs;
    deepest = std::max(deepest, ++depth);
    if (runs == 1) {
      // A watcher of the test's own sees the same change: once it has, the
      // watch has had its chance to start a run inside this one.
      QFileSystemWatcher probe({dir.path()});
      bool probed = false;
      QObject::connect(&probe, &QFileSystemWatcher::directoryChanged, [&] { probed = true; });
      EXPECT_TRUE(WriteHandOffFileIn(dir.path().toStdString(), "/m/b.wav", random));
      EXPECT_TRUE(WaitFor([&] { return probed; }, 10000));
      QCoreApplication::processEvents();
    }
    --depth;
  });

  ASSERT_TRUE(WriteHandOffFileIn(dir.path().toStdString(), "/m/a.wav", random));
  EXPECT_TRUE(WaitFor([&] { return runs >= 2; }));
  EXPECT_EQ(deepest, 1);
}

} // namespace
