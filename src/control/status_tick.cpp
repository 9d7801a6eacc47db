#include "control/player_controller.h"

#include "platform/log_categories.h"
#include "platform/media_player.h"

#include <QTimer>
#include <cstdint>
#include <utility>

void PlayerController::Tick() {
  const int mode = FollowListAndMode();
  SetBuffering(mode == mpPlaying ? player_.Buffering() : -1);
  switch (mode) {
  case mpStopped:
    state_.SetTray(TrayState::Stopped);
    SetProgress(0);
    if (state_.ContinuousPlay())
      PlayStep(+1);
    break;
  case mpPlaying:
    if (player_.Length() != 0)
      SetProgress(int(player_.Position() * std::int64_t{100} / player_.Length()));
    break;
  case mpNotReady:
    // The media layer gave up a media that did not answer: nothing plays,
    // whatever was shown last.
    if (state_.Tray() == TrayState::Playing || state_.Tray() == TrayState::Paused) {
      state_.SetTray(TrayState::Stopped);
      SetProgress(0);
    }
    break;
  default:
    break;
  }

  const bool handOffsSettled = CollectHandOffFiles();

  // Every wakeup of an idle program costs its battery more than the tick
  // itself, so the poll stops once the next tick could only repeat this one:
  // the mode holds until the program changes it, and every hand-off directory
  // is watched and settled. WakePoll starts it again on anything that can
  // change that. It stops only after a whole calm interval, so that what a
  // command set going (a report the media layer had on its way) has landed.
  // Part files of launches that died wait for the next wake to be swept: they
  // hold nothing that was handed over.
  const bool modeHolds =
      mode == mpNotReady || mode == mpPaused || (mode == mpStopped && !state_.ContinuousPlay());
  if (!std::exchange(pollStirred_, false) && modeHolds && handOffsSettled && poll_->isActive()) {
    poll_->stop();
    qCDebug(PollLog) << "the poll rests";
  }
}

void PlayerController::WakePoll() {
  if (finished_)
    return;
  pollStirred_ = true;
  if (pollsByItself_ && !poll_->isActive())
    poll_->start();
}
