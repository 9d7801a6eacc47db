/*
 * Tests what happens when a step or a click starts an open that has not finished yet. The
 * constructor sets deferOpens, so PlayStep and OpenSelected return with the open pending and the
 * busy cursor held. Each test then changes things meanwhile: it sets the failing files, presses
 * Esc, steps again or inserts an entry. It then ends the open and checks which entry carries the
 * failed mark (the path in angle brackets), what plays, and that busyDepth is back to zero.
 */
#include "platform/media_player.h"
#include "support/control/controller_fixture.h"

#include <algorithm>

// The media layer opens in the background: a step or a click goes on only
// when the open ends, and whatever was done meanwhile decides what follows.
namespace {

using Calls = std::vector<std::string>;

class OpenUnderWayTest : public ControllerTest {
protected:
  // Set before any test body runs, so every open in these tests waits for an explicit EndOpen.
  OpenUnderWayTest() { player.deferOpens = true; }
  // Linear search of the recorded calls, used to check that an open of a given file was or was not
  // begun.
  static bool Holds(const Calls& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }
};

TEST_F(OpenUnderWayTest, AStepGoesOnWhenItsOpenEnds) {
  struct Case {
    const char* what;
    bool continuous;
    std::vector<std::string> failing;
    std::vector<QByteArray> entriesAfter;
    const char* playing; // the file the step ends on, or none
  };
  // Each case starts on a.wav and steps forward by one. In the second case b fails without
  // continuous play, so the step stops with nothing playing. In the third, b and c fail and
  // continuous play wraps around to a, which then plays.
  const Case cases[] = {
      {"a file that opens", false, {}, {" /m/a.wav", " /m/b.wav", " /m/c.wav"}, "/m/b.wav"},
      {"a failure ends the step",
       false,
       {"/m/b.wav"},
       {" /m/a.wav", "</m/b.wav>", " /m/c.wav"},
       nullptr},
      {"continuous play goes past failures",
       true,
       {"/m/b.wav", "/m/c.wav"},
       {" /m/a.wav", "</m/b.wav>", "</m/c.wav>"},
       "/m/a.wav"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Reset on each pass, since the loop reuses one controller and player for all three cases.
    player.failing = {c.failing.begin(), c.failing.end()};
    SetList({" /m/a.wav", " /m/b.wav", " /m/c.wav"}, 0);
    control->SetContinuousPlay(c.continuous);
    TakeCalls();
    EXPECT_TRUE(control->PlayStep(1));
    EXPECT_EQ(effects.busyDepth, 1) << "the busy cursor lasts while the file opens";
    // Calls EndOpen for as long as pendingFailure stays set, because in the continuous case each
    // failed open is followed by another pending one.
    while (player.pendingFailure)
      player.EndOpen();
    EXPECT_EQ(Entries(), c.entriesAfter);
    EXPECT_EQ(effects.busyDepth, 0);
    if (c.playing) {
      EXPECT_EQ(player.FileName(), c.playing);
      EXPECT_EQ(player.mode, mpPlaying) << "the Play given while it opened holds";
    } else {
      EXPECT_NE(player.mode, mpPlaying);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
  }
}

// What the user does while a file opens wins over what the step would do
// after it.
TEST_F(OpenUnderWayTest, WhatIsDoneMeanwhileDecides) {
  // First half: b fails and continuous play is on, so without the Esc its failure would go on to
  // open c.
  control->SetContinuousPlay(true);
  player.failing = {"/m/b.wav"};

  SetList({" /m/a.wav", " /m/b.wav", " /m/c.wav"}, 0);
  control->PlayStep(1);
  // The Esc is delivered through Perform while the open of b is still pending.
  control->Perform([this] { control->KeyReleased(Qt::Key_Escape); });
  // Clears the log so that the check below sees only what follows the end of the open.
  TakeCalls();
  player.EndOpen();
  EXPECT_FALSE(Holds(TakeCalls(), "BeginOpen /m/c.wav")) << "Esc plays nothing else";
  EXPECT_EQ(Entries()[1], "</m/b.wav>") << "the failed file is still marked";
  EXPECT_EQ(effects.busyDepth, 0);

  // Second half: the first step's open of b is still pending when the failing set is cleared and a
  // second step moves on to c.
  SetList({" /m/a.wav", " /m/b.wav", " /m/c.wav"}, 0);
  control->PlayStep(1);
  player.failing.clear();
  control->PlayStep(1);
  EXPECT_EQ(player.FileName(), "/m/c.wav") << "a second step takes over from the first";
  player.EndOpen();
  EXPECT_EQ(player.mode, mpPlaying);
  EXPECT_EQ(control->State().CurrentTitle(), "c.wav");
  EXPECT_EQ(effects.busyDepth, 0);
  EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(OpenUnderWayTest, AClickedFileThatFailsIsMarkedWhereItIsNow) {
  player.failing = {"/m/bad.wav"};
  SetList({" /m/a.wav", " /m/bad.wav"}, 1);
  control->OpenSelected();
  // The insert at the front while the open is pending shifts bad.wav from index 1 to 2; the
  // expected list shows the mark follows the file, not the old index.
  TheList().Insert(0, " /m/new.wav");
  player.EndOpen();
  EXPECT_EQ(Entries(), (std::vector<QByteArray>{" /m/new.wav", " /m/a.wav", "</m/bad.wav>"}));
  EXPECT_EQ(effects.busyDepth, 0);
  EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

} // namespace
