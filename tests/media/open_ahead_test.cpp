#include "fixture_files.h"
#include "media/gst_media_player.h"
#include "open_failure.h"
#include "platform/mdk_error.h"
#include "support/captured_log.h"
#include "support/wait.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

// The program opens its first file ahead, while its window is being built;
// the open that follows takes that media over only when it is of the same,
// unchanged file, and answers for it as for one of its own.

namespace {

constexpr int kPlayBoundMs = 5000;

int TakeOvers(const CapturedLog& log) {
  return int(log.Lines().filter(QStringLiteral("took over")).size());
}

void TellMediaLines() {
  QLoggingCategory::setFilterRules(QStringLiteral("mellowdeck.media.debug=true"));
}

std::string CopyOf(const std::string& source, const QTemporaryDir& dir) {
  const QString copy = dir.filePath(QStringLiteral("ahead.wav"));
  QFile::copy(QString::fromStdString(source), copy);
  return copy.toStdString();
}

TEST(OpenAhead, TheOpenOfTheSameFileTakesItOverAndGoesOnWithoutAGap) {
  CapturedLog log;
  TellMediaLines();
  GstMediaPlayer player;
  std::vector<std::string> told;
  player.OnEnded = [&] { told.push_back("end"); };
  player.OnContinued = [&](const std::string& file) { told.push_back(file); };
  const MediaFixture& first = FixtureFile(MediaFormat::Wav);
  const std::string next = FixtureFile(MediaFormat::Mp3).path;
  player.OpenAhead(first.path);
  // Long enough for the short file to be read whole, so that the playbin asks
  // what follows before the program has said it.
  QThread::msleep(500);
  player.PrepareNext(next);
  player.SetFileName(first.path);
  player.Open();
  EXPECT_EQ(TakeOvers(log), 1) << log.Lines().join('\n').toStdString();
  EXPECT_EQ(player.Mode(), mpStopped);
  EXPECT_EQ(player.Error(), 0);
  EXPECT_NEAR(player.Length(), first.durationMs, LengthTolerance(first));
  player.Play();
  ASSERT_TRUE(WaitFor([&] { return told.size() > 1; }, 3 * kPlayBoundMs));
  EXPECT_EQ(told, (std::vector<std::string>{next, "end"}));
}

struct NotTheSame {
  const char* what;
  // Changes what was opened ahead and returns the name that Open is given.
  std::function<std::string(const std::string& ahead)> change;
  bool opens;
};

TEST(OpenAhead, AnotherOrAChangedFileIsOpenedAfresh) {
  const NotTheSame cases[] = {
      {"another file", [](const std::string&) { return FixtureFile(MediaFormat::Wma).path; }, true},
      {"the same name written over with text",
       [](const std::string& ahead) {
         QFile file(QString::fromStdString(ahead));
         file.open(QIODevice::WriteOnly | QIODevice::Truncate);
         file.write("not a sound at all\n");
         return ahead;
       },
       false},
      {"the same name removed",
       [](const std::string& ahead) {
         QFile::remove(QString::fromStdString(ahead));
         return ahead;
       },
       false},
  };
  for (const NotTheSame& change : cases) {
    SCOPED_TRACE(change.what);
    CapturedLog log;
    TellMediaLines();
    const QTemporaryDir dir;
    const std::string ahead = CopyOf(FixtureFile(MediaFormat::Wav).path, dir);
    GstMediaPlayer player;
    player.OpenAhead(ahead);
    const std::string opened = change.change(ahead);
    player.SetFileName(opened);
    if (change.opens) {
      player.Open();
      const MediaFixture& other = FixtureFile(MediaFormat::Wma);
      EXPECT_NEAR(player.Length(), other.durationMs, LengthTolerance(other));
      player.Play();
      EXPECT_TRUE(WaitFor([&] { return player.Position() >= 100; }, kPlayBoundMs));
    } else {
      EXPECT_THROW(player.Open(), MdkError);
      EXPECT_EQ(player.Mode(), mpNotReady);
    }
    EXPECT_EQ(TakeOvers(log), 0) << log.Lines().join('\n').toStdString();
  }
}

// What went wrong ahead is said by the open, as it says its own failures, in
// its own bound; a close leaves nothing behind to take over.
TEST(OpenAhead, AFailureIsTheOpensAndACloseEndsIt) {
  const QTemporaryDir dir;
  const std::string bad = WriteTextAsMp3(dir.path().toStdString());
  GstMediaPlayer player;
  player.OpenAhead(bad);
  player.SetFileName(bad);
  ExpectOpenFailsNaming(player, bad);
  EXPECT_EQ(player.Mode(), mpNotReady);

  CapturedLog log;
  TellMediaLines();
  const std::string good = FixtureFile(MediaFormat::Wav).path;
  player.OpenAhead(good);
  player.Close();
  EXPECT_EQ(player.Mode(), mpNotReady);
  player.SetFileName(good);
  player.Open();
  EXPECT_EQ(TakeOvers(log), 0) << log.Lines().join('\n').toStdString();
  EXPECT_EQ(player.Mode(), mpStopped);
}

} // namespace
