/*
 * Runs the real program as a separate process for tests. It uses a copy in the fixture's program
 * directory, plus its own runtime directory, the offscreen platform and fake sinks, all set
 * through the environment that every launch receives. The constructor also builds the window under
 * test with the same program directory and with fallbackDir as its hand-off directory.
 * StartFirstCopy keeps one long-lived process in firstCopy, which the destructor kills, while
 * SecondLaunch runs a short process to its end. LockIsHeld and the hand-off listings let tests
 * check the lock and any files left between copies.
 */
#include "support/program_fixture.h"

#include "rules/handoff_files.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <sys/stat.h>

ProgramTest::ProgramTest()
    : binary(programDir.filePath(QStringLiteral("mellowdeck"))),
      fallbackDir(runtimeDir.filePath(QStringLiteral("mellowdeck"))) {
  EXPECT_TRUE(QFile::copy(QStringLiteral(MDK_BINARY), binary));
  // The first copy's module, which the launcher loads from beside itself.
  const QString module = QStringLiteral("libmellowdeck-player.so");
  EXPECT_TRUE(QFile::copy(QFileInfo(QStringLiteral(MDK_BINARY)).dir().filePath(module),
                          programDir.filePath(module)));
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  environment.insert("MELLOWDECK_AUDIO_SINK", "fakesink sync=true");
  environment.insert("MELLOWDECK_VIDEO_SINK", "fakesink sync=true");
  environment.insert("XDG_RUNTIME_DIR", runtimeDir.path());
  form = std::make_unique<TForm1>(FormPlatform{.control = {.player = player,
                                                           .random = random,
                                                           .programDirectory = programDir.path(),
                                                           .handOffDirectories = {fallbackDir},
                                                           .pollsByItself = false},
                                               .tray = tray,
                                               .dialogs = dialogs});
}

// Kills the first copy instead of asking it to quit, then waits, so no copy is still running once
// the fixture ends.
ProgramTest::~ProgramTest() {
  if (firstCopy) {
    firstCopy->kill();
    firstCopy->waitForFinished();
  }
}

// Takes the program's lock file in the runtime directory, as a running copy would. The lock lasts
// as long as the returned object lives.
std::unique_ptr<InstanceLock> ProgramTest::HoldLock() {
  auto lock = std::make_unique<InstanceLock>(
      runtimeDir.filePath(QStringLiteral("_mellowdeck_.lock")).toStdString());
  EXPECT_EQ(lock->GetState(), InstanceLock::State::Acquired);
  return lock;
}

// Only the start is checked here, not how or when the process ends.
std::unique_ptr<QProcess> ProgramTest::Launch(const QStringList& arguments,
                                              const QString& workingDirectory) {
  auto process = std::make_unique<QProcess>();
  process->setProcessEnvironment(environment);
  process->setWorkingDirectory(workingDirectory);
  process->start(binary, arguments);
  EXPECT_TRUE(process->waitForStarted());
  return process;
}

int ProgramTest::SecondLaunch(const QStringList& arguments, QByteArray* errors,
                              const QString& workingDirectory) {
  const auto process = Launch(arguments, workingDirectory);
  EXPECT_TRUE(process->waitForFinished(10000));
  if (errors)
    *errors = process->readAllStandardError();
  // exitCode means nothing after a crash or a kill, so those cases return -1.
  return process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
}

// The kernel lists every lock in /proc/locks by its file's device and inode:
// asking it, unlike trying the lock, never takes the lock from the launcher.
bool ProgramTest::LockIsHeld() const {
  struct stat status {};
  // A missing lock file or an unreadable /proc/locks both read as not held.
  if (stat(QFile::encodeName(runtimeDir.filePath(QStringLiteral("_mellowdeck_.lock"))).constData(),
           &status) != 0)
    return false;
  QFile locks(QStringLiteral("/proc/locks"));
  if (!locks.open(QIODevice::ReadOnly | QIODevice::Text))
    return false;
  // Each /proc/locks line names the file as major:minor:inode, so the inode is matched between a
  // colon and a space. Appending a space to the line lets an inode at the line's end match too.
  // For example, 1234 becomes ":1234 ", which does not match ":12345".
  const QByteArray inode = ':' + QByteArray::number(qulonglong(status.st_ino)) + ' ';
  const QByteArray all = locks.readAll();
  for (const QByteArray& line : all.split('\n'))
    if (line.contains("FLOCK") && (line + ' ').contains(inode))
      return true;
  return false;
}

void ProgramTest::StartFirstCopy(const QStringList& arguments, const QString& workingDirectory) {
  firstCopy = Launch(arguments, workingDirectory);
  // Waits up to 10 s for both conditions. On timeout the fatal assertion records a failure and
  // returns from this function.
  ASSERT_TRUE(WaitFor([&] { return LockIsHeld() && QFileInfo(fallbackDir).isDir(); }, 10000))
      << "the first copy did not come up";
}

QStringList ProgramTest::HandOffFilesIn(const QString& dir) const {
  // Hidden files are listed too, sorted by name, and then only names that IsHandOffName accepts
  // are kept.
  QStringList names = QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  names.removeIf([](const QString& name) { return !IsHandOffName(name.toStdString()); });
  return names;
}

bool ProgramTest::NoHandOffFilesLeft() const {
  // True only when both the program directory and fallbackDir hold no hand-off files.
  return HandOffFilesIn(programDir.path()).isEmpty() && HandOffFilesIn(fallbackDir).isEmpty();
}

// Sorting makes a comparison independent of the order Entries returns.
std::vector<QByteArray> ProgramTest::SortedEntries() const {
  std::vector<QByteArray> entries = Entries();
  std::sort(entries.begin(), entries.end());
  return entries;
}
