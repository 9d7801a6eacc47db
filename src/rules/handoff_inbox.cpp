#include "rules/handoff_inbox.h"

#include "platform/file_descriptor.h"
#include "platform/log_categories.h"
#include "rules/handoff_files.h"
#include "rules/handoff_parts.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

// Up to the limit and one byte more, so that a larger file shows itself.
// A failed read leaves whatever arrived before it.
QByteArray ReadText(int fd) {
  QByteArray buffer;
  char chunk[64 * 1024];
  while (buffer.size() <= qsizetype(kHandOffFileLimit)) {
    const ssize_t count = read(fd, chunk, sizeof chunk);
    if (count < 0 && errno == EINTR)
      continue;
    if (count <= 0)
      break;
    buffer.append(chunk, count);
  }
  return buffer;
}

constexpr std::chrono::minutes kPartSweepInterval{1};
constexpr time_t kQuietSeconds = 2;

} // namespace

std::vector<QByteArray> HandOffEntries(const QByteArray& text) {
  if (!text.endsWith('\0')) {
    const qsizetype nul = text.indexOf('\0');
    return {nul < 0 ? text : text.left(nul)};
  }
  std::vector<QByteArray> entries;
  for (qsizetype start = 0; start < text.size();) {
    const qsizetype end = text.indexOf('\0', start);
    entries.push_back(text.mid(start, end - start));
    start = end + 1;
  }
  return entries;
}

void HandOffInbox::Collect(const QByteArray& directory, HandOffScan& scan) {
  const auto now = std::chrono::steady_clock::now();
  const auto [sweep, first] = lastPartSweep_.try_emplace(directory, now);
  if (first || now - sweep->second >= kPartSweepInterval) {
    sweep->second = now;
    RemoveStaleHandOffParts(directory);
  }
  // A directory that does not exist (yet) simply holds no files.
  struct stat directoryStatus {};
  if (stat(directory.constData(), &directoryStatus) != 0) {
    quietSince_.erase(directory);
    return;
  }
  const timespec modified = directoryStatus.st_mtim;
  if (const auto quiet = quietSince_.find(directory); quiet != quietSince_.end() &&
                                                      quiet->second.tv_sec == modified.tv_sec &&
                                                      quiet->second.tv_nsec == modified.tv_nsec)
    return;
  quietSince_.erase(directory);
  const std::unique_ptr<DIR, DirCloser> listing(opendir(directory.constData()));
  if (!listing)
    return;
  const int directoryFd = dirfd(listing.get());
  bool passedOver = false;
  while (const dirent* entry = readdir(listing.get())) {
    if (!IsHandOffName(entry->d_name) || (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN))
      continue;
    // Non-blocking, so that a pipe given a hand-off name cannot hang the player.
    const FileDescriptor file(
        openat(directoryFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (file.Get() < 0 || fstat(file.Get(), &status) != 0) {
      const int error = errno;
      qCDebug(HandOffLog) << "passed over" << directory + '/' + entry->d_name
                          << "for now:" << std::strerror(error);
      // Its writer may still change its mode; nothing else will tell us then.
      passedOver = true;
      continue;
    }
    // Another user's file is not a launch of ours, whoever could write it here.
    if (!S_ISREG(status.st_mode) || status.st_uid != geteuid()) {
      if (!S_ISREG(status.st_mode))
        qCDebug(HandOffLog) << "passed over" << directory + '/' + entry->d_name
                            << "as no regular file";
      else
        qCDebug(HandOffLog) << "passed over" << directory + '/' + entry->d_name
                            << "as the file of user" << status.st_uid;
      continue;
    }
    const FileKey key{status.st_dev, status.st_ino, status.st_mtim.tv_sec, status.st_mtim.tv_nsec,
                      status.st_size};
    if (undeletable_.contains(key))
      continue;
    const QByteArray text = ReadText(file.Get());
    if (unlinkat(directoryFd, entry->d_name, 0) != 0) {
      const int error = errno;
      qCDebug(HandOffLog) << "cannot delete" << directory + '/' + entry->d_name << "-"
                          << std::strerror(error) << "- it is taken this once only";
      undeletable_.insert(key);
    }
    if (text.size() > qsizetype(kHandOffFileLimit)) {
      qCDebug(HandOffLog) << "refused" << directory + '/' + entry->d_name << "of" << text.size()
                          << "bytes or more";
      scan.problems.push_back(QStringLiteral("The hand-off file %1 was larger than any launch "
                                             "leaves (%2 bytes or more) and was not taken.")
                                  .arg(QFile::decodeName(directory + '/' + entry->d_name))
                                  .arg(text.size()));
      continue;
    }
    std::vector<QByteArray> handed = HandOffEntries(text);
    qCDebug(HandOffLog) << "took" << directory + '/' + entry->d_name << "with" << handed.size()
                        << "entries";
    for (QByteArray& each : handed)
      scan.entries.push_back(std::move(each));
  }
  // Settled for a while before this listing began: any file made since
  // changes the directory's time, so until then nothing new can be there.
  // A directory changed just before may yet change within the same tick of
  // its clock, and is listed again.
  if (!passedOver && std::time(nullptr) - modified.tv_sec >= kQuietSeconds) {
    qCDebug(HandOffLog) << directory << "is settled";
    quietSince_[directory] = modified;
  }
}
