#include "mpris/mpris_root.h"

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
  return {QStringLiteral("file")};
}

QStringList MprisRoot::SupportedMimeTypes() const {
  return MediaMimeTypes();
}

// Run from the event loop, after the call has been answered: a command may
// show a box or end the program, and the caller should not wait on either.
void MprisRoot::Raise() {
  Later(raiseWaiting_, [this] { controller_.Run(Command::ShowWindow); });
}

void MprisRoot::Quit() {
  Later(quitWaiting_, [this] { controller_.Run(Command::Exit); });
}

void MprisRoot::Later(bool& waiting, std::function<void()> command) {
  if (std::exchange(waiting, true))
    return;
  QTimer::singleShot(0, this, [&waiting, command = std::move(command)] {
    waiting = false;
    command();
  });
}
