#include "platform/mdk_error.h"
#include "platform/media_player.h"
#include "support/control/controller_fixture.h"
#include "support/control/write_protect.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Also records the current directory at each open, where a relative name
// is resolved.
class DirectoryRecordingPlayer : public RecordingMediaPlayer {
public:
  using RecordingMediaPlayer::RecordingMediaPlayer;
  std::vector<std::pair<std::string, QString>> opens;
  void Open() override {
    opens.emplace_back(FileName(), QDir::currentPath());
    RecordingMediaPlayer::Open();
  }
};

// Restores the test process's current directory.
class CurrentDirectoryGuard {
public:
  CurrentDirectoryGuard() : saved_(QDir::currentPath()) {}
  ~CurrentDirectoryGuard() { QDir::setCurrent(saved_); }

private:
  QString saved_;
};

class HandOffReaderTest : public ControllerTest {
protected:
  HandOffReaderTest() {
    control = std::make_unique<PlayerController>(
        ControllerPlatform{.player = openPlayer,
                           .random = random,
                           .programDirectory = programDir.path(),
                           .handOffDirectories = {extraDir.path()},
                           .pollsByItself = false},
        effects);
    // The controller replaced here closed its player on the way out.
    TakeCalls();
  }
  // The controller closes its player as it goes, and this player goes first.
  ~HandOffReaderTest() override { control.reset(); }

  static void Drop(const QString& dir, const QString& name, const QByteArray& bytes) {
    QFile file(dir + '/' + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  static QStringList FilesIn(const QString& dir) {
    return QDir(dir).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  }

  QTemporaryDir extraDir;
  DirectoryRecordingPlayer openPlayer{log};
};

// A scan takes every file at once: the end is that of taking them one by one
// (each stopping the play before it, the last left selected and playing) at
// the cost of one open.
TEST_F(HandOffReaderTest, AScansFilesJoinTheListAndTheLastStaysSelectedAndPlaying) {
  SetList({"/m/x.wav"}, 0);
  control->PlayStep(0);
  Drop(programDir.path(), "mdk_tmp1.tmp", "/m/a.wav");
  Drop(programDir.path(), "mdk_tmp22.tmp", QByteArray("/m/b1.wav\0/m/b2.wav\0", 20));
  Drop(extraDir.path(), "mdk_tmp4.tmp", "/m/d.wav");
  TakeCalls();

  control->Tick();

  const std::vector<QByteArray> entries = Entries();
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[0], "/m/x.wav");
  // The program's directory in listing order, a launch's files in theirs,
  // then the extra directory.
  const auto b1 = std::find(entries.begin(), entries.end(), "/m/b1.wav");
  ASSERT_NE(b1, entries.end());
  EXPECT_EQ(*(b1 + 1), "/m/b2.wav");
  EXPECT_NE(std::find(entries.begin() + 1, entries.begin() + 4, "/m/a.wav"), entries.begin() + 4);
  EXPECT_EQ(entries[4], "/m/d.wav");
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"Stop", "Open /m/d.wav", "Play"}));
  EXPECT_EQ(TheList().ItemIndex(), 4);
  EXPECT_EQ(openPlayer.mode, mpPlaying);
  EXPECT_TRUE(FilesIn(programDir.path()).isEmpty());
  EXPECT_TRUE(FilesIn(extraDir.path()).isEmpty());
}

TEST_F(HandOffReaderTest, LeavesAloneWhatIsNotAHandOffFile) {
  const QString dir = programDir.path();
  ASSERT_TRUE(QDir(dir).mkdir("mdk_tmp1.tmp"));
  Drop(dir, ".mdk_tmp2.tmp", "/m/hidden.wav");
  Drop(dir, "other3.tmp", "/m/other.wav");
  Drop(dir, "mdk_tmp4.txt", "/m/text.wav");
  Drop(dir, "target", "/m/target.wav");
  ASSERT_EQ(symlink("target", QFile::encodeName(dir + "/mdk_tmp5.tmp").constData()), 0);
  // A pipe would block a reader that opened it like a file.
  ASSERT_EQ(mkfifo(QFile::encodeName(dir + "/mdk_tmp6.tmp").constData(), 0600), 0);
  const QStringList before = FilesIn(dir);

  control->ReadHandOffFiles();

  EXPECT_TRUE(Entries().empty());
  EXPECT_TRUE(TakeCalls().empty());
  EXPECT_EQ(FilesIn(dir), before);
}

TEST_F(HandOffReaderTest, TheEntryIsTheFilesWholeTextOrItUpToAFirstNul) {
  const struct {
    const char* label;
    QByteArray content;
    std::vector<QByteArray> entries;
  } cases[] = {
      {"longer than the old reader's 511 bytes", QByteArray(600, 'a'), {QByteArray(600, 'a')}},
      {"nul inside", QByteArray("/m/a.wav\0/m/b.wav", 17), {"/m/a.wav"}},
      {"verbatim bytes", " /m/\x82\xa0 b.wav \t", {" /m/\x82\xa0 b.wav \t"}},
      {"empty", "", {}},
      {"nul first", QByteArray("\0/m/a.wav", 9), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    SetList({});
    TakeCalls();
    Drop(programDir.path(), "mdk_tmp7.tmp", c.content);

    control->ReadHandOffFiles();

    EXPECT_EQ(Entries(), c.entries);
    EXPECT_TRUE(FilesIn(programDir.path()).isEmpty());
    if (c.entries.empty()) {
      EXPECT_TRUE(TakeCalls().empty()) << "nothing to play: nothing is stopped";
    }
  }
}

TEST_F(HandOffReaderTest, ARelativeNamePlaysFromTheProgramDirectoryAndTheCallersComesBack) {
  CurrentDirectoryGuard restore;
  QTemporaryDir elsewhere;
  ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
  Drop(programDir.path(), "mdk_tmp1.tmp", "clip.wav");

  control->ReadHandOffFiles();

  ASSERT_EQ(openPlayer.opens.size(), 1u);
  EXPECT_EQ(openPlayer.opens[0].first, "clip.wav");
  EXPECT_EQ(openPlayer.opens[0].second, QFileInfo(programDir.path()).canonicalFilePath());
  EXPECT_EQ(QDir::currentPath(), QFileInfo(elsewhere.path()).canonicalFilePath());
}

TEST_F(HandOffReaderTest, AnErrorWhileTakingLosesNoFileAndLeavesTheCallersDirectory) {
  CurrentDirectoryGuard restore;
  QTemporaryDir elsewhere;
  ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
  Drop(programDir.path(), "mdk_tmp1.tmp", "/m/a.wav");
  Drop(programDir.path(), "mdk_tmp2.tmp", "/m/b.wav");
  // Playing with nothing open: stopping it fails.
  openPlayer.mode = mpPlaying;

  EXPECT_THROW(control->ReadHandOffFiles(), MdkError);
  EXPECT_EQ(QDir::currentPath(), QFileInfo(elsewhere.path()).canonicalFilePath());
  std::vector<QByteArray> entries = Entries();
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<QByteArray>{"/m/a.wav", "/m/b.wav"}));
  EXPECT_TRUE(FilesIn(programDir.path()).isEmpty());
}

TEST_F(HandOffReaderTest, AFileThatCannotBeDeletedIsTakenOnce) {
  Drop(extraDir.path(), "mdk_tmp1.tmp", "/m/a.wav");
  DirectoryWriteProtection protection(extraDir.path());
  if (!protection.Active())
    GTEST_SKIP() << "no way here to make a directory refuse deletions";

  control->Tick();
  control->Tick();
  control->Tick();

  EXPECT_EQ(Entries(), std::vector<QByteArray>{"/m/a.wav"});
  EXPECT_EQ(FilesIn(extraDir.path()), QStringList{"mdk_tmp1.tmp"});
}

TEST_F(HandOffReaderTest, PartFilesLeftByKilledLaunchesGoFreshOnesStay) {
  // Last written two minutes ago, as by a launch killed before it linked.
  const auto age = [](const QString& path) {
    const timespec twoMinutesAgo{std::time(nullptr) - 120, 0};
    const timespec times[] = {twoMinutesAgo, twoMinutesAgo};
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
  };
  for (const QString& dir : {programDir.path(), extraDir.path()}) {
    Drop(dir, ".mdk_part_old123", "/m/killed.wav");
    age(dir + "/.mdk_part_old123");
    Drop(dir, ".mdk_part_new456", "/m/being-written.wav");
  }

  control->ReadHandOffFiles();

  for (const QString& dir : {programDir.path(), extraDir.path()}) {
    EXPECT_EQ(FilesIn(dir), QStringList{".mdk_part_new456"}) << dir.toStdString();
  }
  EXPECT_TRUE(Entries().empty());

  // The directories were cleared just now: the next scans, a second apart,
  // leave the listing alone.
  age(programDir.filePath(".mdk_part_new456"));
  control->ReadHandOffFiles();
  EXPECT_EQ(FilesIn(programDir.path()), QStringList{".mdk_part_new456"});
}

} // namespace
