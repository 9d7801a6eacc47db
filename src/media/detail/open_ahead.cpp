/*
 * Takes the identity from stat, its modification time to the nanosecond; nothing when stat fails.
 */
#include "media/detail/open_ahead.h"

std::optional<FileIdentity> IdentityOf(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0)
    return std::nullopt;
  return FileIdentity{status.st_dev, status.st_ino, status.st_size, status.st_mtim};
}
