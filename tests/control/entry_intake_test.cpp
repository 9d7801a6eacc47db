#include "platform/media_player.h"
#include "support/control/bad_names.h"
#include "support/control/controller_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <functional>

namespace {

using List = std::vector<QByteArray>;

class EntryIntakeTest : public ControllerTest {};

TEST_F(EntryIntakeTest, AHandedBatchIsAppendedInOrderAndOnlyItsLastIsOpened) {
  SetList({" /m/playing.wav"}, 0);
  control->PlayStep(0);
  TakeCalls();

  control->TakeHandedFiles({"/m/a.wav", "", "/m/b.wav", " /m/c.wav"});

  EXPECT_EQ(Entries(), (List{" /m/playing.wav", "/m/a.wav", "/m/b.wav", " /m/c.wav"}));
  EXPECT_EQ(TheList().ItemIndex(), 3);
  EXPECT_EQ(player.mode, mpPlaying);
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"Stop", "Open /m/c.wav", "Play"}));
  EXPECT_TRUE(errors.isEmpty()) << "an empty entry is left out without a word";

  control->TakeHandedFiles({"", "/m/d\n.wav"});
  EXPECT_EQ(Entries().size(), 4u);
  EXPECT_TRUE(TakeCalls().empty()) << "a batch that brings nothing stops nothing";
  EXPECT_EQ(errors.size(), 1);
}

// A command line and a drop play their first file, a hand-off its last; each
// keeps every good file of the batch and names the bad one in one box.
TEST_F(EntryIntakeTest, TheCommandLineAHandOffAndADropRefuseWhatAPlaylistCannotKeep) {
  const struct {
    const char* label;
    std::function<void(PlayerController&, const List&)> take;
    std::string plays;
  } ways[] = {
      {"command line", [](PlayerController& c, const List& batch) { c.Start(batch); }, "/m/a.wav"},
      {"hand-off", [](PlayerController& c, const List& batch) { c.TakeHandedFiles(batch); },
       "/m/b.wav"},
      {"drop", [](PlayerController& c, const List& batch) { c.TakeDroppedFiles(batch); },
       "/m/a.wav"},
  };
  for (const auto& way : ways) {
    for (const BadName& bad : BadNames()) {
      SCOPED_TRACE(std::string(way.label) + ", " + bad.label);
      Rebuild();
      errors.clear();

      way.take(*control, {"/m/a.wav", "/m/" + bad.name, "/m/b.wav"});

      EXPECT_EQ(Entries(), (List{"/m/a.wav", "/m/b.wav"}));
      EXPECT_EQ(player.FileName(), way.plays);
      ExpectToldOnce(errors, bad);
      errors.clear();
      EXPECT_EQ(CountAfterSaveAndLoad(*this, programDir.filePath("saved.flist")), 2u);
      EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    }
  }
}

// A folder is the media files under it, in its place; a file:// URI (as the
// desktop hands files over) is its path. The same for every way in.
TEST_F(EntryIntakeTest, EveryWayInTakesAFolderAndAFileUriInPlace) {
  const QString album = programDir.filePath(QStringLiteral("my album"));
  for (const char* file : {"2.wav", "1.mp3", "cover.jpg", "disc 2/3.flac"}) {
    QDir().mkpath(QFileInfo(album + '/' + file).path());
    QFile(album + '/' + file).open(QIODevice::WriteOnly);
  }
  const QByteArray folder = QFile::encodeName(album);
  const List batch{QUrl::fromLocalFile(QStringLiteral("/m/a b.wav")).toEncoded(), folder,
                   "/m/z.wav"};
  const List expanded{"/m/a b.wav", folder + "/1.mp3", folder + "/2.wav", folder + "/disc 2/3.flac",
                      "/m/z.wav"};
  const struct {
    const char* label;
    std::function<void(PlayerController&, const List&)> take;
  } ways[] = {
      {"command line", [](PlayerController& c, const List& b) { c.Start(b); }},
      {"hand-off", [](PlayerController& c, const List& b) { c.TakeHandedFiles(b); }},
      {"drop", [](PlayerController& c, const List& b) { c.TakeDroppedFiles(b); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.label);
    Rebuild();
    way.take(*control, batch);
    EXPECT_EQ(Entries(), expanded);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
  }
}

} // namespace
