#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// The media files under a folder and its subfolders, those the open dialog
// offers by their extension (in any case), sorted by path. Links to folders
// are not followed, so a link back up cannot loop; a subfolder that cannot
// be read is passed over.
std::vector<QByteArray> MediaFilesUnder(const QString& folder);

// The entries as the list takes them from any way in: a file:// URI is its
// local path, a folder is the media files under it in its place, and every
// other entry stays as it stands.
std::vector<QByteArray> ExpandEntries(std::vector<QByteArray> entries);
