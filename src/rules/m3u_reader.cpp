/*
 * Each line, trimmed, that is neither empty nor begins with "#" is one location, kept in order.
 */
#include "rules/line_text.h"
#include "rules/playlist_readers.h"

std::vector<QByteArray> M3uLocations(const QByteArray& text) {
  std::vector<QByteArray> locations;
  for (QByteArray& line : SplitLines(text)) {
    const QByteArray trimmed = line.trimmed();
    if (!trimmed.isEmpty() && !trimmed.startsWith('#'))
      locations.push_back(trimmed);
  }
  return locations;
}
