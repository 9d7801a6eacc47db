/*
 * Exercises GstMediaPlayer directly on fixture files, with no window. Each test builds its own
 * player, opens through SetFileName followed by Open or BeginOpen, and checks Mode, Position,
 * Length and Error against what was asked. Progress is watched by polling with WaitFor up to
 * kPlayBoundMs, so each wait has a bound but no exact time. OnEnded, OnContinued and OnOpened are
 * recorded into local vectors or counters and compared in order; that is how ends, hand-ons to a
 * prepared file and background open results are told apart.
 */
#include "fixture_files.h"
#include "media/gst_media_player.h"
#include "open_failure.h"
#include "platform/mdk_error.h"
#include "support/captured_log.h"
#include "support/wait.h"

#include <QDir>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <cstdlib>
#include <exception>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr int kPlayBoundMs = 5000;
// The room, in ms, a position reading may be off by: paused at 1000, a reading of up to 1040 still
// counts as held.
constexpr std::int64_t kSlackMs = 40;

void OpenFile(GstMediaPlayer& player, MediaFormat format) {
  player.SetFileName(FixtureFile(format).path);
  player.Open();
}

// With nothing open, Position reads 0 instead of throwing, while Length and the three transport
// calls throw; Close must not throw, so it can be called on a player already closed.
void ExpectNothingOpen(GstMediaPlayer& player) {
  EXPECT_EQ(player.Mode(), mpNotReady);
  EXPECT_EQ(player.Position(), 0);
  EXPECT_THROW(player.Length(), MdkError);
  EXPECT_THROW(player.Play(), MdkError);
  EXPECT_THROW(player.Pause(), MdkError);
  EXPECT_THROW(player.Stop(), MdkError);
  EXPECT_NO_THROW(player.Close());
}

TEST(PlayerControl, WithNothingOpenOnlyCloseAndTheQueriesAnswer) {
  GstMediaPlayer player;
  {
    SCOPED_TRACE("never opened");
    ExpectNothingOpen(player);
  }
  // An open followed by a close must leave the player just as one never opened.
  OpenFile(player, MediaFormat::Wav);
  player.Close();
  {
    SCOPED_TRACE("closed");
    ExpectNothingOpen(player);
  }
}

TEST(PlayerControl, PauseKeepsThePositionAndPlayResumesThere) {
  GstMediaPlayer player;
  OpenFile(player, MediaFormat::Wav);
  player.Play();
  ASSERT_TRUE(WaitFor([&] { return player.Position() >= 300; }, kPlayBoundMs));

  player.Pause();
  EXPECT_EQ(player.Error(), 0);
  EXPECT_EQ(player.Mode(), mpPaused);
  const std::int64_t held = player.Position();
  // The pass here is WaitFor returning false: in 300 ms the position must not run on by more than
  // kSlackMs.
  EXPECT_FALSE(WaitFor([&] { return player.Position() > held + kSlackMs; }, 300))
      << "position ran on to " << player.Position() << " ms while paused at " << held;

  player.Play();
  EXPECT_EQ(player.Mode(), mpPlaying);
  const std::int64_t resumed = player.Position();
  // Play resumes no earlier than the held position less slack and less than 300 ms after it, so it
  // neither rewinds nor jumps.
  EXPECT_GE(resumed, held - kSlackMs);
  EXPECT_LT(resumed, held + 300);
  EXPECT_TRUE(WaitFor([&] { return player.Mode() == mpStopped; }, kPlayBoundMs));
}

TEST(PlayerControl, StopGoesBackToTheStartAndRefusalsGoIntoError) {
  GstMediaPlayer player;
  OpenFile(player, MediaFormat::Wav);
  // Pause on a stopped player is refused without a throw: Error is set and the mode stays
  // mpStopped.
  player.Pause();
  EXPECT_NE(player.Error(), 0) << "pausing a stopped player";
  EXPECT_EQ(player.Mode(), mpStopped);

  player.Play();
  ASSERT_TRUE(WaitFor([&] { return player.Position() >= 300; }, kPlayBoundMs));
  player.Stop();
  EXPECT_EQ(player.Error(), 0);
  EXPECT_EQ(player.Mode(), mpStopped);

  player.Play();
  EXPECT_EQ(player.Error(), 0);
  EXPECT_EQ(player.Mode(), mpPlaying);
  ASSERT_TRUE(WaitFor([&] { return player.Position() > 0; }, kPlayBoundMs));
  // After Stop, play starts again from the beginning, so the first reading stays under the 300 ms
  // that played before.
  EXPECT_LT(player.Position(), 300);
}

// A's end of stream must never be read as B's: A plays to its end without
// anyone reading its state, then B opens and plays.
TEST(PlayerControl, OpeningAnotherMediaLeavesTheFirstBehind) {
  GstMediaPlayer player;
  const MediaFixture& second = FixtureFile(MediaFormat::Wma);
  OpenFile(player, MediaFormat::Wav);
  player.Play();
  // A is let run to its end without Mode being read, so its end of stream is still unread when B
  // opens.
  ASSERT_TRUE(WaitFor(
      [&] { return player.Position() >= FixtureFile(MediaFormat::Wav).durationMs - kSlackMs; },
      kPlayBoundMs));

  OpenFile(player, MediaFormat::Wma);
  EXPECT_EQ(player.Mode(), mpStopped);
  EXPECT_EQ(player.Position(), 0);
  EXPECT_NEAR(player.Length(), second.durationMs, LengthTolerance(second));
  player.Play();
  ASSERT_TRUE(WaitFor([&] { return player.Position() >= 100; }, kPlayBoundMs));
  EXPECT_EQ(player.Mode(), mpPlaying);

  OpenFile(player, MediaFormat::Wav);
  EXPECT_EQ(player.Mode(), mpStopped);
  EXPECT_EQ(player.Position(), 0);
}

TEST(PlayerControl, ARelativeNameIsTakenAgainstTheDirectoryCurrentAtOpen) {
  const QString home = QDir::currentPath();
  const QTemporaryDir elsewhere;
  const QFileInfo fixture(QString::fromStdString(FixtureFile(MediaFormat::Wav).path));
  const std::string name = fixture.fileName().toStdString();
  const auto restore = qScopeGuard([&] { QDir::setCurrent(home); });
  GstMediaPlayer player;
  ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
  // The name is set while in a directory without the file and opened from the fixture's directory,
  // so the open resolves it against the directory current at Open, not at SetFileName.
  player.SetFileName(name);
  ASSERT_TRUE(QDir::setCurrent(fixture.path()));
  EXPECT_NO_THROW(player.Open());
  // FileName gives the name back as it was set, not resolved.
  EXPECT_EQ(player.FileName(), name);
  EXPECT_EQ(player.Mode(), mpStopped);

  ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
  try {
    player.Open();
    ADD_FAILURE() << "opened " << name << " in a directory without it";
  } catch (const MdkError& error) {
    // The message must name the directory it looked in, which shows the relative name was joined
    // to the current directory.
    EXPECT_NE(std::string(error.what()).find(elsewhere.path().toStdString()), std::string::npos)
        << error.what();
  }
}

struct BadFile {
  const char* what;
  std::function<std::string(const std::string& dir)> make;
};

// Every failed open throws a readable message, leaves nothing open (also not
// the media that played before) and returns within the open bound.
TEST(PlayerControl, OpenFailuresLeaveNothingOpen) {
  const QTemporaryDir temp;
  const std::string dir = temp.path().toStdString();
  const BadFile cases[] = {
      {"a missing file", [](const std::string& d) { return d + "/missing.mp3"; }},
      {"a text file named .mp3", WriteTextAsMp3},
      {"a truncated MP3", WriteTruncatedMp3},
      {"a directory", [](const std::string& d) { return d; }},
      {"an empty file", [](const std::string& d) { return WriteEmptyFile(d, "empty.wav"); }},
      {"an empty name", [](const std::string&) { return std::string(); }},
  };
  GstMediaPlayer player;
  for (const BadFile& bad : cases) {
    SCOPED_TRACE(bad.what);
    // Each case starts from a playing WAV, so it also checks that a failed open takes down the
    // media that played before.
    OpenFile(player, MediaFormat::Wav);
    player.Play();
    const std::string name = bad.make(dir);
    player.SetFileName(name);
    ExpectOpenFailsNaming(player, name);
    ExpectNothingOpen(player);
  }
}

// A background open returns while the media gets ready; what is asked for
// meanwhile is carried out then, and the end of each open is told once.
TEST(PlayerControl, ABackgroundOpenCarriesOutWhatWasAskedMeanwhile) {
  const MediaFixture& wav = FixtureFile(MediaFormat::Wav);
  const QTemporaryDir temp;
  GstMediaPlayer player;
  std::vector<std::exception_ptr> ends;
  player.OnOpened = [&](std::exception_ptr failure) { ends.push_back(failure); };

  player.SetFileName(wav.path);
  player.BeginOpen();
  // BeginOpen returns before the media is ready yet already reports mpStopped; the Seek and Play
  // given now are carried out once the open ends.
  EXPECT_EQ(player.Mode(), mpStopped);
  const std::int64_t target = wav.durationMs / 4;
  player.Seek(target);
  player.Play();
  EXPECT_EQ(player.Mode(), mpPlaying);
  ASSERT_TRUE(WaitFor([&] { return !ends.empty(); }, kPlayBoundMs));
  // A successful open is told with a null exception_ptr.
  EXPECT_EQ(ends.front(), nullptr);
  ASSERT_TRUE(WaitFor([&] { return player.Position() > target + 100; }, kPlayBoundMs));
  EXPECT_EQ(player.Mode(), mpPlaying);

  const std::string bad = WriteTextAsMp3(temp.path().toStdString());
  player.SetFileName(bad);
  // A file that exists but is no media passes BeginOpen and fails later, told through OnOpened
  // with an error that names it.
  player.BeginOpen();
  player.Play();
  ASSERT_TRUE(WaitFor([&] { return ends.size() == 2; }, kPlayBoundMs));
  ASSERT_NE(ends[1], nullptr);
  try {
    std::rethrow_exception(ends[1]);
  } catch (const MdkError& error) {
    EXPECT_NE(std::string(error.what()).find(bad), std::string::npos) << error.what();
  }
  ExpectNothingOpen(player);

  player.SetFileName(temp.path().toStdString() + "/missing.wav");
  EXPECT_THROW(player.BeginOpen(), MdkError) << "a name that cannot be opened fails at once";

  player.SetFileName(wav.path);
  player.BeginOpen();
  player.Close();
  // A Close before the background open ends drops it: OnOpened must stay silent for 500 ms, and
  // nothing may be left open.
  EXPECT_FALSE(WaitFor([&] { return ends.size() > 2; }, 500)) << "a closed open tells nothing";
  ExpectNothingOpen(player);
}

// The end is told in the event loop as it comes, for every format; a media
// closed before its end tells nothing.
TEST(PlayerControl, TellsOfTheEndWhenItComes) {
  GstMediaPlayer player;
  int ends = 0;
  player.OnEnded = [&] { ++ends; };
  OpenFile(player, MediaFormat::Wav);
  player.Play();
  ASSERT_TRUE(WaitFor([&] { return ends > 0; }, kPlayBoundMs)) << "no end was told";
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(player.Mode(), mpStopped);

  OpenFile(player, MediaFormat::Wav);
  player.Play();
  ASSERT_TRUE(WaitFor([&] { return player.Position() >= 100; }, kPlayBoundMs));
  // Closing in mid play must drop this media's end, so ends reaches 2 only through the play that
  // follows.
  player.Close();
  OpenFile(player, MediaFormat::Wav);
  player.Play();
  ASSERT_TRUE(WaitFor([&] { return ends > 1; }, kPlayBoundMs));
  EXPECT_EQ(ends, 2) << "the closed media told of an end";
}

TEST(PlayerControl, SeekMovesThePositionAndKeepsPauseAndPlay) {
  GstMediaPlayer player;
  OpenFile(player, MediaFormat::Wav);
  const std::int64_t length = player.Length();
  ASSERT_GT(length, 600);
  player.Play();
  player.Pause();
  // A seek while paused keeps the pause, and the position comes to within kSlackMs of the target.
  player.Seek(length / 2);
  EXPECT_EQ(player.Error(), 0);
  EXPECT_EQ(player.Mode(), mpPaused);
  EXPECT_TRUE(
      WaitFor([&] { return std::abs(player.Position() - length / 2) <= kSlackMs; }, kPlayBoundMs))
      << player.Position() << " ms after a seek to " << length / 2;

  player.Play();
  // A seek while playing keeps playing; the reading must fall between the target and the earlier
  // half way mark.
  player.Seek(100);
  EXPECT_EQ(player.Mode(), mpPlaying);
  EXPECT_TRUE(WaitFor([&] { return player.Position() >= 100 && player.Position() < length / 2; },
                      kPlayBoundMs))
      << player.Position();
  // A target past the length ends the media as a normal end does.
  player.Seek(length * 2);
  EXPECT_TRUE(WaitFor([&] { return player.Mode() == mpStopped; }, kPlayBoundMs))
      << "a seek past the end ends the media";
}

// A prepared file follows the one playing inside the same playback: no end
// between them, the second is told as it starts, and the end comes after it.
TEST(PlayerControl, APreparedFileFollowsWithoutAnEndBetween) {
  // The prepared file is a WAV and then an MP3, so the hand-on is tried within one format and
  // across two.
  for (MediaFormat next : {MediaFormat::Wav, MediaFormat::Mp3}) {
    SCOPED_TRACE(FixtureFile(next).path);
    GstMediaPlayer player;
    std::vector<std::string> told;
    QElapsedTimer played;
    player.OnEnded = [&] { told.push_back("end"); };
    player.OnContinued = [&](const std::string& file) { told.push_back(file); };
    // PrepareNext comes before Open, so the next file is known before the first one starts.
    player.PrepareNext(FixtureFile(next).path);
    OpenFile(player, MediaFormat::Wav);
    const std::int64_t first = player.Length();
    played.start();
    player.Play();
    ASSERT_TRUE(WaitFor([&] { return !told.empty(); }, kPlayBoundMs));
    EXPECT_EQ(told.front(), FixtureFile(next).path);
    // The second file is told only once about the first's length has played; 100 ms allows for the
    // timer starting before Play.
    EXPECT_GE(played.elapsed(), first - 100) << "went on before the first file ended";
    EXPECT_EQ(player.Mode(), mpPlaying);
    // FileName follows the playback and names the continued file.
    EXPECT_EQ(player.FileName(), FixtureFile(next).path);
    ASSERT_TRUE(WaitFor([&] { return told.size() > 1; }, kPlayBoundMs));
    EXPECT_EQ(told.back(), "end");
    EXPECT_EQ(player.Mode(), mpStopped);
  }
}

// A stop after the next file was handed on forgets it: the file plays again
// from its start, alone, and nothing is told as continued.
// Once the next file is handed on, the playbin would go on to it after any
// rewind; a seek back takes it back, and the file plays to its end.
TEST(PlayerControl, ASeekBackForgetsTheFileHandedOn) {
  const std::pair<const char*, std::function<void(GstMediaPlayer&)>> cases[] = {
      {"a seek back", [](GstMediaPlayer& player) { player.Seek(100); }},
  };
  for (const auto& [label, call] : cases) {
    SCOPED_TRACE(label);
    // On a slow machine the switch can come before the call; then the try
    // does not count.
    bool called = false;
    // Up to four tries; the loop stops at the first try that reaches the call.
    for (int attempt = 0; attempt < 4 && !called; ++attempt) {
      GstMediaPlayer player;
      std::vector<std::string> told;
      player.OnEnded = [&] { told.push_back("end"); };
      player.OnContinued = [&](const std::string& file) { told.push_back(file); };
      const CapturedLog log;
      QLoggingCategory::setFilterRules(QStringLiteral("mellowdeck.media.debug=true"));
      player.PrepareNext(FixtureFile(MediaFormat::Mp3).path);
      OpenFile(player, MediaFormat::Wav);
      player.Play();
      // A short file is read whole at once, so it is handed on early.
      ASSERT_TRUE(WaitFor(
          [&] { return !log.Lines().filter(QStringLiteral("going on without a gap")).isEmpty(); },
          kPlayBoundMs));
      ASSERT_TRUE(WaitFor([&] { return player.Position() >= 200; }, kPlayBoundMs));
      // If the switch to the next file already came, this try cannot test the seek back and is
      // skipped.
      if (!told.empty())
        continue;
      called = true;
      call(player);
      EXPECT_EQ(player.Mode(), mpPlaying);
      ASSERT_TRUE(WaitFor([&] { return !told.empty(); }, kPlayBoundMs));
      // Only an end is told, no continued file, and FileName still names the WAV that played
      // again.
      EXPECT_EQ(told, std::vector<std::string>{"end"});
      EXPECT_EQ(player.FileName(), FixtureFile(MediaFormat::Wav).path);
    }
    EXPECT_TRUE(called) << "the switch came before every call";
  }
}

} // namespace
