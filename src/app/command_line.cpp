/*
 * Turns the program's arguments into a CommandLine and writes the help and version texts. One
 * table of transport options serves both: the parser maps a matching argument to the running
 * player's command, and the usage text lists each option with its help line.
 */
#include "app/command_line.h"

namespace {

struct TransportOption {
  const char* option;
  const char* command;
  const char* help;
};

// Matched by exact string equality, and listed in the usage text in this order.
constexpr TransportOption kTransportOptions[] = {
    {"--play-pause", "PlayPause", "pause the running player if it plays, else play"},
    {"--play", "Play", "play in the running player"},
    {"--pause", "Pause", "pause the running player"},
    {"--stop", "Stop", "stop the running player"},
    {"--next", "Next", "play the next file in the running player"},
    {"--previous", "Previous", "play the previous file in the running player"},
};

} // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  bool optionsEnded = false;
  for (const std::string& argument : arguments) {
    // Only the first "--" ends the options: a later "--" lands here and becomes a path.
    if (optionsEnded) {
      line.paths.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    // The first option returns at once, so paths gathered before it are dropped and later
    // arguments are never read: "a.mp3 --help" gives Help with no paths.
    if (argument == "--help" || argument == "-h")
      return {CommandLine::Action::Help, {}, {}};
    if (argument == "--version")
      return {CommandLine::Action::Version, {}, {}};
    for (const TransportOption& transport : kTransportOptions)
      if (argument == transport.option)
        return {CommandLine::Action::Transport, {}, transport.command};
    line.paths.push_back(argument);
  }
  return line;
}

std::string UsageText() {
  std::string text = "Usage: mellowdeck [--] [FILE]...\n"
                     "       mellowdeck OPTION\n"
                     "Plays the media files and keeps them in its list; while a player runs,\n"
                     "hands them to it instead.\n"
                     "\n"
                     "  -h, --help        show this help and exit\n"
                     "      --version     show the version and exit\n";
  for (const TransportOption& transport : kTransportOptions) {
    std::string option = std::string("      ") + transport.option;
    // Pads to a 20-column field so the help texts line up: "      --next" is 12 characters and
    // gets 8 spaces.
    option.resize(20, ' ');
    text += option + transport.help + "\n";
  }
  text += "  --                end the options: every later argument is a file\n"
          "\n"
          "The options that drive the running player end with 0 once it has the\n"
          "command, and with 1 when no player runs.\n";
  return text;
}

std::string VersionText() {
  // MDK_VERSION must expand to a string literal, since it is joined to its neighbours by
  // adjacent-literal concatenation.
  return "mellowdeck " MDK_VERSION "\n";
}
