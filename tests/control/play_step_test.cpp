/*
 * Tests PlayStep and the other ways an entry reaches the player. It covers ordered steps with
 * wrap-around, random draws over a shuffle cycle, continuous play that retries past failing
 * entries, and the marks that failures leave. Tray state changes are recorded into the same log as
 * the player calls, so TakeCalls shows both in order. Entries are raw lines: a path behind a
 * space, a star or nothing, angle brackets for a marker or a failed file. The counter counts
 * positions past the two markers.
 */
#include "platform/media_player.h"
#include "support/control/controller_fixture.h"
#include "support/control/tray_calls.h"

#include <algorithm>
#include <functional>
#include <set>

namespace {

using Calls = std::vector<std::string>;

class PlayStepTest : public ControllerTest {
protected:
  // Tray changes land in log as "Tray ..." calls, interleaved with Open and Play.
  PlayStepTest() { RecordTrayStates(*control, log); }
  // Without registering again here, a rebuilt controller's tray changes would be missing from the
  // log.
  void Rebuild() {
    ControllerTest::Rebuild();
    RecordTrayStates(*control, log);
  }
  // Entries carry a leading space; the player is handed the path without it, as the Open calls
  // show.
  static std::vector<QByteArray> Paths(int count) {
    std::vector<QByteArray> entries;
    for (int i = 0; i < count; ++i)
      entries.push_back(" /m/" + QByteArray::number(i) + ".wav");
    return entries;
  }
  void Modes(bool random, bool continuous) {
    control->SetRandomPlay(random);
    control->SetContinuousPlay(continuous);
  }
  // Adds the player-side paths, without the space, for the first count entries of Paths.
  void FailAll(int count) {
    for (int i = 0; i < count; ++i)
      player.failing.insert("/m/" + std::to_string(i) + ".wav");
  }
};

TEST_F(PlayStepTest, OrderedStepsWrapAround) {
  struct Case {
    int count, selected, step, expected;
  };
  // {count, selected, step, expected}: with nothing selected, +1 goes to 0 and -1 to the last
  // entry. From 0, -1 wraps to 2; from 2, +1 wraps to 0; step 0 stays put. An empty list stays at
  // -1 and still returns true.
  const Case cases[] = {
      {0, -1, 0, -1}, {0, -1, 1, -1}, {0, -1, -1, -1}, {3, -1, 1, 0}, {3, -1, -1, 2},
      {3, 0, 1, 1},   {3, 0, -1, 2},  {3, 2, 1, 0},    {3, 2, -1, 1}, {3, 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.count << " entries, selected " << c.selected << ", step " << c.step);
    SetList(Paths(c.count), c.selected);
    // A prior name, to show that an empty list leaves the player untouched.
    player.SetFileName("/m/before.wav");
    TakeCalls();
    EXPECT_TRUE(control->PlayStep(c.step));
    EXPECT_EQ(TheList().ItemIndex(), c.expected);
    // An empty list hands the player nothing: it keeps the name it had.
    const std::string opened =
        c.expected < 0 ? "/m/before.wav" : "/m/" + std::to_string(c.expected) + ".wav";
    EXPECT_EQ(player.FileName(), opened);
    const Calls calls = TakeCalls();
    // Exactly one open of the expected file, and none for an empty list.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Open " + opened), c.expected < 0 ? 0 : 1);
  }
  EXPECT_EQ(effects.busyDepth, 0);
}

TEST_F(PlayStepTest, PlaysTheEntryAndShowsItsPositionAmongTheMarkers) {
  Modes(true, true);
  // The counter subtracts the two markers: a.mp3 at index 2 shows 1 of 3, and the bracketed <bad>
  // counts as the third position.
  const std::vector<QByteArray> list = {"<random>", "<autoplay>", " /music/a.mp3", "*/music/b.mp3",
                                        "<bad>"};
  SetList(list, 2);
  EXPECT_TRUE(control->PlayStep(0));
  EXPECT_EQ(control->Shown().counter, "1 / 3");
  EXPECT_EQ(control->State().CurrentTitle(), "a.mp3");
  // The tray changes before the open, and Play follows only a successful open.
  EXPECT_EQ(TakeCalls(), (Calls{"Tray Playing (a.mp3)", "Open /music/a.mp3", "Play"}));
  TheList().SetItemIndex(3);
  // The star is dropped from the path handed to the player, and the counter becomes 3 - 2 + 1 = 2.
  EXPECT_TRUE(control->PlayStep(0));
  EXPECT_EQ(player.FileName(), "/music/b.mp3");
  EXPECT_EQ(control->Shown().counter, "2 / 3");

  SetList(list, 1);
  // A back step from index 1 lands on the <random> marker, which is not played, so PlayStep
  // returns false.
  EXPECT_FALSE(control->PlayStep(-1)); // lands on <random>
  EXPECT_EQ(TheList().ItemIndex(), 0);
  EXPECT_EQ(control->Shown().counter, "2 / 3") << "a marker has no position to show";

  TheList().SetItemIndex(4);
  TakeCalls();
  // Index 4 is the bracketed <bad> entry.
  EXPECT_FALSE(control->PlayStep(0));
  EXPECT_TRUE(TakeCalls().empty()) << "an unplayable entry opens nothing";
}

TEST_F(PlayStepTest, AFailedOpenMarksTheEntryAndShowsStopped) {
  // The second line has no leading space; both forms open, and both get marked on failure.
  SetList({" /m/x.wav", "/m/bare.wav"}, 0);
  player.failing = {"/m/x.wav", "/m/bare.wav"};
  EXPECT_FALSE(control->PlayStep(0));
  EXPECT_FALSE(control->PlayStep(1));
  EXPECT_EQ(Entries(), (std::vector<QByteArray>{"</m/x.wav>", "</m/bare.wav>"}));
  EXPECT_EQ(TheList().ItemIndex(), 1);
  // Each failed open puts the tray back to Stopped.
  EXPECT_EQ(TakeCalls(), (Calls{"Tray Playing (x.wav)", "Open /m/x.wav", "Tray Stopped",
                                "Tray Playing (bare.wav)", "Open /m/bare.wav", "Tray Stopped"}));
  EXPECT_TRUE(errors.isEmpty()) << "the marked entry is the whole report";
  EXPECT_EQ(effects.busyDepth, 0);
}

// Only the player's own failures mark an entry: a fault of the program
// reaches the error box, and the entry stays as it was.
TEST_F(PlayStepTest, AFaultThatIsNotTheMediasReachesTheErrorBoxAndMarksNothing) {
  const struct {
    const char* what;
    std::function<void(PlayerController&)> reach;
  } ways[] = {
      {"a step", [](PlayerController& control) { control.PlaySelectedEntry(); }},
      {"a click on the entry", [](PlayerController& control) { control.OpenSelected(); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.what);
    Rebuild();
    errors.clear();
    SetList({" /m/a.wav"}, 0);
    // broken makes the open fail with a fault of the program rather than of the media; Perform
    // runs the call, and the fault shows up in errors.
    player.broken = {"/m/a.wav"};
    control->Perform([&] { way.reach(*control); });
    EXPECT_EQ(Entries()[0], " /m/a.wav");
    EXPECT_EQ(errors, QStringList{"a fault of the program's own with /m/a.wav"});
    EXPECT_EQ(effects.busyDepth, 0);
  }
}

TEST_F(PlayStepTest, AGoodOpenThatDoesNotStartIsNoFailure) {
  SetList({" /m/a.wav"}, 0);
  // With the player's error set after an open that succeeded, no Play is issued, yet the step
  // counts as done and the entry stays unmarked.
  player.error = 263;
  EXPECT_TRUE(control->PlayStep(0));
  EXPECT_EQ(TakeCalls(), (Calls{"Tray Playing (a.wav)", "Open /m/a.wav"}));
  EXPECT_EQ(Entries()[0], " /m/a.wav");
}

TEST_F(PlayStepTest, ContinuousPlayRetriesPastFailingEntriesInOrder) {
  Modes(false, true);
  // From 2, a step tries 3, 4 and 5, which fail and are marked, then 6, which plays; the step
  // still returns false because the play came from a retry.
  SetList(Paths(8), 2);
  player.failing = {"/m/3.wav", "/m/4.wav", "/m/5.wav"};
  EXPECT_FALSE(control->PlayStep(1));
  EXPECT_EQ(TheList().ItemIndex(), 6);
  EXPECT_EQ(Entries()[3], "</m/3.wav>");
  EXPECT_EQ(Entries()[5], "</m/5.wav>");
  EXPECT_EQ(TakeCalls(),
            (Calls{"Tray Playing (3.wav)", "Open /m/3.wav", "Tray Stopped", "Tray Playing (4.wav)",
                   "Open /m/4.wav", "Tray Stopped", "Tray Playing (5.wav)", "Open /m/5.wav",
                   "Tray Stopped", "Tray Playing (6.wav)", "Open /m/6.wav", "Play"}));
  EXPECT_EQ(control->Shown().counter, "6 / 8");
  EXPECT_EQ(effects.busyDepth, 0);
}

TEST_F(PlayStepTest, TenThousandFailingEntriesDoNotExhaustTheStack) {
  Modes(false, true);
  SetList(Paths(10000), -1);
  FailAll(10000);
  EXPECT_FALSE(control->PlayStep(1));
  const Calls calls = TakeCalls();
  // Three calls per entry (Tray Playing, Open, Tray Stopped) make 30000; the last open is at
  // 29998, followed by the last Tray Stopped.
  EXPECT_EQ(calls.size(), 30000u);
  EXPECT_EQ(calls[29998], "Open /m/9999.wav");
  for (const QByteArray& entry : Entries())
    ASSERT_TRUE(entry.startsWith("</m/") && entry.endsWith(".wav>")) << entry.toStdString();
  // After the last failure the selection wraps to 0, which is already marked, and the retries stop
  // there.
  EXPECT_EQ(TheList().ItemIndex(), 0) << "wrapped onto the first marked entry";
  EXPECT_EQ(effects.busyDepth, 0);

  // The same in random play, where every retry is a nested draw.
  Rebuild();
  // Random with continuous play, every one of the 2000 entries failing.
  Modes(true, true);
  SetList(Paths(2000), -1);
  FailAll(2000);
  control->PlayStep(1);
  for (const QByteArray& entry : Entries())
    ASSERT_TRUE(entry.startsWith('<')) << entry.toStdString();
  EXPECT_EQ(effects.busyDepth, 0);
}

// A list of up to 2009 entries is covered whole; from 2010 entries on, the
// first 2006 positions are.
TEST_F(PlayStepTest, ShuffleDrawsEveryCoveredPositionOncePerCycle) {
  const struct {
    int count, shuffleSize;
  } cases[] = {{1, 1}, {7, 7}, {2009, 2009}, {2010, 2006}, {2500, 2006}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    Rebuild();
    Modes(true, false);
    SetList(Paths(c.count), -1);
    std::set<int> drawn;
    // shuffleSize steps must each draw a position not drawn before; a repeat makes the set insert
    // fail.
    for (int i = 0; i < c.shuffleSize; ++i) {
      EXPECT_TRUE(control->PlayStep(1));
      EXPECT_TRUE(drawn.insert(TheList().ItemIndex()).second)
          << "drawn twice: " << TheList().ItemIndex();
    }
    EXPECT_EQ(control->State().ShuffleSize(), c.shuffleSize);
    EXPECT_EQ(int(drawn.size()), c.shuffleSize);
    // Covered positions are the first ones of the list, 0 through shuffleSize - 1.
    EXPECT_EQ(*drawn.begin(), 0);
    EXPECT_EQ(*drawn.rbegin(), c.shuffleSize - 1);
  }
}

TEST_F(PlayStepTest, ANewCycleTurnsStarEntriesIntoBlankEntries) {
  Modes(true, false);
  // Three entries: three steps fill the first cycle and the fourth starts a new one, which turns
  // the star prefixes into spaces; the bare c is left as it is.
  SetList({"*/m/a.wav", "*/m/b.wav", "/m/c.wav"}, -1);
  for (int i = 0; i < 3; ++i)
    control->PlayStep(1);
  EXPECT_EQ(Entries()[0], "*/m/a.wav") << "no reset within the first cycle";
  control->PlayStep(1);
  EXPECT_EQ(Entries(), (std::vector<QByteArray>{" /m/a.wav", " /m/b.wav", "/m/c.wav"}));
}

TEST_F(PlayStepTest, RandomStepsOnListsWithNothingToPlay) {
  Modes(true, true);
  SetList({}, -1);
  EXPECT_TRUE(control->PlayStep(1)) << "an empty list raises no index error";
  EXPECT_TRUE(control->PlayStep(1));
  EXPECT_EQ(TheList().ItemIndex(), -1);

  // With only markers, the first step finds nothing to play and returns false.
  SetList({"<random>", "<autoplay>"}, -1);
  EXPECT_FALSE(control->PlayStep(1));
  // The next step starts a new cycle; its fallback position lies past the end.
  EXPECT_TRUE(control->PlayStep(1));
  EXPECT_EQ(TheList().ItemIndex(), -1);
  EXPECT_TRUE(TakeCalls().empty());
  EXPECT_TRUE(errors.isEmpty());
}

TEST_F(PlayStepTest, RandomPlayWithContinuousPlayGoesOnDrawingAfterAFailure) {
  Modes(true, true);
  SetList(Paths(4), -1);
  player.failing = {"/m/1.wav"};
  // Within one second every step draws the same sequence from its start.
  // 5 % 4 = 1 fails; the retry passes over 1 again (9) and opens 6 % 4 = 2;
  // a retry ends its step with false, so the first step draws on, to 3.
  random.clock = 1700000000;
  random.draws = {5, 9, 6, 3};
  EXPECT_TRUE(control->PlayStep(1));
  EXPECT_EQ(Entries()[1], "</m/1.wav>");
  EXPECT_EQ(TheList().ItemIndex(), 3);
  EXPECT_EQ(player.mode, mpPlaying);
  // One seed, the clock value, serves the whole step including its retries.
  EXPECT_EQ(random.seeds, std::vector<unsigned>{1700000000});
  Calls opens = TakeCalls();
  std::erase_if(opens, [](const std::string& call) { return !call.starts_with("Open "); });
  EXPECT_EQ(opens, (Calls{"Open /m/1.wav", "Open /m/2.wav", "Open /m/3.wav"}));

  // The next step of the same second walks past all three to the one left.
  EXPECT_TRUE(control->PlayStep(1));
  // 1 is marked and 2 and 3 were played, so 0 is the one left.
  EXPECT_EQ(TheList().ItemIndex(), 0);
  EXPECT_EQ(control->State().CurrentTitle(), "0.wav");
}

} // namespace
