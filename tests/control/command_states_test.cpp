/*
 * Checks how the enabled and checked states of the play commands follow the playable count, the
 * selection and the player mode. It also checks what a periodic Tick does to the tray state, the
 * progress bar and continuous play, and that running a command updates those states at once. The
 * pure FollowStates cases are written as six-letter strings through Letters and FromLetters. The
 * fixture cases set fields of a recording player, call Tick or Run, and read back the controller's
 * state, display and effect counters.
 */
#include "control/command_states.h"
#include "control/command_table.h"
#include "platform/media_player.h"
#include "support/control/controller_fixture.h"

#include <QCoreApplication>
#include <QFile>

namespace {

// Start, stop, pause, next, previous, save as "SsPNpv" letters: '-' for off,
// '?' for a state never set.
std::string Letters(const CommandStates& states) {
  // The array order matches the letter string, so index i pairs each optional state with its
  // letter.
  const std::optional<bool> all[] = {states.start, states.stop,     states.pause,
                                     states.next,  states.previous, states.save};
  const char letters[] = "SsPNpv";
  std::string shown;
  for (size_t i = 0; i < std::size(all); ++i)
    shown += !all[i] ? '?' : *all[i] ? letters[i] : '-';
  return shown;
}

// This is the inverse of Letters. Any character other than '?' and '-' counts as on, so only a
// letter's position matters. It reads six characters without checking the string's length.
CommandStates FromLetters(const std::string& letters) {
  const auto state = [&](size_t i) -> std::optional<bool> {
    if (letters[i] == '?')
      return std::nullopt;
    return letters[i] != '-';
  };
  // The six values go to the struct's members in declaration order.
  return {state(0), state(1), state(2), state(3), state(4), state(5)};
}

TEST(CommandStates, FollowTheListAndTheMode) {
  struct Case {
    int playable;
    bool selected;
    int mode;
    std::string before;
    std::string after;
  };
  const Case cases[] = {
      // Nothing to play: start, stop, pause, next off; previous and save as they were.
      {0, false, mpNotReady, "??????", "----??"},
      {0, true, mpNotReady, "SsPNpv", "----pv"},
      {0, false, mpPlaying, "SsPNpv", "-sP-pv"},
      {0, false, mpStopped, "SsPNpv", "----pv"},
      // One: next and previous off, save on.
      {1, true, mpNotReady, "??????", "SsP--v"},
      {1, false, mpNotReady, "------", "-----v"},
      {1, false, mpNotReady, "SsPNp-", "SsP--v"},
      {1, true, mpStopped, "??????", "S----v"},
      {1, true, mpPlaying, "??????", "-sP--v"},
      {1, true, mpPaused, "??????", "Ss---v"},
      {1, true, mpOpen, "------", "SsP--v"},
      // Two or more.
      {2, true, mpNotReady, "??????", "SsPNpv"},
      {2, false, mpSeeking, "------", "---Npv"},
      {2, false, mpStopped, "------", "S--Npv"},
      {2, true, mpPaused, "??????", "Ss-Npv"},
  };
  for (const Case& c : cases) {
    // The trace labels a failing row with its inputs, since every row shares one EXPECT.
    SCOPED_TRACE(testing::Message() << c.playable << " playable, selected " << c.selected
                                    << ", mode " << c.mode << ", before " << c.before);
    EXPECT_EQ(Letters(FollowStates(FromLetters(c.before), c.playable, c.selected, c.mode)),
              c.after);
  }
}

// Only pauseChecked is set on a default-built state. Every mode but mpPlaying must leave it as it
// was.
TEST(CommandStates, OnlyPlayingClearsThePauseCheck) {
  CommandStates paused;
  paused.pauseChecked = true;
  for (int mode : {mpNotReady, mpStopped, mpPaused, mpOpen})
    EXPECT_TRUE(FollowStates(paused, 2, true, mode).pauseChecked) << mode;
  EXPECT_FALSE(FollowStates(paused, 2, true, mpPlaying).pauseChecked);
}

class TickTest : public ControllerTest {};

// Tick reads the fake player's mode and open flag. In this loop, only a stopped player gives the
// tray a state.
TEST_F(TickTest, SetsTheTrayStateOnlyWhenStoppedOrWhenTheMediaWasGivenUp) {
  SetList({" a"}, 0);
  for (auto [mode, tray] : {std::pair{mpNotReady, TrayState::Unset},
                            {mpPlaying, TrayState::Unset},
                            {mpPaused, TrayState::Unset},
                            {mpStopped, TrayState::Stopped}}) {
    player.mode = mode;
    // An open media is tied to any mode but mpNotReady, as a real player would report.
    player.open = mode != mpNotReady;
    control->Tick();
    EXPECT_EQ(control->State().Tray(), tray) << mode;
  }
  // A media that stopped answering was given up by the media layer: nothing
  // is open, and nothing may be shown playing or paused over it.
  for (TrayState shown : {TrayState::Playing, TrayState::Paused}) {
    // PlayStep shows Playing, and PausePlay after it shows Paused. The ASSERT stops the case if
    // that precondition fails.
    control->PlayStep(0);
    if (shown == TrayState::Paused)
      control->PausePlay();
    ASSERT_EQ(control->State().Tray(), shown);
    player.mode = mpNotReady;
    player.open = false;
    control->Tick();
    EXPECT_EQ(control->State().Tray(), TrayState::Stopped) << int(shown);
  }
}

// The bar is the whole percentage of position over length, so 999 of 1000 gives 99, not 100. The
// third row's values lie above 2^31 and must still give 75. A zero length, or a position past the
// end, leaves the bar at the 75 shown before.
TEST_F(TickTest, TheBarShowsTheWholePercentage) {
  SetList({" a"}, 0);
  player.open = true;
  player.mode = mpPlaying;
  struct Case {
    std::int64_t position, length;
    int bar;
  };
  const Case cases[] = {{250, 1000, 25},
                        {999, 1000, 99},
                        {std::int64_t{3} << 31, std::int64_t{4} << 31, 75},
                        {500, 0, 75},
                        {1500, 1000, 75}};
  for (const Case& c : cases) {
    player.position = c.position;
    player.length = c.length;
    control->Tick();
    EXPECT_EQ(control->Shown().progress, c.bar) << c.position << " of " << c.length;
  }
  // A paused player keeps the bar and checks pause. Playing again clears the check, and a stopped
  // player sets the bar back to 0.
  control->PausePlay();
  control->Tick();
  EXPECT_EQ(control->Shown().progress, 75);
  EXPECT_TRUE(States().pauseChecked);
  player.mode = mpPlaying;
  control->Tick();
  EXPECT_FALSE(States().pauseChecked);
  player.mode = mpStopped;
  control->Tick();
  EXPECT_EQ(control->Shown().progress, 0);
}

// The first stopped Tick leaves the selection alone. With continuous play on, the next one steps
// to entry 1 and plays it.
TEST_F(TickTest, ContinuousPlayStartsTheNextEntryWhenStopped) {
  SetList({" /m/a.wav", " /m/b.wav"}, 0);
  player.open = true;
  player.mode = mpStopped;
  control->Tick();
  EXPECT_EQ(TheList().ItemIndex(), 0);
  EXPECT_EQ(control->State().Tray(), TrayState::Stopped);

  control->SetContinuousPlay(true);
  control->Tick();
  EXPECT_EQ(TheList().ItemIndex(), 1);
  EXPECT_EQ(player.mode, mpPlaying);
  player.mode = mpPaused;
  control->Tick();
  EXPECT_EQ(TheList().ItemIndex(), 1) << "a paused player is not stepped";
}

// The poll is a second away; the commands a change allows must not wait for it.
class FollowingStatesTest : public ControllerTest {};

// An index of -1 selects nothing. Run reports whether the command ran, and DisplayChanged must
// fire while the command runs, not at a later poll.
TEST_F(FollowingStatesTest, ACommandThatRanSetsTheStatesAtOnce) {
  SetList({" /m/a.wav", " /m/b.wav"}, -1);
  player.mode = mpStopped;
  control->Tick();
  ASSERT_FALSE(control->CanRun(Command::Pause));
  int announcements = 0;
  QObject::connect(control.get(), &PlayerController::DisplayChanged, [&] { ++announcements; });

  ASSERT_TRUE(control->Run(Command::Play));
  EXPECT_TRUE(control->CanRun(Command::Pause)) << "pause waited for the poll";
  EXPECT_FALSE(control->CanRun(Command::Play));
  EXPECT_GE(announcements, 1);

  ASSERT_TRUE(control->Run(Command::Pause));
  EXPECT_FALSE(control->CanRun(Command::Pause));
  EXPECT_TRUE(control->CanRun(Command::Play));
  EXPECT_TRUE(States().pauseChecked);
  // Pause is already off here, so Run refuses it and returns false.
  EXPECT_FALSE(control->Run(Command::Pause)) << "a command that may not run does not";
}

// TakeHandedFiles starts the new file outside any Run. One processEvents, with no Tick, must bring
// the pause and next states up to date.
TEST_F(FollowingStatesTest, AChangeMadeOutsideACommandIsFollowedWithinOneTurnOfTheLoop) {
  SetList({" /m/a.wav"}, 0);
  player.mode = mpStopped;
  control->Tick();
  ASSERT_FALSE(control->CanRun(Command::Pause));
  ASSERT_FALSE(control->CanRun(Command::Next));
  control->TakeHandedFiles({"/m/b.wav"});
  ASSERT_EQ(player.mode, mpPlaying);
  QCoreApplication::processEvents();
  EXPECT_TRUE(control->CanRun(Command::Pause));
  EXPECT_TRUE(control->CanRun(Command::Next));
}

// Before any Tick every state is unset, so each command in CommandTable may run. Each of the four
// window commands then reaches its effect exactly once.
TEST_F(FollowingStatesTest, AStateThePollNeverSetLetsTheCommandRun) {
  for (const CommandRow& row : CommandTable())
    EXPECT_TRUE(control->CanRun(row.command)) << int(row.command);
  for (Command command :
       {Command::ShowWindow, Command::HideInTray, Command::ShowManual, Command::Exit})
    control->Run(command);
  EXPECT_EQ(effects.windowsShown, 1);
  EXPECT_EQ(effects.hidesAsked, 1);
  EXPECT_EQ(effects.manualsShown, 1);
  EXPECT_EQ(effects.endsAsked, 1);
}

// What a view needs of Qt is Core: the controller, and so this suite, load no
// widgets and no windowing.
TEST(ControllerLinks, NoWidgetsAreLoaded) {
  // /proc/self/maps lists every library mapped into this process, so a Widgets library loaded
  // anywhere would show up there.
  QFile maps(QStringLiteral("/proc/self/maps"));
  ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
  const QByteArray mapped = maps.readAll();
  EXPECT_FALSE(mapped.contains("libQt6Widgets")) << "the controller's suite maps Qt Widgets";
  // Core is always linked, so its absence would mean the map was not read properly.
  EXPECT_TRUE(mapped.contains("libQt6Core")) << "the check reads the wrong map";
}

} // namespace
