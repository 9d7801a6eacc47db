/*
 * Exercises the list-editing commands: appending files from the open dialog, removing one entry or
 * all of them, and copying the selected entry. Each test sets a list through the fixture, runs the
 * command inside Perform, and checks the entries, the selection, the recorded player calls and the
 * fake clipboard.
 */
#include "platform/media_player.h"
#include "support/control/controller_fixture.h"

#include <algorithm>

namespace {

using List = std::vector<QByteArray>;

class EditingCommandsTest : public ControllerTest {};

// Appended names get a leading blank, and non-ASCII names are stored as UTF-8. With continuous
// play off the selection stays at 1. With it on, the selection moves to 2 and z.wav is opened. An
// empty answer is a cancelled dialog, so nothing changes.
TEST_F(EditingCommandsTest, AppendAddsBlankEntriesAndStepsOnlyInContinuousPlay) {
  const QString japanese = QString::fromUtf8("/m/日本語.mp3");
  const struct {
    const char* name;
    bool autoplay;
    QStringList answer; // empty: cancelled
    List entries;
    int selected;
    std::vector<std::string> calls;
  } cases[] = {
      {"continuous play off",
       false,
       {"/m/a.wav", japanese, "/m/x.wav"},
       {" /m/x.wav", " /m/y.wav", " /m/z.wav", " /m/a.wav", ' ' + japanese.toUtf8(), " /m/x.wav"},
       1,
       {}},
      {"continuous play on",
       true,
       {"/m/a.wav"},
       {" /m/x.wav", " /m/y.wav", " /m/z.wav", " /m/a.wav"},
       2,
       {"Open /m/z.wav", "Play"}},
      {"cancelled", true, {}, {" /m/x.wav", " /m/y.wav", " /m/z.wav"}, 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Rebuild gives each case a fresh controller, so one case's continuous play setting or calls
    // do not leak into the next.
    Rebuild();
    SetList({" /m/x.wav", " /m/y.wav", " /m/z.wav"}, 1);
    control->SetContinuousPlay(c.autoplay);
    dialogs.openAnswers = {c.answer};
    TakeCalls();

    control->Perform([this] { control->AppendFiles(); });

    EXPECT_EQ(Entries(), c.entries);
    EXPECT_EQ(TheList().ItemIndex(), c.selected);
    EXPECT_EQ(TakeCalls(), c.calls);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
  }
}

// The first removal deletes the marker at 0 and leaves nothing selected. The second has no
// selection, so it changes no entry and makes no player call.
TEST_F(EditingCommandsTest, RemoveDeletesOnlyTheSelectedEntry) {
  SetList({"<random>", " /m/a.wav", " /m/b.wav"}, 0);
  control->SetRandomPlay(true);
  player.mode = mpPlaying;
  TakeCalls();

  control->Perform([this] { control->RemoveSelected(); });
  EXPECT_EQ(Entries(), (List{" /m/a.wav", " /m/b.wav"}));
  EXPECT_EQ(TheList().ItemIndex(), -1);
  EXPECT_TRUE(control->State().RandomPlay()) << "removing its marker leaves random play on";

  control->Perform([this] { control->RemoveSelected(); });
  EXPECT_EQ(Entries(), (List{" /m/a.wav", " /m/b.wav"}));
  EXPECT_TRUE(TakeCalls().empty());
  EXPECT_EQ(player.mode, mpPlaying);
}

TEST_F(EditingCommandsTest, RemoveAllTurnsOnlyRandomPlayOff) {
  SetList({"<random>", "<autoplay>", " /m/a.wav"}, -1);
  control->SetRandomPlay(true);
  control->SetContinuousPlay(true);
  // The queued draw makes the random step pick entry 2, which is then recorded as played.
  random.draws = {2};
  control->PlayStep(1);
  ASSERT_TRUE(control->State().Played(2));
  player.mode = mpPlaying;
  TakeCalls();

  // After RemoveAll, random play is off but continuous play, the played mark and the shuffle size
  // of 3 remain.
  control->Perform([this] { control->RemoveAll(); });

  EXPECT_TRUE(Entries().empty());
  EXPECT_EQ(TheList().ItemIndex(), -1);
  EXPECT_FALSE(control->State().RandomPlay());
  EXPECT_TRUE(control->State().ContinuousPlay());
  EXPECT_TRUE(control->State().Played(2));
  EXPECT_EQ(control->State().ShuffleSize(), 3);
  EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(EditingCommandsTest, CopyPutsTheCopyTextOnTheClipboard) {
  // A 150-byte path is used here. The copy keeps only its first 100 characters.
  const QByteArray longPath = '/' + QByteArray(149, 'p');
  const struct {
    QByteArray entry;
    QString clipboard;
  } cases[] = {
      {' ' + longPath, QString::fromLatin1(longPath.left(100))},
      {"</m/failed.wav>", "/m/failed.wav"},
      {"/home/u/a.wav", "/home/u/a.wav"},
      {"tone.mp3", "tone.mp3"},
      {"*/m/star.wav", "/m/star.wav"},
      {"<autoplay>", "autoplay"},
      {' ' + QString::fromUtf8("/曲.mp3").toUtf8(), QString::fromUtf8("/曲.mp3")},
      {" ", "left alone"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry.toStdString());
    // This sentinel shows whether CopySelected wrote the clipboard at all.
    effects.clipboard = "left alone";
    SetList({" /m/other.wav", c.entry}, 1);
    control->Perform([this] { control->CopySelected(); });
    EXPECT_EQ(effects.clipboard, c.clipboard);
  }
}

} // namespace
