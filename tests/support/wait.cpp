/*
 * Both waits share one polling loop: check the condition, run events if asked, sleep 2 ms, and
 * stop once the timeout has elapsed.
 */
#include "support/wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace {

bool Poll(const std::function<bool()>& condition, int timeoutMs, bool runEvents) {
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > timeoutMs)
      return condition();
    if (runEvents)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(2);
  }
  return true;
}

} // namespace

bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
  return Poll(condition, timeoutMs, true);
}

bool WaitWithoutEvents(const std::function<bool()>& condition, int timeoutMs) {
  return Poll(condition, timeoutMs, false);
}
