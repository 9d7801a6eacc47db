/*
 * Picks the per-user runtime folder by trying XDG_RUNTIME_DIR, then a folder named after the
 * effective user id in the temporary directory, then one in the cache folder, and takes the first
 * that passes IsPrivate. Each place passed over adds a sentence to problems. The lock and hand-off
 * paths are fixed names under the folder chosen.
 */
#include "rules/runtime_paths.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A directory owned by the effective user that neither group nor others may write into; read and
// search rights for others are not checked.
bool IsPrivate(const struct stat& status) {
  return S_ISDIR(status.st_mode) && status.st_uid == geteuid() &&
         (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::string CacheDirectory() {
  // Only an absolute path counts: a relative or empty XDG_CACHE_HOME falls back to HOME/.cache,
  // and without an absolute HOME there is no cache folder.
  if (std::string cache = Environment("XDG_CACHE_HOME"); cache.starts_with('/'))
    return cache;
  const std::string home = Environment("HOME");
  return home.starts_with('/') ? home + "/.cache" : "";
}

} // namespace

RuntimeDirectory UserRuntimeDirectory() {
  RuntimeDirectory runtime;
  // The session's own folder may be reached through a link; what counts is
  // the folder it names.
  if (const std::string session = Environment("XDG_RUNTIME_DIR"); !session.empty()) {
    struct stat status {};
    if (stat(session.c_str(), &status) == 0 && IsPrivate(status)) {
      runtime.path = session;
      return runtime;
    }
    runtime.problems.push_back("the runtime folder " + session +
                               " (XDG_RUNTIME_DIR) is not a private folder of this user's");
  }
  std::error_code ignored;
  // On error the call yields an empty path, and "/tmp" is used instead.
  std::string temporary = std::filesystem::temp_directory_path(ignored).native();
  if (temporary.empty())
    temporary = "/tmp";
  const std::string own = temporary + "/mellowdeck-" + std::to_string(geteuid());
  if (EnsurePrivateDirectory(own)) {
    runtime.path = own;
    return runtime;
  }
  runtime.problems.push_back(own + " is not a private folder of this user's");
  if (const std::string cache = CacheDirectory(); !cache.empty()) {
    // The cache folder may not exist yet; a failed mkdir here shows up in the check that follows.
    mkdir(cache.c_str(), 0700);
    if (EnsurePrivateDirectory(cache + "/mellowdeck")) {
      runtime.path = cache + "/mellowdeck";
      runtime.problems.back() += "; using " + runtime.path + " instead";
      return runtime;
    }
    runtime.problems.push_back(cache + "/mellowdeck is not a private folder of this user's");
  }
  return runtime;
}

std::string InstanceLockPath(const std::string& runtimeDirectory) {
  return runtimeDirectory + "/_mellowdeck_.lock";
}

std::string RuntimeHandOffDirectory(const std::string& runtimeDirectory) {
  return runtimeDirectory + "/mellowdeck";
}

bool EnsurePrivateDirectory(const std::string& directory) {
  if (mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST)
    return false;
  // In a shared temporary directory the name may have been taken first by
  // someone else, or be a link pointing elsewhere.
  struct stat status {};
  // lstat looks at a link itself rather than its target, so a link fails S_ISDIR.
  return lstat(directory.c_str(), &status) == 0 && IsPrivate(status);
}

bool ProgramDirectoryServesHandOffs(const std::string& programDirectory, bool installed) {
  struct stat status {};
  return !installed && !programDirectory.empty() && stat(programDirectory.c_str(), &status) == 0 &&
         IsPrivate(status);
}
