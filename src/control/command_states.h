#pragma once

#include <optional>

// Which of the commands that come and go may run now. A state the poll has
// never set is unknown: the window then keeps what its form says (menu items
// on, toolbar buttons off), and a remote request finds the command runnable,
// as the menu item is.
struct CommandStates {
  std::optional<bool> start;
  std::optional<bool> stop;
  std::optional<bool> pause;
  std::optional<bool> next;
  std::optional<bool> previous;
  std::optional<bool> save;
  // The pause item's check: set by a pause, cleared once the player plays.
  bool pauseChecked = false;

  bool operator==(const CommandStates&) const = default;
};

// The states after a look at the list and the player. Some states are left
// as they were in some cases (save, once on, stays on; with nothing selected
// and the player neither stopped, playing nor paused, start, stop and pause
// keep theirs), so the states before the look are part of the answer.
CommandStates FollowStates(CommandStates states, int playable, bool selected, int mode);
