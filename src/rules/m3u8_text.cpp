/*
 * Writes the list as M3U8 text, each entry reduced to its file.
 */
#include "rules/m3u8_text.h"

#include "rules/entry_rules.h"

#include <QDir>
#include <QFile>

namespace {

QByteArray FileOf(const QByteArray& entry) {
  if (IsUnplayable(entry))
    return entry.mid(1, entry.endsWith('>') ? entry.size() - 2 : -1);
  return FileNameForPlayStep(entry);
}

} // namespace

QByteArray FormatM3u8(const std::vector<QByteArray>& entries, const QString& currentFolder) {
  const QDir current(currentFolder);
  QByteArray text = "#EXTM3U\n";
  for (const QByteArray& entry : entries) {
    if (IsModeMarker(entry))
      continue;
    const QByteArray file = FileOf(entry);
    if (file.isEmpty())
      continue;
    const QString name = QFile::decodeName(file);
    // Addresses stand as they are; QDir keeps an absolute name unchanged.
    const bool address = file.contains("://");
    text += (address ? name : current.absoluteFilePath(name)).toUtf8() + '\n';
  }
  return text;
}
