#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The playlist files the player reads in place of the files they name, told
// by their suffix in any case: its own, those other players write, and CUE
// sheets, which name the tracks of one audio file.
enum class PlaylistFormat { Own, M3u, M3u8, Pls, Xspf, Cue };

// The suffix of the player's own playlist file, which its dialogs offer.
inline const QString kOwnPlaylistSuffix = QStringLiteral("flist");

std::optional<PlaylistFormat> PlaylistFormatOf(const QString& name);
// "*.suffix" of every other player's playlist, for the append dialog.
QStringList ForeignPlaylistPatterns();
