#include "e2e/script_on_display.h"
#include "support/program_fixture.h"
#include "support/skip_missing.h"
#include "support/wait.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <csignal>
#include <cstring>
#include <string>

namespace {

constexpr int kEndBoundMs = 10000;

// The running copy plays into a file. Stopping the player rewinds it, and the
// file sink starts its file over at a rewind: an emptied file tells that the
// teardown stopped the player, where a killed copy leaves what it wrote. Each
// buffer is written as it comes, at 2 KB/s, so that the short chime still
// plays however long a loaded machine takes to deliver the signal.
class TerminationEndToEnd : public ProgramTest {
protected:
  TerminationEndToEnd() {
    environment.insert("MELLOWDECK_AUDIO_SINK",
                       "filesink sync=true buffer-mode=unbuffered max-bitrate=16000 location=\"" +
                           sound + '"');
    EXPECT_TRUE(QFile::copy(QStringLiteral(MDK_SOURCE_DIR "/samples/mellow-chime.wav"), sample));
  }

  // The program keeps a signal that it inherits as ignored, so the test runner's
  // own (a background job's SIGINT, nohup's SIGHUP) are cleared for it; ignored
  // names the one the program starts with ignored.
  void StartPlaying(int ignored = 0) {
    firstCopy = std::make_unique<QProcess>();
    firstCopy->setProcessEnvironment(environment);
    firstCopy->setChildProcessModifier([ignored] {
      for (const int number : {SIGTERM, SIGINT, SIGHUP})
        std::signal(number, number == ignored ? SIG_IGN : SIG_DFL);
    });
    firstCopy->start(binary, {sample});
    ASSERT_TRUE(firstCopy->waitForStarted());
    ASSERT_TRUE(WaitFor([&] { return Written() > 0; }, kEndBoundMs)) << "the copy played nothing";
  }

  void Send(int number) const { ASSERT_EQ(kill(pid_t(firstCopy->processId()), number), 0); }

  // The copy's exit code, or why there is none.
  std::string Ending() const {
    // Waiting on a copy already reaped would fail at once.
    if (firstCopy->state() != QProcess::NotRunning && !firstCopy->waitForFinished(kEndBoundMs))
      return "still running after " + std::to_string(kEndBoundMs) + " ms";
    if (firstCopy->exitStatus() != QProcess::NormalExit)
      return "killed";
    return "exit code " + std::to_string(firstCopy->exitCode());
  }

  qint64 Written() const { return QFileInfo(sound).size(); }

  QTemporaryDir mediaDir;
  const QString sample = mediaDir.filePath(QStringLiteral("chime.wav"));
  const QString sound = runtimeDir.filePath(QStringLiteral("sound.raw"));
};

class EachTerminationSignal : public TerminationEndToEnd,
                              public testing::WithParamInterface<int> {};

TEST_P(EachTerminationSignal, EndsThePlayingCopyThroughItsTeardown) {
  StartPlaying();
  Send(GetParam());
  // Once more while it ends, as an impatient user or a logout does; not once
  // it has been reaped, when its process id may be another's.
  if (WaitFor([&] { return Written() == 0; }, kEndBoundMs) &&
      firstCopy->state() == QProcess::Running)
    kill(pid_t(firstCopy->processId()), GetParam());

  EXPECT_EQ(Ending(), "exit code 0");
  EXPECT_EQ(Written(), 0) << "the player was not stopped";
}

INSTANTIATE_TEST_SUITE_P(, EachTerminationSignal, testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// Sent at once, the signal comes while the window is still being made.
TEST_F(TerminationEndToEnd, ASignalDuringTheStartEndsTheCopyOnceItRuns) {
  StartFirstCopy({sample});
  Send(SIGTERM);
  EXPECT_EQ(Ending(), "exit code 0");
}

// Started under nohup, the player outlives the terminal it came from.
TEST_F(TerminationEndToEnd, AHangUpIgnoredAtTheStartStaysIgnored) {
  StartPlaying(SIGHUP);
  Send(SIGHUP);
  const qint64 atHangUp = Written();
  EXPECT_TRUE(WaitFor([&] { return Written() > atHangUp; }, kEndBoundMs)) << "the sound stopped";
  EXPECT_EQ(firstCopy->state(), QProcess::Running);
  Send(SIGTERM);
  EXPECT_EQ(Ending(), "exit code 0");
}

// A box has an event loop of its own, and only a real display shows when it
// is open: here an error box about a sound output that cannot be made.
TEST_F(TerminationEndToEnd, ASignalEndsTheCopyWhileAnErrorBoxIsOpen) {
  if (QStandardPaths::findExecutable("xdotool").isEmpty())
    MDK_SKIP_MISSING() << "needs xdotool";
  const char* script = R"sh(
"$1" "$2" & pid=$!
windows() { xdotool search --onlyvisible --pid "$pid" | wc -l; }
for _ in $(seq 200); do
  [ "$(windows)" -ge 2 ] && break
  sleep 0.05
done
if [ "$(windows)" -lt 2 ]; then kill -KILL "$pid"; echo "no error box opened" >&2; exit 3; fi
kill -TERM "$pid"
(sleep 10; kill -KILL "$pid") >/dev/null 2>&1 & watchdog=$!
wait "$pid"; status=$?
kill "$watchdog" 2>/dev/null
exit "$status"
)sh";
  environment.insert("MELLOWDECK_AUDIO_SINK", "no-such-sink");
  const ScriptRun run = RunScriptOnDisplay(environment, script, {binary, sample}, 40000);
  if (!run.problem.isEmpty())
    MDK_SKIP_MISSING() << run.problem.toStdString();
  EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
}

} // namespace
