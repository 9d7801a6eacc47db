#pragma once

#include "control/player_controller.h"
#include "support/control/recording_effects.h"
#include "support/fakes.h"

#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

// How many positions the shuffle holds as played in its cycle.
int PlayedPositions(const PlayerState& state);

// The controller on recording fakes in a temporary program directory, with
// a poll that runs only when a test calls Tick, and what it asks of a view
// recorded.
class ControllerTest : public ::testing::Test {
public:
  ControllerTest();
  ~ControllerTest() override;

  // Makes a fresh controller (Start not yet run).
  void Rebuild() { Rebuild(player, false); }
  // A controller over another player, or with its poll running by itself.
  void Rebuild(MediaPlayer& withPlayer, bool pollsByItself);
  // Entries and selection in one go, without running any command.
  void SetList(const std::vector<QByteArray>& entries, int selected = -1);
  std::vector<QByteArray> Entries() const { return control->List().Items(); }
  Playlist& TheList() { return control->List(); }
  const CommandStates& States() const { return control->Shown().states; }
  QTimer* Poll() const;
  int PlayedCount() const { return PlayedPositions(control->State()); }
  std::vector<std::string> TakeCalls() { return log.Take(); }

  QTemporaryDir programDir;
  CallLog log;
  RecordingMediaPlayer player{log};
  ScriptedRandom random;
  RecordingEffects effects;
  ScriptedDialogs& dialogs = effects.dialogs;
  QStringList& errors = effects.errors;
  std::unique_ptr<PlayerController> control;
};
