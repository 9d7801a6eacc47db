#include "rules/dropped_entries.h"

#include "rules/media_types.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>

bool OffersLocalFiles(const QList<QUrl>& urls) {
  return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

std::vector<QByteArray> DroppedEntries(const QList<QUrl>& urls) {
  std::vector<QByteArray> entries;
  for (const QUrl& url : urls) {
    if (!url.isLocalFile())
      continue;
    const QString path = url.toLocalFile();
    // A name with a zero byte is no folder, and the file system would only
    // warn about it: it goes on as it is, for the drop to refuse it.
    if (path.contains(QChar(0)) || !QFileInfo(path).isDir()) {
      entries.push_back(QFile::encodeName(path));
      continue;
    }
    // Name filters match without regard to case; links to folders are not
    // followed, so a link back up cannot loop.
    QDirIterator found(path, MediaFilePatterns(), QDir::Files, QDirIterator::Subdirectories);
    QStringList media;
    while (found.hasNext())
      media << found.next();
    media.sort();
    for (const QString& file : media)
      entries.push_back(QFile::encodeName(file));
  }
  return entries;
}
