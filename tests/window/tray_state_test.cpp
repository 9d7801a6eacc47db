/*
 * Checks the tray icon and tip that the window keeps in step with the player, using the fixture's
 * recorded tray calls and its latest icon and tip, and tests the TrayTip function on its own.
 */
#include "platform/media_player.h"
#include "support/form_fixture.h"
#include "tray/tray_icons.h"
#include "tray/tray_tip.h"

namespace {

// Whether the tray shows the icon of the program's resources by this name.
bool Shows(const QIcon& icon, const char* name) {
  // Icons are compared by their rendered 32-pixel images.
  return icon.pixmap(32).toImage() ==
         LoadIconResource(QString::fromLatin1(name)).pixmap(32).toImage();
}

using TrayStateTest = FormTest;

TEST_F(TrayStateTest, StartsWithTheApplicationIconAndCallsOncePerChange) {
  form->FormCreate({});
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"TrayAdd Mellowdeck"}));
  EXPECT_FALSE(tray.icon.isNull());
  EXPECT_EQ(form->State().Tray(), TrayState::Unset);

  // Three ticks in the same stopped state give one TrayModify: the tray is updated for the change
  // from unset to stopped, not on every tick.
  player.mode = mpStopped;
  for (int tick = 0; tick < 3; ++tick)
    form->Timer1Timer();
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"TrayModify Mellowdeck"}));
  EXPECT_TRUE(Shows(tray.icon, "ICON1"));
}

TEST_F(TrayStateTest, PauseAndResumeShowTheTitle) {
  form->FormCreate({});
  TakeCalls();
  SetList({" /m/song.ogg"}, 0);
  form->PlayStep(0);
  form->pauseplay1Click();
  EXPECT_EQ(tray.tip, "Mellowdeck (song.ogg)");
  EXPECT_TRUE(Shows(tray.icon, "ICON3"));
  EXPECT_TRUE(Action("pauseplay1")->isChecked());
  form->startplay1Click();
  EXPECT_TRUE(Shows(tray.icon, "icon2"));
  // Playing modifies the tray before Open and Play, pausing sends Pause before its tray update,
  // and resuming updates the tray before Play.
  EXPECT_EQ(TakeCalls(),
            (std::vector<std::string>{"TrayModify Mellowdeck (song.ogg)", "Open /m/song.ogg",
                                      "Play", "Pause", "TrayModify Mellowdeck (song.ogg)",
                                      "TrayModify Mellowdeck (song.ogg)", "Play"}));
}

TEST_F(TrayStateTest, ARepeatedStateKeepsTheOldTitle) {
  SetList({" /m/first.wav", " /m/second.wav"}, 0);
  // The second step stays in the playing state, so the tip is not rewritten even though the
  // current title changes.
  form->PlayStep(0);
  form->PlayStep(1);
  EXPECT_EQ(tray.tip, "Mellowdeck (first.wav)");
  EXPECT_EQ(form->State().CurrentTitle(), "second.wav");
}

TEST(TrayTip, LongTitlesAreCutTo127BytesOnAWholeCharacter) {
  // 200 ASCII bytes are cut to 115, filling all 127 bytes with no closing parenthesis; a stopped
  // tip drops the title altogether.
  EXPECT_EQ(TrayTip(TrayState::Playing, QByteArray(200, 'n')),
            "Mellowdeck (" + QByteArray(115, 'n'));
  EXPECT_EQ(TrayTip(TrayState::Stopped, QByteArray(200, 'n')), "Mellowdeck");
  // "Mellowdeck (" is 12 bytes; three-byte characters leave 115 = 38 * 3 + 1.
  EXPECT_EQ(TrayTip(TrayState::Paused, QString(60, QChar(0x66F2)).toUtf8()).size(), 12 + 38 * 3);
}

} // namespace
