#include "mpris/mpris_player.h"

#include "control/command_table.h"
#include "control/player_controller.h"
#include "mpris/mpris_names.h"
#include "platform/mdk_error.h"
#include "platform/media_player.h"
#include "rules/entry_rules.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QFile>
#include <QTimer>
#include <QUrl>

namespace {

const QString kNoTrack = QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");

// The longest URI of a file the list can keep: the scheme, a host name, and
// the longest entry with every byte percent-encoded.
constexpr qsizetype kLongestFileUri = 7 + 255 + 3 * kLongestEntry;

// A desktop's controls send a command per press, and a person cannot press
// faster than the window runs them. More waiting than this is a runaway
// client or a stuck key: running all of it would keep the window from
// everything else for as long as the flood lasts, so the rest is dropped,
// as presses that reach a busy device are.
constexpr int kMostWaitingCommands = 8;

} // namespace

MprisPlayer::MprisPlayer(QObject* exported, PlayerController& controller, QDBusConnection bus,
                         std::function<void(const QVariantMap& changed)> announced,
                         const QString& coverDirectory)
    : QDBusAbstractAdaptor(exported), controller_(controller), bus_(std::move(bus)),
      onAnnounced_(std::move(announced)), cover_(coverDirectory) {
  connect(&controller_.State(), &PlayerState::Changed, this, [this](PlayerState::Change what) {
    if (what == PlayerState::Change::Title)
      ++trackNumber_;
    if (what == PlayerState::Change::Title || what == PlayerState::Change::Tags)
      FollowCover();
    RefreshSoon();
  });
  connect(&controller_, &PlayerController::DisplayChanged, this, &MprisPlayer::RefreshSoon);
  connect(&controller_, &PlayerController::VolumeChanged, this, &MprisPlayer::RefreshSoon);
  connect(&controller_, &PlayerController::Seeked, this,
          [this](std::int64_t positionMs) { emit Seeked(qlonglong(positionMs) * 1000); });
  FollowCover();
  announced_ = Announced();
}

void MprisPlayer::FollowCover() {
  const MediaTags& tags = controller_.State().Tags();
  coverUrl_ = cover_.Show(trackNumber_, tags.CoverBytes(), tags.coverType);
}

QString MprisPlayer::PlaybackStatus() const {
  switch (controller_.State().Tray()) {
  case TrayState::Playing:
    return QStringLiteral("Playing");
  case TrayState::Paused:
    return QStringLiteral("Paused");
  case TrayState::Unset:
  case TrayState::Stopped:
    break;
  }
  return QStringLiteral("Stopped");
}

QString MprisPlayer::LoopStatus() const {
  return controller_.State().ContinuousPlay() ? QStringLiteral("Playlist") : QStringLiteral("None");
}

// Repeating one track is not a mode of the player's; it leaves the mode as it is.
void MprisPlayer::SetLoopStatus(const QString& status) {
  if (status != QLatin1String("Playlist") && status != QLatin1String("None"))
    return;
  if ((status == QLatin1String("Playlist")) != controller_.State().ContinuousPlay())
    Later([this] { controller_.Run(Command::ContinuousPlay); });
}

bool MprisPlayer::Shuffle() const {
  return controller_.State().RandomPlay();
}

void MprisPlayer::SetShuffle(bool on) {
  if (on != controller_.State().RandomPlay())
    Later([this] { controller_.Run(Command::RandomPlay); });
}

QString MprisPlayer::TrackId() const {
  return QStringLiteral("/io/github/mellowdeck/track/%1").arg(trackNumber_);
}

QVariantMap MprisPlayer::Metadata() const {
  const PlayerState& state = controller_.State();
  if (state.CurrentFile().isEmpty())
    return {{QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(kNoTrack))}};
  // The file's own title where it has one; its name where not.
  const MediaTags& tags = state.Tags();
  QVariantMap metadata{
      {QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(TrackId()))},
      {QStringLiteral("xesam:url"),
       IsStreamAddress(state.CurrentFile().toStdString())
           ? state.CurrentFile()
           : QString::fromLatin1(QUrl::fromLocalFile(state.CurrentFile()).toEncoded())},
      {QStringLiteral("xesam:title"), tags.title.empty()
                                          ? QString::fromLocal8Bit(state.CurrentTitle())
                                          : QString::fromStdString(tags.title)},
  };
  if (!tags.artist.empty())
    metadata.insert(QStringLiteral("xesam:artist"),
                    QStringList{QString::fromStdString(tags.artist)});
  if (!tags.album.empty())
    metadata.insert(QStringLiteral("xesam:album"), QString::fromStdString(tags.album));
  else if (!tags.station.empty())
    metadata.insert(QStringLiteral("xesam:album"), QString::fromStdString(tags.station));
  if (tags.trackNumber != 0)
    metadata.insert(QStringLiteral("xesam:trackNumber"), int(tags.trackNumber));
  if (!coverUrl_.isEmpty())
    metadata.insert(QStringLiteral("mpris:artUrl"), coverUrl_);
  if (state.Tray() == TrayState::Playing || state.Tray() == TrayState::Paused)
    if (const std::int64_t length = controller_.Length(); length > 0)
      metadata.insert(QStringLiteral("mpris:length"), qlonglong(length) * 1000);
  return metadata;
}

qlonglong MprisPlayer::Position() const {
  return qlonglong(controller_.Position()) * 1000;
}

bool MprisPlayer::CanGoNext() const {
  return controller_.CanRun(Command::Next);
}

bool MprisPlayer::CanGoPrevious() const {
  return controller_.CanRun(Command::Previous);
}

// Playback can start or is going on whenever the list has something to play;
// media controls take a player that cannot play for one they cannot control.
// Play itself still runs only while the controller lets it.
bool MprisPlayer::CanPlay() const {
  return controller_.CountPlayable() > 0;
}

bool MprisPlayer::CanPause() const {
  return controller_.CanRun(Command::Pause);
}

void MprisPlayer::Next() {
  RunRemote(__func__);
}

void MprisPlayer::Previous() {
  RunRemote(__func__);
}

void MprisPlayer::Pause() {
  RunRemote(__func__);
}

void MprisPlayer::PlayPause() {
  RunRemote(__func__);
}

void MprisPlayer::Stop() {
  RunRemote(__func__);
}

void MprisPlayer::Play() {
  RunRemote(__func__);
}

double MprisPlayer::Volume() const {
  return controller_.Volume();
}

// A level below silence is silence, one above full is full.
void MprisPlayer::SetVolume(double level) {
  Later([this, level] { controller_.Perform([this, level] { controller_.SetVolume(level); }); });
}

bool MprisPlayer::CanSeek() const {
  return controller_.CanSeek();
}

// Offsets and positions come in microseconds; a seek past either end stops
// at that end.
void MprisPlayer::Seek(qlonglong offset) {
  Later([this, offset] {
    controller_.Perform([this, offset] { controller_.SeekBy(offset / 1000); });
  });
}

// Only for the track that plays: a position meant for another one is stale.
void MprisPlayer::SetPosition(const QDBusObjectPath& track, qlonglong position) {
  if (track.path() != TrackId() || position < 0)
    return;
  Later([this, position] {
    controller_.Perform([this, position] { controller_.SeekTo(position / 1000); });
  });
}

void MprisPlayer::OpenUri(const QString& uri, const QDBusMessage& call) {
  // Told by its length before anything is made of it: parsing and keeping a
  // string of many megabytes would hold the window up for seconds, and no
  // file has such a name.
  if (uri.size() > kLongestFileUri) {
    call.setDelayedReply(true);
    bus_.send(call.createErrorReply(
        QDBusError::InvalidArgs,
        QStringLiteral("The URI is %1 characters long; the URI of a file the player can open is "
                       "at most %2 characters long.")
            .arg(uri.size())
            .arg(kLongestFileUri)));
    return;
  }
  const QUrl url(uri);
  // Local files and streams: the player knows no other scheme. A stream's
  // address is its entry as it was given.
  if (IsStreamAddress(uri.toStdString()))
    requestedFiles_.push_back(uri.toUtf8());
  else if (url.isLocalFile())
    requestedFiles_.push_back(QFile::encodeName(url.toLocalFile()));
  else
    return;
  if (requestedFiles_.size() > 1)
    return;
  // Nothing between the event loop and this call would catch a fault: it
  // goes to the error box, as a fault while reading a hand-off file does.
  QTimer::singleShot(0, this, [this] {
    controller_.Perform(
        [this] { controller_.TakeHandedFiles(std::exchange(requestedFiles_, {})); });
  });
}

// Each method of the interface runs the command whose row names it.
void MprisPlayer::RunRemote(std::string_view method) {
  Later([this, command = RowOfRemoteMethod(method)->command] { controller_.Run(command); });
}

// Commands run from the event loop, after the call has been answered: one may
// show a box or end the program, and the caller should not wait on either.
void MprisPlayer::Later(std::function<void()> command) {
  if (waitingCommands_ >= kMostWaitingCommands)
    return;
  ++waitingCommands_;
  QTimer::singleShot(0, this, [this, command = std::move(command)] {
    --waitingCommands_;
    command();
  });
}

// A step through many entries changes the state many times; the desktop hears
// of where it ended once.
void MprisPlayer::RefreshSoon() {
  if (std::exchange(refreshPending_, true))
    return;
  QTimer::singleShot(0, this, [this] {
    refreshPending_ = false;
    Refresh();
  });
}

QVariantMap MprisPlayer::Announced() const {
  return {{QStringLiteral("PlaybackStatus"), PlaybackStatus()},
          {QStringLiteral("LoopStatus"), LoopStatus()},
          {QStringLiteral("Shuffle"), Shuffle()},
          {QStringLiteral("Metadata"), Metadata()},
          {QStringLiteral("CanGoNext"), CanGoNext()},
          {QStringLiteral("CanGoPrevious"), CanGoPrevious()},
          {QStringLiteral("CanPlay"), CanPlay()},
          {QStringLiteral("CanPause"), CanPause()},
          {QStringLiteral("CanSeek"), CanSeek()},
          {QStringLiteral("Volume"), Volume()}};
}

void MprisPlayer::Refresh() {
  const QVariantMap now = Announced();
  QVariantMap changed;
  for (auto it = now.begin(); it != now.end(); ++it)
    if (announced_.value(it.key()) != it.value())
      changed.insert(it.key(), it.value());
  announced_ = now;
  if (changed.isEmpty())
    return;
  QDBusMessage signal =
      QDBusMessage::createSignal(kMprisPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                 QStringLiteral("PropertiesChanged"));
  signal << kMprisPlayerInterface << changed << QStringList();
  bus_.send(signal);
  onAnnounced_(changed);
}
