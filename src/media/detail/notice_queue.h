#pragma once

#include <QEvent>
#include <QObject>
#include <deque>
#include <functional>
#include <mutex>

// The media layer's notices to the event loop, posted from any thread and run
// there in their order. What a streaming thread puts in a notice travels
// through this queue's lock, which the thread checker sees; what crosses to
// the event loop through Qt is a bare event, in which nothing of the program's
// own is written on one thread and read on another behind Qt's locks, which
// the checker does not see. Events still queued die with it.
class GstNoticeQueue : public QObject {
public:
  void Post(std::function<void()> notice);

protected:
  bool event(QEvent* event) override;

private:
  std::mutex mutex_;
  std::deque<std::function<void()>> notices_;
};
