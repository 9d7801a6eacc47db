#include "rules/line_text.h"

#include "platform/mdk_error.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::vector<QByteArray> SplitLines(const QByteArray& text) {
  const qsizetype zero = text.indexOf('\0');
  const qsizetype end = zero < 0 ? text.size() : zero;
  const char* bytes = text.constData();
  std::vector<QByteArray> lines;
  // Sized once: a list of 100,000 lines is read as the program starts, when
  // every page that a growing array moves through is a fresh one to fault in.
  lines.reserve(size_t(std::count(bytes, bytes + end, '\n')) + 1);
  qsizetype start = 0;
  for (qsizetype i = 0; i < end; ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n')
      continue;
    lines.emplace_back(bytes + start, i - start);
    if (bytes[i] == '\r' && i + 1 < end && bytes[i + 1] == '\n')
      ++i;
    start = i + 1;
  }
  if (start < end)
    lines.emplace_back(bytes + start, end - start);
  return lines;
}

namespace {

// Up to limit + 1 bytes, so that the caller sees whether the file goes on;
// with refuseLonger, a longer file is refused instead, and one whose size
// tells so before a byte of it is read.
QByteArray ReadRegularFile(const QString& path, qint64 limit, bool refuseLonger) {
  const MdkError cannotOpen(QCoreApplication::translate("Mellowdeck", "ファイル %1 は開けません")
                                .arg(path)
                                .toLocal8Bit()
                                .toStdString());
  const QByteArray name = QFile::encodeName(path);
  // Looked at before opening, since merely opening some devices acts on them.
  struct stat status {};
  if (stat(name.constData(), &status) != 0 || !S_ISREG(status.st_mode))
    throw cannotOpen;
  // Non-blocking and checked again on the descriptor: the name may have been
  // replaced by a pipe in between.
  const int fd = open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    throw cannotOpen;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
      (refuseLonger && status.st_size > limit)) {
    close(fd);
    throw cannotOpen;
  }
  QFile file;
  if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
    close(fd);
    throw cannotOpen;
  }
  // Room for what the size promises, and never for more than the limit, so
  // that a file that grows meanwhile cannot make the read hold more.
  QByteArray text;
  text.resize(qsizetype(std::min(qint64(status.st_size), limit) + 1));
  qint64 done = 0;
  for (;;) {
    if (done == text.size()) {
      if (done > limit)
        break;
      text.resize(qsizetype(std::min(qint64(text.size()) * 2, limit + 1)));
    }
    const qint64 got = file.read(text.data() + done, text.size() - done);
    if (got < 0)
      throw cannotOpen;
    if (got == 0)
      break;
    done += got;
  }
  if (refuseLonger && done > limit)
    throw cannotOpen;
  text.resize(qsizetype(done));
  return text;
}

} // namespace

QByteArray ReadWholeFile(const QString& path, qint64 limit) {
  return ReadRegularFile(path, limit, true);
}

QByteArray ReadFileLines(const QString& path, qint64 limit) {
  QByteArray text = ReadRegularFile(path, limit, false);
  if (text.size() <= limit)
    return text;
  text.truncate(limit);
  const qsizetype lineEnd = std::max(text.lastIndexOf('\n'), text.lastIndexOf('\r'));
  if (lineEnd >= 0)
    text.truncate(lineEnd + 1);
  return text;
}
