#include "window/key_press_origin.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <utility>

KeyPressOrigin::KeyPressOrigin(QWidget& window, Qt::Key key)
    : QObject(&window), window_(window), key_(key) {
  // Every press, wherever it is delivered: the focused widget may take the
  // press for itself before the window would see it.
  QApplication::instance()->installEventFilter(this);
}

bool KeyPressOrigin::TakePressedHere() {
  return std::exchange(pressedHere_, false);
}

bool KeyPressOrigin::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == key_ && !key->isAutoRepeat())
      pressedHere_ = static_cast<QWidget*>(watched)->window() == &window_;
  }
  return false;
}
