#include "display/display_server.h"
#include "support/program_fixture.h"
#include "support/session_bus.h"
#include "support/skip_missing.h"
#include "support/wait.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <map>

namespace {

// The Python that Debian's AT-SPI bindings are installed for.
const QString kPython = QStringLiteral("/usr/bin/python3");

struct Accessible {
  QString role;
  QString description;
  QString states;
  QString value;
};

// The real program on a display and a session bus of its own, read as a
// screen reader reads it: over AT-SPI, through Debian's Python bindings.
class ScreenReader : public ProgramTest {
protected:
  void SetUp() override {
    if (!display.Problem().isEmpty())
      MDK_SKIP_MISSING() << display.Problem().toStdString();
    if (!bus.Problem().isEmpty())
      MDK_SKIP_MISSING() << bus.Problem().toStdString();
    for (const QString& program : {QStringLiteral("/usr/libexec/at-spi-bus-launcher"), kPython})
      if (!QFileInfo(program).isExecutable())
        MDK_SKIP_MISSING() << program.toStdString()
                           << " is missing (scripts/install-deps installs it)";
    environment = display.Environment(bus.Environment(environment));
    // Qt speaks AT-SPI once the desktop asks for it; this desktop has no
    // screen reader of its own to ask.
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    launcher.setProcessEnvironment(environment);
    launcher.start(QStringLiteral("/usr/libexec/at-spi-bus-launcher"),
                   {QStringLiteral("--launch-immediately")});
    ASSERT_TRUE(launcher.waitForStarted());
  }
  void Start() {
    StartFirstCopy({QStringLiteral(MDK_SOURCE_DIR "/samples/mellow-chime.wav")});
    ASSERT_TRUE(WaitFor([&] { return Read().count(QStringLiteral("playlist")) == 1; }, 10000))
        << "the window never appeared on the accessibility bus";
  }
  void TearDown() override { StopProcess(launcher); }

  // What the program says of itself, one accessible a line; a reader's
  // action on the one named act first.
  std::vector<QStringList> ReadLines(const QString& act = {}) {
    QStringList arguments{QStringLiteral(MDK_SOURCE_DIR "/tests/access/atspi_tree.py"),
                          QStringLiteral("Mellowdeck")};
    if (!act.isEmpty())
      arguments << act;
    std::vector<QStringList> lines;
    for (const QByteArray& line : RunTool(environment, kPython, arguments).split('\n')) {
      const QStringList fields = QString::fromUtf8(line).split(QLatin1Char('\t'));
      if (fields.size() == 7)
        lines.push_back(fields);
    }
    return lines;
  }
  // Every named accessible, by its name.
  std::map<QString, Accessible> Read(const QString& act = {}) {
    std::map<QString, Accessible> named;
    for (const QStringList& fields : ReadLines(act))
      if (!fields[2].isEmpty())
        named[fields[2]] = {fields[1], fields[3], fields[4], fields[5]};
    return named;
  }
  // The texts of the text boxes, line ends as they are.
  QStringList Texts() {
    QStringList texts;
    for (const QStringList& fields : ReadLines())
      if (fields[1] == QStringLiteral("text") && !fields[6].isEmpty())
        texts << QString(fields[6]).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    return texts;
  }

  DisplayServer display{DisplayServer::Kind::X11};
  SessionBus bus;
  QProcess launcher;
};

TEST_F(ScreenReader, EveryControlHasANameAndSaysItsState) {
  Start();
  std::map<QString, Accessible> named = Read();
  // The toolbar, in its order, with the hints as descriptions.
  const std::vector<std::pair<const char*, const char*>> buttons{
      {"new list", "new list"},
      {"load list", "load project file"},
      {"save list", "save project file"},
      {"append media files", "append media-file"},
      {"start", "start"},
      {"pause", "pause"},
      {"stop", "stop"},
      {"previous file", "prev"},
      {"next file", "next"},
      {"random play", "random"},
      {"continuous play", "automatic play"},
      {"hide in the tray", "to hide mode"}};
  for (const auto& [name, hint] : buttons) {
    SCOPED_TRACE(name);
    ASSERT_EQ(named.count(QString::fromUtf8(name)), 1u);
    const Accessible& button = named[QString::fromUtf8(name)];
    EXPECT_TRUE(button.role == QStringLiteral("push button") ||
                button.role == QStringLiteral("check box"))
        << button.role.toStdString();
    EXPECT_EQ(button.description, QString::fromUtf8(hint));
    EXPECT_TRUE(button.states.contains(QStringLiteral("focusable")));
  }
  EXPECT_EQ(named["random play"].role, QStringLiteral("check box"));
  EXPECT_EQ(named["continuous play"].role, QStringLiteral("check box"));
  EXPECT_FALSE(named["random play"].states.contains(QStringLiteral("checked")));
  EXPECT_EQ(named["playlist"].role, QStringLiteral("list"));
  EXPECT_FALSE(named["playlist"].description.isEmpty());
  EXPECT_EQ(named["position in the file"].role, QStringLiteral("progress bar"));
  EXPECT_FALSE(named["position in the file"].value.isEmpty());
  EXPECT_EQ(named.count(QStringLiteral("entry 1 / 1")), 1u) << "the counter reads as it shows";

  // A reader presses the check button; it says it is down.
  Read(QStringLiteral("random play"));
  EXPECT_TRUE(WaitFor([&] {
    return Read()["random play"].states.contains(QStringLiteral("checked"));
  })) << "random play was not switched on, or its state not told";
}

// The manual that F1 shows, read as a reader reads it: English alone on an
// English or German desktop, as written (Japanese, then English) on a
// Japanese one.
TEST_F(ScreenReader, TheManualIsInTheDesktopsLanguage) {
  const QRegularExpression japanese(QStringLiteral("[\\x{3040}-\\x{30ff}\\x{4e00}-\\x{9fff}]"));
  for (const auto& [language, readsJapanese] :
       {std::pair{"en_US.UTF-8", false}, {"de_DE.UTF-8", false}, {"ja_JP.UTF-8", true}}) {
    SCOPED_TRACE(language);
    environment.insert(QStringLiteral("LANG"), QString::fromLatin1(language));
    Start();
    const QByteArray window = RunTool(environment, QStringLiteral("xdotool"),
                                      {QStringLiteral("search"), QStringLiteral("--pid"),
                                       QString::number(firstCopy->processId()),
                                       QStringLiteral("--name"), QStringLiteral("^Mellowdeck$")})
                                  .split('\n')
                                  .value(0);
    ASSERT_FALSE(window.isEmpty()) << "no main window";
    RunTool(environment, QStringLiteral("xdotool"),
            {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::fromLatin1(window),
             QStringLiteral("key"), QStringLiteral("F1")});
    QString manual;
    ASSERT_TRUE(WaitFor([&] {
      for (const QString& text : Texts())
        if (text.contains(QStringLiteral("<<Mellowdeck>>")))
          manual = text;
      return !manual.isEmpty();
    })) << "F1 showed no manual";
    EXPECT_EQ(manual.contains(japanese), readsJapanese);
    EXPECT_TRUE(manual.contains(QStringLiteral("How to use")));
    firstCopy->terminate();
    ASSERT_TRUE(firstCopy->waitForFinished(10000));
  }
}

} // namespace
