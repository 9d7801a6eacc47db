/*
 * Gathers the FileN= values of a PLS text keyed by N, so the map hands them back in ascending N
 * whatever order the lines stand in.
 */
#include "rules/line_text.h"
#include "rules/playlist_readers.h"

#include <map>

std::vector<QByteArray> PlsLocations(const QByteArray& text) {
  // The first of two lines with the same number stands.
  std::map<qulonglong, QByteArray> files;
  for (const QByteArray& line : SplitLines(text)) {
    const qsizetype equals = line.indexOf('=');
    const QByteArray key = line.left(equals).trimmed();
    // The key must be "file" in any case and then more characters; "Title1" or a bare "File" is
    // passed over, and "File1a" fails the number check below.
    if (equals < 0 || key.size() < 5 || key.left(4).compare("file", Qt::CaseInsensitive) != 0)
      continue;
    bool numbered = false;
    const qulonglong number = key.mid(4).toULongLong(&numbered);
    if (numbered)
      files.try_emplace(number, line.mid(equals + 1).trimmed());
  }
  std::vector<QByteArray> locations;
  locations.reserve(files.size());
  for (auto& [number, location] : files)
    locations.push_back(std::move(location));
  return locations;
}
