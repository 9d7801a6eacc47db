/*
 * Switches the media player's subtitles between shown and hidden.
 */
#include "control/player_controller.h"

#include "platform/media_player.h"

void PlayerController::ToggleSubtitles() {
  player_.SetSubtitlesShown(!player_.SubtitlesShown());
}
