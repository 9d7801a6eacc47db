#pragma once

#include "mpris/cover_art_file.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QVariantMap>
#include <functional>
#include <string_view>
#include <vector>

class PlayerController;

// The player's transport as a desktop's media controls see it. Commands run
// through the controller as the window's own do, with the same guards; the
// properties follow the controller, and every change of one is announced
// with PropertiesChanged, whatever made it.
class MprisPlayer : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
  Q_PROPERTY(QString PlaybackStatus READ PlaybackStatus)
  Q_PROPERTY(QString LoopStatus READ LoopStatus WRITE SetLoopStatus)
  Q_PROPERTY(double Rate READ Rate WRITE SetRate)
  Q_PROPERTY(bool Shuffle READ Shuffle WRITE SetShuffle)
  Q_PROPERTY(QVariantMap Metadata READ Metadata)
  Q_PROPERTY(double Volume READ Volume WRITE SetVolume)
  Q_PROPERTY(qlonglong Position READ Position)
  Q_PROPERTY(double MinimumRate READ Rate)
  Q_PROPERTY(double MaximumRate READ Rate)
  Q_PROPERTY(bool CanGoNext READ CanGoNext)
  Q_PROPERTY(bool CanGoPrevious READ CanGoPrevious)
  Q_PROPERTY(bool CanPlay READ CanPlay)
  Q_PROPERTY(bool CanPause READ CanPause)
  Q_PROPERTY(bool CanSeek READ CanSeek)
  Q_PROPERTY(bool CanControl READ CanControl)
public:
  // announced hears what each PropertiesChanged told the bus: an adaptor
  // relays every signal of its own to the bus, so it is no signal.
  // The cover of what plays is written into coverDirectory (none if empty).
  MprisPlayer(QObject* exported, PlayerController& controller, QDBusConnection bus,
              std::function<void(const QVariantMap& changed)> announced,
              const QString& coverDirectory);

  QString PlaybackStatus() const;
  QString LoopStatus() const;
  void SetLoopStatus(const QString& status);
  // The speed is not the player's to change: it stays at 1.
  double Rate() const { return 1.0; }
  void SetRate(double) {}
  // The level as a desktop mixer's slider shows it (see MediaPlayer).
  double Volume() const;
  void SetVolume(double level);
  bool Shuffle() const;
  void SetShuffle(bool on);
  QVariantMap Metadata() const;
  qlonglong Position() const;
  bool CanGoNext() const;
  bool CanGoPrevious() const;
  bool CanPlay() const;
  bool CanPause() const;
  bool CanSeek() const;
  bool CanControl() const { return true; }

public slots:
  void Next();
  void Previous();
  void Pause();
  void PlayPause();
  void Stop();
  void Play();
  void Seek(qlonglong offset);
  void SetPosition(const QDBusObjectPath& track, qlonglong position);
  // Files asked for before the event loop gets to them are taken as one
  // batch, the last of them playing.
  void OpenUri(const QString& uri, const QDBusMessage& call);

signals:
  void Seeked(qlonglong position);

private:
  // What PropertiesChanged announces: every property but the position,
  // which clients read when they need it.
  QVariantMap Announced() const;
  // The object path that names the track open now.
  QString TrackId() const;
  void RefreshSoon();
  void Refresh();
  // Writes the cover of the track, or takes the last one away.
  void FollowCover();
  void RunRemote(std::string_view method);
  void Later(std::function<void()> command);

  PlayerController& controller_;
  QDBusConnection bus_;
  std::function<void(const QVariantMap&)> onAnnounced_;
  QVariantMap announced_;
  bool refreshPending_ = false;
  // The files of the OpenUri calls since the batch was last taken.
  std::vector<QByteArray> requestedFiles_;
  int waitingCommands_ = 0;
  // Each file opened is a track of its own, however often it plays.
  int trackNumber_ = 0;
  CoverArtFile cover_;
  QString coverUrl_;
};
