#include "rules/handoff_writer.h"

#include "platform/random_source.h"
#include "rules/handoff_files.h"
#include "rules/handoff_parts.h"
#include "rules/runtime_paths.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A scheme (a letter, then letters, digits, "+", "-" or "."), then "://".
bool IsAddress(std::string_view argument) {
  const size_t end = argument.find("://");
  if (end == std::string_view::npos || end == 0 ||
      !std::isalpha(static_cast<unsigned char>(argument[0])))
    return false;
  return std::all_of(argument.begin(), argument.begin() + std::ptrdiff_t(end), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
  });
}

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0)
      return false;
    text.remove_prefix(size_t(written));
  }
  return true;
}

// The hidden part file: readers pass over names that begin with a dot.
std::string WritePartFile(const std::string& directory, std::string_view text) {
  std::string path = directory + '/' + std::string(kHandOffPartPrefix) + "XXXXXX";
  const int fd = mkostemp(path.data(), O_CLOEXEC);
  if (fd < 0)
    return {};
  const bool written = WriteAll(fd, text);
  if (close(fd) != 0 || !written) {
    unlink(path.c_str());
    return {};
  }
  return path;
}

} // namespace

bool WriteHandOffFileIn(const std::string& directory, std::string_view text, RandomSource& random) {
  if (directory.empty())
    return false;
  const std::string partPath = WritePartFile(directory, text);
  if (partPath.empty())
    return false;
  // Launches within one second draw the same names; a name that is taken
  // makes link fail, and the next one is tried.
  random.Seed(random.ClockSeed());
  bool linked = false;
  for (int attempt = 0; attempt < kHandOffNameTries && !linked; ++attempt) {
    const std::string finalPath = directory + '/' + HandOffName(random.Draw());
    if (link(partPath.c_str(), finalPath.c_str()) == 0)
      linked = true;
    else if (errno != EEXIST)
      break;
  }
  // Whether the hand-off happened was settled by link; a part file that
  // stays behind is hidden from every reader.
  unlink(partPath.c_str());
  return linked;
}

std::string HandOffText(const std::vector<std::string>& arguments) {
  std::vector<std::string_view> named(arguments.begin(), arguments.end());
  std::erase_if(named, [](std::string_view argument) { return argument.empty(); });
  if (named.size() == 1)
    return std::string(named.front());
  std::string text;
  for (std::string_view argument : named)
    text.append(argument).push_back('\0');
  return text;
}

bool WriteHandOffFile(std::string_view text, const HandOffPlaces& places, RandomSource& random) {
  if (WriteHandOffFileIn(places.programDirectory, text, random))
    return true;
  return EnsurePrivateDirectory(places.fallbackDirectory) &&
         WriteHandOffFileIn(places.fallbackDirectory, text, random);
}

std::string AbsoluteArgument(std::string_view argument, std::string_view currentDirectory) {
  // "*name" and "<name>" are entry forms that the list keeps as they are.
  if (argument.empty() || argument.starts_with('/') || argument.starts_with('*') ||
      argument.starts_with('<') || IsAddress(argument) || currentDirectory.empty())
    return std::string(argument);
  std::string absolute(currentDirectory);
  if (!absolute.ends_with('/'))
    absolute += '/';
  return absolute.append(argument);
}
