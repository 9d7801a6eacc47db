#include "app/after_first_paint.h"

#include <QEvent>
#include <QTimer>
#include <QWindow>
#include <utility>

namespace {

// Watches the window's first exposure; the paint that answers it is made
// while the exposure is delivered, so work posted from here runs after it.
class FirstPaintWatch : public QObject {
public:
  FirstPaintWatch(QWidget& window, std::function<void()> work)
      : QObject(&window), window_(window.windowHandle()), work_(std::move(work)) {
    window_->installEventFilter(this);
    QTimer::singleShot(kLatestMs, this, [this] { Run(); });
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Expose && window_->isExposed())
      QTimer::singleShot(0, this, [this] { Run(); });
    return QObject::eventFilter(watched, event);
  }

private:
  static constexpr int kLatestMs = 1000;

  void Run() {
    if (!work_)
      return;
    window_->removeEventFilter(this);
    const std::function<void()> work = std::exchange(work_, nullptr);
    deleteLater();
    work();
  }

  QWindow* window_;
  std::function<void()> work_;
};

} // namespace

void AfterFirstPaint(QWidget& window, std::function<void()> work) {
  window.winId();
  new FirstPaintWatch(window, std::move(work));
}
