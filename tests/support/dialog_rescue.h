#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

// Closes a modal dialog that the test failed to answer within 10 s, so that
// it cannot block the run.
class DialogRescue {
public:
  DialogRescue() {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [] {
      if (QWidget* modal = QApplication::activeModalWidget())
        modal->close();
    });
    timer_.start(10000);
  }

private:
  QTimer timer_;
};
