#include "control/player_controller.h"

#include "platform/media_player.h"
#include "rules/entry_rules.h"
#include "rules/media_types.h"

#include <QFile>

// Continuous play in order goes on with the first playable entry after the
// selected one, passing markers and failed entries as the steps of the poll
// would. Random play goes on with what the step's draws would give: the step
// taken when it plays draws from the same seed.
void PlayerController::PrepareContinuation() {
  if (player_.Mode() == mpPlaying)
    PrepareContinuationAfter(list_.ItemIndex(), false);
}

// Before an open the media layer is told in any case: the file it was told
// before may have gone with the media that took it. Only a sound follows a
// sound without a gap: the media layer's switch to a file with other streams
// (a video after a sound, or a sound after one) can stall for good, so such a
// file starts anew when the step opens it.
void PlayerController::PrepareContinuationAfter(int index, bool beforeOpen) {
  const QByteArray current =
      index >= 0 && index < list_.Count() ? FileNameForPlayStep(list_.Item(index)) : QByteArray();
  QByteArray next;
  if (state_.ContinuousPlay() && state_.RandomPlay()) {
    const int drawn = state_.PreviewRandomStep(list_.Count());
    if (drawn >= 0)
      next = FileNameForPlayStep(list_.Item(drawn));
  } else if (state_.ContinuousPlay()) {
    const int count = list_.Count();
    for (int walked = 0; walked < count; ++walked) {
      index = index < count - 1 ? index + 1 : 0;
      const QByteArray& entry = list_.Item(index);
      if (!IsUnplayable(entry)) {
        next = FileNameForPlayStep(entry);
        break;
      }
    }
  }
  if (IsVideoName(QFile::decodeName(current)) || IsVideoName(QFile::decodeName(next)))
    next.clear();
  if (next == prepared_ && !beforeOpen)
    return;
  prepared_ = next;
  player_.PrepareNext(next.toStdString());
}

// The media layer went on with fileName: the step that the end of the file
// before would have taken is taken now, as it stands, and finds it playing
// already. What is heard is what the media layer says, not what was last
// prepared: where the list or the modes changed after it had taken the file,
// the step leads elsewhere and opens what it leads to, and with continuous
// play switched off the file that slipped in is stopped, as the end of the
// file before would have left the player.
void PlayerController::TakeContinuation(const QByteArray& fileName) {
  prepared_.clear();
  // The end of the file before, as the poll would have seen it: whoever
  // shows the state hears of the file that follows, even with the window
  // hidden.
  state_.SetTray(TrayState::Stopped);
  SetProgress(0);
  if (!state_.ContinuousPlay()) {
    mediaIsCurrent_ = false;
    player_.Stop();
    return;
  }
  continuing_ = fileName;
  // The steps draw as the preview did, whatever the clock says now.
  repeatDraws_ = true;
  lastOutcome_ = StepOutcome::Refused;
  for (int tries = list_.Count(); tries > 0 && lastOutcome_ == StepOutcome::Refused; --tries)
    PlayStep(+1);
  continuing_.clear();
  repeatDraws_ = false;
}
