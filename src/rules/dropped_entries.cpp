/*
 * Reads a drag's URLs: whether any is a local file, and the local ones as file-system bytes
 * through QFile::encodeName, in the drop's order.
 */
#include "rules/dropped_entries.h"

#include <QFile>
#include <algorithm>

bool OffersLocalFiles(const QList<QUrl>& urls) {
  return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

std::vector<QByteArray> DroppedEntries(const QList<QUrl>& urls) {
  std::vector<QByteArray> paths;
  for (const QUrl& url : urls)
    if (url.isLocalFile())
      paths.push_back(QFile::encodeName(url.toLocalFile()));
  return paths;
}
