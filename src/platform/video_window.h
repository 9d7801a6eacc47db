#pragma once

#include <QImage>
#include <QRasterWindow>
#include <QSize>
#include <QString>
#include <QTimer>
#include <functional>

// The top-level window a video plays in: one of the program's own windows,
// so that it carries the program's class, app id and icon, titled with the
// media's file name. It stays hidden until a frame comes.
class VideoWindow : public QRasterWindow {
public:
  // subtitleKey runs on V, where a viewer turns the subtitles off and on.
  VideoWindow(const QString& title, std::function<void()> subtitleKey);

  // Shows the frame at the picture's display size (pixels of the frame times
  // its pixel aspect). The first frame sizes the window and shows it, unless
  // the user has closed the window since it was last retired.
  void ShowFrame(const QImage& frame, QSize displaySize);
  // Hides the window, out of full screen, and lets go of its frame; the next
  // frame shows it again.
  void Retire();

protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // F, F11 and a double-click switch full screen on and off; Esc leaves it.
  // V turns the subtitles off and on.
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  // In full screen the pointer hides over a still picture.
  void mouseMoveEvent(QMouseEvent* event) override;

private:
  void SetFullScreen(bool on);
  void ShowPointer();

  std::function<void()> subtitleKey_;
  QImage frame_;
  QTimer pointerIdle_;
  QSize displaySize_;
  bool sized_ = false;
  // Closed by the user: the media plays on, and its frames must not pull the
  // window back up.
  bool dismissed_ = false;
};
