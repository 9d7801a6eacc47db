#include "app/instance_lock.h"
#include "e2e/script_on_display.h"
#include "rules/handoff_files.h"
#include "rules/handoff_writer.h"
#include "rules/runtime_paths.h"
#include "support/control/write_protect.h"
#include "support/program_fixture.h"
#include "support/session_bus.h"
#include "support/skip_missing.h"
#include "support/wait.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

namespace {

const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");

class HandOffEndToEnd : public ProgramTest {
protected:
  // The running copy's sound goes to a file: sound there is proof that it took
  // a handed-over file and played it, not only that the file went away.
  QString CaptureSound() {
    const QString sound = runtimeDir.filePath(QStringLiteral("sound.raw"));
    environment.insert("MELLOWDECK_AUDIO_SINK", "filesink location=\"" + sound + '"');
    return sound;
  }
  // Copies of the sample, so that whichever of them is read first plays.
  QStringList Samples(const QStringList& names) {
    QStringList paths;
    for (const QString& name : names) {
      paths << mediaDir.filePath(name);
      EXPECT_TRUE(
          QFile::copy(QStringLiteral(MDK_SOURCE_DIR "/samples/mellow-chime.wav"), paths.back()));
    }
    return paths;
  }
  static bool Heard(const QString& sound) { return QFileInfo(sound).size() > 0; }

  QTemporaryDir mediaDir;
};

// The running copy on a session bus of the test's own, where its media
// controls name the file it plays: sound alone cannot tell one copy of the
// sample from another, and the hand-off must play the right one.
class HandOffToTheRunningCopy : public HandOffEndToEnd {
protected:
  HandOffToTheRunningCopy() {
    if (!bus.Problem().isEmpty())
      return;
    environment = bus.Environment(environment);
    client = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToBus(bus.Address(), QStringLiteral("mdk-e2e-client")));
  }
  ~HandOffToTheRunningCopy() override {
    // Ended while its bus still runs, so that it goes as it would on a desktop.
    if (firstCopy)
      StopProcess(*firstCopy);
    firstCopy.reset();
    client.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("mdk-e2e-client"));
  }
  void SetUp() override {
    if (!bus.Problem().isEmpty())
      MDK_SKIP_MISSING() << bus.Problem().toStdString();
  }

  // A call as the media controls make it; an error reply while the player is
  // not on the bus.
  QDBusMessage Call(const QString& interface, const QString& method,
                    const QVariantList& arguments = {}) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.mpris.MediaPlayer2.mellowdeck"),
        QStringLiteral("/org/mpris/MediaPlayer2"), interface, method);
    call.setArguments(arguments);
    return client->call(call, QDBus::Block, 2000);
  }
  // The title and the URL that the copy announces for what it plays.
  QString Playing() {
    const QDBusMessage reply = Call(QStringLiteral("org.freedesktop.DBus.Properties"),
                                    QStringLiteral("Get"), {kPlayer, QStringLiteral("Metadata")});
    const QVariant metadata = reply.arguments().value(0).value<QDBusVariant>().variant();
    if (reply.type() != QDBusMessage::ReplyMessage || !metadata.canConvert<QDBusArgument>())
      return {};
    QVariantMap map;
    metadata.value<QDBusArgument>() >> map;
    return map.value(QStringLiteral("xesam:title")).toString() + " <" +
           map.value(QStringLiteral("xesam:url")).toString() + '>';
  }
  static QString Announced(const QString& path) {
    return QFileInfo(path).fileName() + " <" +
           QString::fromLatin1(QUrl::fromLocalFile(path).toEncoded()) + '>';
  }
  // Waits until the copy plays that file; what it last named otherwise.
  ::testing::AssertionResult Plays(const QString& path) {
    QString playing;
    if (WaitFor([&] { return (playing = Playing()) == Announced(path); }, 10000))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the running copy plays \"" << playing.toStdString()
                                         << "\", not \"" << Announced(path).toStdString() << '"';
  }

  SessionBus bus;
  std::unique_ptr<QDBusConnection> client;
};

TEST_F(HandOffEndToEnd, ASecondLaunchHandsOverItsArgumentsAndEndsWithOne) {
  const auto lock = HoldLock();
  QTemporaryDir workingDir;

  EXPECT_EQ(SecondLaunch({}), 1);
  EXPECT_TRUE(NoHandOffFilesLeft());

  QByteArray errors;
  EXPECT_EQ(SecondLaunch({"/m/a.wav", "b c.wav", ""}, &errors, workingDir.path()), 1);
  EXPECT_EQ(errors, "");
  form->ReadHandOffFiles();
  const QByteArray relative = QFile::encodeName(QFileInfo(workingDir.path()).canonicalFilePath());
  EXPECT_EQ(SortedEntries(), (std::vector<QByteArray>{"/m/a.wav", relative + "/b c.wav"}));
  EXPECT_TRUE(NoHandOffFilesLeft());
}

// The launch's files join the list and the last of them plays at once, as
// files opened in the window do.
TEST_F(HandOffToTheRunningCopy, TheRunningCopyTakesTheFilesOfASecondLaunch) {
  const QString sound = CaptureSound();
  StartFirstCopy();
  EXPECT_FALSE(Heard(sound));
  const QStringList samples = Samples({"a.wav", "b.wav", "c.wav"});
  EXPECT_EQ(SecondLaunch(samples), 1);
  EXPECT_TRUE(Plays(samples[2]));
  EXPECT_TRUE(WaitFor([&] { return Heard(sound); }, 10000)) << "the running copy played nothing";
  // The others wait before it, in the launch's order.
  Call(kPlayer, QStringLiteral("Previous"));
  EXPECT_TRUE(Plays(samples[1]));
  EXPECT_TRUE(WaitFor([&] { return NoHandOffFilesLeft(); }));
  EXPECT_EQ(firstCopy->state(), QProcess::Running);
}

// A folder named relative to the launch's directory and a file as the
// desktop hands it over (its file:// address) reach the running copy as the
// files they are: the folder's in its place, sorted, and the last plays.
TEST_F(HandOffToTheRunningCopy, ALaunchsFolderAndFileAddressAreTheirFiles) {
  StartFirstCopy();
  ASSERT_TRUE(QDir(mediaDir.path()).mkdir(QStringLiteral("album")));
  const QStringList samples = Samples({"album/b.wav", "album/a.wav", "c #1.wav"});
  const QString address = QString::fromLatin1(QUrl::fromLocalFile(samples[2]).toEncoded());
  const QString workingDir = QFileInfo(mediaDir.path()).canonicalFilePath();
  EXPECT_EQ(SecondLaunch({QStringLiteral("album"), address}, nullptr, workingDir), 1);
  EXPECT_TRUE(Plays(samples[2]));
  Call(kPlayer, QStringLiteral("Previous"));
  EXPECT_TRUE(Plays(workingDir + QStringLiteral("/album/b.wav")));
  Call(kPlayer, QStringLiteral("Previous"));
  EXPECT_TRUE(Plays(workingDir + QStringLiteral("/album/a.wav")));
}

// A CUE sheet handed over as the desktop hands it (its file:// address) is
// its tracks, each named on the desktop's controls as the sheet calls it.
TEST_F(HandOffToTheRunningCopy, ALaunchsCueSheetIsItsTracks) {
  StartFirstCopy();
  Samples({QStringLiteral("disc.wav")});
  const QString sheet = mediaDir.filePath(QStringLiteral("disc.cue"));
  QFile file(sheet);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("PERFORMER \"Band\"\nFILE \"disc.wav\" WAVE\n"
             "  TRACK 01 AUDIO\n    TITLE \"One\"\n    INDEX 01 00:00:00\n"
             "  TRACK 02 AUDIO\n    TITLE \"Two\"\n    INDEX 01 00:00:30\n");
  file.close();
  EXPECT_EQ(SecondLaunch({QString::fromLatin1(QUrl::fromLocalFile(sheet).toEncoded())}), 1);
  QString playing;
  EXPECT_TRUE(
      WaitFor([&] { return (playing = Playing()).startsWith(QLatin1String("Two <")); }, 10000))
      << playing.toStdString();
  Call(kPlayer, QStringLiteral("Previous"));
  EXPECT_TRUE(
      WaitFor([&] { return (playing = Playing()).startsWith(QLatin1String("One <")); }, 10000))
      << playing.toStdString();
}

// The transport options drive the running copy as its media controls do,
// each ending with 0 once the copy has the command.
TEST_F(HandOffToTheRunningCopy, TransportOptionsDriveTheRunningCopy) {
  StartFirstCopy();
  const QStringList samples = Samples({"a.wav", "b.wav"});
  EXPECT_EQ(SecondLaunch(samples), 1);
  ASSERT_TRUE(Plays(samples[1]));
  const auto status = [this](const char* wanted) {
    return [this, wanted] {
      return WaitFor([&] {
        const QDBusMessage reply =
            Call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                 {kPlayer, QStringLiteral("PlaybackStatus")});
        return reply.arguments().value(0).value<QDBusVariant>().variant().toString() ==
               QLatin1String(wanted);
      });
    };
  };
  const struct {
    const char* option;
    std::function<bool()> shown;
  } steps[] = {
      {"--previous", [&] { return bool(Plays(samples[0])); }},
      {"--play-pause", status("Paused")},
      {"--play", status("Playing")},
      {"--pause", status("Paused")},
      {"--play-pause", status("Playing")},
      {"--next", [&] { return bool(Plays(samples[1])); }},
      {"--stop", status("Stopped")},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.option);
    const auto launch = Launch({QString::fromLatin1(step.option)});
    ASSERT_TRUE(launch->waitForFinished(10000));
    EXPECT_EQ(launch->exitCode(), 0);
    EXPECT_EQ(launch->readAllStandardError(), "");
    EXPECT_TRUE(step.shown());
  }
  EXPECT_EQ(firstCopy->state(), QProcess::Running);
}

// Left alone, the first copy's status poll comes to rest; a file handed over
// then is still taken the moment it arrives, with no tick left to find it.
TEST_F(HandOffToTheRunningCopy, AFirstCopyLeftIdleTakesALaterLaunchsFileAtOnce) {
  ASSERT_TRUE(EnsurePrivateDirectory(fallbackDir.toStdString()));
  const timespec longAgo[] = {{0, UTIME_OMIT}, {std::time(nullptr) - 60, 0}};
  for (const QString& dir : {programDir.path(), fallbackDir})
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(dir).constData(), longAgo, 0), 0);
  const QString sound = CaptureSound();
  environment.insert("QT_LOGGING_RULES", "mellowdeck.poll.debug=true");
  // A pipe is no console: without this, Qt may send the lines to the system log.
  environment.insert("QT_FORCE_STDERR_LOGGING", "1");
  StartFirstCopy();
  QByteArray said;
  ASSERT_TRUE(WaitFor(
      [&] {
        said += firstCopy->readAllStandardError();
        return said.contains("the poll rests");
      },
      15000))
      << "the status poll never came to rest (no \"the poll rests\" from mellowdeck.poll); "
         "the copy said:\n"
      << said.toStdString();
  ASSERT_FALSE(Heard(sound));

  const QStringList samples = Samples({"handed while idle.wav"});
  EXPECT_EQ(SecondLaunch(samples), 1);
  EXPECT_TRUE(Plays(samples[0]));
  EXPECT_TRUE(WaitFor([&] { return Heard(sound); }, 10000)) << "the idle copy played nothing";
  EXPECT_TRUE(WaitFor([&] { return NoHandOffFilesLeft(); }));
}

// One scan at the start takes both, the program's directory before the
// runtime folder: the runtime folder's file, the last one taken, plays, and
// the other waits before it in the list.
TEST_F(HandOffToTheRunningCopy, FilesLeftBeforeTheFirstCopyStartedAreCollectedAtStart) {
  const QStringList samples = Samples({"beside the program.wav", "in the runtime folder.wav"});
  ASSERT_TRUE(
      WriteHandOffFileIn(programDir.path().toStdString(), samples[0].toStdString(), random));
  ASSERT_TRUE(EnsurePrivateDirectory(fallbackDir.toStdString()));
  ASSERT_TRUE(WriteHandOffFileIn(fallbackDir.toStdString(), samples[1].toStdString(), random));
  const QString sound = CaptureSound();
  StartFirstCopy();
  EXPECT_TRUE(Plays(samples[1]));
  // Alone in the list, the last file would be its own previous one.
  Call(kPlayer, QStringLiteral("Previous"));
  EXPECT_TRUE(Plays(samples[0])) << "the file beside the program is not in the list";
  EXPECT_TRUE(WaitFor([&] { return Heard(sound); }, 10000)) << "the running copy played nothing";
  EXPECT_TRUE(WaitFor([&] { return NoHandOffFilesLeft(); }));
}

// The launcher takes the lock and keeps it while the player loads: launches
// racing one another's start make one player, and the rest hand over to it.
TEST_F(HandOffEndToEnd, LaunchesRacingAtTheStartMakeOnePlayerThatTakesTheOthersFiles) {
  constexpr int kLaunches = 6;
  QStringList names;
  for (int launch = 0; launch < kLaunches; ++launch)
    names << QStringLiteral("%1.wav").arg(launch);
  std::vector<std::unique_ptr<QProcess>> launches;
  for (const QString& sample : Samples(names))
    launches.push_back(Launch({sample}));
  const auto running = [&] {
    return std::count_if(launches.begin(), launches.end(), [](const auto& launch) {
      return launch->state() != QProcess::NotRunning;
    });
  };
  EXPECT_TRUE(WaitFor([&] { return running() <= 1; }, 30000));
  EXPECT_EQ(running(), 1) << "no player stayed";
  for (auto& launch : launches) {
    if (launch->state() != QProcess::NotRunning) {
      firstCopy = std::move(launch);
      continue;
    }
    EXPECT_EQ(launch->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(launch->exitCode(), 1) << launch->readAllStandardError().toStdString();
  }
  EXPECT_TRUE(WaitFor([&] { return NoHandOffFilesLeft(); }, 10000));
  ASSERT_TRUE(firstCopy);
  EXPECT_EQ(firstCopy->state(), QProcess::Running);
}

// "Open with" on many files, and many launches at once, while the running
// copy plays and reads as they write: every file arrives, once, and each
// launch's files in their order.
TEST_F(HandOffEndToEnd, AStormOfLaunchesLosesNothingAndKeepsEachLaunchsOrder) {
  const auto lock = HoldLock();
  SetList({"/m/playing.wav"}, 0);
  form->PlayStep(0);
  std::vector<QStringList> given;
  given.emplace_back();
  for (int argument = 0; argument < 1000; ++argument)
    given.back() << QStringLiteral("/m/big/%1.wav").arg(argument);
  for (int launch = 0; launch < 50; ++launch) {
    given.emplace_back();
    for (int argument = 0; argument < 5; ++argument)
      given.back() << QStringLiteral("/m/%1/%2.wav").arg(launch).arg(argument);
  }
  std::vector<std::unique_ptr<QProcess>> launches;
  for (const QStringList& arguments : given)
    launches.push_back(Launch(arguments));
  const auto running = [&] {
    return std::any_of(launches.begin(), launches.end(),
                       [](const auto& launch) { return launch->state() != QProcess::NotRunning; });
  };
  EXPECT_TRUE(WaitFor(
      [&] {
        form->ReadHandOffFiles();
        return !running();
      },
      30000));
  for (const auto& launch : launches) {
    ASSERT_EQ(launch->state(), QProcess::NotRunning);
    EXPECT_EQ(launch->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(launch->exitCode(), 1);
    EXPECT_EQ(launch->readAllStandardError(), "");
  }
  form->ReadHandOffFiles();

  const std::vector<QByteArray> entries = Entries();
  std::vector<QByteArray> expected{"/m/playing.wav"};
  for (const QStringList& arguments : given)
    for (const QString& argument : arguments)
      expected.push_back(argument.toUtf8());
  EXPECT_TRUE(std::is_permutation(entries.begin(), entries.end(), expected.begin(), expected.end()))
      << entries.size() << " entries for " << expected.size() << " files";
  for (const QStringList& arguments : given) {
    std::vector<QByteArray> arrived;
    std::copy_if(
        entries.begin(), entries.end(), std::back_inserter(arrived),
        [&](const QByteArray& entry) { return arguments.contains(QString::fromUtf8(entry)); });
    std::vector<QByteArray> inOrder;
    for (const QString& argument : arguments)
      inOrder.push_back(argument.toUtf8());
    EXPECT_EQ(arrived, inOrder) << arguments.front().toStdString();
  }
  EXPECT_TRUE(NoHandOffFilesLeft());
}

// Hand-offs go only where nobody else can put files: not into a program
// folder that others can write, nor beside an installed launcher; and a file
// that another user leaves among them is not taken.
TEST_F(HandOffEndToEnd, OnlyTheUsersOwnFolderCarriesHandOffsAndOnlyItsFilesAreTaken) {
  const QString planted = programDir.filePath(QStringLiteral("mdk_tmp7.tmp"));
  {
    QFile file(planted);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("/planted.wav");
  }
  const QByteArray dir = QFile::encodeName(programDir.path());
  ASSERT_EQ(chmod(dir.constData(), 01777), 0);
  if (chown(QFile::encodeName(planted).constData(), 65534, 65534) != 0)
    GTEST_SKIP() << "only the superuser can leave a file of another user's here";

  {
    const auto lock = HoldLock();
    EXPECT_EQ(SecondLaunch({"/m/a.wav"}), 1);
    EXPECT_EQ(HandOffFilesIn(programDir.path()), QStringList{"mdk_tmp7.tmp"});
    EXPECT_EQ(HandOffFilesIn(fallbackDir).size(), 1);
    // An installed launcher: its module lies in the library folder, not beside it.
    QTemporaryDir installed;
    const QString launcher = installed.filePath(QStringLiteral("mellowdeck"));
    ASSERT_TRUE(QFile::copy(binary, launcher));
    QProcess launch;
    launch.setProcessEnvironment(environment);
    launch.start(launcher, {"/m/b.wav"});
    ASSERT_TRUE(launch.waitForFinished(10000));
    EXPECT_EQ(launch.exitCode(), 1);
    EXPECT_EQ(HandOffFilesIn(installed.path()), QStringList{});
    EXPECT_EQ(HandOffFilesIn(fallbackDir).size(), 2);
    for (const QString& name : HandOffFilesIn(fallbackDir))
      ASSERT_TRUE(QFile::remove(fallbackDir + '/' + name));
  }

  // The running copy takes the launches' files and passes over the planted one.
  const QString sound = CaptureSound();
  StartFirstCopy();
  EXPECT_EQ(SecondLaunch(Samples({"c.wav"})), 1);
  EXPECT_TRUE(WaitFor([&] { return Heard(sound); }, 10000))
      << "the running copy played nothing: " << firstCopy->readAllStandardError().toStdString();
  EXPECT_TRUE(WaitFor([&] { return HandOffFilesIn(fallbackDir).isEmpty(); }));
  EXPECT_TRUE(QFile::exists(planted)) << "another user's file was taken";
}

// Without a session runtime folder, the name in the temporary folder may be
// taken by someone else first: the player says so, and one player still takes
// every launch's files, through a private folder of the user's own.
TEST_F(HandOffEndToEnd, APlantedTemporaryFolderMakesNoSecondPlayerAndLosesNoFile) {
  QTemporaryDir temporary;
  const QString own = temporary.filePath(QStringLiteral("mellowdeck-%1").arg(geteuid()));
  ASSERT_TRUE(QFile::link(temporary.path(), own));
  environment.remove("XDG_RUNTIME_DIR");
  environment.insert("TMPDIR", temporary.path());
  environment.insert("XDG_CACHE_HOME", temporary.filePath(QStringLiteral("cache")));
  const QString handOffs = temporary.filePath(QStringLiteral("cache/mellowdeck/mellowdeck"));
  const QString sound = CaptureSound();

  firstCopy = Launch({});
  ASSERT_TRUE(WaitFor([&] { return QFileInfo(handOffs).isDir(); }, 10000));
  QByteArray errors;
  EXPECT_EQ(SecondLaunch(Samples({"a.wav"}), &errors), 1);
  EXPECT_TRUE(errors.contains(QFile::encodeName(own) + " is not a private folder"))
      << errors.toStdString();
  EXPECT_TRUE(WaitFor([&] { return Heard(sound); }, 10000)) << "the running copy played nothing";
  EXPECT_TRUE(QDir(handOffs).isEmpty());
  EXPECT_EQ(firstCopy->state(), QProcess::Running);
}

TEST_F(HandOffEndToEnd, AProgramDirectoryThatRefusesFilesHandsOverThroughTheFallback) {
  const auto lock = HoldLock();
  DirectoryWriteProtection protection(programDir.path());
  if (!protection.Active())
    GTEST_SKIP() << "no way here to make a directory refuse new files";

  {
    QFile blocker(fallbackDir);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  }
  QByteArray errors;
  EXPECT_EQ(SecondLaunch({"/m/lost.wav"}, &errors), 1);
  EXPECT_TRUE(errors.contains("\"/m/lost.wav\"")) << errors.toStdString();

  ASSERT_TRUE(QFile::remove(fallbackDir));
  EXPECT_EQ(SecondLaunch({"/m/a.wav"}, &errors), 1);
  EXPECT_EQ(errors, "");
  EXPECT_EQ(HandOffFilesIn(fallbackDir).size(), 1);
  form->ReadHandOffFiles();
  EXPECT_EQ(Entries(), std::vector<QByteArray>{"/m/a.wav"});
}

// Closing the window needs a real display and a way to click: the context
// menu's last item is the exit command.
TEST_F(HandOffEndToEnd, TheFirstCopyEndsWithZeroWhenItsWindowCloses) {
  if (QStandardPaths::findExecutable("xdotool").isEmpty())
    MDK_SKIP_MISSING() << "needs xdotool";
  const char* script = R"sh(
"$1" & pid=$!
window=$(xdotool search --sync --onlyvisible --pid "$pid" | head -1)
xdotool mousemove --window "$window" 5 5 click 3
for _ in $(seq 200); do
  [ "$(xdotool search --onlyvisible --pid "$pid" | wc -l)" -ge 2 ] && break
  sleep 0.05
done
xdotool key Up Return
wait "$pid"
)sh";
  const ScriptRun run = RunScriptOnDisplay(environment, script, {binary}, 30000);
  if (!run.problem.isEmpty())
    MDK_SKIP_MISSING() << run.problem.toStdString();
  EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
}

} // namespace
