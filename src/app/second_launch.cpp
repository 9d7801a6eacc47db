/*
 * Turns a launch that finds a player already running into a hand-off file for that player.
 * RunSecondLaunch makes the arguments absolute, joins them with HandOffText, turns down text over
 * kHandOffFileLimit and writes it with WriteHandOffFile; RunTransportLaunch writes one command
 * behind kHandOffCommandMark the same way.
 */
#include "app/second_launch.h"

#include "platform/random_source.h"
#include "rules/handoff_files.h"

int RunSecondLaunch(const std::vector<std::string>& arguments, const HandOffPlaces& places,
                    const std::string& currentDirectory, std::ostream& errors) {
  // Relative names are resolved here against currentDirectory, because the running player reads
  // them from a file and not from this shell.
  std::vector<std::string> absolute;
  for (const std::string& argument : arguments)
    absolute.push_back(AbsoluteArgument(argument, currentDirectory));
  const std::string text = HandOffText(absolute);
  if (text.empty())
    return 1;
  // Reports use the names as typed, one line per non-empty argument, so an empty argument gets no
  // line of its own.
  const auto failed = [&](const std::string& reason) {
    for (const std::string& argument : arguments)
      if (!argument.empty())
        errors << "mellowdeck: could not hand \"" << argument
               << "\" over to the running player: " << reason << '\n';
  };
  if (text.size() > kHandOffFileLimit) {
    failed("the names of the files given at once come to more than " +
           std::to_string(kHandOffFileLimit / (1024 * 1024)) +
           " MiB; hand them over in smaller groups");
    return 1;
  }
  CLibraryRandom random;
  if (!WriteHandOffFile(text, places, random))
    failed("no hand-off file could be written in " +
           (places.programDirectory.empty() ? "" : places.programDirectory + " or ") +
           places.fallbackDirectory);
  return 1;
}

int RunTransportLaunch(const std::string& command, const HandOffPlaces& places,
                       std::ostream& errors) {
  CLibraryRandom random;
  if (WriteHandOffFile(kHandOffCommandMark + command, places, random))
    return 0;
  errors << "mellowdeck: could not hand the command over to the running player: no hand-off "
            "file could be written in "
         << (places.programDirectory.empty() ? "" : places.programDirectory + " or ")
         << places.fallbackDirectory << '\n';
  return 1;
}
