#include "support/form_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <functional>

namespace {

using TransportTest = FormTest;

// Both controls of a mode, the menu item and the toolbar button, show the
// controller's mode, whether one of them changed it or a command that
// reached the controller some other way.
TEST_F(TransportTest, BothControlsOfAModeShowItWhicheverCommandChangedIt) {
  SetList({" /m/a.wav", " /m/b.wav"}, 1);
  const struct {
    const char* what;
    std::function<void()> act;
    bool random, continuous;
  } steps[] = {
      {"the random item", [this] { Action("random1")->trigger(); }, true, false},
      {"the continuous play button", [this] { Button("TB_AutoPlay")->click(); }, true, true},
      {"a stop past the window's controls", [this] { form->Controller().StopPlay(); }, true, false},
      {"the continuous play item", [this] { Action("autorepeat1")->trigger(); }, true, true},
      {"the random button", [this] { Button("TB_Random")->click(); }, false, true},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    EXPECT_EQ(Action("random1")->isChecked(), step.random);
    EXPECT_EQ(Button("TB_Random")->isChecked(), step.random);
    EXPECT_EQ(Action("autorepeat1")->isChecked(), step.continuous);
    EXPECT_EQ(Button("TB_AutoPlay")->isChecked(), step.continuous);
  }
  EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(TransportTest, AnEscReleasedOnTheWindowStopsThePlayer) {
  SetList({" /m/a.wav"}, 0);
  const auto releaseEsc = [this](bool autoRepeat) {
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(form.get(), &release);
  };
  releaseEsc(false);
  EXPECT_EQ(errors.size(), 1) << "Stop with nothing open shows the player's error";
  form->PlayStep(0);
  TakeCalls();
  releaseEsc(true);
  EXPECT_TRUE(TakeCalls().empty()) << "a key held down stops nothing until it is let go";
  releaseEsc(false);
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"Stop"}));
}

} // namespace
