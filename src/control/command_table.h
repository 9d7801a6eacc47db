#pragma once

#include "control/command.h"
#include "control/command_states.h"

#include <QKeyCombination>
#include <array>
#include <optional>
#include <span>
#include <string_view>

class PlayerController;

// One row per command: everything that reaches it and everything that says
// whether it may run. The window binds its controls, keys and spoken names
// from here, the desktop's media controls their methods, and the controller
// its gate and its action; a new command is a row and its action.
struct CommandRow {
  Command command;
  // The menu item and the toolbar button that run it, by their names in the
  // window's form; empty where it has none.
  std::string_view item;
  std::string_view button;
  // What a screen reader says of its button (in the window's translations).
  const char* spokenName;
  // Keys that run it anywhere in the window.
  std::array<QKeyCombination, 2> keys;
  // The method of the desktop's media controls that runs it; empty for none.
  std::string_view remoteMethod;
  // The command state that must allow it; null where it may always run.
  std::optional<bool> CommandStates::*gate;
  void (PlayerController::*action)();
};

// In the toolbar's order first: that is the order Tab takes its buttons in.
std::span<const CommandRow> CommandTable();
const CommandRow& RowOf(Command command);
// The row whose remote method has this name, or null.
const CommandRow* RowOfRemoteMethod(std::string_view method);
