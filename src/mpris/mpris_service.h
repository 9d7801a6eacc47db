#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>

class PlayerController;

// The player on a session bus for media keys, desktop media controls and
// remote controls: its root and player interfaces at the usual path under
// the usual name. Without a bus, or with the name taken, it stays off.
class MprisService : public QObject {
  Q_OBJECT
public:
  // The cover of what plays goes into coverDirectory, a folder of the user's
  // own; none is shown where it is empty.
  MprisService(PlayerController& controller, QDBusConnection bus,
               const QString& coverDirectory = {});
  ~MprisService() override;
  MprisService(const MprisService&) = delete;
  MprisService& operator=(const MprisService&) = delete;

  bool Published() const { return published_; }

signals:
  // The properties that one PropertiesChanged told the bus, for whoever
  // follows the service in the same process.
  void Announced(const QVariantMap& changed);

private:
  QDBusConnection bus_;
  QObject exported_;
  bool published_ = false;
};
