#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// The media files under a folder and its subfolders, those the open dialog
// offers by their extension (in any case), sorted by path. Links to folders
// are not followed, so a link back up cannot loop; a subfolder that cannot
// be read is passed over.
std::vector<QByteArray> MediaFilesUnder(const QString& folder);

// The local path of a file:// URI, as the desktop hands files over where its
// entry asks for URIs; any other entry as it stands.
QByteArray LocalPathOf(QByteArray entry);

// Lists inside lists end here, so that no circle of them that the check for
// a list already open misses (two names of one file that its canonical path
// does not tell apart) can go on for good.
inline constexpr int kDeepestList = 8;
// Far beyond any list a person keeps; a larger one (a million lines of a
// generated list) would hold the window up and the list view with it.
inline constexpr int kMostExpandedEntries = 100000;

struct Expansion {
  std::vector<QByteArray> entries;
  // Messages for the user, one for each list that was not read whole.
  QStringList problems;
};

// The entries as the list takes them from any way in: a file:// URI is its
// local path, a folder is the media files under it in its place, a playlist
// (by its suffix, in any case) is its entries in its place, each expanded in
// turn, and every other entry stays as it stands, a missing file or list
// too. A list that cannot be read stays an entry as it stands; a list inside
// itself, directly or through others, or deeper than kDeepestList is left
// out; either is told in problems. Beyond kMostExpandedEntries entries the
// rest of a list is left out, and told.
Expansion ExpandEntries(std::vector<QByteArray> entries);
