#include "rules/entry_expansion.h"
#include "rules/media_types.h"
#include "support/media_fixtures.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <map>

namespace {

// The open dialog's filter that offers a name: 0 sound, 1 video, -1 neither
// (the "all" filter left out).
int FilterOffering(const QString& name) {
  const QStringList filters = MediaDialogFilter().split(QStringLiteral(";;"));
  for (int i = 0; i < 2; ++i) {
    const QString patterns =
        QRegularExpression(QStringLiteral("\\((.*)\\)$")).match(filters[i]).captured(1);
    if (QDir::match(patterns.split(QLatin1Char(' ')), name))
      return i;
  }
  return -1;
}

QSet<QString> DesktopEntryTypes() {
  QFile file(QStringLiteral(MDK_SOURCE_DIR "/resources/mellowdeck.desktop"));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  QSet<QString> types;
  for (const QByteArray& line : file.readAll().split('\n'))
    if (line.startsWith("MimeType="))
      for (const QString& type : QString::fromUtf8(line.mid(9)).split(QLatin1Char(';')))
        if (!type.isEmpty())
          types << type;
  return types;
}

QSet<QString> MetadataTypes() {
  QFile file(QStringLiteral(MDK_SOURCE_DIR
                            "/resources/package/io.github.mellowdeck.Mellowdeck.metainfo.xml"));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&file);
  QSet<QString> types;
  while (!xml.atEnd())
    if (xml.readNext() == QXmlStreamReader::StartElement &&
        xml.name() == QStringLiteral("mediatype"))
      types << xml.readElementText();
  return types;
}

// Every format whose fixture the media tests play comes in every way a user
// hands files over: the dialog's filter of its kind, a dropped folder, and
// "Open with" through the desktop entry's types.
TEST(MediaTypes, EveryFormatThatPlaysComesInEveryWay) {
  const std::map<MediaFormat, bool> video{
      {MediaFormat::Wav, false},     {MediaFormat::Mp3, false},     {MediaFormat::Midi, false},
      {MediaFormat::Wma, false},     {MediaFormat::Flac, false},    {MediaFormat::OggVorbis, false},
      {MediaFormat::OggOpus, false}, {MediaFormat::OggFlac, false}, {MediaFormat::M4a, false},
      {MediaFormat::Mka, false},     {MediaFormat::Aiff, false},    {MediaFormat::WavPack, false},
      {MediaFormat::Avi, true},      {MediaFormat::Wmv, true},      {MediaFormat::Mp4, true},
      {MediaFormat::Mkv, true},      {MediaFormat::Webm, true},
  };
  ASSERT_EQ(video.size(), AllMediaFormats().size()) << "a format without its kind here";
  const QTemporaryDir dropped;
  QStringList expected;
  const QSet<QString> offered = DesktopEntryTypes();
  const QMimeDatabase mime;
  for (const MediaFormat format : AllMediaFormats()) {
    // In upper case too: a folder from another system keeps its names.
    const QString name =
        QStringLiteral("fixture.") + QString::fromStdString(FormatName(format)).toUpper();
    SCOPED_TRACE(name.toStdString());
    EXPECT_EQ(FilterOffering(name), video.at(format) ? 1 : 0);
    QFile(dropped.filePath(name)).open(QIODevice::WriteOnly);
    expected << dropped.filePath(name);
    const QMimeType type = mime.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    EXPECT_TRUE(offered.contains(type.name()) ||
                std::any_of(type.aliases().begin(), type.aliases().end(),
                            [&](const QString& alias) { return offered.contains(alias); }))
        << type.name().toStdString() << " is not in the desktop entry";
  }
  QFile(dropped.filePath(QStringLiteral("cover.jpg"))).open(QIODevice::WriteOnly);
  QFile(dropped.filePath(QStringLiteral("notes.txt"))).open(QIODevice::WriteOnly);
  expected.sort();
  std::vector<QByteArray> entries;
  for (const QString& path : expected)
    entries.push_back(QFile::encodeName(path));
  EXPECT_EQ(ExpandEntries({QFile::encodeName(dropped.path())}).entries, entries);
}

// "Open with" offers the player for other players' playlists, by the types
// the desktop finds for their names.
TEST(MediaTypes, TheDesktopEntryOffersThePlaylistsThePlayerReads) {
  const QSet<QString> offered = DesktopEntryTypes();
  const QMimeDatabase mime;
  for (const char* name : {"list.m3u", "list.M3U8", "list.pls", "list.xspf"}) {
    const QMimeType type =
        mime.mimeTypeForFile(QString::fromLatin1(name), QMimeDatabase::MatchExtension);
    EXPECT_TRUE(offered.contains(type.name())) << name << " is " << type.name().toStdString();
  }
}

TEST(MediaTypes, TheDesktopEntryAndTheMetadataOfferWhatThePlayerTakes) {
  const QStringList types = TakenMimeTypes();
  const QSet<QString> taken(types.begin(), types.end());
  EXPECT_EQ(DesktopEntryTypes(), taken);
  EXPECT_EQ(MetadataTypes(), taken);
  EXPECT_EQ(taken.size(), types.size()) << "a type listed twice";
}

// The two filters keep their texts and first patterns, the sound filter's
// first two without a dot; the new suffixes follow, and other players'
// playlists have a filter of their own.
TEST(MediaTypes, TheDialogFiltersKeepTheirTextsAndFirstPatterns) {
  const QStringList filters = MediaDialogFilter().split(QStringLiteral(";;"));
  ASSERT_EQ(filters.size(), 4);
  EXPECT_TRUE(filters[0].startsWith(
      QStringLiteral("wav/mid/mp3/wma 音声メディア (*wav *mid *.mp3 *.wma *.midi *.flac")))
      << filters[0].toStdString();
  EXPECT_TRUE(filters[1].startsWith(QStringLiteral("avi/wmv 映像メディア (*.avi *.wmv *.asf")))
      << filters[1].toStdString();
  EXPECT_EQ(filters[2],
            QStringLiteral("m3u/pls/xspf playlists, CUE sheets (*.m3u *.m3u8 *.pls *.xspf *.cue)"));
  EXPECT_EQ(filters[3], QStringLiteral("all (*)"));
  EXPECT_EQ(FilterOffering(QStringLiteral("rawav")), 0) << "the dotless pattern stays";
}

} // namespace
