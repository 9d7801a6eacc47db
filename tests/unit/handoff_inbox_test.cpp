#include "rules/handoff_inbox.h"

#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The poll scans every second; a directory that has not changed since it
// was found settled is not listed again, and a new file always is seen.
class SettledDirectory : public ::testing::Test {
protected:
  SettledDirectory() { SetModified(-60); }

  void SetModified(time_t secondsFromNow) {
    timespec times[2] = {{0, UTIME_OMIT}, {time(nullptr) + secondsFromNow, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, Path().constData(), times, 0), 0);
  }
  void Drop(const char* name, const QByteArray& text) {
    QFile file(dir.filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }
  std::vector<QByteArray> Collect() {
    HandOffScan scan;
    inbox.Collect(Path(), scan);
    return scan.entries;
  }
  QByteArray Path() const { return QFile::encodeName(dir.path()); }

  QTemporaryDir dir;
  HandOffInbox inbox;
};

TEST_F(SettledDirectory, ANewFileIsTakenAtTheNextScan) {
  EXPECT_TRUE(Collect().empty());
  Drop("mdk_tmp1.tmp", "/m/a.wav");
  EXPECT_EQ(Collect(), std::vector<QByteArray>{"/m/a.wav"});
}

TEST_F(SettledDirectory, IsNotListedAgainUntilItChanges) {
  EXPECT_TRUE(Collect().empty());
  // A file slipped in without the directory's time moving: not looked for.
  Drop("mdk_tmp1.tmp", "/m/a.wav");
  SetModified(-60);
  EXPECT_TRUE(Collect().empty());
  SetModified(0);
  EXPECT_EQ(Collect(), std::vector<QByteArray>{"/m/a.wav"});
}

// The status poll rests only on a directory whose next scan would take nothing.
TEST_F(SettledDirectory, SettledOnlyWhileItsLastScanFoundItSo) {
  EXPECT_FALSE(inbox.Settled(Path())) << "not scanned yet";
  Collect();
  EXPECT_TRUE(inbox.Settled(Path()));

  // A time the clock has not passed by two seconds: it may change again
  // within the tick of its clock that the scan saw.
  SetModified(60);
  Collect();
  EXPECT_FALSE(inbox.Settled(Path()));
  SetModified(-60);
  Collect();
  EXPECT_TRUE(inbox.Settled(Path()));

  ASSERT_TRUE(dir.remove());
  Collect();
  EXPECT_FALSE(inbox.Settled(Path())) << "a directory that went away";
}

TEST(HandOffEntries, OneArgumentEndsAtAFirstNulSeveralEachEndWithOne) {
  const struct {
    QByteArray text;
    std::vector<QByteArray> entries;
  } cases[] = {
      {"/m/a.wav", {"/m/a.wav"}},
      {"", {""}},
      {QByteArray("/m/a.wav\0rest", 13), {"/m/a.wav"}},
      {QByteArray("/m/a.wav\0", 9), {"/m/a.wav"}},
      {QByteArray("/m/b.wav\0/m/a.wav\0\0/m/c.wav\0", 28),
       {"/m/b.wav", "/m/a.wav", "", "/m/c.wav"}},
      {QByteArray(600, 'x'), {QByteArray(600, 'x')}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(HandOffEntries(c.text), c.entries);
  }
}

// Runs check in a process of another user's, where the files' modes bind as
// they would for the player of a user who is not the superuser; gives its exit
// code. As an ordinary user, check runs here.
int AsOrdinaryUser(const QString& dir, const std::function<int()>& check) {
  if (geteuid() != 0)
    return check();
  constexpr uid_t kNobody = 65534;
  if (chown(QFile::encodeName(dir).constData(), kNobody, kNobody) != 0)
    return -1;
  const pid_t child = fork();
  if (child == 0)
    _exit(setgid(kNobody) == 0 && setuid(kNobody) == 0 ? check() : 100);
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The writer of a file may make it readable only after the directory last
// changed: the next scan still looks, and takes it then.
TEST_F(SettledDirectory, AFileThatCannotBeReadYetIsTakenOnceItCanBe) {
  const int result = AsOrdinaryUser(dir.path(), [this] {
    Drop("mdk_tmp1.tmp", "/m/a.wav");
    const QByteArray file = Path() + "/mdk_tmp1.tmp";
    if (chmod(file.constData(), 0) != 0)
      return 1;
    SetModified(-60);
    if (!Collect().empty() || inbox.Settled(Path()))
      return 2;
    if (chmod(file.constData(), 0600) != 0)
      return 3;
    return Collect() == std::vector<QByteArray>{"/m/a.wav"} ? 0 : 4;
  });
  EXPECT_EQ(result, 0);
}

TEST_F(SettledDirectory, AnotherUsersFileIsLeftAlone) {
  Drop("mdk_tmp1.tmp", "/planted.wav");
  Drop("mdk_tmp2.tmp", "/m/a.wav");
  if (chown(QFile::encodeName(dir.filePath("mdk_tmp1.tmp")).constData(), geteuid() + 1,
            getegid()) != 0)
    GTEST_SKIP() << "only the superuser can give a file to another user here";
  SetModified(-60);
  EXPECT_EQ(Collect(), std::vector<QByteArray>{"/m/a.wav"});
  EXPECT_TRUE(QFile::exists(dir.filePath("mdk_tmp1.tmp")));
  EXPECT_TRUE(inbox.Settled(Path())) << "a file that is not ours keeps no scan going";
}

} // namespace
