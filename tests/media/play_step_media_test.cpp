/*
 * Drives the main window on a real GstMediaPlayer, with a recording tray and scripted dialogs and
 * random source. PlayStep starts a list entry, and each Timer1Timer call is one poll that brings
 * the tray, progress bar and buttons in line with the player's mode. Since pollsByItself is false,
 * the window changes only when the test calls that poll.
 */
#include "Mdkmain.h"
#include "media/gst_media_player.h"
#include "support/fakes.h"
#include "support/find_widget.h"
#include "support/wait.h"

#include <QProgressBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The window stepping through a list on the real media engine: the sample
// plays to its end, the poll sees it stop, and a missing file is marked.
TEST(PlayStepOnTheMediaEngine, PlaysTheSampleToItsEndAndMarksAMissingFile) {
  QTemporaryDir programDir;
  CallLog log;
  GstMediaPlayer player;
  RecordingTrayShell tray{log};
  ScriptedDialogs dialogs;
  ScriptedRandom random;
  TForm1 form({.control = {.player = player,
                           .random = random,
                           .programDirectory = programDir.path(),
                           .pollsByItself = false},
               .tray = tray,
               .dialogs = dialogs});
  const QByteArray sample = MDK_SOURCE_DIR "/samples/mellow-chime.wav";
  // Entries carry a leading space; a failed entry comes back wrapped in angle brackets, as checked
  // at the end.
  form.Controller().List().SetItems({' ' + sample, " /nonexistent/missing.wav"});
  form.Controller().List().SetItemIndex(0);

  ASSERT_TRUE(form.PlayStep(0));
  EXPECT_EQ(form.State().CurrentTitle(), "mellow-chime.wav");
  EXPECT_EQ(tray.tip, "Mellowdeck (mellow-chime.wav)");
  ASSERT_TRUE(WaitFor([&] { return player.Position() > 300; }, 5000));
  form.Timer1Timer();
  EXPECT_EQ(player.Mode(), mpPlaying);
  EXPECT_GT(FindIn<QProgressBar>(form, "ProgressBar1")->value(), 0);
  EXPECT_FALSE(FindIn<QToolButton>(form, "TB_Start")->isEnabled());
  EXPECT_TRUE(FindIn<QToolButton>(form, "TB_Stop")->isEnabled());

  // The engine alone is waited on to reach its end, then one poll lets the window take up the
  // stop.
  ASSERT_TRUE(WaitFor([&] { return player.Mode() == mpStopped; }, 10000));
  form.Timer1Timer();
  EXPECT_EQ(form.State().Tray(), TrayState::Stopped);
  EXPECT_EQ(FindIn<QProgressBar>(form, "ProgressBar1")->value(), 0);
  EXPECT_TRUE(FindIn<QToolButton>(form, "TB_Start")->isEnabled());

  // The missing file fails the step: it returns false, the entry is marked, nothing is left open
  // and the tray stays stopped.
  EXPECT_FALSE(form.PlayStep(1));
  EXPECT_EQ(form.Controller().List().Item(1), "</nonexistent/missing.wav>");
  EXPECT_EQ(player.Mode(), mpNotReady);
  EXPECT_EQ(form.State().Tray(), TrayState::Stopped);
}

} // namespace
