#pragma once

// Every command the user or another program can give the player. What each
// one is (its controls, keys, name, remote method, gate and action) is its
// row in the command table (control/command_table.h).
enum class Command {
  NewList,
  LoadList,
  SaveList,
  AppendFiles,
  Play,
  Pause,
  Stop,
  Previous,
  Next,
  RandomPlay,
  ContinuousPlay,
  HideInTray,
  RemoveSelected,
  CopySelected,
  PlayOrPause,
  VolumeUp,
  VolumeDown,
  ToggleSubtitles,
  ShowWindow,
  ShowManual,
  Exit
};
