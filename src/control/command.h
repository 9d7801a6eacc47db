#pragma once

// What other programs may ask of the player (media keys, desktop media
// controls, a signal to end): each runs as the window's own control for it
// would, and only while the player can run it.
enum class Command {
  Play,
  Pause,
  Stop,
  Next,
  Previous,
  ShowWindow,
  Exit,
  RandomPlay,
  ContinuousPlay
};
