/*
 * Shows decoded frames in a raster window that appears with the first frame and sizes itself to
 * it, painting the picture at its display proportions. Keys and double-clicks switch full screen
 * through SetFullScreen, which restarts a single-shot timer that blanks the cursor once it runs
 * out; every mouse move shows the pointer again. A user's close sets dismissed_, which keeps later
 * frames from showing the window until Retire clears it.
 */
#include "platform/video_window.h"

#include "platform/pictures.h"
#include "platform/resources.h"

#include <QCloseEvent>
#include <QCursor>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <chrono>

namespace {

// How long the pointer stays over a picture in full screen once it stops.
constexpr std::chrono::milliseconds kPointerIdle{2000};

} // namespace

VideoWindow::VideoWindow(const QString& title, std::function<void()> subtitleKey)
    : subtitleKey_(std::move(subtitleKey)) {
  InitResources();
  setTitle(title);
  setIcon(PictureIcon(QStringLiteral(":/icons/mainicon")));
  pointerIdle_.setSingleShot(true);
  pointerIdle_.setInterval(kPointerIdle);
  QObject::connect(&pointerIdle_, &QTimer::timeout, this, [this] {
    // Checked again at timeout, so a window that is not full screen never loses its pointer.
    if (windowStates() & Qt::WindowFullScreen)
      setCursor(Qt::BlankCursor);
  });
}

void VideoWindow::SetFullScreen(bool on) {
  setWindowStates(on ? Qt::WindowFullScreen : Qt::WindowNoState);
  ShowPointer();
}

void VideoWindow::ShowPointer() {
  // Each call shows the cursor and restarts the timer from zero, so the idle time counts from the
  // last movement.
  unsetCursor();
  if (windowStates() & Qt::WindowFullScreen)
    pointerIdle_.start();
  else
    pointerIdle_.stop();
}

void VideoWindow::keyPressEvent(QKeyEvent* event) {
  const bool full = windowStates() & Qt::WindowFullScreen;
  if (event->key() == Qt::Key_F || event->key() == Qt::Key_F11)
    SetFullScreen(!full);
  else if (event->key() == Qt::Key_Escape && full)
    SetFullScreen(false);
  else if (event->key() == Qt::Key_V && subtitleKey_)
    subtitleKey_();
  else
    QRasterWindow::keyPressEvent(event);
}

void VideoWindow::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton)
    SetFullScreen(!(windowStates() & Qt::WindowFullScreen));
}

void VideoWindow::mouseMoveEvent(QMouseEvent* event) {
  ShowPointer();
  QRasterWindow::mouseMoveEvent(event);
}

void VideoWindow::ShowFrame(const QImage& frame, QSize displaySize) {
  frame_ = frame;
  displaySize_ = displaySize;
  // sized_ is never cleared, not even by Retire, so only the first frame ever resizes and later
  // media keep the size the user left.
  if (!sized_) {
    sized_ = true;
    resize(displaySize);
  }
  if (!isVisible() && !dismissed_) {
    // Under Wayland the platform window learns of the icon, which its title
    // bar draws, only when it is set while that window exists; closing the
    // window destroys it.
    if (handle() == nullptr) {
      create();
      setIcon(icon());
    }
    show();
  }
  update();
}

void VideoWindow::Retire() {
  SetFullScreen(false);
  hide();
  frame_ = QImage();
  dismissed_ = false;
}

void VideoWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect area(QPoint(), size());
  if (frame_.isNull()) {
    painter.fillRect(area, Qt::black);
    return;
  }
  // A window the user has resized keeps the picture's proportions.
  QRect target(QPoint(), displaySize_.scaled(area.size(), Qt::KeepAspectRatio));
  target.moveCenter(area.center());
  // The fill is needed only where the picture leaves bands uncovered.
  if (target != area)
    painter.fillRect(area, Qt::black);
  painter.drawImage(target, frame_);
}

void VideoWindow::closeEvent(QCloseEvent* event) {
  dismissed_ = true;
  QRasterWindow::closeEvent(event);
}
