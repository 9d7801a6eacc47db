#include "control/player_controller.h"

#include "platform/mdk_error.h"
#include "platform/media_player.h"

#include <algorithm>
#include <limits>

// A stream has no place to go to: a seek in it is refused without a word.
bool PlayerController::CanSeek() const {
  if (IsStreamAddress(state_.CurrentFile().toStdString()))
    return false;
  const int mode = player_.Mode();
  return mode == mpPlaying || mode == mpPaused;
}

std::int64_t PlayerController::Length() const {
  try {
    return player_.Length();
  } catch (const MdkError&) {
    // Nothing open: no length to show.
    return 0;
  }
}

std::int64_t PlayerController::Position() const {
  return player_.Position();
}

void PlayerController::SeekTo(std::int64_t positionMs) {
  if (!CanSeek())
    return;
  // A length not read yet (a file that has just begun) bounds nothing: the
  // media layer keeps the position within the media itself.
  const std::int64_t length = player_.Length();
  const std::int64_t target = std::clamp<std::int64_t>(
      positionMs, 0, length > 0 ? length : std::numeric_limits<std::int64_t>::max());
  player_.Seek(target);
  if (length != 0)
    SetProgress(int(target * 100 / length));
  emit Seeked(target);
}

void PlayerController::SeekBy(std::int64_t offsetMs) {
  if (CanSeek())
    SeekTo(player_.Position() + offsetMs);
}

double PlayerController::Volume() const {
  return player_.Volume();
}

void PlayerController::SetVolume(double level) {
  const double kept = std::clamp(level, 0.0, 1.0);
  if (kept == player_.Volume())
    return;
  player_.SetVolume(kept);
  emit VolumeChanged(kept);
}

void PlayerController::VolumeUp() {
  SetVolume(Volume() + kVolumeStep);
}

void PlayerController::VolumeDown() {
  SetVolume(Volume() - kVolumeStep);
}
