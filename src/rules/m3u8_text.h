#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// The save dialog's row for it.
inline const QString kM3u8SaveFilter = QStringLiteral("M3U8 playlist for other players (*.m3u8)");

// The list as other players read it: "#EXTM3U", then the file of each entry
// in UTF-8, a line each. The mode markers are the player's own and stay out;
// a failed entry's file goes without its brackets, for another player to
// try. A relative name is made whole against currentFolder, where it plays
// here, since other players read it against the list's own folder.
QByteArray FormatM3u8(const std::vector<QByteArray>& entries, const QString& currentFolder);
