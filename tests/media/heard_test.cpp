#include "fixture_files.h"
#include "media/gst_media_player.h"
#include "support/environment_override.h"
#include "support/skip_missing.h"
#include "support/sound_server.h"
#include "support/wait.h"

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

constexpr int kPlayBoundMs = 10000;
// What the sink still holds when the end is told is heard after it: the
// recording goes on until this much silence has followed the last sound.
constexpr int kDrainedQuietMs = 300;

// What the player plays, heard from a sound server of the test's own.
class HeardTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!server.Problem().isEmpty())
      MDK_SKIP_MISSING() << server.Problem().toStdString();
  }

  // Plays the file (and what was prepared after it) to its end, recorded.
  std::vector<std::int16_t> PlayHeard(GstMediaPlayer& player, const std::string& file,
                                      const std::function<void()>& whilePlaying = {}) {
    bool ended = false;
    player.OnEnded = [&] { ended = true; };
    player.SetFileName(file);
    player.Open();
    server.StartRecording();
    player.Play();
    if (whilePlaying)
      whilePlaying();
    EXPECT_TRUE(WaitFor([&] { return ended; }, kPlayBoundMs)) << "no end";
    EXPECT_TRUE(server.WaitForQuietAfterSound(kDrainedQuietMs, kPlayBoundMs))
        << "the sound did not die away";
    return server.StopRecording();
  }

  SoundServer server;
  EnvironmentOverride pulse{"PULSE_SERVER", server.Address()};
  // The output the media layer chooses itself, as a user's copy plays.
  EnvironmentOverride sink{"MELLOWDECK_AUDIO_SINK", ""};
};

// The silence heard where one file goes on into the next is what the files
// hold themselves (an MP3 encoder's delay and padding), and nothing of the
// player's: at most one of the server's periods where the format stays, and
// the time of a new output chain where it changes (8 kHz WAV, 16 kHz MP3).
TEST_F(HeardTest, APreparedFileFollowsWithNoSilenceOfThePlayersOwn) {
  const struct {
    MediaFormat first;
    MediaFormat second;
    double allowedMs;
  } pairs[] = {
      {MediaFormat::Wav, MediaFormat::Wav, 10},
      {MediaFormat::Mp3, MediaFormat::Mp3, 10},
      {MediaFormat::Wav, MediaFormat::Mp3, 50},
      {MediaFormat::Mp3, MediaFormat::Wav, 50},
  };
  for (const auto& pair : pairs) {
    const std::string first = FixtureFile(pair.first).path;
    const std::string second = FixtureFile(pair.second).path;
    SCOPED_TRACE(first + " then " + second);
    GstMediaPlayer player;
    player.PrepareNext(second);
    const std::vector<std::int16_t> heard = PlayHeard(player, first);
    const double own = OwnSilenceMs(first).second + OwnSilenceMs(second).first;
    const double silence = LongestSilenceMs(heard);
    ASSERT_GE(silence, 0) << "nothing was heard";
    EXPECT_LE(silence, own + pair.allowedMs) << "the files hold " << own << " ms themselves";
    EXPECT_GE(double(heard.size()) * 1000 / SoundServer::kRate,
              double(FixtureFile(pair.first).durationMs + FixtureFile(pair.second).durationMs))
        << "not both files were heard";
  }
}

// The span from the first loud sample to the last, in ms.
double LoudMs(const std::vector<std::int16_t>& samples) {
  const auto loud = [](std::int16_t sample) { return std::abs(int(sample)) > kLoud; };
  const auto first = std::find_if(samples.begin(), samples.end(), loud);
  if (first == samples.end())
    return 0;
  const auto last = std::find_if(samples.rbegin(), samples.rend(), loud).base();
  return double(last - first) * 1000 / SoundServer::kRate;
}

// A sheet of two tracks over the one-second WAV, the first 400 ms long: the
// first alone is heard for its own span, and with the second prepared the
// two are heard as the whole file, with no silence at their boundary.
TEST_F(HeardTest, TheTracksOfASheetAreHeardForTheirSpansAndFollowWithNoSilence) {
  const QTemporaryDir dir;
  const std::string sheet = dir.filePath(QStringLiteral("disc.cue")).toStdString();
  QFile file(QString::fromStdString(sheet));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("FILE \"" + QByteArray::fromStdString(FixtureFile(MediaFormat::Wav).path) +
             "\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
             "  TRACK 02 AUDIO\n    INDEX 01 00:00:30\n");
  file.close();
  {
    GstMediaPlayer player;
    const double heard = LoudMs(PlayHeard(player, sheet + "#01"));
    EXPECT_NEAR(heard, 400, 60) << "the first track alone";
  }
  GstMediaPlayer player;
  player.PrepareNext(sheet + "#02");
  const std::vector<std::int16_t> heard = PlayHeard(player, sheet + "#01");
  EXPECT_NEAR(LoudMs(heard), double(FixtureFile(MediaFormat::Wav).durationMs), 60);
  EXPECT_LE(LongestSilenceMs(heard), 10);
}

// 8 kHz mono: three seconds of tone, one of silence, one of tone.
std::string WriteToneGapTone(const QTemporaryDir& dir) {
  constexpr int kRate = 8000;
  QByteArray samples;
  QDataStream out(&samples, QIODevice::WriteOnly);
  out.setByteOrder(QDataStream::LittleEndian);
  for (int i = 0; i < 5 * kRate; ++i)
    out << qint16(i >= 3 * kRate && i < 4 * kRate ? 0 : (i % 16 < 8 ? 8000 : -8000));
  QByteArray wav;
  QDataStream header(&wav, QIODevice::WriteOnly);
  header.setByteOrder(QDataStream::LittleEndian);
  header.writeRawData("RIFF", 4);
  header << quint32(36 + samples.size());
  header.writeRawData("WAVEfmt ", 8);
  header << quint32(16) << quint16(1) << quint16(1) << quint32(kRate) << quint32(kRate * 2)
         << quint16(2) << quint16(16);
  header.writeRawData("data", 4);
  header << quint32(samples.size());
  const QString path = dir.filePath(QStringLiteral("tone-gap-tone.wav"));
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write(wav + samples);
  return path.toStdString();
}

// A seek from the first tone to half way through the silence: half the
// silence is heard, not all of it, and then the second tone.
TEST_F(HeardTest, ASeekIsHeardAtTheNewPlace) {
  const QTemporaryDir dir;
  GstMediaPlayer player;
  const std::vector<std::int16_t> heard = PlayHeard(player, WriteToneGapTone(dir), [&] {
    ASSERT_TRUE(WaitFor([&] { return player.Position() >= 2500; }, kPlayBoundMs));
    player.Seek(3500);
  });
  const double silence = LongestSilenceMs(heard);
  EXPECT_GE(silence, 480);
  EXPECT_LT(silence, 800) << "the seek was not heard where it went";
}

// The loud stretches heard, cut at silences of 50 ms or more, and the
// silence before each (from the recording's start for the first), in ms.
struct Stretch {
  double silenceBeforeMs;
  double loudMs;
};

std::vector<Stretch> Stretches(const std::vector<std::int16_t>& samples) {
  constexpr std::size_t kCut = SoundServer::kRate / 20;
  const auto ms = [](std::size_t count) { return double(count) * 1000 / SoundServer::kRate; };
  std::vector<Stretch> stretches;
  std::size_t quiet = 0;
  std::size_t loudFrom = 0;
  std::size_t lastLoud = 0;
  bool inStretch = false;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (std::abs(int(samples[i])) <= kLoud) {
      ++quiet;
      continue;
    }
    if (!inStretch || quiet >= kCut) {
      if (inStretch)
        stretches.back().loudMs = ms(lastLoud + 1 - loudFrom);
      stretches.push_back({ms(quiet), 0});
      loudFrom = i;
      inStretch = true;
    }
    quiet = 0;
    lastLoud = i;
  }
  if (inStretch)
    stretches.back().loudMs = ms(lastLoud + 1 - loudFrom);
  return stretches;
}

// A seek asked before anything of the file is heard lands where it was sent:
// asked while the file still opens, it is carried out before the first sound
// and nothing of the file's start is heard; asked the moment playback
// begins, at most a moment of the first tone is heard before the rest of the
// silence. Either way the second tone follows whole.
TEST_F(HeardTest, ASeekInTheFirstMomentsIsHeardAtTheNewPlace) {
  const QTemporaryDir dir;
  const std::string file = WriteToneGapTone(dir);
  const struct {
    const char* asked;
    bool whileOpening;
  } cases[] = {{"while the file opens", true}, {"as playback begins", false}};
  for (const auto& when : cases) {
    SCOPED_TRACE(when.asked);
    GstMediaPlayer player;
    bool ended = false;
    bool opened = false;
    player.OnEnded = [&] { ended = true; };
    player.OnOpened = [&](std::exception_ptr failure) { opened = failure == nullptr; };
    player.SetFileName(file);
    server.StartRecording();
    if (when.whileOpening) {
      player.BeginOpen();
      player.Play();
      player.Seek(3500);
      ASSERT_TRUE(WaitFor([&] { return opened; }, kPlayBoundMs)) << "the open did not end";
    } else {
      player.Open();
      player.Play();
      player.Seek(3500);
    }
    EXPECT_TRUE(WaitFor([&] { return ended; }, kPlayBoundMs)) << "no end";
    EXPECT_TRUE(server.WaitForQuietAfterSound(kDrainedQuietMs, kPlayBoundMs))
        << "the sound did not die away";
    const std::vector<Stretch> heard = Stretches(server.StopRecording());
    ASSERT_FALSE(heard.empty()) << "nothing was heard";
    EXPECT_NEAR(heard.back().loudMs, 1000, 60) << "the second tone was not heard whole";
    if (when.whileOpening) {
      EXPECT_EQ(heard.size(), 1u) << "the file's start was heard";
    } else {
      ASSERT_LE(heard.size(), 2u) << "the sound broke up";
      if (heard.size() == 2) {
        EXPECT_GE(heard.back().silenceBeforeMs, 480);
        EXPECT_LT(heard.back().silenceBeforeMs, 800) << "the seek was not heard where it went";
      }
    }
  }
}

// A pause silences the sound where the player says it paused, though the
// sound server holds more of the file, and play goes on from there: nothing
// is heard twice or lost.
TEST_F(HeardTest, APauseIsHeardWhereItIsShownAndPlayGoesOnFromThere) {
  const QTemporaryDir dir;
  GstMediaPlayer player;
  std::int64_t pausedAt = 0;
  const std::vector<Stretch> heard = Stretches(PlayHeard(player, WriteToneGapTone(dir), [&] {
    ASSERT_TRUE(WaitFor([&] { return player.Position() >= 1000; }, kPlayBoundMs));
    player.Pause();
    ASSERT_TRUE(WaitFor([&] { return player.Mode() == mpPaused; }, kPlayBoundMs));
    pausedAt = player.Position();
    ASSERT_TRUE(server.WaitForQuietAfterSound(kDrainedQuietMs, kPlayBoundMs))
        << "the pause was not heard";
    player.Play();
  }));
  ASSERT_EQ(heard.size(), 3u) << "not the first tone in two and the second tone";
  EXPECT_NEAR(heard[0].loudMs, double(pausedAt), 60) << "the sound did not stop where it paused";
  EXPECT_NEAR(heard[1].loudMs, 3000 - double(pausedAt), 60) << "play did not go on from there";
  EXPECT_NEAR(heard[2].loudMs, 1000, 60);
}

} // namespace
