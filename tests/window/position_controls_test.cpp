/*
 * Tests ProgressBar1 on the main window as a seek control, a buffering gauge and a volume wheel,
 * and tests arrow-key seeking. Playing() opens one entry, sets the recording player to 10,000 long
 * and 5,000 in, and drains the calls recorded so far. After that, each TakeCalls sees only what
 * the test's own input caused. At() turns a fraction of the bar's width into a point on its middle
 * row.
 */
#include "platform/media_player.h"
#include "support/form_fixture.h"

#include <QTest>
#include <QWheelEvent>

namespace {

class PositionControlsTest : public FormTest {
protected:
  void Playing() {
    SetList({" /m/a.wav"}, 0);
    form->PlayStep(0);
    // The length and position are set after PlayStep, so the test's input sees these values rather
    // than whatever opening left.
    player.length = 10'000;
    player.position = 5'000;
    TakeCalls();
  }
  QProgressBar* Bar() const { return Widget<QProgressBar>("ProgressBar1"); }
  // On a bar 200 pixels wide, At(0.25) gives x = 50 on the row at half the bar's height.
  QPoint At(double fraction) const { return {int(fraction * Bar()->width()), Bar()->height() / 2}; }
  void Wheel(int notches) {
    // Each notch is DefaultDeltasPerStep, 120 units of vertical angle. The event goes straight to
    // the bar, with no window shown.
    QWheelEvent wheel(At(0.5), Bar()->mapToGlobal(At(0.5)), {},
                      {0, notches * QWheelEvent::DefaultDeltasPerStep}, Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(Bar(), &wheel);
  }
};

TEST_F(PositionControlsTest, TheBarSeeksWhereItIsClickedAndFollowsADrag) {
  form->show();
  QTest::mouseClick(Bar(), Qt::LeftButton, {}, At(0.25));
  EXPECT_TRUE(TakeCalls().empty()) << "nothing open, nothing to seek";

  Playing();
  QTest::mousePress(Bar(), Qt::LeftButton, {}, At(0.25));
  // The move has no button of its own, but the left button is held, so this is a drag.
  QMouseEvent drag(QEvent::MouseMove, At(0.75), Bar()->mapToGlobal(At(0.75)), Qt::NoButton,
                   Qt::LeftButton, {});
  QApplication::sendEvent(Bar(), &drag);
  QTest::mouseRelease(Bar(), Qt::LeftButton, {}, At(0.75));
  QMouseEvent hover(QEvent::MouseMove, At(0.5), Bar()->mapToGlobal(At(0.5)), Qt::NoButton,
                    Qt::NoButton, {});
  QApplication::sendEvent(Bar(), &hover);
  const std::vector<std::string> calls = TakeCalls();
  // Only the press and the drag seek; the final move has no buttons held.
  ASSERT_EQ(calls.size(), 2u) << "a move without the button held seeks nothing";
  // substr(5) skips "Seek ". A quarter of 10,000 is 2,500, and the 150 tolerance absorbs pixel
  // rounding.
  EXPECT_NEAR(std::stoi(calls[0].substr(5)), 2'500, 150);
  EXPECT_NEAR(std::stoi(calls[1].substr(5)), 7'500, 150);
  // The bar's value is the position divided by 100; a seek to 7,500 shows as 75.
  EXPECT_EQ(Bar()->value(), std::stoi(calls[1].substr(5)) / 100);
  EXPECT_EQ(player.mode, mpPlaying);
}

// A stream waiting for its buffer shows how full it is where its position
// would be, and says so; the position comes back once it plays on.
TEST_F(PositionControlsTest, TheBarSaysWhileAStreamBuffers) {
  Playing();
  player.buffering = 35;
  form->Timer1Timer();
  EXPECT_TRUE(Bar()->isTextVisible());
  EXPECT_EQ(Bar()->text(), QStringLiteral("バッファリング中 35%"));
  EXPECT_EQ(Bar()->value(), 35);
  player.buffering = -1;
  form->Timer1Timer();
  EXPECT_FALSE(Bar()->isTextVisible());
  // Once buffering is -1, the bar goes back to the position: 5,000 / 100 = 50.
  EXPECT_EQ(Bar()->value(), 50);
}

TEST_F(PositionControlsTest, TheArrowKeysSeekAFewSeconds) {
  Playing();
  form->show();
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  QTest::keyClick(form.get(), Qt::Key_Right);
  QTest::keyClick(form.get(), Qt::Key_Left);
  // From 5,000, Right is expected to seek to 10,000 and Left to 5,000.
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"Seek 10000", "Seek 5000"}));
}

TEST_F(PositionControlsTest, TheWheelOverTheBarTurnsTheVolume) {
  Wheel(-3);
  // Each notch moves the volume by 0.05: three down give 0.85, and one up gives 0.90.
  EXPECT_NEAR(player.volume, 0.85, 1e-9);
  Wheel(1);
  EXPECT_NEAR(player.volume, 0.90, 1e-9);
  Wheel(10);
  // Ten notches up stop at 1.0 and do not go past it.
  EXPECT_EQ(player.volume, 1.0);
}

} // namespace
