#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// The locations that other players' playlists name, in their order and as
// they are written (list_locations makes entries of them).

// One location a line; blank lines and "#" lines (#EXTM3U, #EXTINF and the
// like) are none.
std::vector<QByteArray> M3uLocations(const QByteArray& text);
// The values of FileN=, in the order of N whatever the order of the lines;
// TitleN, LengthN and the rest say nothing the list keeps.
std::vector<QByteArray> PlsLocations(const QByteArray& text);
// The first <location> of each <track>, in UTF-8, a relative one (which has
// no scheme) percent-decoded. Throws MdkError naming path when the text is
// no well-formed XML.
std::vector<QByteArray> XspfLocations(const QByteArray& text, const QString& path);
