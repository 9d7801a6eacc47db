#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The playlist files the player reads in place of the files they name, told
// by their suffix in any case: its own and those other players write.
enum class PlaylistFormat { Own, M3u, M3u8, Pls, Xspf };

// The suffix of the player's own playlist file, which its dialogs offer.
inline const QString kOwnPlaylistSuffix = QStringLiteral("flist");

std::optional<PlaylistFormat> PlaylistFormatOf(const QString& name);
// "*.suffix" of every other player's playlist, for the append dialog.
QStringList ForeignPlaylistPatterns();
