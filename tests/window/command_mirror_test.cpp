#include "platform/media_player.h"
#include "support/form_fixture.h"

#include <tuple>

namespace {

// The window shows what its controller says may run, whoever changed it.
class CommandMirrorTest : public FormTest {
protected:
  bool Shown(const char* item, const char* button) const {
    EXPECT_EQ(Action(item)->isEnabled(), Button(button)->isEnabled())
        << item << " and " << button << " disagree";
    return Action(item)->isEnabled();
  }
};

TEST_F(CommandMirrorTest, ControlsFollowTheControllerAtOnce) {
  SetList({" /m/a.wav", " /m/b.wav"}, -1);
  player.mode = mpStopped;
  form->Timer1Timer();
  ASSERT_FALSE(Shown("pauseplay1", "TB_Pause"));

  ASSERT_TRUE(form->Controller().Run(Command::Play));
  EXPECT_TRUE(Shown("pauseplay1", "TB_Pause")) << "pause waited for the poll";
  EXPECT_TRUE(Shown("stopplay1", "TB_Stop"));
  EXPECT_FALSE(Shown("startplay1", "TB_Start"));
  EXPECT_EQ(Widget<QLabel>("StaticText1")->text(), "1 / 2");

  ASSERT_TRUE(form->Controller().Run(Command::Pause));
  EXPECT_TRUE(Action("pauseplay1")->isChecked());
  EXPECT_TRUE(Shown("startplay1", "TB_Start"));
  ASSERT_TRUE(form->Controller().Run(Command::Play));
  form->Timer1Timer();
  EXPECT_FALSE(Action("pauseplay1")->isChecked());
}

// A checkable control flips itself when pressed; what it shows afterwards is
// the mode, also when the command could not change it.
TEST_F(CommandMirrorTest, CheckableControlsShowTheModeNotTheirLastPress) {
  Button("TB_Random")->click();
  EXPECT_TRUE(Button("TB_Random")->isChecked() && Action("random1")->isChecked());
  Button("TB_Random")->click();
  EXPECT_FALSE(Button("TB_Random")->isChecked() || Action("random1")->isChecked());

  Action("pauseplay1")->trigger();
  EXPECT_FALSE(Action("pauseplay1")->isChecked()) << "nothing plays, so nothing was paused";
}

} // namespace
