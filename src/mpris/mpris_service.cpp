/*
 * Puts the root and player adaptors on one exported object and publishes it on the session bus;
 * the destructor takes the name and the path off again.
 */
#include "mpris/mpris_service.h"

#include "mpris/mpris_names.h"
#include "mpris/mpris_player.h"
#include "mpris/mpris_root.h"
#include "platform/bus_reading.h"

MprisService::MprisService(PlayerController& controller, QDBusConnection bus,
                           const QString& coverDirectory)
    : bus_(std::move(bus)) {
  // Done before the object is registered, so that the connection keeps reading every call it will
  // get.
  KeepReadingLargeMessages(bus_);
  new MprisRoot(&exported_, controller);
  new MprisPlayer(
      &exported_, controller, bus_, [this](const QVariantMap& changed) { emit Announced(changed); },
      coverDirectory);
  // The name is asked for only once the object is registered; any failure leaves published_ false.
  published_ = bus_.isConnected() &&
               bus_.registerObject(kMprisPath, &exported_, QDBusConnection::ExportAdaptors) &&
               bus_.registerService(kMprisService);
}

MprisService::~MprisService() {
  if (!bus_.isConnected())
    return;
  bus_.unregisterService(kMprisService);
  bus_.unregisterObject(kMprisPath);
}
