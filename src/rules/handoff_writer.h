#pragma once

#include <string>
#include <string_view>
#include <vector>

class RandomSource;

// Where a second launch leaves its files: the program's directory (empty when
// it serves no hand-offs), or, when no file can be made there, the per-user
// fallback the running copy also reads.
struct HandOffPlaces {
  std::string programDirectory;
  std::string fallbackDirectory;
};

// How many names a file tries before it gives up: launches of the same second
// draw the same sequence, and each takes the first name still free.
inline constexpr int kHandOffNameTries = 1000;

// Writes text as one new hand-off file in directory; false when none could be
// made there. The file appears under its final name complete, and never in
// place of an existing file. Its name is drawn from the sequence seeded with
// the clock's second.
bool WriteHandOffFileIn(const std::string& directory, std::string_view text, RandomSource& random);

// The text of one launch's hand-off: a single argument as its bytes alone, as
// any writer of hand-off files leaves it; several, each followed by a NUL
// byte, which no argument can hold, so that they arrive together, once and in
// their order, whatever the reader is doing meanwhile. Empty arguments name
// no file and are left out.
std::string HandOffText(const std::vector<std::string>& arguments);

// The program's directory first, then the fallback; false when neither took it.
bool WriteHandOffFile(std::string_view text, const HandOffPlaces& places, RandomSource& random);

// A relative argument means a file in the launching process's directory, which
// the running copy does not share. One that begins with "*" or "<" is an
// entry form, not a relative path, and an address ("file://…") is no path at
// all: both stay as they are.
std::string AbsoluteArgument(std::string_view argument, std::string_view currentDirectory);
