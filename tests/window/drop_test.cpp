/*
 * Drives drag-and-drop onto the main window by sending synthetic drag-enter and drop events that
 * carry file URLs, then checks the playlist entries, the selected index, the player and the
 * reported errors. Each test starts with one entry already playing and its recorded calls drained,
 * so later checks see only what the drop caused. Make creates empty files under the program
 * directory, Files turns paths into local file URLs, and Entry gives the byte form in which list
 * entries are compared.
 */
#include "platform/media_player.h"
#include "support/control/bad_names.h"
#include "support/form_fixture.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>

namespace {

// Files dragged from a file manager onto the window, as the window system
// delivers them.
class DropTest : public FormTest {
protected:
  DropTest() {
    SetList({" /m/playing.wav"}, 0);
    form->PlayStep(0);
    // The calls made to start the first entry are discarded so each test can assert on the drop's
    // calls alone.
    TakeCalls();
  }
  QString Make(const QString& relative) {
    const QString path = programDir.filePath(relative);
    // Intermediate folders are created so relative paths such as album/cd2/2.mid can be made in
    // one call.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // Opening for writing creates an empty file; only its name and existence matter.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    return path;
  }
  static QList<QUrl> Files(const QStringList& paths) {
    QList<QUrl> urls;
    for (const QString& path : paths)
      urls << QUrl::fromLocalFile(path);
    return urls;
  }
  // Whether the cursor offered to drop, and then the drop itself.
  bool Drop(const QList<QUrl>& urls, QWidget* onto = nullptr) {
    QWidget* target = onto ? onto : form.get();
    QMimeData data;
    data.setUrls(urls);
    const QPoint at = target->rect().center();
    // As with a real drag, the drop is sent only if the enter event was accepted; a refusal
    // returns false.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
      return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);
    return true;
  }
  QByteArray Entry(const QString& path) const { return QFile::encodeName(path); }
};

TEST_F(DropTest, FilesDroppedOnTheListAreAppendedInOrderAndTheFirstPlays) {
  // b is dropped before a, so the expected order shows the drop order is kept rather than sorted.
  const QString b = Make("b.MP3"), a = Make("a.wav");
  ASSERT_TRUE(Drop(Files({b, a}), ListView()->viewport()));
  EXPECT_EQ(Entries(), (std::vector<QByteArray>{" /m/playing.wav", Entry(b), Entry(a)}));
  // Index 1 is the first dropped file, right after the entry already at index 0.
  EXPECT_EQ(TheList().ItemIndex(), 1);
  EXPECT_EQ(player.FileName(), Entry(b).toStdString());
  EXPECT_EQ(player.mode, mpPlaying);
  EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(DropTest, AFolderBringsItsMediaFilesSortedByPath) {
  const QString folder = programDir.filePath("album");
  const QString one = Make("album/1 intro.WAV"), two = Make("album/cd2/2.mid"),
                three = Make("album/3.Wmv");
  // cover.jpg, notes.txt and endswithwav lie inside the folder but are not expected in the list.
  Make("album/cover.jpg");
  Make("album/notes.txt");
  Make("album/endswithwav");
  const QString loose = Make("loose.ogg");

  ASSERT_TRUE(
      Drop(Files({folder, loose}) << QUrl("https://example.org/x.wav"), Widget<QLabel>("Image1")));
  // Sorting is by whole path, so album/3.Wmv comes before album/cd2/2.mid, the subfolder is
  // searched too, and upper-case extensions count.
  EXPECT_EQ(Entries(), (std::vector<QByteArray>{" /m/playing.wav", Entry(one), Entry(three),
                                                Entry(two), Entry(loose)}))
      << "a loose file comes as it is, whatever its extension";
  EXPECT_EQ(player.FileName(), Entry(one).toStdString());
}

TEST_F(DropTest, NothingButFilesIsTaken) {
  EXPECT_FALSE(Drop({QUrl("https://example.org/a.wav"), QUrl("smb://host/share/b.wav")}))
      << "the cursor refuses what holds no file";
  ASSERT_TRUE(QDir(programDir.path()).mkdir("empty folder"));
  // An empty local folder is still accepted by the cursor, but it adds nothing to the list.
  EXPECT_TRUE(Drop(Files({programDir.filePath("empty folder")})));
  EXPECT_EQ(Entries(), std::vector<QByteArray>{" /m/playing.wav"});
  EXPECT_TRUE(TakeCalls().empty()) << "a drop that brings nothing stops nothing";
}

TEST_F(DropTest, ANameThatAPlaylistCannotKeepIsRefusedAndTheRestOfTheDropTaken) {
  const QString a = Make("a.wav"), b = Make("b.wav");
  for (const BadName& bad : BadNames()) {
    SCOPED_TRACE(bad.label);
    // Each bad name starts again from the one playing entry with no errors.
    SetList({" /m/playing.wav"}, 0);
    errors.clear();
    // The path is built as bytes so a name that is not valid text keeps its exact bytes.
    const QByteArray badPath = QFile::encodeName(programDir.path()) + '/' + bad.name;
    // A line end is as good a byte in a file's name as any other: such a
    // file is really there. A zero byte or that length exists only in a URI.
    if (!bad.name.contains('\0') && bad.name.size() < 256) {
      QFile file(QFile::decodeName(badPath));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Every byte except the slashes is percent-encoded, so the URL carries the raw name, including
    // zero bytes and line ends.
    const QUrl badUrl = QUrl::fromEncoded("file://" + badPath.toPercentEncoding("/"));

    // The bad URL sits between two good files to show that it alone is left out.
    ASSERT_TRUE(Drop({QUrl::fromLocalFile(a), badUrl, QUrl::fromLocalFile(b)}));

    EXPECT_EQ(Entries(), (std::vector<QByteArray>{" /m/playing.wav", Entry(a), Entry(b)}));
    EXPECT_EQ(player.FileName(), Entry(a).toStdString());
    ExpectToldOnce(errors, bad);
  }
}

} // namespace
