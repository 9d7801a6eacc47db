/*
 * Each Post queues a function under the lock and posts one bare event; each such event runs the
 * oldest queued function, outside the lock.
 */
#include "media/detail/notice_queue.h"

#include <QCoreApplication>
#include <utility>

namespace {

const QEvent::Type kNotice = QEvent::Type(QEvent::registerEventType());

} // namespace

void GstNoticeQueue::Post(std::function<void()> notice) {
  {
    const std::lock_guard lock(mutex_);
    notices_.push_back(std::move(notice));
  }
  QCoreApplication::postEvent(this, new QEvent(kNotice));
}

bool GstNoticeQueue::event(QEvent* event) {
  if (event->type() != kNotice)
    return QObject::event(event);
  std::function<void()> notice;
  {
    const std::lock_guard lock(mutex_);
    if (notices_.empty())
      return true;
    notice = std::move(notices_.front());
    notices_.pop_front();
  }
  notice();
  return true;
}
