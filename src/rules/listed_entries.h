#pragma once

#include "rules/playlist_formats.h"

#include <QByteArray>
#include <QString>
#include <vector>

// The entries a playlist file names, in its order, for the list to take in
// its place.
struct ListedEntries {
  std::vector<QByteArray> entries;
  // The player's own list holds entries in the forms the list keeps (as the
  // load command reads them); the others hold names that may be folders or
  // lists in turn.
  bool expandable;
};

// The player's own list as the load command reads it, less its mode markers:
// a list handed over adds files and leaves the modes alone. Another player's
// list is read by its format (playlist_readers), its relative names against
// its own folder.
// Throws MdkError with a message for the user when the file cannot be read,
// is longer than kLongestPlaylistFile or is no text of its format.
ListedEntries ReadListedEntries(const QString& path, PlaylistFormat format);
