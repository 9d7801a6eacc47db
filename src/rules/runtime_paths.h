#pragma once

#include <string>
#include <vector>

// The per-user folder that a running copy and its second launches share: it
// holds the lock and the hand-off folder. $XDG_RUNTIME_DIR when it is a
// private folder of the user's; else a folder of the user's own in the
// temporary directory; else one in the user's cache folder. Each is checked
// (a real folder, the user's, writable by nobody else) before it is used, so
// that another user cannot plant the lock or read and write the hand-offs.
struct RuntimeDirectory {
  // Empty when no such folder could be had.
  std::string path;
  // A sentence for each place that was passed over, saying why.
  std::vector<std::string> problems;
};
RuntimeDirectory UserRuntimeDirectory();

std::string InstanceLockPath(const std::string& runtimeDirectory);
std::string RuntimeHandOffDirectory(const std::string& runtimeDirectory);

// Makes directory (mode 0700) if it is missing; true when it is then a real
// directory of ours that nobody else can write into.
bool EnsurePrivateDirectory(const std::string& directory);

// Whether the program's folder may carry hand-off files: only a folder of the
// user's own that nobody else can write into, and never an installed copy's
// (its module lives in the library folder), which would put them among the
// system's programs.
bool ProgramDirectoryServesHandOffs(const std::string& programDirectory, bool installed);
