/*
 * Tests tracks of a cue sheet on the real media player, alone and under the controller. Each test
 * has a sheet of three tracks over the fixture FLAC, written into a temporary directory. A track
 * is named as the sheet's path, '#' and its number. Debug logging is on so that the captured log
 * can count how often a file was opened, which tells tracks played on from one open apart from
 * tracks reopened. The tests check titles and tags across boundaries, one track's span and
 * position, a saved playlist, and failing opens.
 */
#include "fixture_files.h"
#include "media/gst_media_player.h"
#include "platform/mdk_error.h"
#include "rules/entry_expansion.h"
#include "rules/entry_rules.h"
#include "rules/playlist_file.h"
#include "support/captured_log.h"
#include "support/control/controller_fixture.h"
#include "support/wait.h"

#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr int kPlayBoundMs = 10000;

// A sheet of three tracks over the one-second FLAC: 0 to 400 ms, 400 to
// 693 ms (52 frames of 75), and from there to the file's end.
class CueSheetOnTheMediaEngine : public ControllerTest {
protected:
  CueSheetOnTheMediaEngine() {
    QLoggingCategory::setFilterRules(QStringLiteral("mellowdeck.media.debug=true"));
    // INDEX times are minutes, seconds and frames, so 00:00:30 is 30 frames, 30/75 s = 400 ms.
    sheet = Write("disc.cue", "PERFORMER \"Band\"\nTITLE \"Disc\"\nFILE \"" +
                                  QByteArray::fromStdString(flac) +
                                  "\" WAVE\n"
                                  "  TRACK 01 AUDIO\n    TITLE \"One\"\n    INDEX 01 00:00:00\n"
                                  "  TRACK 02 AUDIO\n    TITLE \"Two\"\n    INDEX 01 00:00:30\n"
                                  "  TRACK 03 AUDIO\n    TITLE \"Three\"\n    INDEX 01 00:00:52\n");
  }
  // The controller goes before the media it plays on.
  ~CueSheetOnTheMediaEngine() override { control.reset(); }
  // The path comes back in the file system's encoding, since entries and the media layer take
  // std::string paths, and it comes back even when the open failed.
  std::string Write(const char* name, const QByteArray& text) const {
    const QString path = dir.filePath(QString::fromUtf8(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return QFile::encodeName(path).toStdString();
  }
  // For example, Track(2, "Band - Two") gives the sheet's path followed by "#02 Band - Two", so
  // the caption shown follows the track reference after a space.
  std::string Track(int number, const char* caption) const {
    return sheet + "#0" + std::to_string(number) + ' ' + caption;
  }
  // Each open logs "opened " and the path, so three tracks heard from a count of 1 were never
  // reopened.
  int Opens(const std::string& path) const {
    return int(
        lines.Lines().filter(QStringLiteral("opened ") + QString::fromStdString(path)).size());
  }

  // Members are destroyed before the base, so the controller that plays on media is reset in the
  // destructor while media still exists.
  GstMediaPlayer media;
  QTemporaryDir dir;
  const std::string flac = FixtureFile(MediaFormat::Flac).path;
  std::string sheet;
  CapturedLog lines;
};

// The tracks of one sheet play on from one open, the name shown following
// each boundary, and the file after the sheet plays once the last ends.
TEST_F(CueSheetOnTheMediaEngine, TheTracksPlayOnAndTheNameFollowsEachBoundary) {
  Rebuild(media, false);
  const std::string wav = FixtureFile(MediaFormat::Wav).path;
  SetList({"<autoplay>", ' ' + QByteArray::fromStdString(Track(1, "Band - One")),
           ' ' + QByteArray::fromStdString(Track(2, "Band - Two")),
           ' ' + QByteArray::fromStdString(Track(3, "Band - Three")),
           ' ' + QByteArray::fromStdString(wav)},
          1);
  std::vector<QByteArray> titles;
  std::vector<std::string> heard;
  // The connection lives only as long as this context object, so it is dropped at the end of the
  // test, before the vectors it writes to.
  const QObject listening;
  QObject::connect(
      &control->State(), &PlayerState::Changed, &listening, [&](PlayerState::Change what) {
        const QByteArray title = control->State().CurrentTitle();
        // Only a title that differs from the last one kept is added, so repeated Changed signals
        // for one track leave a single entry.
        if (what == PlayerState::Change::Title && (titles.empty() || titles.back() != title))
          titles.push_back(title);
        const std::string tagged = control->State().Tags().title;
        // An empty tag title is skipped, so the WAV after the sheet adds nothing and heard ends at
        // "Three".
        if (what == PlayerState::Change::Tags && !tagged.empty() &&
            (heard.empty() || heard.back() != tagged))
          heard.push_back(tagged);
      });
  control->SetContinuousPlay(true);
  control->Perform([this] { control->PlayStep(0); });
  // The WAV is shown only once all three tracks have ended, so the lists are complete here.
  ASSERT_TRUE(
      WaitFor([&] { return control->State().CurrentTitle() == "fixture.wav"; }, kPlayBoundMs));

  EXPECT_EQ(titles,
            (std::vector<QByteArray>{"Band - One", "Band - Two", "Band - Three", "fixture.wav"}));
  EXPECT_EQ(heard, (std::vector<std::string>{"One", "Two", "Three"}))
      << "the desktop's controls hear the sheet's titles";
  EXPECT_EQ(Opens(flac), 1) << "the three tracks played on from one open, without a gap";
}

// A track alone: its span is its length, its position counts from its start,
// and it ends where the next track begins.
TEST_F(CueSheetOnTheMediaEngine, ATrackIsItsSpanOfTheFile) {
  // Track 2 runs from 400 to about 693 ms, so its length is expected near 293 ms, with 30 ms of
  // slack.
  media.SetFileName(Track(2, "Band - Two"));
  media.Open();
  EXPECT_NEAR(double(media.Length()), 293, 30);
  const MediaTags tags = media.Tags();
  EXPECT_EQ(tags.title, "Two");
  EXPECT_EQ(tags.artist, "Band");
  EXPECT_EQ(tags.album, "Disc");
  EXPECT_EQ(tags.trackNumber, 2u);

  bool ended = false;
  media.OnEnded = [&] { ended = true; };
  media.Play();
  ASSERT_TRUE(WaitFor([&] { return ended && media.Mode() == mpStopped; }, kPlayBoundMs));
  // A position near the track's length, about 293 ms, rather than the file's full second shows the
  // stop came at the next track's start.
  EXPECT_NEAR(double(media.Position()), double(media.Length()), 60)
      << "it stopped at its own end, not at the file's";

  // Positions count from the track's start, so 100 is 500 ms into the file.
  media.Seek(100);
  EXPECT_EQ(media.Position(), 100);
  media.Play();
  ASSERT_TRUE(WaitFor([&] { return media.Position() > 150; }, kPlayBoundMs));
  // The seek and the second play stayed within the one open file.
  EXPECT_EQ(Opens(flac), 1);
}

// The entries a sheet becomes come back from a saved list as the same
// tracks, wherever the list is loaded from.
TEST_F(CueSheetOnTheMediaEngine, ItsEntriesSurviveASavedList) {
  const QString list = dir.filePath(QStringLiteral("saved.flist"));
  std::vector<QByteArray> entries;
  // The sheet expands into its three track entries, and LoadForm is applied both before writing
  // and after reading, so the comparison is between the same forms.
  for (const QByteArray& entry : ExpandEntries({QByteArray::fromStdString(sheet)}).entries)
    entries.push_back(LoadForm(entry));
  ASSERT_EQ(entries.size(), 3u);
  WritePlaylistFile(list, entries);
  std::vector<QByteArray> loaded = ReadPlaylistFile(list);
  std::transform(loaded.begin(), loaded.end(), loaded.begin(), LoadForm);
  ASSERT_EQ(loaded, entries);

  // loaded[1] is track 2, turned into the name the media layer opens.
  media.SetFileName(FileNameForPlayStep(loaded[1]).toStdString());
  media.Open();
  EXPECT_EQ(media.Tags().title, "Two");
  EXPECT_NEAR(double(media.Length()), 293, 30);
}

// A track that cannot play fails its open with the reason, as a missing file
// does.
TEST_F(CueSheetOnTheMediaEngine, ATrackThatCannotPlayFailsItsOpen) {
  // Track 2 starts at 01:05:00, 65 seconds into a one-second file.
  Write("past.cue", "FILE \"" + QByteArray::fromStdString(flac) +
                        "\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                        "  TRACK 02 AUDIO\n    INDEX 01 01:05:00\n");
  // The sheet names a file that does not exist in the directory.
  Write("gone.cue", "FILE \"gone.flac\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
  const struct {
    std::string name;
    std::string told;
  } cases[] = {
      {dir.filePath(QStringLiteral("past.cue")).toStdString() + "#02",
       "Its track begins at 1:05, after the end of the file"},
      {dir.filePath(QStringLiteral("gone.cue")).toStdString() + "#01", "gone.flac"},
      {sheet + "#09", "holds no track 9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    media.SetFileName(c.name);
    // Every case must throw MdkError whose message contains told; an open that succeeds fails the
    // test.
    try {
      media.Open();
      FAIL() << "opened";
    } catch (const MdkError& error) {
      EXPECT_NE(std::string(error.what()).find(c.told), std::string::npos) << error.what();
    }
  }
}

} // namespace
