#pragma once

#include "rules/handoff_writer.h"

#include <ostream>
#include <string>
#include <vector>

// A second launch: one hand-off file that carries every argument in order,
// relative names made absolute against currentDirectory. What could not be
// handed over is named on errors. Returns the exit code, 1 in every case.
int RunSecondLaunch(const std::vector<std::string>& arguments, const HandOffPlaces& places,
                    const std::string& currentDirectory, std::ostream& errors);

// A launch with a transport option while a player runs: the command goes to
// it in a hand-off of its own. Returns the exit code: 0 once it is handed
// over, 1 (with the reason on errors) when it could not be.
int RunTransportLaunch(const std::string& command, const HandOffPlaces& places,
                       std::ostream& errors);
