#pragma once

#include <QDBusConnection>

// The bus library stops reading a connection that holds more than 63 MiB of
// messages not yet handled, and starts again from the thread that frees them:
// for Qt that is the window's thread, whose request Qt's connection thread
// refuses, so one huge call would leave the connection deaf for good. This
// lifts the hold's limit on bus, so that reading never stops: what a sender
// can make us hold is bounded by the bus's own limits.
void KeepReadingLargeMessages(const QDBusConnection& bus);
