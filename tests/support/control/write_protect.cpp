/*
 * Sets a directory's immutable flag or its permission bits, then tries an exclusive create to
 * confirm that the directory really refuses new files. Any change is undone when that check fails,
 * and again on destruction.
 */
#include "support/control/write_protect.h"

#include <QFile>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool SetImmutable(const QByteArray& directory, bool on) {
  const int fd = open(directory.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    return false;
  int flags = 0;
  bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    // Only the immutable bit changes; the other inode flags that were read back are written as
    // they were.
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  close(fd);
  return done;
}

} // namespace

DirectoryWriteProtection::DirectoryWriteProtection(const QString& directory)
    : directory_(QFile::encodeName(directory)) {
  if (geteuid() == 0)
    immutable_ = SetImmutable(directory_, true);
  else
    readOnly_ = chmod(directory_.constData(), 0555) == 0;
  // Only a directory that really refuses a new file counts.
  const QByteArray probe = directory_ + "/probe";
  const int fd = open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  // A create refused for some other reason, with neither change applied, does not count as
  // protection.
  active_ = fd < 0 && (immutable_ || readOnly_);
  if (fd >= 0) {
    close(fd);
    // A probe file that got through is removed, so the directory is left as the test found it.
    unlink(probe.constData());
  }
  if (!active_)
    Undo();
}

DirectoryWriteProtection::~DirectoryWriteProtection() {
  Undo();
}

void DirectoryWriteProtection::Undo() {
  if (immutable_)
    SetImmutable(directory_, false);
  if (readOnly_)
    chmod(directory_.constData(), 0700);
  // Both flags are cleared, so the Undo in the destructor after a failed setup changes nothing.
  immutable_ = readOnly_ = false;
}
