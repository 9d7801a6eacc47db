#include "mpris/mpris_service.h"
#include "platform/media_player.h"
#include "rules/entry_rules.h"
#include "support/control/bad_names.h"
#include "support/control/controller_fixture.h"
#include "support/session_bus.h"
#include "support/skip_missing.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSettings>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <memory>

namespace {

const QString kService = QStringLiteral("org.mpris.MediaPlayer2.mellowdeck");
const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kRoot = QStringLiteral("org.mpris.MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

// What a desktop's media controls hear.
class ChangeListener : public QObject {
  Q_OBJECT
public:
  std::vector<QVariantMap> changes;

  std::vector<qlonglong> seeked;

public slots:
  void PropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList&) {
    if (interface == kPlayer)
      changes.push_back(changed);
  }
  void Seeked(qlonglong position) { seeked.push_back(position); }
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

// The controller on recording fakes, published on a bus of the test's own,
// and a client on that bus as a desktop's media controls would be: no window.
class MprisTest : public ControllerTest {
protected:
  MprisTest() {
    if (!bus.Problem().isEmpty())
      return;
    serviceSide = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToBus(bus.Address(), QStringLiteral("mdk-mpris-service")));
    clientSide = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToBus(bus.Address(), QStringLiteral("mdk-mpris-client")));
    service = std::make_unique<MprisService>(*control, *serviceSide);
    QObject::connect(service.get(), &MprisService::Announced,
                     [this](const QVariantMap& changed) { announced.push_back(changed); });
    clientSide->connect(kService, kPath, kProperties, QStringLiteral("PropertiesChanged"),
                        &listener, SLOT(PropertiesChanged(QString, QVariantMap, QStringList)));
    clientSide->connect(kService, kPath, kPlayer, QStringLiteral("Seeked"), &listener,
                        SLOT(Seeked(qlonglong)));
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
    RunQueued();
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
    RunQueued();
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
  // Runs what the calls queued: each pass delivers what the one before it
  // posted, and a call sets off a chain of a few such steps (the command,
  // the states that follow it, the announcement).
  static void RunQueued() {
    for (int pass = 0; pass < 10; ++pass)
      QCoreApplication::processEvents();
  }
  // What the service announced since the last look, counted in process once
  // everything queued has run.
  std::vector<QVariantMap> TakeAnnounced() {
    RunQueued();
    return std::exchange(announced, {});
  }

  SessionBus bus;
  std::unique_ptr<QDBusConnection> serviceSide;
  std::unique_ptr<QDBusConnection> clientSide;
  std::unique_ptr<MprisService> service;
  ChangeListener listener;
  std::vector<QVariantMap> announced;
  QThread barrierThread;
  Barrier barrier;
};

TEST_F(MprisTest, NamesThePlayerAndItsDesktopEntry) {
  EXPECT_EQ(Get(kRoot, QStringLiteral("Identity")).toString(), "Mellowdeck");
  EXPECT_EQ(Get(kRoot, QStringLiteral("DesktopEntry")).toString(), "mellowdeck");
  EXPECT_TRUE(Get(kRoot, QStringLiteral("CanRaise")).toBool());
  EXPECT_TRUE(Get(kRoot, QStringLiteral("CanQuit")).toBool());
  EXPECT_EQ(Get(kRoot, QStringLiteral("SupportedUriSchemes")).toStringList(),
            (QStringList{"file", "http", "https"}));
  QFile entry(QStringLiteral(MDK_SOURCE_DIR "/resources/mellowdeck.desktop"));
  ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
  QStringList entryTypes;
  for (const QByteArray& line : entry.readAll().split('\n'))
    if (line.startsWith("MimeType="))
      entryTypes = QString::fromUtf8(line.mid(9)).split(';', Qt::SkipEmptyParts);
  EXPECT_EQ(Get(kRoot, QStringLiteral("SupportedMimeTypes")).toStringList(), entryTypes);
}

// A command that the player cannot run now does nothing, whoever asks for it.
TEST_F(MprisTest, CommandsRunOnlyWhileThePlayerCanRunThem) {
  SetList({" /m/a.wav"}, 0);
  player.mode = mpStopped;
  control->Tick();
  TakeCalls();
  EXPECT_FALSE(Get(kPlayer, QStringLiteral("CanGoNext")).toBool());
  EXPECT_FALSE(Get(kPlayer, QStringLiteral("CanPause")).toBool());
  EXPECT_TRUE(Get(kPlayer, QStringLiteral("CanPlay")).toBool());
  for (const char* method : {"Next", "Previous", "Pause"})
    Call(kPlayer, QString::fromLatin1(method));
  EXPECT_TRUE(TakeCalls().empty());

  Call(kPlayer, QStringLiteral("PlayPause"));
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"Open /m/a.wav", "Play"}));
  control->Tick();
  Call(kPlayer, QStringLiteral("PlayPause"));
  EXPECT_EQ(player.mode, mpPaused);
  EXPECT_EQ(Get(kPlayer, QStringLiteral("PlaybackStatus")).toString(), "Paused");
  control->Tick();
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
  control->PlayStep(0);
  EXPECT_EQ(Get(kPlayer, QStringLiteral("PlaybackStatus")).toString(), "Playing");
  const QVariantMap metadata = Metadata();
  EXPECT_EQ(metadata.value("xesam:title").toString(), "first song.wav");
  EXPECT_EQ(metadata.value("xesam:url").toString(), "file:///m/first%20song.wav");
  EXPECT_EQ(metadata.value("mpris:length").toLongLong(), 2'500'000);
  EXPECT_EQ(Get(kPlayer, QStringLiteral("Position")).toLongLong(), 1'200'000);

  control->Tick();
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
  EXPECT_TRUE(control->State().RandomPlay());

  Set(QStringLiteral("LoopStatus"), QStringLiteral("Playlist"));
  EXPECT_EQ(Get(kPlayer, QStringLiteral("LoopStatus")).toString(), "Playlist");
  EXPECT_EQ(Entries()[1], "<autoplay>");
  EXPECT_TRUE(control->State().ContinuousPlay());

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
  control->Tick();
  TakeAnnounced();

  control->Run(Command::Play);
  std::vector<QVariantMap> changes = TakeAnnounced();
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].value("PlaybackStatus").toString(), "Playing");
  EXPECT_TRUE(changes[0].contains("Metadata"));
  EXPECT_TRUE(WaitFor(
      [&] {
        return std::any_of(listener.changes.begin(), listener.changes.end(),
                           [](const QVariantMap& heard) {
                             return heard.value("PlaybackStatus").toString() == "Playing";
                           });
      },
      10000))
      << "the announcement did not reach the bus";

  control->List().SetItems({" /m/a.wav"});
  QFile handed(programDir.filePath(QStringLiteral("mdk_tmp1.tmp")));
  ASSERT_TRUE(handed.open(QIODevice::WriteOnly));
  handed.write("/m/handed.wav");
  handed.close();
  control->ReadHandOffFiles();
  changes = TakeAnnounced();
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].value("Metadata").toMap().value("xesam:title").toString(), "handed.wav");

  control->ToggleRandomPlay();
  changes = TakeAnnounced();
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].value("Shuffle"), true);

  control->Tick();
  TakeAnnounced();
  control->Tick();
  EXPECT_TRUE(TakeAnnounced().empty()) << "a tick that changes nothing announces nothing";
}

// Pause was offered only once the poll had run, up to a second after a file
// started: a play-pause pressed meanwhile was ignored.
TEST_F(MprisTest, PauseIsOfferedAsSoonAsAFileStarts) {
  control->Tick();
  ASSERT_FALSE(Get(kPlayer, QStringLiteral("CanPause")).toBool());
  TakeAnnounced();

  Call(kPlayer, QStringLiteral("OpenUri"),
       {QUrl::fromLocalFile(QStringLiteral("/m/a.wav")).toString()});
  ASSERT_EQ(player.mode, mpPlaying);
  EXPECT_TRUE(Get(kPlayer, QStringLiteral("CanPause")).toBool());
  const std::vector<QVariantMap> changes = TakeAnnounced();
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].value("CanPause"), true);

  Call(kPlayer, QStringLiteral("PlayPause"));
  EXPECT_EQ(player.mode, mpPaused);
}

TEST_F(MprisTest, RaiseShowsTheWindowAndOpenUriPlaysAFile) {
  Call(kRoot, QStringLiteral("Raise"));
  EXPECT_EQ(effects.windowsShown, 1);

  SetList({" /m/a.wav"}, 0);
  TakeCalls();
  Call(kPlayer, QStringLiteral("OpenUri"), {QStringLiteral("ftp://example.org/a.wav")});
  EXPECT_TRUE(TakeCalls().empty()) << "only files and streams";
  Call(kPlayer, QStringLiteral("OpenUri"),
       {QUrl::fromLocalFile(QStringLiteral("/m/new song.mp3")).toString()});
  EXPECT_EQ(Entries(), (std::vector<QByteArray>{" /m/a.wav", "/m/new song.mp3"}));
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"Open /m/new song.mp3", "Play"}));
}

// A stream is its address: no length to show, nowhere to seek, and its title
// is what it says it plays.
TEST_F(MprisTest, OpenUriPlaysAStreamAsItStands) {
  const QString address = QStringLiteral("https://radio.example/live?x=1");
  Call(kPlayer, QStringLiteral("OpenUri"), {address});
  EXPECT_EQ(Entries(), (std::vector<QByteArray>{address.toUtf8()}));
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"Open " + address.toStdString(), "Play"}));
  player.tags.title = "Night Drive";
  player.OnTagsChanged();
  const QVariantMap metadata = Metadata();
  EXPECT_EQ(metadata.value("xesam:url").toString(), address);
  EXPECT_EQ(metadata.value("xesam:title").toString(), "Night Drive");
  EXPECT_FALSE(metadata.contains("mpris:length"));
  EXPECT_FALSE(Get(kPlayer, QStringLiteral("CanSeek")).toBool());
}

// The file arrives from the event loop, where nothing else would catch a
// fault: it must reach the error box, and the player must go on serving.
TEST_F(MprisTest, AFaultWhileOpeningAUriReachesTheErrorBox) {
  player.broken.insert("/m/broken.wav");
  Call(kPlayer, QStringLiteral("OpenUri"),
       {QUrl::fromLocalFile(QStringLiteral("/m/broken.wav")).toString()});
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].contains(QStringLiteral("broken.wav")));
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
  RunQueued();
  EXPECT_EQ(Get(kPlayer, QStringLiteral("PlaybackStatus")), "Stopped");
}

TEST_F(MprisTest, AFloodOfCommandsRunsOnlyAFewOfThem) {
  SetList({" /m/a.wav", " /m/b.wav", " /m/c.wav"}, 0);
  control->PlayStep(0);
  control->Tick();
  ASSERT_TRUE(control->CanRun(Command::Next));
  TakeCalls();

  const std::vector<QDBusMessage> replies =
      Flood(QStringLiteral("Next"), std::vector<QVariantList>(300));

  for (const QDBusMessage& reply : replies)
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage);
  const size_t opens = Opens().size();
  EXPECT_GE(opens, 1u);
  EXPECT_LE(opens, 10u) << "each command that runs opens a file";
}

TEST_F(MprisTest, SeeksTheTrackThatPlaysAndTellsWhereItWent) {
  EXPECT_FALSE(Get(kPlayer, QStringLiteral("CanSeek")).toBool()) << "nothing is open";
  SetList({" /m/a.wav"}, 0);
  control->PlayStep(0);
  player.length = 10'000;
  player.position = 2'000;
  ASSERT_TRUE(Get(kPlayer, QStringLiteral("CanSeek")).toBool());
  const QString track = Metadata().value("mpris:trackid").value<QDBusObjectPath>().path();
  TakeCalls();

  Call(kPlayer, QStringLiteral("SetPosition"),
       {QVariant::fromValue(QDBusObjectPath(track)), qlonglong(7'500'000)});
  Call(kPlayer, QStringLiteral("SetPosition"),
       {QVariant::fromValue(QDBusObjectPath(QStringLiteral("/io/github/mellowdeck/track/99"))),
        qlonglong(1'000'000)});
  Call(kPlayer, QStringLiteral("Seek"), {qlonglong(-3'000'000)});
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"Seek 7500", "Seek 4500"}))
      << "a position for another track is stale";
  EXPECT_EQ(Get(kPlayer, QStringLiteral("Position")).toLongLong(), 4'500'000);
  EXPECT_TRUE(WaitFor([&] { return listener.seeked.size() >= 2; }, 10000));
  EXPECT_EQ(listener.seeked, (std::vector<qlonglong>{7'500'000, 4'500'000}));
}

// A desktop panel's seek meets the media layer's failures where the window's
// own seek does: in the error box, with the player still running.
TEST_F(MprisTest, ASeekThatFailsReachesTheErrorBox) {
  SetList({" /m/a.wav"}, 0);
  control->PlayStep(0);
  player.length = 10'000;
  player.seekGivesUp = true;
  const QString track = Metadata().value("mpris:trackid").value<QDBusObjectPath>().path();
  const std::pair<QString, QVariantList> calls[] = {
      {QStringLiteral("Seek"), {qlonglong(1'000'000)}},
      {QStringLiteral("SetPosition"),
       {QVariant::fromValue(QDBusObjectPath(track)), qlonglong(2'000'000)}},
  };
  for (const auto& [method, arguments] : calls) {
    errors.clear();
    EXPECT_EQ(Call(kPlayer, method, arguments).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(errors.size(), 1) << method.toStdString();
    EXPECT_TRUE(errors.value(0).contains("did not answer")) << errors.value(0).toStdString();
  }
}

TEST_F(MprisTest, VolumeIsReadWrittenAndAnnounced) {
  EXPECT_EQ(Get(kPlayer, QStringLiteral("Volume")).toDouble(), 1.0);
  TakeAnnounced();
  for (const auto& [set, kept] : {std::pair{0.4, 0.4}, {-0.5, 0.0}, {3.0, 1.0}}) {
    Set(QStringLiteral("Volume"), set);
    EXPECT_EQ(player.volume, kept) << set;
    EXPECT_EQ(Get(kPlayer, QStringLiteral("Volume")).toDouble(), kept) << set;
    const std::vector<QVariantMap> changes = TakeAnnounced();
    ASSERT_EQ(changes.size(), 1u) << set;
    EXPECT_EQ(changes[0].value("Volume").toDouble(), kept);
  }
}

} // namespace

#include "mpris_service_test.moc"
