/*
 * Decides which commands may run. The playable count and the selection set the states first, and
 * then the player's mode overrides start, stop and pause.
 */
#include "control/command_states.h"

#include "platform/media_player.h"

CommandStates FollowStates(CommandStates states, int playable, bool selected, int mode) {
  if (playable == 0) {
    states.start = states.stop = states.pause = states.next = false;
  } else {
    if (selected)
      states.start = states.stop = states.pause = true;
    // Next and previous need two or more playable entries.
    states.next = states.previous = playable >= 2;
    states.save = true;
  }
  switch (mode) {
  case mpStopped:
    states.start = playable != 0;
    states.stop = states.pause = false;
    break;
  case mpPlaying:
    states.pauseChecked = false;
    states.start = false;
    states.stop = states.pause = true;
    break;
  case mpPaused:
    states.start = states.stop = true;
    states.pause = false;
    break;
  default:
    break;
  }
  return states;
}
