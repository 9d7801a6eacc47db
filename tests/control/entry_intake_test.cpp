/*
 * Feeds names to the controller by each way in: a second launch's hand-off, the command line, a
 * drop and the append dialog. Checks the order the entries join in, which one opens, and how bad
 * names, folders, file URIs and other players' playlists are handled. Errors are collected by the
 * fixture, so each test can count the boxes shown.
 */
#include "platform/media_player.h"
#include "rules/entry_expansion.h"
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

// The hand-off's last entry keeps its leading blank in the list, yet /m/c.wav is what opens. The
// empty name is dropped silently.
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

  // The second batch holds only an empty name and a name with a newline. It adds nothing, stops
  // nothing and raises one error.
  control->TakeHandedFiles({"", "/m/d\n.wav"});
  EXPECT_EQ(Entries().size(), 4u);
  EXPECT_TRUE(TakeCalls().empty()) << "a batch that brings nothing stops nothing";
  EXPECT_EQ(errors.size(), 1);
}

// A command line and a drop play their first file, a hand-off its last; each
// keeps every good file of the batch and names the bad one in one box.
TEST_F(EntryIntakeTest, TheCommandLineAHandOffAndADropRefuseWhatAPlaylistCannotKeep) {
  // Each way is a lambda taking the same batch. The plays field is the file expected open: the
  // first for the command line and a drop, the last for a hand-off.
  const struct {
    const char* label;
    std::function<void(PlayerController&, const List&)> take;
    std::string plays;
  } ways[] = {
      {"command line",
       [](PlayerController& c, const List& batch) { c.Start(ExpandEntries(batch)); }, "/m/a.wav"},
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

      // The bad name sits between two good ones, so the check covers both order and what is kept.
      way.take(*control, {"/m/a.wav", "/m/" + bad.name, "/m/b.wav"});

      EXPECT_EQ(Entries(), (List{"/m/a.wav", "/m/b.wav"}));
      EXPECT_EQ(player.FileName(), way.plays);
      ExpectToldOnce(errors, bad);
      errors.clear();
      // The saved list must load back with exactly the two kept entries and no further error.
      EXPECT_EQ(CountAfterSaveAndLoad(*this, programDir.filePath("saved.flist")), 2u);
      EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    }
  }
}

// A folder is the media files under it, in its place; a file:// URI (as the
// desktop hands files over) is its path. The same for every way in.
TEST_F(EntryIntakeTest, EveryWayInTakesAFolderAndAFileUriInPlace) {
  const QString album = programDir.filePath(QStringLiteral("my album"));
  // The folder name has a blank, and one file sits in a subfolder. The expected list leaves out
  // cover.jpg and puts 1.mp3, 2.wav and then disc 2/3.flac.
  for (const char* file : {"2.wav", "1.mp3", "cover.jpg", "disc 2/3.flac"}) {
    QDir().mkpath(QFileInfo(album + '/' + file).path());
    QFile(album + '/' + file).open(QIODevice::WriteOnly);
  }
  const QByteArray folder = QFile::encodeName(album);
  // toEncoded percent-escapes the blank. The expected entry is the plain path "/m/a b.wav".
  const List batch{QUrl::fromLocalFile(QStringLiteral("/m/a b.wav")).toEncoded(), folder,
                   "/m/z.wav"};
  const List expanded{"/m/a b.wav", folder + "/1.mp3", folder + "/2.wav", folder + "/disc 2/3.flac",
                      "/m/z.wav"};
  const struct {
    const char* label;
    std::function<void(PlayerController&, const List&)> take;
  } ways[] = {
      {"command line", [](PlayerController& c, const List& b) { c.Start(ExpandEntries(b)); }},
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

// Another player's list is its entries in its place from every way in, the
// append dialog's included; one that is no text stays an entry as it stands,
// the rest of the batch with it, and the user is told once.
TEST_F(EntryIntakeTest, EveryWayInTakesAPlaylistInPlaceAndTellsOfABadOne) {
  // EXPECT rather than ASSERT is used, since this lambda returns a value. It returns the written
  // file's encoded name.
  const auto write = [this](const char* name, const QByteArray& text) {
    QFile file(programDir.filePath(QString::fromLatin1(name)));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return QFile::encodeName(file.fileName());
  };
  const QByteArray good =
      write("mixed.m3u", "#EXTM3U\r\n#EXTINF:7,One\r\nsub\\1.wav\r\nhttp://radio.example/s\r\n");
  // These 27 bytes hold NULs, so the file is not text. It stays one entry as it stands and draws
  // the "is no playlist" error.
  const QByteArray bad = write("bad.pls", QByteArray("[playlist]\0\x01\x02File1=/m/x.wav", 27));
  const QByteArray dir = QFile::encodeName(programDir.path());
  const List batch{"/m/a.wav", good, bad, "/m/z.wav"};
  const List expanded{"/m/a.wav", dir + "/sub/1.wav", "http://radio.example/s", bad, "/m/z.wav"};
  List blank;
  // The append dialog adds each entry with a leading blank, as in the editing tests.
  for (const QByteArray& entry : expanded)
    blank.push_back(' ' + entry);
  const struct {
    const char* label;
    std::function<void(ControllerTest&, const List&)> take;
    // A reference is used here. expanded and blank outlive the table.
    const List& entries;
  } ways[] = {
      {"command line", [](ControllerTest& t, const List& b) { t.control->Start(ExpandEntries(b)); },
       expanded},
      {"hand-off", [](ControllerTest& t, const List& b) { t.control->TakeHandedFiles(b); },
       expanded},
      {"drop", [](ControllerTest& t, const List& b) { t.control->TakeDroppedFiles(b); }, expanded},
      {"append dialog",
       [](ControllerTest& t, const List& b) {
         QStringList chosen;
         for (const QByteArray& entry : b)
           chosen << QFile::decodeName(entry);
         // One answer is queued for the one dialog, made from the batch's decoded names.
         t.dialogs.openAnswers = {chosen};
         t.control->Perform([&t] { t.control->AppendFiles(); });
       },
       blank},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.label);
    Rebuild();
    errors.clear();
    way.take(*this, batch);
    EXPECT_EQ(Entries(), way.entries);
    // Exactly one error is expected: the bad playlist.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QFile::decodeName(bad) + QStringLiteral(" is no playlist")))
        << errors[0].toStdString();
  }
}

} // namespace
