#include "control/player_controller.h"

#include "control/interface_effects.h"
#include "platform/media_player.h"

#include <QTimer>
#include <utility>

// Shown from the event loop once the step that met the problem has ended: a
// modal box in the middle of a step would let the poll's ticks run into it.
void PlayerController::ShowLater(const QString& message) {
  QTimer::singleShot(0, this, [this, message] { ui_.ShowError(message); });
}

// Every file would fail the same way while the output is broken, so the
// user hears of it once, not at every file that continuous play, a hand-off
// or a draw tries next.
void PlayerController::ReportOutputFailure(const QString& message) {
  if (!std::exchange(outputFailing_, true))
    ShowLater(message);
}

void PlayerController::ReportOutputNotice() {
  outputFailing_ = false;
  if (const std::string notice = player_.TakeOutputNotice(); !notice.empty())
    ShowLater(QString::fromLocal8Bit(notice));
}
