#include "mpris/mpris_service.h"
#include "platform/media_player.h"
#include "rules/entry_rules.h"
#include "support/bad_entries.h"
#include "support/captured_errors.h"
#include "support/form_fixture.h"
#include "support/session_bus.h"
#include "support/skip_missing.h"
#include "support/wait.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QFile>
#include <QSettings>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <memory>

namespace {

const QString kService = QStringLiteral("org.mpris.MediaPlayer2.mellowdeck");
const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kRoot = QStringLiteral("org.mpris.MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kMarkPath = QStringLiteral("/test/mark");
const QString kMarkInterface = QStringLiteral("io.github.mellowdeck.TestMark");
// A call's command and the announcement that the command queues, with a
// step to spare.
constexpr int kQueuedSteps = 3;

// What a desktop's media controls hear, and the marks the test sends after
// it on the service's connection.
class ChangeListener : public QObject {
  Q_OBJECT
public:
  std::vector<QVariantMap> changes;
  int marks = 0;

public slots:
  void PropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList&) {
    if (interface == kPlayer)
      changes.push_back(changed);
  }
  void Mark() { ++marks; }
};

// Answers on the service's connection from a thread of its own. The service's
// connection hands calls on in the order they came, so once this has answered
// every call sent before it waits in the window's queue, all of them at once,
// as a flood from a fast client arrives.
class Barrier : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "io.github.mellowdeck.TestBarrier")
public slots:
  void Pass() {}
};

// A file's URI with every byte of its name percent-encoded, as a client that
// quotes everything sends it.
QString EncodedUri(const QByteArray& path) {
  QByteArray uri = "file://";
  for (const char byte : path)
    uri += byte == '/' ? QByteArray("/")
                       : '%' + QByteArray::number(static_cast<unsigned char>(byte), 16)
                                   .rightJustified(2, '0')
                                   .toUpper();
  return QString::fromLatin1(uri);
}

// The window on recording fakes, published on a bus of the test's own, and
// a client on that bus as a desktop's media controls would be.
class MprisTest : public FormTest {
protected:
  MprisTest() {
    if (!bus.Problem().isEmpty())
      return;
    serviceSide = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToBus(bus.Address(), QStringLiteral("mdk-mpris-service")));
    clientSide = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToBus(bus.Address(), QStringLiteral("mdk-mpris-client")));
    service = std::make_unique<MprisService>(*form, player, *serviceSide);
    clientSide->connect(kService, kPath, kProperties, QStringLiteral("PropertiesChanged"),
                        &listener, SLOT(PropertiesChanged(QString, QVariantMap, QStringList)));
    clientSide->connect(QString(), kMarkPath, kMarkInterface, QStringLiteral("Mark"), &listener,
                        SLOT(Mark()));
    barrierThread.start();
    barrier.moveToThread(&barrierThread);
    serviceSide->registerObject(QStringLiteral("/test/barrier"), &barrier,
                                QDBusConnection::ExportAllSlots);
  }
  ~MprisTest() override {
    barrierThread.quit();
    barrierThread.wait();
    service.reset();
    serviceSide.reset();
    clientSide.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("mdk-mpris-service"));
    QDBusConnection::disconnectFromBus(QStringLiteral("mdk-mpris-client"));
  }
  void SetUp() override {
    if (!bus.Problem().isEmpty())
      MDK_SKIP_MISSING() << bus.Problem().toStdString();
    ASSERT_TRUE(service->Published());
  }

  // Calls as a client does, then lets the commands it queued run.
  QDBusMessage Call(const QString& interface, const QString& method,
                    const QVariantList& arguments = {}) {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, interface, method);
    call.setArguments(arguments);
    const QDBusMessage reply = clientSide->call(call, QDBus::BlockWithGui, 5000);
    Settle();
    return reply;
  }
  // Sends the calls at once and lets the window see them only when all of
  // them wait in its queue; gives their replies once the window has run them.
  std::vector<QDBusMessage> Flood(const QString& method, const std::vector<QVariantList>& calls) {
    std::vector<QDBusPendingCall> pending;
    for (const QVariantList& arguments : calls) {
      QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kPlayer, method);
      call.setArguments(arguments);
      pending.push_back(clientSide->asyncCall(call, 20000));
    }
    const QDBusMessage passed = clientSide->call(
        QDBusMessage::createMethodCall(kService, QStringLiteral("/test/barrier"),
                                       QStringLiteral("io.github.mellowdeck.TestBarrier"),
                                       QStringLiteral("Pass")),
        QDBus::Block, 10000);
    EXPECT_EQ(passed.type(), QDBusMessage::ReplyMessage) << passed.errorMessage().toStdString();
    EXPECT_TRUE(WaitFor(
        [&] {
          return std::all_of(pending.begin(), pending.end(),
                             [](const QDBusPendingCall& call) { return call.isFinished(); });
        },
        20000));
    Settle();
    std::vector<QDBusMessage> replies;
    for (const QDBusPendingCall& call : pending)
      replies.push_back(call.reply());
    return replies;
  }
  std::vector<QDBusMessage> OpenUris(const QStringList& uris) {
    std::vector<QVariantList> calls;
    for (const QString& uri : uris)
      calls.push_back({uri});
    return Flood(QStringLiteral("OpenUri"), calls);
  }
  std::vector<std::string> Opens() {
    std::vector<std::string> opens;
    for (const std::string& call : TakeCalls())
      if (call.starts_with("Open "))
        opens.push_back(call);
    return opens;
  }
  QVariant Get(const QString& interface, const QString& name) {
    const QDBusMessage reply = Call(kProperties, QStringLiteral("Get"), {interface, name});
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    return reply.arguments().value(0).value<QDBusVariant>().variant();
  }
  void Set(const QString& name, const QVariant& value) {
    Call(kProperties, QStringLiteral("Set"),
         {kPlayer, name, QVariant::fromValue(QDBusVariant(value))});
  }
  QVariantMap Metadata() {
    QVariantMap metadata;
    Get(kPlayer, QStringLiteral("Metadata")).value<QDBusArgument>() >> metadata;
    return metadata;
  }
  // Lets queued commands run and what they announce travel through the bus.
  // Zero-time timers run in the order they were set: a command queued by a
  // call has run once a timer set after it has, and its announcement, which
  // it queues in turn, once the next one has. The bus keeps one sender's
  // messages in order, so a mark that the service's connection sends after
  // that arrives after everything it announced.
  void Settle() {
    for (int round = 0; round < kQueuedSteps; ++round) {
      bool ran = false;
      // Its end takes the timer with it, should the wait run out first.
      const QObject context;
      QTimer::singleShot(0, &context, [&ran] { ran = true; });
      ASSERT_TRUE(WaitFor([&] { return ran; }));
    }
    const int marks = listener.marks;
    serviceSide->send(
        QDBusMessage::createSignal(kMarkPath, kMarkInterface, QStringLiteral("Mark")));
    ASSERT_TRUE(WaitFor([&] { return listener.marks > marks; })) << "the mark never arrived";
  }
  // What was announced since the last look; when something is expected, it
  // is waited for, and then all that was sent with it.
  std::vector<QVariantMap> TakeChanges(bool expected = true) {
    if (expected)
      WaitFor([&] { return !listener.changes.empty(); }, 5000);
    Settle();
    return std::exchange(listener.changes, {});
  }

  SessionBus bus;
  std::unique_ptr<QDBusConnection> serviceSide;
  std::unique_ptr<QDBusConnection> clientSide;
  std::unique_ptr<MprisService> service;
  ChangeListener listener;
  QThread barrierThread;
  Barrier barrier;
};

TEST_F(MprisTest, NamesThePlayerAndItsDesktopEntry) {
  EXPECT_EQ(Get(kRoot, QStringLiteral("Identity")).toString(), "Mellowdeck");
  EXPECT_EQ(Get(kRoot, QStringLiteral("DesktopEntry")).toString(), "mellowdeck");
  EXPECT_TRUE(Get(kRoot, QStringLiteral("CanRaise")).toBool());
  EXPECT_TRUE(Get(kRoot, QStringLiteral("CanQuit")).toBool());
  EXPECT_EQ(Get(kRoot, QStringLiteral("SupportedUriSchemes")).toStringList(), QStringList{"file"});
  QFile entry(QStringLiteral(MDK_SOURCE_DIR "/resources/mellowdeck.desktop"));
  ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
  QStringList entryTypes;
  for (const QByteArray& line : entry.readAll().split('\n'))
    if (line.startsWith("MimeType="))
      entryTypes = QString::fromUtf8(line.mid(9)).split(';', Qt::SkipEmptyParts);
  EXPECT_EQ(Get(kRoot, QStringLiteral("SupportedMimeTypes")).toStringList(), entryTypes);
}

// A command whose button is greyed does nothing, whoever asks for it.
TEST_F(MprisTest, CommandsRunOnlyWhileTheirItemIsEnabled) {
  SetList({" /m/a.wav"}, 0);
  player.mode = mpStopped;
  form->Timer1Timer();
  TakeCalls();
  EXPECT_FALSE(Get(kPlayer, QStringLiteral("CanGoNext")).toBool());
  EXPECT_FALSE(Get(kPlayer, QStringLiteral("CanPause")).toBool());
  EXPECT_TRUE(Get(kPlayer, QStringLiteral("CanPlay")).toBool());
  for (const char* method : {"Next", "Previous", "Pause"})
    Call(kPlayer, QString::fromLatin1(method));
  EXPECT_TRUE(TakeCalls().empty());

  Call(kPlayer, QStringLiteral("PlayPause"));
  EXPECT_EQ(TakeCalls(),
            (std::vector<std::string>{"TrayModify Mellowdeck (a.wav)", "Open /m/a.wav", "Play"}));
  form->Timer1Timer();
  Call(kPlayer, QStringLiteral("PlayPause"));
  EXPECT_EQ(player.mode, mpPaused);
  EXPECT_EQ(Get(kPlayer, QStringLiteral("PlaybackStatus")).toString(), "Paused");
  form->Timer1Timer();
  Call(kPlayer, QStringLiteral("Stop"));
  EXPECT_EQ(player.mode, mpStopped);
  EXPECT_EQ(Get(kPlayer, QStringLiteral("PlaybackStatus")).toString(), "Stopped");
}

TEST_F(MprisTest, StatusAndMetadataFollowWhatPlays) {
  EXPECT_EQ(Get(kPlayer, QStringLiteral("PlaybackStatus")).toString(), "Stopped");
  EXPECT_EQ(Metadata().value("mpris:trackid").value<QDBusObjectPath>().path(),
            "/org/mpris/MediaPlayer2/TrackList/NoTrack");

  player.length = 2500;
  player.position = 1200;
  SetList({" /m/first song.wav", " /m/b.wav"}, 0);
  form->PlayStep(0);
  EXPECT_EQ(Get(kPlayer, QStringLiteral("PlaybackStatus")).toString(), "Playing");
  const QVariantMap metadata = Metadata();
  EXPECT_EQ(metadata.value("xesam:title").toString(), "first song.wav");
  EXPECT_EQ(metadata.value("xesam:url").toString(), "file:///m/first%20song.wav");
  EXPECT_EQ(metadata.value("mpris:length").toLongLong(), 2'500'000);
  EXPECT_EQ(Get(kPlayer, QStringLiteral("Position")).toLongLong(), 1'200'000);

  form->Timer1Timer();
  Call(kPlayer, QStringLiteral("Next"));
  const QVariantMap next = Metadata();
  EXPECT_EQ(next.value("xesam:title").toString(), "b.wav");
  EXPECT_NE(next.value("mpris:trackid").value<QDBusObjectPath>().path(),
            metadata.value("mpris:trackid").value<QDBusObjectPath>().path());
}

// Shuffle and loop go through the same toggles as the menu: markers and check
// marks included.
TEST_F(MprisTest, ShuffleAndLoopAreTheTwoModes) {
  SetList({" /m/a.wav", " /m/b.wav"}, -1);
  Set(QStringLiteral("Shuffle"), true);
  EXPECT_TRUE(Get(kPlayer, QStringLiteral("Shuffle")).toBool());
  EXPECT_EQ(Entries().front(), "<random>");
  EXPECT_TRUE(Action("random1")->isChecked());

  Set(QStringLiteral("LoopStatus"), QStringLiteral("Playlist"));
  EXPECT_EQ(Get(kPlayer, QStringLiteral("LoopStatus")).toString(), "Playlist");
  EXPECT_EQ(Entries()[1], "<autoplay>");
  EXPECT_TRUE(Button("TB_AutoPlay")->isChecked());

  Set(QStringLiteral("LoopStatus"), QStringLiteral("Track"));
  EXPECT_EQ(Get(kPlayer, QStringLiteral("LoopStatus")).toString(), "Playlist")
      << "one track on repeat is no mode of the player's";
  Set(QStringLiteral("LoopStatus"), QStringLiteral("None"));
  Set(QStringLiteral("Shuffle"), false);
  EXPECT_EQ(Entries(), (std::vector<QByteArray>{" /m/a.wav", " /m/b.wav"}));
}

// Whatever changes the state, the desktop hears of it once.
TEST_F(MprisTest, AnnouncesChangesWhateverMadeThem) {
  SetList({" /m/a.wav", " /m/b.wav"}, 0);
  form->Timer1Timer();
  TakeChanges(false);

  Button("TB_Start")->click();
  std::vector<QVariantMap> changes = TakeChanges();
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].value("PlaybackStatus").toString(), "Playing");
  EXPECT_TRUE(changes[0].contains("Metadata"));

  form->State().List().SetItems({" /m/a.wav"});
  QFile handed(programDir.filePath(QStringLiteral("mdk_tmp1.tmp")));
  ASSERT_TRUE(handed.open(QIODevice::WriteOnly));
  handed.write("/m/handed.wav");
  handed.close();
  form->ReadHandOffFiles();
  changes = TakeChanges();
  ASSERT_EQ(changes.size(), 1u);
  QVariantMap metadata;
  changes[0].value("Metadata").value<QDBusArgument>() >> metadata;
  EXPECT_EQ(metadata.value("xesam:title").toString(), "handed.wav");

  form->random1Click();
  changes = TakeChanges();
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].value("Shuffle"), true);

  form->Timer1Timer();
  TakeChanges(false);
  form->Timer1Timer();
  EXPECT_TRUE(TakeChanges(false).empty()) << "a tick that changes nothing announces nothing";
}

TEST_F(MprisTest, RaiseShowsTheHiddenWindowAndOpenUriPlaysAFile) {
  form->show();
  form->hide();
  Call(kRoot, QStringLiteral("Raise"));
  EXPECT_TRUE(form->isVisible());

  SetList({" /m/a.wav"}, 0);
  TakeCalls();
  Call(kPlayer, QStringLiteral("OpenUri"), {QStringLiteral("https://example.org/a.wav")});
  EXPECT_TRUE(TakeCalls().empty()) << "only local files";
  Call(kPlayer, QStringLiteral("OpenUri"),
       {QUrl::fromLocalFile(QStringLiteral("/m/new song.mp3")).toString()});
  EXPECT_EQ(Entries(), (std::vector<QByteArray>{" /m/a.wav", "/m/new song.mp3"}));
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"TrayModify Mellowdeck (new song.mp3)",
                                                   "Open /m/new song.mp3", "Play"}));
}

// The file arrives from the event loop, where nothing else would catch a
// fault: it must reach the error box, and the player must go on serving.
TEST_F(MprisTest, AFaultWhileOpeningAUriReachesTheErrorBox) {
  CapturedErrors errors;
  player.broken.insert("/m/broken.wav");
  Call(kPlayer, QStringLiteral("OpenUri"),
       {QUrl::fromLocalFile(QStringLiteral("/m/broken.wav")).toString()});
  ASSERT_EQ(errors.messages.size(), 1);
  EXPECT_TRUE(errors.messages[0].contains(QStringLiteral("broken.wav")));
  EXPECT_EQ(Get(kPlayer, QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Stopped"));
}

// Each call alone would stop the file before it and open its own: a flood
// of them would keep the window busy for minutes.
TEST_F(MprisTest, OpenUriCallsThatWaitTogetherAreTakenAsOneBatchWithTheLastPlaying) {
  SetList({" /m/a.wav"}, 0);
  TakeCalls();
  QStringList uris;
  std::vector<QByteArray> expected{" /m/a.wav"};
  for (int i = 0; i < 200; ++i) {
    uris << QUrl::fromLocalFile(QStringLiteral("/m/%1.wav").arg(i)).toString();
    expected.push_back("/m/" + QByteArray::number(i) + ".wav");
  }

  for (const QDBusMessage& reply : OpenUris(uris))
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage);

  EXPECT_EQ(Entries(), expected);
  EXPECT_EQ(TheList().ItemIndex(), 200);
  EXPECT_EQ(Opens(), std::vector<std::string>{"Open /m/199.wav"});
  EXPECT_EQ(player.mode, mpPlaying);
}

TEST_F(MprisTest, OpenUriRefusesWhatAPlaylistCannotKeepAndTakesTheRestOfTheBatch) {
  for (const BadName& bad : BadNames()) {
    SCOPED_TRACE(bad.label);
    SetList({});
    errors.clear();

    const std::vector<QDBusMessage> replies =
        OpenUris({EncodedUri("/m/a.wav"), EncodedUri("/m/" + bad.name), EncodedUri("/m/b.wav")});

    for (const QDBusMessage& reply : replies)
      EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_EQ(Entries(), (std::vector<QByteArray>{"/m/a.wav", "/m/b.wav"}));
    EXPECT_EQ(player.FileName(), "/m/b.wav");
    ExpectToldOnce(errors, bad);
    errors.clear();
    EXPECT_EQ(CountAfterSaveAndLoad(*this, programDir.filePath("saved.flist")), 2u);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
  }
}

// Parsing and keeping a URI of many megabytes held the window up for seconds.
TEST_F(MprisTest, AUriLongerThanAnyFilesIsRefusedWithAnErrorReply) {
  SetList({" /m/a.wav"}, 0);
  TakeCalls();
  for (const qsizetype length : {qsizetype(3 * kLongestEntry + 300), qsizetype(8 << 20)}) {
    SCOPED_TRACE(length);
    const QDBusMessage reply = Call(kPlayer, QStringLiteral("OpenUri"),
                                    {QStringLiteral("file:///") + QString(length, 'a')});
    EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(reply.errorName(), "org.freedesktop.DBus.Error.InvalidArgs");
    EXPECT_FALSE(reply.errorMessage().isEmpty());
  }
  EXPECT_EQ(Entries(), std::vector<QByteArray>{" /m/a.wav"});
  EXPECT_TRUE(TakeCalls().empty());
  EXPECT_TRUE(errors.isEmpty());

  // The longest name a playlist keeps, with every byte quoted, still fits.
  const QByteArray longest = "/m/" + QByteArray(kLongestEntry - 3, 'a');
  const QDBusMessage reply = Call(kPlayer, QStringLiteral("OpenUri"), {EncodedUri(longest)});
  EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
  EXPECT_EQ(Entries(), (std::vector<QByteArray>{" /m/a.wav", longest}));
}

// A call larger than the bus library lets a connection hold at once stopped
// the service from reading for good: the player left the desktop's controls.
TEST_F(MprisTest, AHugeCallLeavesTheServiceAnswering) {
  QDBusMessage call =
      QDBusMessage::createMethodCall(kService, kPath, kPlayer, QStringLiteral("OpenUri"));
  call.setArguments({QStringLiteral("file:///") + QString(100'000'000, 'a')});
  const QDBusMessage reply = clientSide->call(call, QDBus::BlockWithGui, 60000);
  EXPECT_EQ(reply.errorName(), "org.freedesktop.DBus.Error.InvalidArgs");
  Settle();
  EXPECT_EQ(Get(kPlayer, QStringLiteral("PlaybackStatus")), "Stopped");
}

TEST_F(MprisTest, AFloodOfCommandsRunsOnlyAFewOfThem) {
  SetList({" /m/a.wav", " /m/b.wav", " /m/c.wav"}, 0);
  form->PlayStep(0);
  form->Timer1Timer();
  ASSERT_TRUE(form->CanRun(TForm1::Command::Next));
  TakeCalls();

  const std::vector<QDBusMessage> replies =
      Flood(QStringLiteral("Next"), std::vector<QVariantList>(300));

  for (const QDBusMessage& reply : replies)
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage);
  const size_t opens = Opens().size();
  EXPECT_GE(opens, 1u);
  EXPECT_LE(opens, 10u) << "each command that runs opens a file";
}

} // namespace

#include "mpris_service_test.moc"
