/*
 * Checks that PlayerState reports each kind of change once through its Changed signal, and that
 * its shuffle steps pass over played and failed positions. A QSignalSpy records Changed, and
 * Announced empties it after every step, so each case sees only what its own step announced. The
 * shuffle fixture fixes the scripted clock and draws, so the seed and the positions drawn are
 * known in advance. Each shuffle test calls BeginRandomStep before DrawPlayable or FallBackTo.
 */
#include "control/player_state.h"
#include "rules/entry_rules.h"
#include "support/fakes.h"

#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Change = PlayerState::Change;

// Reads the Change carried as each recorded signal's first argument, in the order the signals
// came.
std::vector<Change> Announced(QSignalSpy& spy) {
  std::vector<Change> changes;
  for (const QList<QVariant>& signal : spy)
    changes.push_back(signal[0].value<Change>());
  // Clearing the spy is what makes each case's expectation its own; without it, earlier
  // announcements would pile into later comparisons.
  spy.clear();
  return changes;
}

// Whoever follows the state hears of each change once, and of nothing that
// did not change, however many entries a step runs through.
TEST(PlayerState, AnnouncesEachChangeOnce) {
  ScriptedRandom random;
  PlayerState state(random);
  // The list is filled before the spy exists, so filling it is no case of its own.
  state.List().SetItems({" /m/a.wav", " /m/b.wav", " /m/c.wav"});
  QSignalSpy spy(&state, &PlayerState::Changed);

  // An empty expected list means the step must announce nothing at all. The "again" cases repeat a
  // step to prove an unchanged value stays silent.
  const struct {
    const char* what;
    std::function<void()> act;
    std::vector<Change> expected;
  } cases[] = {
      {"random play on", [&] { state.SetRandomPlay(true); }, {Change::Modes}},
      {"random play on again", [&] { state.SetRandomPlay(true); }, {}},
      {"continuous play on", [&] { state.SetContinuousPlay(true); }, {Change::Modes}},
      {"playing", [&] { state.SetTray(TrayState::Playing); }, {Change::Playing}},
      {"playing again", [&] { state.SetTray(TrayState::Playing); }, {}},
      {"a title", [&] { state.SetCurrentMedia("/m/a.wav", "a.wav"); }, {Change::Title}},
      {"the same title", [&] { state.SetCurrentMedia("/m/a.wav", "a.wav"); }, {}},
      {"another file of the same name",
       [&] { state.SetCurrentMedia("/n/a.wav", "a.wav"); },
       {Change::Title}},
      {"an entry added", [&] { state.List().Add(" /m/d.wav"); }, {Change::List}},
      {"an entry selected", [&] { state.List().SetItemIndex(2); }, {Change::List}},
      {"a selection made in a view",
       [&] {
         // A selection made through the selection model, as a view would make it, must still be
         // announced as a list change.
         state.List().Selection().select(state.List().Model().index(0, 0),
                                         QItemSelectionModel::ClearAndSelect);
       },
       {Change::List}},
      {"a run of marks and selections in one batch",
       [&] {
         // One batch spans the whole loop: every entry is selected and marked failed, yet a single
         // List change is expected, when the batch ends.
         const Playlist::UpdateBatch batch(state.List());
         for (int i = 0; i < state.List().Count(); ++i) {
           state.List().SetItemIndex(i);
           state.List().SetItem(i, FailedForm(state.List().Item(i)));
         }
       },
       {Change::List}},
      {"the selected entry deleted", [&] { state.List().Delete(0); }, {Change::List}},
      {"the list cleared", [&] { state.List().Clear(); }, {Change::List}},
      {"nothing changed in a batch", [&] { const Playlist::UpdateBatch batch(state.List()); }, {}},
  };
  // All cases run in order on one state, so each depends on those before it; "the same title" is
  // silent only because "a title" set it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.act();
    EXPECT_EQ(Announced(spy), c.expected);
  }
}

class ShuffleTest : public ::testing::Test {
protected:
  ShuffleTest() {
    // BeginRandomStep seeds from this clock, as the check on random.seeds shows; keeping the clock
    // fixed keeps later steps within the same second.
    random.clock = 7;
    state.List().SetItems({" /m/0.wav", "</m/1.wav>", " /m/2.wav", "*/m/3.wav"});
  }
  // Collects the flagged positions in ascending order, from 0 up to the shuffle's size.
  std::vector<int> PlayedPositions() const {
    std::vector<int> played;
    for (int position = 0; position < state.ShuffleSize(); ++position)
      if (state.Played(position))
        played.push_back(position);
    return played;
  }

  ScriptedRandom random;
  PlayerState state{random};
};

TEST_F(ShuffleTest, DrawsPassOverPlayedAndUnplayablePositionsToAPlayableOne) {
  random.draws = {1, 2, 6, 0};
  EXPECT_EQ(state.BeginRandomStep(), 0) << "nothing played yet: the fallback is the first position";
  EXPECT_EQ(state.ShuffleSize(), 4);
  EXPECT_EQ(random.seeds, std::vector<unsigned>{7});

  // With ten tries, draw 1 costs a try and lands on the failed entry, and draw 2 costs another and
  // is taken: 10 - 2 = 8. The draws 6 and 0 are not reached.
  int tries = 10;
  ASSERT_TRUE(state.DrawPlayable(tries));
  EXPECT_EQ(tries, 8) << "the failed entry at 1 cost a try and was flagged";
  EXPECT_EQ(state.List().ItemIndex(), 2);
  EXPECT_EQ(PlayedPositions(), (std::vector<int>{1, 2}));

  // The same second replays the same values: 1 and 2 are flagged, 6 % 4 = 2
  // is flagged too, and 0 is the next to play.
  EXPECT_EQ(state.BeginRandomStep(), 0);
  tries = 10;
  ASSERT_TRUE(state.DrawPlayable(tries));
  EXPECT_EQ(state.List().ItemIndex(), 0);
  // All four draws, 1, 2, 6 and 0, were spent this time: 10 - 4 = 6.
  EXPECT_EQ(tries, 6);
  EXPECT_EQ(random.seeds, std::vector<unsigned>{7}) << "one seed for steps within one second";
}

TEST_F(ShuffleTest, RunningOutOfTriesFallsBackAndAFullCycleStartsAnew) {
  // With three tries, draw 1 flags the failed entry, and the next two 1s land on a position
  // already flagged, so every try is spent.
  random.draws = {1, 1, 1};
  state.BeginRandomStep();
  int tries = 3;
  EXPECT_FALSE(state.DrawPlayable(tries));
  EXPECT_EQ(tries, 0);
  state.FallBackTo(0);
  EXPECT_EQ(state.List().ItemIndex(), 0);
  EXPECT_EQ(PlayedPositions(), (std::vector<int>{0, 1}));

  for (int position : {2, 3})
    state.FallBackTo(position);
  // A new second means a new seed. Since all four positions are flagged, the step returns the
  // size, 4, and starts a new cycle.
  random.clock = 8;
  EXPECT_EQ(state.BeginRandomStep(), 4) << "every position played: past the end";
  EXPECT_TRUE(PlayedPositions().empty());
  EXPECT_EQ(state.List().Item(3), " /m/3.wav") << "a new cycle resets the starred entry";

  state.ForgetPlayed();
  EXPECT_EQ(state.ShuffleSize(), 4) << "forgetting keeps the cover";
}

} // namespace
