/*
 * Drives the main window through the form fixture and checks how play modes and the Esc key reach
 * the player. Mode tests act through menu items, toolbar buttons or the controller itself, then
 * read back every control. Esc tests send key events and read the player calls the fixture
 * records, discarding earlier ones with TakeCalls so that each check sees only what its own keys
 * caused.
 */
#include "support/form_fixture.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <functional>

namespace {

using TransportTest = FormTest;

// Both controls of a mode, the menu item and the toolbar button, show the
// controller's mode, whether one of them changed it or a command that
// reached the controller some other way.
TEST_F(TransportTest, BothControlsOfAModeShowItWhicheverCommandChangedIt) {
  SetList({" /m/a.wav", " /m/b.wav"}, 1);
  // Each row's expected checks are the state after all earlier rows, so the order matters: the
  // stop in the third row clears continuous play but keeps random on, and the fourth row turns
  // continuous play back on.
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
  // Any error the window reported during the steps fails the test, and the join prints them all.
  EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(TransportTest, AnEscReleasedOnTheWindowStopsThePlayer) {
  SetList({" /m/a.wav"}, 0);
  const auto esc = [this](QEvent::Type type, bool autoRepeat) {
    QKeyEvent key(type, Qt::Key_Escape, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(form.get(), &key);
  };
  // With a list set but nothing played yet, a full press and release still asks the player to
  // stop, which yields exactly one error.
  esc(QEvent::KeyPress, false);
  esc(QEvent::KeyRelease, false);
  EXPECT_EQ(errors.size(), 1) << "Stop with nothing open shows the player's error";
  form->PlayStep(0);
  TakeCalls();
  esc(QEvent::KeyPress, false);
  // An auto-repeated release arrives while the key is still held, so it must not count as letting
  // go.
  esc(QEvent::KeyRelease, true);
  esc(QEvent::KeyPress, true);
  EXPECT_TRUE(TakeCalls().empty()) << "a key held down stops nothing until it is let go";
  // Only this real release stops, and only once.
  esc(QEvent::KeyRelease, false);
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"Stop"}));
}

// An Esc that closed another window as it went down comes up in this one:
// a dialog's, a menu's or the manual's Esc stops nothing.
TEST_F(TransportTest, AnEscThatClosedAnotherWindowStopsNothing) {
  SetList({" /m/a.wav"}, 0);
  form->show();
  const struct {
    const char* label;
    std::function<QWidget*()> open;
  } others[] = {
      {"a dialog",
       [this] {
         auto* dialog = new QDialog(form.get());
         dialog->setAttribute(Qt::WA_DeleteOnClose);
         dialog->show();
         return dialog;
       }},
      {"a menu",
       [this] {
         auto* menu = new QMenu(form.get());
         menu->setAttribute(Qt::WA_DeleteOnClose);
         menu->addAction(QStringLiteral("item"));
         menu->popup(form->geometry().center());
         return menu;
       }},
  };
  for (const auto& other : others) {
    SCOPED_TRACE(other.label);
    form->PlayStep(0);
    TakeCalls();
    // QPointer turns null when WA_DeleteOnClose deletes the window on closing, so the wait below
    // can handle a deleted window as well as a hidden one.
    QPointer<QWidget> window = other.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QTest::keyPress(window, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isNull() || !window->isVisible(); }));
    // The release goes to the main window, as when the other window vanished between the key going
    // down and coming up.
    QTest::keyRelease(form.get(), Qt::Key_Escape);
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_EQ(player.mode, mpPlaying);
  }
  QTest::keyClick(form.get(), Qt::Key_Escape);
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"Stop"})) << "the window's own Esc stops";
}

} // namespace
