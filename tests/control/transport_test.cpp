/*
 * Tests the controller's transport commands (start, pause, stop, next, previous), the random and
 * continuous-play toggles with the marker entries they add to the list, list clicks, Esc and
 * double clicks. The fixture's constructor records tray state changes where TakeCalls finds them,
 * so each expected sequence interleaves "Tray ..." lines with the player's Open, Play, Pause and
 * Stop in the order they happened. An entry that fails to open is shown as its name in angle
 * brackets.
 */
#include "platform/media_player.h"
#include "support/control/controller_fixture.h"
#include "support/control/tray_calls.h"

namespace {

using Calls = std::vector<std::string>;

class TransportTest : public ControllerTest {
protected:
  // Tray changes go into the same record as player calls, which lets the expected sequences check
  // the order of tray and player.
  TransportTest() { RecordTrayStates(*control, log); }
  bool RandomOn() const { return control->State().RandomPlay(); }
  bool ContinuousOn() const { return control->State().ContinuousPlay(); }
};

// With nothing selected, start picks entry 0. The second pause adds no call, and the next start
// resumes with Play alone, without an Open. A start while playing opens entry 1.
TEST_F(TransportTest, StartResumesOrStepsForward) {
  SetList({" /m/a.wav", " /m/b.wav", " /m/c.wav"}, -1);
  control->StartPlay();
  EXPECT_EQ(TheList().ItemIndex(), 0);
  control->PausePlay();
  control->PausePlay(); // a paused player is not resumed by pause
  control->StartPlay();
  EXPECT_EQ(TheList().ItemIndex(), 0);
  EXPECT_EQ(player.mode, mpPlaying);
  control->StartPlay();
  EXPECT_EQ(TheList().ItemIndex(), 1) << "start never replays the selected entry";
  EXPECT_EQ(TakeCalls(),
            (Calls{"Tray Playing (a.wav)", "Open /m/a.wav", "Play", "Pause", "Tray Paused (a.wav)",
                   "Tray Playing (a.wav)", "Play", "Open /m/b.wav", "Play"}));
}

// From entry 0, previous wraps to the last entry and next wraps back to 0. Each move sends Stop,
// with its tray change, before the Open.
TEST_F(TransportTest, NextAndPreviousStopFirst) {
  SetList({" /m/a.wav", " /m/b.wav"}, 0);
  control->PlayStep(0);
  TakeCalls();
  control->PreviousFile();
  EXPECT_EQ(TheList().ItemIndex(), 1);
  control->NextFile();
  EXPECT_EQ(TheList().ItemIndex(), 0);
  EXPECT_EQ(TakeCalls(),
            (Calls{"Tray Stopped", "Stop", "Tray Playing (b.wav)", "Open /m/b.wav", "Play",
                   "Tray Stopped", "Stop", "Tray Playing (a.wav)", "Open /m/a.wav", "Play"}));
}

// Random on puts "<random>" first, so the selected b moves from index 1 to 2. Continuous on puts
// "<autoplay>" at index 1 and plays. Stop turns continuous off but keeps its marker, so turning it
// on again adds a second marker. Turning both toggles off removes their markers, including the
// selected "<random>", which leaves nothing selected.
TEST_F(TransportTest, TogglesPlaceAndRemoveTheirMarkers) {
  SetList({" /m/a.wav", " /m/b.wav"}, 1);
  control->ToggleRandomPlay();
  EXPECT_TRUE(RandomOn());
  EXPECT_EQ(Entries(), (std::vector<QByteArray>{"<random>", " /m/a.wav", " /m/b.wav"}));
  EXPECT_EQ(TheList().ItemIndex(), 2) << "the selection follows its entry";
  EXPECT_TRUE(TakeCalls().empty()) << "random play on plays nothing";

  control->ToggleContinuousPlay();
  EXPECT_TRUE(ContinuousOn());
  EXPECT_EQ(Entries()[1], "<autoplay>");
  EXPECT_EQ(player.mode, mpPlaying) << "continuous play on starts the next entry";

  control->StopPlay();
  EXPECT_FALSE(ContinuousOn());
  EXPECT_TRUE(RandomOn());
  EXPECT_EQ(player.mode, mpStopped);
  EXPECT_EQ(Entries()[1], "<autoplay>") << "stop leaves the marker";

  control->ToggleContinuousPlay();
  EXPECT_EQ(Entries()[1], "<autoplay>");
  EXPECT_EQ(Entries()[2], "<autoplay>");
  control->ToggleContinuousPlay();
  TheList().SetItemIndex(0);
  control->ToggleRandomPlay();
  EXPECT_FALSE(RandomOn() || ContinuousOn());
  EXPECT_EQ(TheList().ItemIndex(), -1) << "a deleted marker leaves nothing selected";
  EXPECT_EQ(Entries(), (std::vector<QByteArray>{" /m/a.wav", " /m/b.wav"}));
}

// Two steps in random play flag two entries as played. Turning random off keeps the flags and the
// shuffle of 3; turning it on again clears them.
TEST_F(TransportTest, RandomOnClearsTheFlagsOfTheLastShuffle) {
  control->SetRandomPlay(true);
  SetList({" /m/a.wav", " /m/b.wav", " /m/c.wav"}, -1);
  control->PlayStep(1);
  control->PlayStep(1);
  EXPECT_EQ(PlayedCount(), 2);
  control->ToggleRandomPlay();
  EXPECT_EQ(PlayedCount(), 2) << "random play off leaves the flags";
  EXPECT_EQ(control->State().ShuffleSize(), 3);
  control->ToggleRandomPlay();
  EXPECT_EQ(PlayedCount(), 0);
}

// The list is emptied after random play is on, so continuous on leaves "<autoplay>" as the only
// entry, and it must raise no error.
TEST_F(TransportTest, ContinuousPlayOnInAListEmptiedByHand) {
  control->SetRandomPlay(true);
  SetList({}, -1);
  control->Perform([this] { control->ToggleContinuousPlay(); });
  EXPECT_EQ(Entries(), (std::vector<QByteArray>{"<autoplay>"}));
  EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A click only opens: entry a opens, but the mode stays stopped. The starred name is passed to
// Open with its star and then marked as failed. A marker entry opens nothing and clears the
// selection. In any busy mode a click makes no call at all.
TEST_F(TransportTest, AListClickOpensOnlyWhenIdle) {
  SetList({" /m/a.wav", "*/m/star.wav", "<random>", " /m/bad.wav"}, 0);
  player.failing = {"/m/bad.wav", "*/m/star.wav"};
  control->OpenSelected();
  EXPECT_EQ(player.mode, mpStopped);

  TheList().SetItemIndex(1);
  control->OpenSelected();
  EXPECT_EQ(Entries()[1], "</m/star.wav>") << "the click opens the name with its star";

  TheList().SetItemIndex(2);
  control->OpenSelected();
  EXPECT_EQ(TheList().ItemIndex(), -1) << "a marker clears the selection";

  TheList().SetItemIndex(3);
  control->OpenSelected();
  EXPECT_EQ(Entries()[3], "</m/bad.wav>");
  EXPECT_EQ(TakeCalls(), (Calls{"Open /m/a.wav", "Open */m/star.wav", "Open /m/bad.wav"}))
      << "a click neither plays nor changes the tray";

  for (int busy : {mpPlaying, mpRecording, mpSeeking, mpPaused, mpOpen}) {
    player.mode = busy;
    TheList().SetItemIndex(0);
    control->OpenSelected();
    EXPECT_TRUE(TakeCalls().empty()) << "mode " << busy;
  }
}

// Esc stops the player itself: not the stop command, so continuous play and
// the tray stay as they were.
TEST_F(TransportTest, EscStopsThePlayerDirectly) {
  // With nothing open, the player's Stop fails, and its error must show exactly once.
  SetList({" /m/a.wav"}, 0);
  control->Perform([this] { control->KeyReleased(Qt::Key_Escape); });
  EXPECT_EQ(errors.size(), 1) << "Stop with nothing open shows the player's error";
  control->PlayStep(0);
  control->SetContinuousPlay(true);
  TakeCalls();
  // Space and S make no call; only Esc reaches the player.
  for (int other : {Qt::Key_Space, Qt::Key_S})
    control->KeyReleased(other);
  EXPECT_TRUE(TakeCalls().empty()) << "only Esc stops";
  control->KeyReleased(Qt::Key_Escape);
  EXPECT_EQ(TakeCalls(), (Calls{"Stop"}));
  EXPECT_TRUE(ContinuousOn()) << "Esc leaves continuous play on";
}

// A double click on another entry while playing stops the current file, with its tray change, then
// opens and plays the clicked one.
TEST_F(TransportTest, DoubleClickStopsAndPlaysTheEntry) {
  SetList({" /m/a.wav", " /m/b.wav"}, 0);
  control->PlayStep(0);
  TheList().SetItemIndex(1);
  TakeCalls();
  control->PlaySelectedEntry();
  EXPECT_EQ(TakeCalls(),
            (Calls{"Tray Stopped", "Stop", "Tray Playing (b.wav)", "Open /m/b.wav", "Play"}));
}

} // namespace

// The tags shown are those of the file the step made current: an open by a
// list click, which leaves the title as it was, leaves its tags too, and a
// file that fails leaves none.
TEST_F(TransportTest, TheTagsShownAreThoseOfTheCurrentFile) {
  // The tags of a come from the step. The list click then opens b with tags B and reports its
  // tags, yet the title stays "a.flac" and the tags stay a's. A failing bad.flac reached by a step
  // leaves empty tags.
  SetList({" /m/a.flac", " /m/b.flac", " /m/bad.flac"}, 0);
  MediaTags a;
  a.title = "A";
  player.tags = a;
  control->PlayStep(0);
  EXPECT_EQ(control->State().Tags(), a);
  control->StopPlay();
  MediaTags b;
  b.title = "B";
  player.tags = b;
  TheList().SetItemIndex(1);
  control->OpenSelected();
  player.OnTagsChanged();
  EXPECT_EQ(control->State().CurrentTitle(), "a.flac");
  EXPECT_EQ(control->State().Tags(), a) << "the list click's file is not the current one";
  player.failing = {"/m/bad.flac"};
  TheList().SetItemIndex(2);
  control->PlayStep(0);
  EXPECT_EQ(control->State().Tags(), MediaTags{});
}
