/*
 * Reads a playlist file of any known format into entries for the list. The player's own lists and
 * CUE sheets yield entries already in the list's forms and are marked not expandable. Other
 * formats are read whole, up to kLongestPlaylistFile, and split into locations by their format's
 * reader. Each location is then made an entry against the list's own folder, and these are marked
 * expandable.
 */
#include "rules/listed_entries.h"

#include "platform/cue_sheet.h"
#include "platform/mdk_error.h"
#include "rules/entry_rules.h"
#include "rules/line_text.h"
#include "rules/list_locations.h"
#include "rules/playlist_file.h"
#include "rules/playlist_readers.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

// One entry for each track, named by the sheet's absolute path: a saved list
// finds the sheet again from wherever it is loaded.
std::vector<QByteArray> CueEntries(const QString& path) {
  // The same absolute bytes go to the sheet reader and into every track's entry.
  const std::string sheet = QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString();
  std::vector<QByteArray> entries;
  for (const CueTrack& track : ReadCueSheet(sheet))
    entries.push_back(QByteArray::fromStdString(CueTrackEntry(sheet, track)));
  return entries;
}

std::vector<QByteArray> OwnEntries(const QString& path) {
  std::vector<QByteArray> entries = ReadPlaylistFile(path);
  // Markers go before LoadForm, so that none of them is converted.
  std::erase_if(entries, IsModeMarker);
  std::transform(entries.begin(), entries.end(), entries.begin(), LoadForm);
  return entries;
}

} // namespace

ListedEntries ReadListedEntries(const QString& path, PlaylistFormat format) {
  if (format == PlaylistFormat::Own)
    return {OwnEntries(path), false};
  if (format == PlaylistFormat::Cue)
    return {CueEntries(path), false};
  const QByteArray bytes = ReadWholeFile(path, kLongestPlaylistFile);
  // Relative locations are resolved against the folder that holds the list, not the current
  // directory.
  const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
  std::vector<QByteArray> locations;
  if (format == PlaylistFormat::Xspf) {
    // XSPF gets the raw bytes and the path; the text check below covers only PLS and the M3U
    // forms.
    locations = XspfLocations(bytes, path);
  } else {
    const std::optional<QByteArray> text = ListText(bytes, format == PlaylistFormat::M3u8);
    if (!text)
      throw MdkError(
          QStringLiteral("The file %1 is no playlist: it is not text%2.")
              .arg(path, format == PlaylistFormat::M3u8 ? QStringLiteral(" in UTF-8") : QString())
              .toLocal8Bit()
              .toStdString());
    // Every format but PLS that reaches here is read as M3U.
    locations = format == PlaylistFormat::Pls ? PlsLocations(*text) : M3uLocations(*text);
  }
  ListedEntries listed{{}, true};
  listed.entries.reserve(locations.size());
  for (const QByteArray& location : locations) {
    QByteArray entry = EntryOfLocation(location, folder);
    // Blank locations make empty entries, which are dropped.
    if (!entry.isEmpty())
      listed.entries.push_back(std::move(entry));
  }
  return listed;
}
