/*
 * Reads CUE sheets through libcue into CueTrack records, and turns a track into the list entry
 * that names it and back. ReadCueSheet checks the file's size and text, parses it under a mutex,
 * takes each track's file against the sheet's folder, and ends a track where the next one of the
 * same file starts. ReadCueTrack reads the whole sheet again to find one track.
 */
#include "platform/cue_sheet.h"

#include "platform/mdk_error.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <charconv>
#include <memory>
#include <mutex>

extern "C" {
#include <libcue.h>
}

namespace {

// The sheet's parser keeps its state in globals: one sheet at a time.
std::mutex parserMutex;

// Every failure of a sheet leaves through here, as an MdkError whose message names the sheet.
[[noreturn]] void Refuse(const std::string& path, const QString& why) {
  throw MdkError(QStringLiteral("The CUE sheet %1 %2")
                     .arg(QFile::decodeName(QByteArray::fromStdString(path)), why)
                     .toLocal8Bit()
                     .toStdString());
}

// Sheets come in UTF-8 or in an older 8-bit encoding, which Latin-1 at least
// shows letter for letter.
std::string Utf8Text(const char* text) {
  if (text == nullptr)
    return {};
  const QByteArray bytes(text);
  const QString decoded = QString::fromUtf8(bytes);
  // Bytes that come back unchanged from a UTF-8 round trip are UTF-8; any others are read as
  // Latin-1, so no byte becomes a replacement character.
  QString shown = decoded.toUtf8() == bytes ? decoded : QString::fromLatin1(bytes);
  for (QChar& c : shown)
    if (c.category() == QChar::Other_Control)
      c = QLatin1Char(' ');
  return shown.simplified().toStdString();
}

std::string AudioFile(const char* named, const QDir& folder) {
  // Sheets made on other systems separate folders with backslashes.
  const QString name = QFile::decodeName(QByteArray(named)).replace(QLatin1Char('\\'), '/');
  // cleanPath removes "." and ".." segments, so that the comparison of files between tracks sees
  // one name per file.
  return QFile::encodeName(QDir::cleanPath(folder.absoluteFilePath(name))).toStdString();
}

constexpr std::int64_t kFramesPerSecond = 75;

} // namespace

std::vector<CueTrack> ReadCueSheet(const std::string& path) {
  QFile file(QFile::decodeName(QByteArray::fromStdString(path)));
  if (!file.open(QIODevice::ReadOnly))
    Refuse(path, QStringLiteral("cannot be read: %1.").arg(file.errorString()));
  // The size is checked before reading and the bytes counted again after, since the file can grow
  // in between.
  if (file.size() > kLongestCueSheet)
    Refuse(path, QStringLiteral("is longer than a CUE sheet can be, and was not read."));
  QByteArray text = file.read(kLongestCueSheet + 1);
  if (text.size() > kLongestCueSheet)
    Refuse(path, QStringLiteral("is longer than a CUE sheet can be, and was not read."));
  if (text.startsWith("\xEF\xBB\xBF"))
    text.remove(0, 3);
  text.replace("\r\n", "\n").replace('\r', '\n');
  // The parser reads up to a zero byte; one inside would cut the sheet short.
  if (text.contains('\0'))
    Refuse(path, QStringLiteral("is no CUE sheet: it is not text."));

  const QDir folder = QFileInfo(file).absoluteDir();
  std::vector<CueTrack> tracks;
  // cd is declared after the lock, so the sheet is freed before the parser is let go.
  const std::lock_guard lock(parserMutex);
  const std::unique_ptr<Cd, decltype(&cd_delete)> cd(cue_parse_string(text.constData()), cd_delete);
  if (!cd)
    Refuse(path, QStringLiteral("is no CUE sheet that can be read."));
  const int count = cd_get_ntrack(cd.get());
  const Cdtext* sheetText = cd_get_cdtext(cd.get());
  const std::string album = Utf8Text(cdtext_get(PTI_TITLE, sheetText));
  const std::string sheetPerformer = Utf8Text(cdtext_get(PTI_PERFORMER, sheetText));
  for (int i = 1; i <= count; ++i) {
    const Track* track = cd_get_track(cd.get(), i);
    // A track with no file is skipped; the others keep their numbers in the sheet, so numbers can
    // have gaps.
    if (track == nullptr || track_get_filename(track) == nullptr)
      continue;
    CueTrack read;
    read.number = i;
    read.file = AudioFile(track_get_filename(track), folder);
    const Cdtext* trackText = track_get_cdtext(track);
    read.title = Utf8Text(cdtext_get(PTI_TITLE, trackText));
    read.performer = Utf8Text(cdtext_get(PTI_PERFORMER, trackText));
    if (read.performer.empty())
      read.performer = sheetPerformer;
    read.album = album;
    // Frames to milliseconds: a start of 4500 frames gives 4500 * 1000 / 75 = 60000 ms; a negative
    // start counts as 0.
    read.startMs = std::max<long>(track_get_start(track), 0) * 1000 / kFramesPerSecond;
    // When the last track kept plays the same file, it ends where this one starts, never before
    // its own start; a track of another file keeps -1 and runs to its file's end.
    if (!tracks.empty() && tracks.back().file == read.file)
      tracks.back().endMs = std::max(read.startMs, tracks.back().startMs);
    tracks.push_back(std::move(read));
  }
  if (tracks.empty())
    Refuse(path, QStringLiteral("names no track."));
  return tracks;
}

std::string CueTrackEntry(const std::string& sheetPath, const CueTrack& track) {
  char number[16];
  std::snprintf(number, sizeof number, "#%02d", track.number);
  std::string entry = sheetPath + number;
  std::string caption = track.performer;
  // Performer "A" and title "B" make "A - B"; either one alone stands as it is, and with neither
  // the entry ends at the number.
  if (!caption.empty() && !track.title.empty())
    caption += " - ";
  caption += track.title;
  if (!caption.empty())
    entry += ' ' + caption;
  return entry;
}

std::optional<CueTrackName> ParseCueTrackName(std::string_view name) {
  static constexpr std::string_view kMark = ".cue#";
  for (std::size_t at = 0; at + kMark.size() < name.size(); ++at) {
    bool matches = true;
    for (std::size_t i = 0; i < kMark.size() && matches; ++i) {
      const char c = name[at + i];
      matches = (c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c) == kMark[i];
    }
    if (!matches)
      continue;
    const std::size_t digits = at + kMark.size();
    std::size_t end = digits;
    // Up to three digits are taken, and they must end the name or be followed by a blank:
    // "x.cue#12 A" gives sheet "x.cue" and number 12.
    while (end < name.size() && end - digits < 3 && name[end] >= '0' && name[end] <= '9')
      ++end;
    if (end == digits || (end < name.size() && name[end] != ' '))
      continue;
    CueTrackName parsed;
    parsed.sheet = std::string(name.substr(0, at + kMark.size() - 1));
    std::from_chars(name.data() + digits, name.data() + end, parsed.number);
    if (parsed.number > 0)
      return parsed;
  }
  return std::nullopt;
}

std::string_view CueTrackCaption(std::string_view name) {
  const std::optional<CueTrackName> parsed = ParseCueTrackName(name);
  if (!parsed)
    return {};
  // The search starts at the first digit, so blanks in the sheet's path are skipped: "a b.cue#02 A
  // - B" gives "A - B".
  const std::size_t blank = name.find(' ', parsed->sheet.size() + 1);
  return blank == std::string_view::npos ? std::string_view() : name.substr(blank + 1);
}

CueTrack ReadCueTrack(const CueTrackName& name) {
  // Takes the first track that carries the number.
  for (CueTrack& track : ReadCueSheet(name.sheet))
    if (track.number == name.number)
      return std::move(track);
  Refuse(name.sheet, QStringLiteral("holds no track %1.").arg(name.number));
}
