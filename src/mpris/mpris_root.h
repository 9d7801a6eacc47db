#pragma once

#include <QDBusAbstractAdaptor>
#include <QStringList>
#include <string_view>

class PlayerController;

// The player as a desktop's media controls see it: its name, its desktop
// entry, and the commands that show the window and end the program.
class MprisRoot : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
  Q_PROPERTY(bool CanQuit READ CanQuit)
  Q_PROPERTY(bool CanRaise READ CanRaise)
  Q_PROPERTY(bool HasTrackList READ HasTrackList)
  Q_PROPERTY(QString Identity READ Identity)
  Q_PROPERTY(QString DesktopEntry READ DesktopEntry)
  Q_PROPERTY(QStringList SupportedUriSchemes READ SupportedUriSchemes)
  Q_PROPERTY(QStringList SupportedMimeTypes READ SupportedMimeTypes)
public:
  MprisRoot(QObject* exported, PlayerController& controller);

  bool CanQuit() const { return true; }
  bool CanRaise() const { return true; }
  bool HasTrackList() const { return false; }
  QString Identity() const;
  QString DesktopEntry() const;
  QStringList SupportedUriSchemes() const;
  QStringList SupportedMimeTypes() const;

public slots:
  void Raise();
  void Quit();

private:
  void RunRemote(bool& waiting, std::string_view method);

  PlayerController& controller_;
  // A second request while one waits would only do the same again: a flood
  // of them costs one run.
  bool raiseWaiting_ = false;
  bool quitWaiting_ = false;
};
