#pragma once

#include <QObject>
#include <Qt>

class QWidget;

// Whether a key was pressed in one window. A key that closes another window
// as it goes down (Esc in a dialog, a menu or the manual) comes up in the
// window that is active next, which must not take that release for its own.
class KeyPressOrigin : public QObject {
public:
  KeyPressOrigin(QWidget& window, Qt::Key key);

  // Whether the key now let go was pressed in the window; the press is used up.
  bool TakePressedHere();
  // A part of the window took the press for its own (Esc closing the find
  // field): its release has nothing left to do.
  void UseUp() { pressedHere_ = false; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QWidget& window_;
  Qt::Key key_;
  bool pressedHere_ = false;
};
