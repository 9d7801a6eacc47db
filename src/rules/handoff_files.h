#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A hand-off file carries the arguments of a second launch to the running
// copy: its name is "mdk_tmp<number>.tmp", its content an argument's bytes,
// or several arguments each followed by a NUL byte.
inline constexpr std::string_view kHandOffPrefix = "mdk_tmp";
inline constexpr std::string_view kHandOffSuffix = ".tmp";
// Far above what any command line can carry; a larger file is no launch's,
// and reading it would hold up the player.
inline constexpr std::size_t kHandOffFileLimit = 16 * 1024 * 1024;

// A hand-off whose content is this byte and a command's name (its remote
// method: "Next") carries that command for the running copy instead of files.
// No argument begins with it: a second launch makes every relative one
// absolute.
inline constexpr char kHandOffCommandMark = '\x01';

std::string HandOffName(int number);
bool IsHandOffName(std::string_view name);
