#pragma once

#include <string>
#include <vector>

// The command line is the user's: every argument is a media path, used as it
// stands, even one that begins with "-". Only "--help", "-h", "--version" and
// the transport options ("--next" and its kin, which drive the running
// player) are options, and a first "--" ends them, so "-- --help" is a file.
struct CommandLine {
  enum class Action { Play, Help, Version, Transport };
  // The first option wins when there are several; paths are then empty.
  Action action = Action::Play;
  std::vector<std::string> paths;
  // For a transport option: the running player's command, by the name of
  // its remote method ("Next").
  std::string command;
};

CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// What --help and --version print, each ending in a line end.
std::string UsageText();
std::string VersionText();
