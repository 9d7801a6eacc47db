#include "mpris/mpris_root.h"

#include "control/command_table.h"
#include "control/player_controller.h"
#include "platform/product_name.h"
#include "rules/media_types.h"

#include <QTimer>
#include <utility>

MprisRoot::MprisRoot(QObject* exported, PlayerController& controller)
    : QDBusAbstractAdaptor(exported), controller_(controller) {}

QString MprisRoot::Identity() const {
  return QString::fromLatin1(kProductName);
}

QString MprisRoot::DesktopEntry() const {
  return QStringLiteral("mellowdeck");
}

QStringList MprisRoot::SupportedUriSchemes() const {
  return {QStringLiteral("file"), QStringLiteral("http"), QStringLiteral("https")};
}

QStringList MprisRoot::SupportedMimeTypes() const {
  return TakenMimeTypes();
}

// Run from the event loop, after the call has been answered: a command may
// show a box or end the program, and the caller should not wait on either.
void MprisRoot::Raise() {
  RunRemote(raiseWaiting_, __func__);
}

void MprisRoot::Quit() {
  RunRemote(quitWaiting_, __func__);
}

// Each method runs the command whose row names it, once however often it
// was called before the event loop came to it.
void MprisRoot::RunRemote(bool& waiting, std::string_view method) {
  if (std::exchange(waiting, true))
    return;
  QTimer::singleShot(0, this, [this, &waiting, command = RowOfRemoteMethod(method)->command] {
    waiting = false;
    controller_.Run(command);
  });
}
