#include "rules/entry_expansion.h"

#include "rules/media_types.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

namespace {

// The desktop hands files over as URIs where its entry asks for them.
QByteArray LocalPath(QByteArray entry) {
  if (!entry.startsWith("file://"))
    return entry;
  const QUrl url = QUrl::fromEncoded(entry, QUrl::StrictMode);
  if (!url.isValid() || !url.isLocalFile())
    return entry;
  return QFile::encodeName(url.toLocalFile());
}

} // namespace

std::vector<QByteArray> MediaFilesUnder(const QString& folder) {
  // Name filters match without regard to case.
  QDirIterator found(folder, MediaFilePatterns(), QDir::Files, QDirIterator::Subdirectories);
  QStringList media;
  while (found.hasNext())
    media << found.next();
  media.sort();
  std::vector<QByteArray> entries;
  entries.reserve(size_t(media.size()));
  for (const QString& file : media)
    entries.push_back(QFile::encodeName(file));
  return entries;
}

std::vector<QByteArray> ExpandEntries(std::vector<QByteArray> entries) {
  std::vector<QByteArray> expanded;
  expanded.reserve(entries.size());
  for (QByteArray& entry : entries) {
    QByteArray path = LocalPath(std::move(entry));
    // A name with a zero byte is no folder, and the file system would only
    // warn about it: it goes on as it is, for the batch to refuse it.
    const QString name = QFile::decodeName(path);
    if (path.isEmpty() || path.contains('\0') || !QFileInfo(name).isDir()) {
      expanded.push_back(std::move(path));
      continue;
    }
    for (QByteArray& file : MediaFilesUnder(name))
      expanded.push_back(std::move(file));
  }
  return expanded;
}
