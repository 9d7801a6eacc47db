/*
 * Tests how the controller reacts when the media layer reports the end of a file, how it seeks to
 * a position or by an offset, and how it sets the volume, all against the fixture's fake player.
 * Each case first fills the list and starts a step. It then drains the recorded calls with
 * TakeCalls, so the comparison covers only the calls the action under test causes. Seek cases
 * check three things together: the player's call log, the Seeked signal and the shown progress
 * bar.
 */
#include "platform/media_player.h"
#include "support/control/controller_fixture.h"

namespace {

class EndOfFileTest : public ControllerTest {};

// The media layer tells of an end when it comes; the poll is a second away.
TEST_F(EndOfFileTest, IsActedOnWhenTheMediaLayerTellsOfIt) {
  for (bool continuous : {false, true}) {
    SCOPED_TRACE(continuous ? "continuous play" : "single play");
    Rebuild();
    SetList({" /m/a.wav", " /m/b.wav"}, 0);
    control->SetContinuousPlay(continuous);
    control->PlayStep(0);
    control->Tick();
    ASSERT_FALSE(control->CanRun(Command::Play));
    // Drops the Open and Play of the start, so that the comparison below covers only what OnEnded
    // causes.
    TakeCalls();

    // The player is stopped before OnEnded runs, so the controller finds an ended file: in single
    // play nothing reopens and Play becomes available again.
    player.mode = mpStopped;
    ASSERT_TRUE(player.OnEnded);
    player.OnEnded();
    if (continuous) {
      EXPECT_EQ(TheList().ItemIndex(), 1);
      EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"Open /m/b.wav", "Play"}));
      EXPECT_EQ(control->State().Tray(), TrayState::Playing);
    } else {
      EXPECT_EQ(TheList().ItemIndex(), 0);
      EXPECT_TRUE(TakeCalls().empty());
      EXPECT_EQ(control->State().Tray(), TrayState::Stopped);
      EXPECT_TRUE(control->CanRun(Command::Play));
      EXPECT_FALSE(control->CanRun(Command::Pause));
    }
  }
  // Once the controller is destroyed, the player's OnEnded must be empty, so an end reported
  // afterwards reaches no destroyed object.
  control.reset();
  EXPECT_FALSE(player.OnEnded) << "a controller gone must not be called";
}

class SeekTest : public ControllerTest {
protected:
  // Sets length 10000 and position 4000 after the step, so offsets start from a known place; the
  // mode under test is set last, overriding whatever the step left.
  void Open(int mode) {
    SetList({" /m/a.wav"}, 0);
    control->PlayStep(0);
    player.length = 10'000;
    player.position = 4'000;
    player.mode = mode;
    TakeCalls();
  }
};

TEST_F(SeekTest, MovesWhatPlaysOrPausesAndKeepsItsMode) {
  const struct {
    int mode;
    std::int64_t to;
    std::int64_t lands; // -1: no seek
    // The bar is a percentage of the length: 2500 of 10000 gives 25. A target of -300 is clamped
    // to 0, and 99000 is clamped to the length, 10000, which gives 100. With a length of 0 the
    // seek still lands at 2500, but the bar stays 0.
    int bar;
    std::int64_t length = 10'000;
  } cases[] = {
      {mpPlaying, 2'500, 2'500, 25},
      {mpPaused, 7'500, 7'500, 75},
      {mpPlaying, -300, 0, 0},
      {mpPlaying, 99'000, 10'000, 100},
      {mpStopped, 2'500, -1, -1},
      {mpNotReady, 2'500, -1, -1},
      // A file that has just begun, whose length is not read yet.
      {mpPlaying, 2'500, 2'500, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " to " << c.to);
    Rebuild();
    Open(c.mode);
    player.length = c.length;
    std::vector<std::int64_t> seeked;
    QObject::connect(control.get(), &PlayerController::Seeked,
                     [&](std::int64_t at) { seeked.push_back(at); });
    const int barBefore = control->Shown().progress;
    control->Perform([&] { control->SeekTo(c.to); });
    // A seek must leave the mode as it was: a paused file stays paused.
    EXPECT_EQ(player.mode, c.mode);
    if (c.lands < 0) {
      EXPECT_TRUE(TakeCalls().empty());
      EXPECT_TRUE(seeked.empty());
      EXPECT_EQ(control->Shown().progress, barBefore);
    } else {
      EXPECT_EQ(TakeCalls(), std::vector<std::string>{"Seek " + std::to_string(c.lands)});
      EXPECT_EQ(seeked, std::vector<std::int64_t>{c.lands});
      EXPECT_EQ(control->Shown().progress, c.bar);
    }
  }
}

TEST_F(SeekTest, AnOffsetCountsFromWhereTheFileIs) {
  Open(mpPlaying);
  // From 4000, +5000 lands at 9000; -20000 falls below the start and is clamped to 0.
  control->SeekBy(5'000);
  control->SeekBy(-20'000);
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"Seek 9000", "Seek 0"}));
}

TEST_F(SeekTest, VolumeStaysWithinSilenceAndFullAndIsToldOncePerChange) {
  std::vector<double> told;
  QObject::connect(control.get(), &PlayerController::VolumeChanged,
                   [&](double level) { told.push_back(level); });
  for (double level : {0.5, 0.5, -1.0, 1.7, 0.25})
    control->SetVolume(level);
  // The repeated 0.5 is told only once; -1.0 is clamped to 0.0 and 1.7 to 1.0.
  EXPECT_EQ(told, (std::vector<double>{0.5, 0.0, 1.0, 0.25}));
  EXPECT_EQ(player.volume, 0.25);
  EXPECT_EQ(control->Volume(), 0.25);
}

} // namespace
