/*
 * Lifts the bus library's limit on received, unhandled messages for bus; a connection without a
 * native handle is left alone.
 */
#include "platform/bus_reading.h"

#include <dbus/dbus.h>
#include <limits>

void KeepReadingLargeMessages(const QDBusConnection& bus) {
  if (auto* connection = static_cast<DBusConnection*>(bus.internalPointer()))
    dbus_connection_set_max_received_size(connection, std::numeric_limits<long>::max());
}
