/*
 * Switches random and continuous play on and off, keeping their marker entries in the list in step
 * with the modes: turning a mode on inserts its marker at or near the top, and turning it off
 * removes every copy of that marker; the Set methods change only the mode.
 */
#include "control/player_controller.h"

#include "rules/entry_rules.h"

#include <algorithm>

void PlayerController::DeleteEveryEntry(const QByteArray& text) {
  // The index advances only when nothing was deleted, since a deletion shifts the next entry into
  // place i.
  for (int i = 0; i < list_.Count();) {
    if (list_.Item(i) == text)
      list_.Delete(i);
    else
      ++i;
  }
}

void PlayerController::ToggleRandomPlay() {
  const bool on = !state_.RandomPlay();
  state_.SetRandomPlay(on);
  if (!on) {
    DeleteEveryEntry(kRandomMarker);
    return;
  }
  list_.Insert(0, kRandomMarker);
  state_.ForgetPlayed();
}

void PlayerController::ToggleContinuousPlay() {
  const bool on = !state_.ContinuousPlay();
  state_.SetContinuousPlay(on);
  if (on) {
    // Below the random marker; a list emptied by hand has no index 1 to take.
    list_.Insert(std::min(state_.RandomPlay() ? 1 : 0, list_.Count()), kAutoplayMarker);
  } else {
    DeleteEveryEntry(kAutoplayMarker);
  }
  StartPlay();
}

void PlayerController::SetRandomPlay(bool on) {
  state_.SetRandomPlay(on);
}

void PlayerController::SetContinuousPlay(bool on) {
  state_.SetContinuousPlay(on);
}
