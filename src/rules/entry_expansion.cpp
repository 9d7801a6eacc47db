#include "rules/entry_expansion.h"

#include "platform/mdk_error.h"
#include "rules/listed_entries.h"
#include "rules/media_types.h"
#include "rules/playlist_formats.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>
#include <algorithm>

namespace {

class Expander {
public:
  Expansion Expand(std::vector<QByteArray> entries) {
    for (QByteArray& entry : entries)
      ExpandOne(std::move(entry), 0);
    return std::move(done_);
  }

private:
  // Whether there is room for one more entry; the first time there is none,
  // the list being read is told.
  bool Room(const QString& list) {
    if (int(done_.entries.size()) < kMostExpandedEntries)
      return true;
    if (!full_)
      done_.problems << (list.isEmpty()
                             ? QStringLiteral("More files came at once than the list takes: the "
                                              "first %1 were added, the rest left out.")
                                   .arg(kMostExpandedEntries)
                             : QStringLiteral("The playlist %1 holds more entries than the list "
                                              "takes at once: the first %2 entries were added, the "
                                              "rest left out.")
                                   .arg(list)
                                   .arg(kMostExpandedEntries));
    full_ = true;
    return false;
  }

  void Add(QByteArray entry, const QString& list) {
    if (Room(list))
      done_.entries.push_back(std::move(entry));
  }

  void ExpandOne(QByteArray entry, int depth, const QString& list = {}) {
    if (full_)
      return;
    QByteArray path = LocalPathOf(std::move(entry));
    // A name with a zero byte is no folder or list, and the file system would
    // only warn about it: it goes on as it is, for the batch to refuse it.
    const QString name = QFile::decodeName(path);
    const QFileInfo file(name);
    if (path.isEmpty() || path.contains('\0') || !file.exists()) {
      Add(std::move(path), list);
      return;
    }
    if (file.isDir()) {
      for (QByteArray& media : MediaFilesUnder(name))
        Add(std::move(media), list);
      return;
    }
    const std::optional<PlaylistFormat> format = PlaylistFormatOf(name);
    if (!format) {
      Add(std::move(path), list);
      return;
    }
    ExpandList(std::move(path), file, *format, depth);
  }

  void ExpandList(QByteArray path, const QFileInfo& file, PlaylistFormat format, int depth) {
    const QString name = file.filePath();
    const QString identity = file.canonicalFilePath();
    if (open_.contains(identity)) {
      done_.problems << QStringLiteral("The playlist %1 includes itself, directly or through "
                                       "other playlists; it was read once.")
                            .arg(name);
      return;
    }
    if (depth >= kDeepestList) {
      done_.problems << QStringLiteral("The playlist %1 lies inside %2 other playlists, and a "
                                       "list so deep is not read.")
                            .arg(name)
                            .arg(kDeepestList);
      return;
    }
    ListedEntries listed;
    try {
      listed = ReadListedEntries(name, format);
    } catch (const MdkError& error) {
      done_.problems << QString::fromLocal8Bit(error.what());
      Add(std::move(path), name);
      return;
    }
    open_ << identity;
    // Room for the whole list at once, but never less than doubling, so that
    // many small lists still cost each entry one move.
    if (const size_t wanted =
            std::min(done_.entries.size() + listed.entries.size(), size_t(kMostExpandedEntries));
        wanted > done_.entries.capacity())
      done_.entries.reserve(std::max(wanted, 2 * done_.entries.capacity()));
    for (QByteArray& entry : listed.entries) {
      if (listed.expandable)
        ExpandOne(std::move(entry), depth + 1, name);
      else
        Add(std::move(entry), name);
    }
    open_.removeLast();
  }

  Expansion done_;
  // The canonical paths of the lists being read, the outermost first.
  QStringList open_;
  bool full_ = false;
};

} // namespace

QByteArray LocalPathOf(QByteArray entry) {
  if (!entry.startsWith("file://"))
    return entry;
  const QUrl url = QUrl::fromEncoded(entry, QUrl::StrictMode);
  if (!url.isValid() || !url.isLocalFile())
    return entry;
  return QFile::encodeName(url.toLocalFile());
}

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

Expansion ExpandEntries(std::vector<QByteArray> entries) {
  return Expander().Expand(std::move(entries));
}
