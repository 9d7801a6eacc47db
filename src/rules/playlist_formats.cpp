/*
 * Tells a playlist's format from the suffix after the last dot of its name, in any case, and lists
 * the dialog patterns for other players' formats; both read the one table kForeign, so a format
 * added there is both recognised and offered.
 */
#include "rules/playlist_formats.h"

#include <array>
#include <utility>

namespace {

const std::array<std::pair<QString, PlaylistFormat>, 5> kForeign{{
    {QStringLiteral("m3u"), PlaylistFormat::M3u},
    {QStringLiteral("m3u8"), PlaylistFormat::M3u8},
    {QStringLiteral("pls"), PlaylistFormat::Pls},
    {QStringLiteral("xspf"), PlaylistFormat::Xspf},
    {QStringLiteral("cue"), PlaylistFormat::Cue},
}};

} // namespace

std::optional<PlaylistFormat> PlaylistFormatOf(const QString& name) {
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  // A slash after the last dot means the dot belongs to a folder, as in "a.d/list", so the name
  // has no suffix; "list." gives an empty suffix, which matches nothing.
  if (dot < 0 || name.indexOf(QLatin1Char('/'), dot) >= 0)
    return std::nullopt;
  const QStringView suffix = QStringView(name).mid(dot + 1);
  if (suffix.compare(kOwnPlaylistSuffix, Qt::CaseInsensitive) == 0)
    return PlaylistFormat::Own;
  for (const auto& [known, format] : kForeign)
    if (suffix.compare(known, Qt::CaseInsensitive) == 0)
      return format;
  return std::nullopt;
}

QStringList ForeignPlaylistPatterns() {
  QStringList patterns;
  for (const auto& [suffix, format] : kForeign)
    patterns << QStringLiteral("*.") + suffix;
  return patterns;
}
