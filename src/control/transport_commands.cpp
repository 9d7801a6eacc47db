#include "control/player_controller.h"

#include "platform/mdk_error.h"
#include "platform/media_player.h"
#include "rules/entry_rules.h"

// A step waiting for its open goes no further: a failure of that open
// marks its entry and plays nothing else.
void PlayerController::StopPlayback() {
  DropWaitingStep();
  if (player_.Mode() == mpPlaying || player_.Mode() == mpPaused) {
    state_.SetTray(TrayState::Stopped);
    player_.Stop();
  }
}

void PlayerController::StartPlay() {
  if (player_.Mode() == mpPaused) {
    state_.SetTray(TrayState::Playing);
    player_.Play();
    return;
  }
  PlayStep(+1);
}

void PlayerController::StopPlay() {
  StopPlayback();
  // The <autoplay> marker stays: only its toggle takes markers out.
  state_.SetContinuousPlay(false);
}

void PlayerController::PausePlay() {
  if (player_.Mode() != mpPlaying)
    return;
  player_.Pause();
  CommandStates states = display_.states;
  states.pauseChecked = true;
  SetStates(states);
  state_.SetTray(TrayState::Paused);
}

void PlayerController::NextFile() {
  StopPlayback();
  PlayStep(+1);
}

void PlayerController::PreviousFile() {
  StopPlayback();
  PlayStep(-1);
}

void PlayerController::PlaySelectedEntry() {
  StopPlayback();
  PlayStep(0);
}

void PlayerController::OpenSelected() {
  const int mode = player_.Mode();
  if (mode >= mpPlaying && mode <= mpOpen)
    return;
  const int index = list_.ItemIndex();
  if (index < 0)
    return;
  const QByteArray entry = list_.Item(index);
  if (IsUnplayable(entry)) {
    list_.SetItemIndex(-1);
    return;
  }
  player_.SetFileName(FileNameForListClick(entry).toStdString());
  // A failure is marked, not reported: the rewritten entry is the report.
  BeginOpenOf({index, entry, false});
}

void PlayerController::KeyReleased(int key) {
  if (key != Qt::Key_Escape)
    return;
  DropWaitingStep();
  player_.Stop();
}
