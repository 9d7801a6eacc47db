/*
 * Checks that AfterFirstPaint runs its callback exactly once, after the window's first paint and
 * not before the event loop runs, and not again when the window is exposed later. The
 * parameterised test starts an X11 or a Wayland server and reruns this same test program on it,
 * filtered to FirstPaintOnDisplay. It skips when the server or Qt's platform plug-in is missing.
 * The inner test skips unless it is running on such a display.
 */
#include "app/after_first_paint.h"
#include "display_server.h"
#include "support/skip_missing.h"
#include "support/wait.h"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The start's deferred work (the manual window, the media controls) must not
// hold back the main window's first picture, on either kind of display.
class AfterFirstPaintTest : public ::testing::TestWithParam<DisplayServer::Kind> {};

TEST_P(AfterFirstPaintTest, RunsOnceTheWindowHasBeenPainted) {
  const DisplayServer server(GetParam());
  if (!server.Problem().isEmpty())
    MDK_SKIP_MISSING() << server.Problem().toStdString();
  const DisplayTestRun run = RunTestsOnDisplay(server, QStringLiteral("FirstPaintOnDisplay.*"));
  if (!run.problem.isEmpty())
    MDK_SKIP_MISSING() << run.problem.toStdString();
  EXPECT_TRUE(run.passed) << run.output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(, AfterFirstPaintTest,
                         ::testing::Values(DisplayServer::Kind::X11, DisplayServer::Kind::Wayland));

class CountedPaints : public QWidget {
public:
  int paints = 0;

protected:
  // Counts every paint, so the callback can record how many came before it.
  void paintEvent(QPaintEvent*) override { ++paints; }
};

// Run by AfterFirstPaintTest.
TEST(FirstPaintOnDisplay, RunsOnceAfterTheFirstPaint) {
  if (!OnRealDisplay())
    GTEST_SKIP() << "runs on a display server of its own, started by AfterFirstPaintTest";
  CountedPaints window;
  window.resize(200, 100);
  window.show();
  QEventLoop loop;
  int runs = 0;
  int paintsBefore = 0;
  // The callback records the paint count at the moment it runs, then quits the loop so the checks
  // follow at once.
  AfterFirstPaint(window, [&] {
    ++runs;
    paintsBefore = window.paints;
    loop.quit();
  });
  // The callback must not run synchronously inside AfterFirstPaint.
  EXPECT_EQ(runs, 0) << "ran before the loop";
  // A ten-second bound ends the loop if the callback never runs, so the test fails instead of
  // hanging.
  QTimer::singleShot(10000, &loop, &QEventLoop::quit);
  loop.exec();
  ASSERT_EQ(runs, 1) << "did not run within 10 s";
  EXPECT_GE(paintsBefore, 1) << "ran before the window was painted";
  // A later exposure leaves it alone.
  const int paints = window.paints;
  // Hiding and showing brings a new paint; waiting for it shows that a later exposure does not run
  // the callback again.
  window.hide();
  window.show();
  EXPECT_TRUE(WaitFor([&] { return window.paints > paints; }, 10000));
  EXPECT_EQ(runs, 1);
}

} // namespace
