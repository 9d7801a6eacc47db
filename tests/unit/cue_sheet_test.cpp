/*
 * Tests reading CUE sheets into tracks and parsing the names that point at one track of a sheet.
 * The fixture writes each sheet into a temporary folder, so relative file names in a sheet resolve
 * against that folder. In gives the expected path of a file there without creating it. Every
 * failure is expected as an MdkError.
 */
#include "platform/cue_sheet.h"

#include "platform/mdk_error.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

class CueSheetReading : public ::testing::Test {
public:
  // Returns the path in the encoding used for file names, as the reader takes it; a failed open is
  // recorded as a test failure, but the test goes on.
  std::string Write(const char* name, const QByteArray& text) const {
    const QString path = dir.filePath(QString::fromUtf8(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return QFile::encodeName(path).toStdString();
  }
  std::string In(const char* name) const {
    return QFile::encodeName(dir.filePath(QString::fromUtf8(name))).toStdString();
  }

  QTemporaryDir dir;
};

// Each track runs to the next one of its file; the last of a file runs to
// the file's end, wherever the next one lies.
TEST_F(CueSheetReading, TracksSpanUpToTheNextOfTheirFile) {
  // One sheet carries a byte-order mark, CRLF line ends, a backslash separator, a Latin-1 title
  // and a UTF-8 title.
  const std::string sheet = Write(
      "disc.cue", "\xEF\xBB\xBFREM GENRE Rock\r\nPERFORMER \"Band\"\r\nTITLE \"Disc\"\r\n"
                  "FILE \"Sub\\one.flac\" WAVE\r\n"
                  "  TRACK 01 AUDIO\r\n    TITLE \"Caf\xE9\"\r\n    INDEX 01 00:00:00\r\n"
                  "  TRACK 02 AUDIO\r\n    PERFORMER \"Guest\"\r\n    INDEX 00 01:00:00\r\n"
                  "    INDEX 01 01:02:37\r\n"
                  "FILE \"/abs/two.wav\" WAVE\r\n"
                  "  TRACK 03 AUDIO\r\n    TITLE \"\xE6\x97\xA5\"\r\n    INDEX 01 00:01:00\r\n");
  const std::vector<CueTrack> tracks = ReadCueSheet(sheet);
  ASSERT_EQ(tracks.size(), 3u);
  EXPECT_EQ(tracks[0].file, In("Sub/one.flac"));
  EXPECT_EQ(tracks[0].title, "Caf\xC3\xA9") << "an 8-bit title is shown letter for letter";
  EXPECT_EQ(tracks[0].performer, "Band");
  EXPECT_EQ(tracks[0].album, "Disc");
  EXPECT_EQ(tracks[0].startMs, 0);
  // 01:02:37 is minutes, seconds and frames at 75 a second: 62 s plus 37/75 s (493.3 ms) gives
  // 62493. Track 2's INDEX 00 at 01:00:00 does not end track 1.
  EXPECT_EQ(tracks[0].endMs, 62493) << "to the next track's INDEX 01, its pregap included";
  EXPECT_EQ(tracks[1].performer, "Guest");
  EXPECT_EQ(tracks[1].startMs, 62493);
  EXPECT_EQ(tracks[1].endMs, -1) << "the last track of a file runs to its end";
  EXPECT_EQ(tracks[2].number, 3);
  EXPECT_EQ(tracks[2].file, "/abs/two.wav");
  EXPECT_EQ(tracks[2].title, "\xE6\x97\xA5");
  EXPECT_EQ(tracks[2].startMs, 1000);

  // The entry is the sheet path, '#', the two-digit track number, then performer and title.
  EXPECT_EQ(CueTrackEntry(sheet, tracks[0]), sheet + "#01 Band - Caf\xC3\xA9");
  const CueTrack second = ReadCueTrack({sheet, 2});
  EXPECT_EQ(second.startMs, 62493);
  // Only tracks 1 to 3 exist, so asking for 4 throws, as does a sheet that is not there.
  EXPECT_THROW(ReadCueTrack({sheet, 4}), MdkError);
  EXPECT_THROW(ReadCueTrack({In("missing.cue"), 1}), MdkError);
}

TEST_F(CueSheetReading, ALongSheetIsNotRead) {
  // The kLongestCueSheet spaces alone reach the bound, so the three track lines push the file past
  // it.
  const std::string sheet =
      Write("long.cue", "FILE \"a.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n" +
                            QByteArray(kLongestCueSheet, ' '));
  try {
    ReadCueSheet(sheet);
    FAIL() << "read";
  } catch (const MdkError& error) {
    EXPECT_NE(std::string(error.what()).find("longer than a CUE sheet can be"), std::string::npos)
        << error.what();
  }
}

TEST(CueTrackNames, AreTheSheetANumberAndACaption) {
  const struct {
    const char* name;
    std::optional<std::string> sheet;
    int number;
    const char* caption;
  } cases[] = {
      {"/m/a.cue#01 Band - Song", "/m/a.cue", 1, "Band - Song"},
      {"/m/A.CUE#7", "/m/A.CUE", 7, ""},
      {"/m/x#y.cue#12 a.cue#3 b", "/m/x#y.cue", 12, "a.cue#3 b"},
      {"/m/a.cue", std::nullopt, 0, ""},
      {"/m/a.cue#", std::nullopt, 0, ""},
      {"/m/a.cue#1a", std::nullopt, 0, ""},
      {"/m/a.cue#00", std::nullopt, 0, ""},
      {"/m/a.cue#1234", std::nullopt, 0, ""},
      {"/m/song.mp3", std::nullopt, 0, ""},
  };
  // The sheet ends at the first '.cue#', in either case, so a later one stays in the caption. '#',
  // '#1a', '#00' and '#1234' make no track name, and their caption is empty.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<CueTrackName> parsed = ParseCueTrackName(c.name);
    ASSERT_EQ(parsed.has_value(), c.sheet.has_value());
    if (parsed) {
      EXPECT_EQ(parsed->sheet, *c.sheet);
      EXPECT_EQ(parsed->number, c.number);
    }
    EXPECT_EQ(CueTrackCaption(c.name), c.caption);
  }
}

} // namespace
