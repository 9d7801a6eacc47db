#include "rules/media_types.h"

#include "rules/playlist_formats.h"

#include <QCoreApplication>
#include <algorithm>

namespace {

QStringList Patterns(bool video) {
  QStringList patterns;
  for (const MediaType& type : MediaTypes())
    if (type.video == video)
      for (const QString& suffix : type.suffixes)
        patterns << QStringLiteral("*.") + suffix;
  return patterns;
}

} // namespace

const std::vector<MediaType>& MediaTypes() {
  static const std::vector<MediaType> types{
      {{"audio/x-wav", "audio/wav"}, {"wav"}, false},
      {{"audio/midi", "audio/x-midi"}, {"mid", "midi"}, false},
      {{"audio/mpeg"}, {"mp3"}, false},
      {{"audio/x-ms-wma"}, {"wma"}, false},
      {{"audio/flac", "audio/x-flac"}, {"flac"}, false},
      {{"audio/ogg", "audio/x-vorbis+ogg", "audio/x-opus+ogg", "audio/x-flac+ogg"},
       {"ogg", "oga", "opus"},
       false},
      {{"audio/mp4", "audio/x-m4a", "audio/aac"}, {"m4a", "aac"}, false},
      {{"audio/x-matroska"}, {"mka"}, false},
      {{"audio/x-aiff", "audio/x-aifc"}, {"aiff", "aif", "aifc"}, false},
      {{"audio/x-wavpack"}, {"wv"}, false},
      {{"video/x-msvideo"}, {"avi"}, true},
      {{"video/x-ms-wmv", "video/x-ms-asf", "application/vnd.ms-asf"}, {"wmv", "asf"}, true},
      {{"video/mp4", "video/x-m4v"}, {"mp4", "m4v"}, true},
      {{"video/x-matroska"}, {"mkv"}, true},
      {{"video/webm"}, {"webm"}, true},
      {{"video/ogg"}, {"ogv"}, true},
  };
  return types;
}

QStringList MediaMimeTypes() {
  QStringList all;
  for (const MediaType& type : MediaTypes())
    all << type.mimeTypes;
  return all;
}

QStringList PlaylistMimeTypes() {
  return {QStringLiteral("audio/x-mpegurl"),
          QStringLiteral("audio/mpegurl"),
          QStringLiteral("application/vnd.apple.mpegurl"),
          QStringLiteral("audio/x-scpls"),
          QStringLiteral("application/xspf+xml"),
          QStringLiteral("application/x-cue")};
}

QStringList TakenMimeTypes() {
  return MediaMimeTypes() << PlaylistMimeTypes() << QStringLiteral("inode/directory");
}

QStringList MediaFilePatterns() {
  return Patterns(false) + Patterns(true);
}

bool IsVideoName(const QString& name) {
  const QString suffix = name.section(QLatin1Char('.'), -1);
  if (suffix.size() == name.size())
    return false;
  for (const MediaType& type : MediaTypes())
    if (type.video && type.suffixes.contains(suffix, Qt::CaseInsensitive))
      return true;
  return false;
}

QString MediaDialogFilter() {
  // The first two filters began with these patterns, the sound filter's first
  // two without a dot; they stay in front as they were, and every other
  // suffix that they do not match follows them.
  // The leading patterns are each "*" and a literal ending, so a suffix
  // matches one when it ends the same way; a wildcard match would compile a
  // regular expression per pattern and pair, at every start.
  const auto filter = [](QStringList patterns, bool video) {
    const QStringList leading = patterns;
    for (const QString& pattern : Patterns(video))
      if (std::none_of(leading.begin(), leading.end(), [&pattern](const QString& first) {
            return pattern.endsWith(QStringView(first).mid(1), Qt::CaseInsensitive);
          }))
        patterns << pattern;
    return patterns.join(QLatin1Char(' '));
  };
  return QStringLiteral("%1 (%2);;%3 (%4);;m3u/pls/xspf playlists, CUE sheets (%5);;all (*)")
      .arg(QCoreApplication::translate("Mellowdeck", "wav/mid/mp3/wma 音声メディア"),
           filter({QStringLiteral("*wav"), QStringLiteral("*mid"), QStringLiteral("*.mp3"),
                   QStringLiteral("*.wma")},
                  false),
           QCoreApplication::translate("Mellowdeck", "avi/wmv 映像メディア"),
           filter({QStringLiteral("*.avi"), QStringLiteral("*.wmv")}, true),
           ForeignPlaylistPatterns().join(QLatin1Char(' ')));
}
