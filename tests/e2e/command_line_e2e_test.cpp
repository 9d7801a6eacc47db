/*
 * Runs the built program as a separate process through ProgramTest's launch helpers and checks its
 * command line from outside: exit codes, what it prints, and whether it hands arguments to a
 * running copy or starts a first copy itself. A running copy is staged by holding the instance
 * lock, and handed-over arguments are read back from the hand-off files through form. A first copy
 * is watched through /proc for the file it holds open and through its stderr log.
 */
#include "support/media_fixtures.h"
#include "support/program_fixture.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>
#include <sys/resource.h>

namespace {

class CommandLineEndToEnd : public ProgramTest {
protected:
  // Whether the process holds path open, as a player does the file it plays.
  static bool HoldsOpen(qint64 pid, const QString& path) {
    // The error_code turns failures into no entries, not exceptions, so a process already gone or
    // an unreadable /proc gives false.
    std::error_code error;
    const std::filesystem::path wanted = QFile::encodeName(path).toStdString();
    // Each entry of /proc/<pid>/fd is a symlink to what that descriptor has open; comparing
    // against the encoded bytes lets names beyond ASCII match.
    for (const auto& fd :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error))
      if (std::filesystem::read_symlink(fd.path(), error) == wanted)
        return true;
    return false;
  }
};

TEST_F(CommandLineEndToEnd, HelpAndVersionPrintAndEndWithZeroWhetherACopyRunsOrNot) {
  // The last case shows --version winning over a later --help and over a file named before it.
  const struct {
    QStringList arguments;
    bool help;
  } cases[] = {
      {{"--help"}, true},
      {{"-h"}, true},
      {{"--version"}, false},
      {{"a.wav", "--version", "--help"}, false},
  };
  // Each case runs twice, once alone and once with the lock held as a running copy would hold it;
  // help and version must print the same and hand nothing over either way.
  for (const bool copyRuns : {false, true}) {
    SCOPED_TRACE(copyRuns ? "second launch" : "first copy");
    const std::unique_ptr<InstanceLock> lock = copyRuns ? HoldLock() : nullptr;
    for (const auto& c : cases) {
      SCOPED_TRACE(c.arguments.join(' ').toStdString());
      const auto process = Launch(c.arguments);
      // A process still running after ten seconds is read as one that opened a window.
      ASSERT_TRUE(process->waitForFinished(10000)) << "it started a window";
      EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
      EXPECT_EQ(process->exitCode(), 0);
      const QByteArray output = process->readAllStandardOutput();
      if (c.help) {
        EXPECT_TRUE(output.startsWith("Usage: mellowdeck ")) << output.toStdString();
        EXPECT_TRUE(output.contains("--version"));
        EXPECT_TRUE(output.contains("--play-pause") && output.contains("--previous"));
      } else {
        EXPECT_EQ(output, "mellowdeck 4.0\n");
      }
      EXPECT_EQ(process->readAllStandardError(), "");
      EXPECT_TRUE(NoHandOffFilesLeft()) << "something was handed over";
      EXPECT_FALSE(QFileInfo::exists(fallbackDir)) << "a first copy started";
    }
  }
}

// With no player running, a transport option says so and starts none.
TEST_F(CommandLineEndToEnd, ATransportOptionWithoutARunningPlayerSaysSoAndEndsWithOne) {
  for (const char* option : {"--next", "--play-pause", "--stop"}) {
    SCOPED_TRACE(option);
    const auto process = Launch({QString::fromLatin1(option), QStringLiteral("a.wav")});
    ASSERT_TRUE(process->waitForFinished(10000)) << "it started a window";
    EXPECT_EQ(process->exitCode(), 1);
    EXPECT_EQ(process->readAllStandardError(), "mellowdeck: no player is running\n");
    EXPECT_TRUE(NoHandOffFilesLeft()) << "something was handed over";
    EXPECT_FALSE(QFileInfo::exists(fallbackDir)) << "a first copy started";
  }
}

TEST_F(CommandLineEndToEnd, AToolkitOptionIsAFileThatTheFirstCopyPlays) {
  QTemporaryDir workingDir;
  const MediaFixture wav = WriteMediaFixture(MediaFormat::Wav, workingDir.path().toStdString());
  // Canonical because /proc reports the resolved path of an open file, which HoldsOpen compares
  // whole.
  const QString played = QFileInfo(workingDir.path()).canonicalFilePath() + "/-platform";
  ASSERT_TRUE(QFile::rename(QString::fromStdString(wav.path), played));

  // Taken by the toolkit, "-platform a.wav" would ask for a platform named
  // a.wav and abort the program.
  StartFirstCopy({"-platform", "a.wav"}, workingDir.path());
  // Holding "<workingDir>/-platform" open shows the program, not the toolkit, took "-platform" as
  // an argument.
  EXPECT_TRUE(WaitFor([&] { return HoldsOpen(firstCopy->processId(), played); }, 10000));
  EXPECT_EQ(firstCopy->state(), QProcess::Running);
}

// A list named first is read before anything prerolls: its first file is
// what the start opens ahead and then plays, not the list as if it were a
// media file.
TEST_F(CommandLineEndToEnd, AListNamedFirstHasItsFirstFileOpenedAhead) {
  QTemporaryDir workingDir;
  const MediaFixture wav = WriteMediaFixture(MediaFormat::Wav, workingDir.path().toStdString());
  const QString list = workingDir.filePath(QStringLiteral("evening.m3u"));
  QFile listFile(list);
  ASSERT_TRUE(listFile.open(QIODevice::WriteOnly));
  listFile.write(QFile::encodeName(QString::fromStdString(wav.path)) + "\n");
  listFile.close();
  environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                     QStringLiteral("mellowdeck.media.debug=true"));

  StartFirstCopy({list}, workingDir.path());
  QByteArray log;
  EXPECT_TRUE(WaitFor(
      [&] {
        // Accumulated, because each read drains the pipe and the line may arrive split across
        // polls.
        log += firstCopy->readAllStandardError();
        return log.contains("took over");
      },
      10000))
      << log.toStdString();
  // The file taken over must be the wav inside the list, not the list itself.
  EXPECT_TRUE(log.contains("took over " + QFile::encodeName(QString::fromStdString(wav.path))))
      << log.toStdString();
}

TEST_F(CommandLineEndToEnd, ASecondLaunchHandsOverDashNamesAndEntryFormsAsTheyAre) {
  const auto lock = HoldLock();
  QTemporaryDir workingDir;
  const QByteArray here = QFile::encodeName(QFileInfo(workingDir.path()).canonicalFilePath());

  // The first "--" only ends the options, so the second "--" and "--help" become files, resolved
  // against the working directory, as in expected.
  EXPECT_EQ(SecondLaunch({"--", "--help", "--"}, nullptr, workingDir.path()), 1);
  EXPECT_EQ(SecondLaunch({"*x.wav", "<x>", "-reverse"}, nullptr, workingDir.path()), 1);
  form->ReadHandOffFiles();

  // Entry forms such as "*x.wav" and "<x>" pass through unresolved; both sides are sorted, since
  // only the set is compared.
  std::vector<QByteArray> expected{"*x.wav", "<x>", here + "/--", here + "/--help",
                                   here + "/-reverse"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(SortedEntries(), expected);
}

TEST_F(CommandLineEndToEnd, AWriteBeyondTheFileSizeLimitFailsInsteadOfKillingTheProgram) {
  const auto lock = HoldLock();
  QProcess process;
  process.setProcessEnvironment(environment);
  // Without SIGXFSZ ignored, the first write past 16 bytes ends the launch.
  process.setChildProcessModifier([] {
    // Soft and hard limit of 16 bytes: handing over the 71-character argument must fail with exit
    // 1, name the argument on stderr, and leave no hand-off file behind.
    rlimit limit{16, 16};
    setrlimit(RLIMIT_FSIZE, &limit);
  });
  const QString argument = "/m/" + QString(64, 'a') + ".wav";
  process.start(binary, {argument});
  ASSERT_TRUE(process.waitForFinished(10000));
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), 1);
  EXPECT_TRUE(process.readAllStandardError().contains(argument.toUtf8()));
  EXPECT_TRUE(NoHandOffFilesLeft());
}

} // namespace
