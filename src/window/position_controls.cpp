/*
 * Makes the progress bar a seek and volume control through the form's event filter, and binds Left
 * and Right to seek five seconds back or on. Every controller call runs through RunHandler.
 */
#include "Mdkmain.h"

#include "platform/media_player.h"
#include "ui_Mdkmain.h"

#include <QMouseEvent>
#include <QShortcut>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {

constexpr std::int64_t kKeySeekMs = 5000;

} // namespace

// The bar is where the file is: a click sends it there, a drag follows the
// mouse, the wheel turns the volume. The arrow keys that the list leaves
// alone seek by a few seconds.
void TForm1::BindPositionControls() {
  ui_->ProgressBar1->installEventFilter(this);
  for (auto [key, offset] : {std::pair{Qt::Key_Left, -kKeySeekMs}, {Qt::Key_Right, kKeySeekMs}}) {
    auto* shortcut = new QShortcut(QKeySequence(key), this);
    connect(shortcut, &QShortcut::activated, this,
            [this, offset] { RunHandler([this, offset] { controller_.SeekBy(offset); }); });
  }
}

void TForm1::TurnVolume(int notches, QPoint tipAt, QWidget* tipOwner) {
  RunHandler([this, notches] {
    // Each wheel notch moves the volume by kVolumeStep; two notches down take off two steps.
    controller_.SetVolume(controller_.Volume() + notches * PlayerController::kVolumeStep);
  });
  // The tip shows the volume after the change as a percentage: 0.5 reads "Volume 50%".
  QToolTip::showText(
      tipAt, QStringLiteral("Volume %1%").arg(std::lround(controller_.Volume() * 100)), tipOwner);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched != ui_->ProgressBar1)
    return QWidget::eventFilter(watched, event);
  QWidget* bar = ui_->ProgressBar1;
  switch (event->type()) {
  case QEvent::MouseButtonPress:
  case QEvent::MouseMove: {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // Only a left-button press or drag seeks; a zero width would divide by zero below.
    if (!(mouse->buttons() & Qt::LeftButton) || bar->width() <= 0)
      break;
    // A click at x 150 on a 300-wide bar gives 0.5 and seeks to the middle; dragging past either
    // end clamps to 0 or 1.
    const double fraction = std::clamp(mouse->position().x() / bar->width(), 0.0, 1.0);
    RunHandler([this, fraction] {
      if (controller_.CanSeek())
        controller_.SeekTo(std::llround(fraction * double(controller_.Length())));
    });
    return true;
  }
  case QEvent::Wheel: {
    const auto* wheel = static_cast<QWheelEvent*>(event);
    // A standard notch is 120 units; the division truncates, so a touchpad delta of 60 gives zero
    // notches and is passed on.
    const int notches = wheel->angleDelta().y() / QWheelEvent::DefaultDeltasPerStep;
    if (notches == 0)
      break;
    TurnVolume(notches, wheel->globalPosition().toPoint(), bar);
    return true;
  }
  default:
    break;
  }
  return QWidget::eventFilter(watched, event);
}
