#include "display/display_server.h"
#include "support/program_fixture.h"
#include "support/skip_missing.h"
#include "support/wait.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

constexpr int kBoundMs = 10000;
// What the sink writes in well under a second of play (2 KB/s).
constexpr qint64 kPlayedOn = 1024;

// The real program on an X server with a window manager, the keys typed as a
// keyboard types them: the manager hands the focus to a dialog that opens
// and back to the main window when it closes, so the release of the Esc
// that closed the dialog comes up in the main window. The player plays into
// a file; a stop rewinds it, and the file sink starts its file over then, so
// a file that grows on tells that the player plays on.
class EscapeAfterADialog : public ProgramTest {
protected:
  EscapeAfterADialog() : server(DisplayServer::Kind::X11, DisplayServer::Manager::Window) {
    environment.insert("MELLOWDECK_AUDIO_SINK",
                       "filesink sync=true buffer-mode=unbuffered max-bitrate=16000 location=\"" +
                           sound + '"');
    onServer = server.Environment(environment);
  }

  // The copy ends before its display server does.
  ~EscapeAfterADialog() override {
    if (firstCopy) {
      firstCopy->kill();
      firstCopy->waitForFinished();
    }
  }

  // What xdotool printed when it ran to a good end.
  QString Xdotool(const QStringList& arguments) const {
    return QString::fromUtf8(RunTool(onServer, QStringLiteral("xdotool"), arguments)).trimmed();
  }
  // The program's windows on screen.
  QStringList Windows() const {
    return Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                    QStringLiteral("--pid"), QString::number(firstCopy->processId())})
        .split(u'\n', Qt::SkipEmptyParts);
  }
  QString ActiveWindow() const { return Xdotool({QStringLiteral("getactivewindow")}); }
  // A key as the keyboard types it, into the window that has the focus:
  // "key" presses and lets go, "keydown" and "keyup" do one of them.
  bool Type(const char* how, const QString& key) const {
    QProcess xdotool;
    xdotool.setProcessEnvironment(onServer);
    xdotool.start(QStringLiteral("xdotool"), {QString::fromLatin1(how), key});
    if (!xdotool.waitForFinished(kBoundMs)) {
      xdotool.kill();
      xdotool.waitForFinished();
      return false;
    }
    return xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
  }
  qint64 Written() const { return QFileInfo(sound).size(); }
  // Whether the player plays on from here: the file grows, and is not
  // started over by a stop.
  bool PlaysOn() const {
    const qint64 from = Written();
    return WaitFor([&] { return Written() < from || Written() >= from + kPlayedOn; }, kBoundMs) &&
           Written() >= from + kPlayedOn;
  }

  const DisplayServer server;
  QProcessEnvironment onServer;
  QTemporaryDir mediaDir;
  const QString sound = runtimeDir.filePath(QStringLiteral("sound.raw"));
};

TEST_F(EscapeAfterADialog, TheEscThatCancelledTheOpenDialogLeavesThePlayerPlaying) {
  if (!server.Problem().isEmpty())
    MDK_SKIP_MISSING() << server.Problem().toStdString();
  for (const char* tool : {"xdotool", "gst-launch-1.0"})
    if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
      MDK_SKIP_MISSING() << "needs " << tool << " (scripts/install-deps installs it)";
  // A minute of silence: it plays on through every step here.
  const QString media = mediaDir.filePath(QStringLiteral("long.wav"));
  RunTool(onServer, QStringLiteral("gst-launch-1.0"),
          {QStringLiteral("-q"), QStringLiteral("audiotestsrc"), QStringLiteral("wave=silence"),
           QStringLiteral("num-buffers=2600"), QStringLiteral("!"), QStringLiteral("wavenc"),
           QStringLiteral("!"), QStringLiteral("filesink"), QStringLiteral("location=") + media});
  ASSERT_GT(QFileInfo(media).size(), 1000000) << "the long sound was not made";

  firstCopy = std::make_unique<QProcess>();
  firstCopy->setProcessEnvironment(onServer);
  firstCopy->start(binary, {media});
  ASSERT_TRUE(firstCopy->waitForStarted());
  ASSERT_TRUE(WaitFor([&] { return Written() > 0; }, kBoundMs)) << "the copy played nothing";
  QString main;
  ASSERT_TRUE(WaitFor(
      [&] {
        const QStringList shown = Windows();
        main = shown.size() == 1 ? shown.first() : QString();
        return !main.isEmpty() && ActiveWindow() == main;
      },
      kBoundMs))
      << "the main window never came up active";

  // Ins in the list opens the open dialog, which the manager makes active.
  ASSERT_TRUE(Type("key", QStringLiteral("Insert")));
  QString dialog;
  ASSERT_TRUE(WaitFor(
      [&] {
        dialog = ActiveWindow();
        return Windows().size() == 2 && !dialog.isEmpty() && dialog != main;
      },
      kBoundMs))
      << "no dialog came up active";
  // Esc goes down in the dialog and closes it; it comes up once the manager
  // has handed the focus back to the main window, as a finger lifted late.
  ASSERT_TRUE(Type("keydown", QStringLiteral("Escape")));
  ASSERT_TRUE(WaitFor([&] { return Windows().size() == 1 && ActiveWindow() == main; }, kBoundMs))
      << "the dialog stayed, or the focus did not come back";
  ASSERT_TRUE(Type("keyup", QStringLiteral("Escape")));
  EXPECT_TRUE(PlaysOn()) << "the Esc that closed the dialog stopped the player";

  // The main window's own Esc still stops.
  ASSERT_TRUE(Type("key", QStringLiteral("Escape")));
  EXPECT_TRUE(WaitFor([&] { return Written() == 0; }, kBoundMs))
      << "Esc in the window stopped nothing";
}

} // namespace
