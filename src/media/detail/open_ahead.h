#pragma once

#include "media/detail/opening.h"

#include <chrono>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <sys/stat.h>

// What tells a file from the one that had its name a moment before.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};

  bool operator==(const FileIdentity& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
  }
};

// Nothing where the file cannot be read.
std::optional<FileIdentity> IdentityOf(const std::string& path);

// A media opened before the program asked for it: it prerolls on the call
// thread while the program starts, until Open takes it over or it is closed.
struct GstAhead {
  std::string path;
  FileIdentity identity;
  std::chrono::steady_clock::time_point deadline;
  // Filled on the call thread; read once that thread is done with it, or
  // under the lock while it is stuck.
  std::mutex mutex;
  GstOpening opening;
  std::exception_ptr failure;
  // Open stopped waiting for the call thread, which must not listen to the
  // media for this player any more.
  bool givenUp = false;
};
