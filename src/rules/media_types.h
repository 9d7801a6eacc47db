#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The media the player offers to play: one list for the open dialog's
// filters, the folders that a drop brings, the MIME types of MPRIS, the
// desktop entry and the package's metadata, which a test holds to it.
struct MediaType {
  // The first is the type's own name; the rest are its aliases and the
  // narrower types that a file manager finds by a file's content.
  QStringList mimeTypes;
  QStringList suffixes;
  bool video;
};

const std::vector<MediaType>& MediaTypes();
QStringList MediaMimeTypes();
// The other players' playlists and the CUE sheets that the player reads in
// place of their files.
QStringList PlaylistMimeTypes();
// What the player takes in every way: its media, playlists and the folders
// that hold them.
QStringList TakenMimeTypes();
// "*.suffix" of every type, for name filters that ignore case.
QStringList MediaFilePatterns();
// The open dialog's filters: sound, video, playlists and all, the first shown
// first.
QString MediaDialogFilter();
// Whether the name's suffix is that of a video type (case ignored).
bool IsVideoName(const QString& name);
