/*
 * Writes the cover of the track that plays to a file in the given folder and returns its file URL,
 * reusing that file while the same track and bytes are asked for and removing it before another is
 * written.
 */
#include "mpris/cover_art_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QUrl>

namespace {

QString SuffixFor(const std::string& type) {
  if (type == "image/jpeg")
    return QStringLiteral("jpg");
  if (type == "image/png")
    return QStringLiteral("png");
  return QStringLiteral("img");
}

} // namespace

QString CoverArtFile::Show(int track, const std::string& image, const std::string& type) {
  if (track == track_ && image == image_ && !path_.isEmpty())
    return QUrl::fromLocalFile(path_).toString();
  // Removed even when no new cover follows, so a track without one leaves no old file behind.
  Remove();
  if (image.empty() || directory_.isEmpty())
    return {};
  // For example, process 4242, track 7, JPEG gives mellowdeck-cover-4242-7.jpg.
  const QString path = QDir(directory_)
                           .filePath(QStringLiteral("mellowdeck-cover-%1-%2.%3")
                                         .arg(QCoreApplication::applicationPid())
                                         .arg(track)
                                         .arg(SuffixFor(type)));
  // QSaveFile makes the file appear only on commit, so readers never see half a cover; on failure
  // path_ stays empty.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(image.data(), qint64(image.size())) != qint64(image.size()) || !file.commit())
    return {};
  path_ = path;
  track_ = track;
  image_ = image;
  return QUrl::fromLocalFile(path_).toString();
}

void CoverArtFile::Remove() {
  if (!path_.isEmpty())
    QFile::remove(path_);
  path_.clear();
  track_ = -1;
  image_.clear();
}
