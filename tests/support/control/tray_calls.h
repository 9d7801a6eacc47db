#pragma once

#include "control/player_controller.h"
#include "support/fakes.h"

#include <QObject>
#include <string>

// Puts each tray state that the controller announces into the call log, in
// its place among the player's calls, with the title the tray would show
// beside it: "Tray Playing (a.wav)", "Tray Paused (a.wav)", "Tray Stopped".
// A state set again is no announcement, so it leaves no record.
inline void RecordTrayStates(PlayerController& control, CallLog& log) {
  QObject::connect(&control.State(), &PlayerState::Changed, &control,
                   [&control, &log](PlayerState::Change what) {
                     if (what != PlayerState::Change::Playing)
                       return;
                     const PlayerState& state = control.State();
                     const std::string title = " (" + state.CurrentTitle().toStdString() + ")";
                     switch (state.Tray()) {
                     case TrayState::Playing:
                       return log.Add("Tray Playing" + title);
                     case TrayState::Paused:
                       return log.Add("Tray Paused" + title);
                     case TrayState::Stopped:
                       return log.Add("Tray Stopped");
                     case TrayState::Unset:
                       return log.Add("Tray Unset");
                     }
                   });
}
