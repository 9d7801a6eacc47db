#include "platform/widgets/system_tray_shell.h"

#include <QCursor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QWheelEvent>
#include <cstdlib>

// QtDBus shows every method call that reaches the program to these hooks, in
// the main thread, before it delivers the call; the library exports it for
// that purpose, though no public header declares it.
extern Q_DBUS_EXPORT void qDBusAddSpyHook(void (*)(const QDBusMessage&));

namespace {

// Qt's StatusNotifierItem answers Scroll and drops it, so the hook takes the
// wheel from the call on its way there. One icon per program.
QPointer<SystemTrayShell> scrolled;

// Hosts send a wheel notch as 1 or as 120, as Qt's wheel events count it.
int Notches(int delta) {
  if (std::abs(delta) >= QWheelEvent::DefaultDeltasPerStep)
    return delta / QWheelEvent::DefaultDeltasPerStep;
  return delta > 0 ? 1 : delta < 0 ? -1 : 0;
}

// Qt makes a StatusNotifierItem of the icon under the same condition, once,
// when the first icon is made.
bool StatusNotifierHostWatching() {
  const QDBusConnection bus = QDBusConnection::sessionBus();
  const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");
  if (!bus.isConnected() || !bus.interface()->isServiceRegistered(watcher))
    return false;
  QDBusInterface properties(watcher, QStringLiteral("/StatusNotifierWatcher"), watcher, bus);
  return properties.property("IsStatusNotifierHostRegistered").toBool();
}

} // namespace

SystemTrayShell::SystemTrayShell(QObject* parent)
    : QObject(parent), icon_(new QSystemTrayIcon(this)),
      statusNotifier_(StatusNotifierHostWatching()) {
  connect(icon_, &QSystemTrayIcon::activated, this,
          [this](QSystemTrayIcon::ActivationReason reason) {
            const bool restore = reason == QSystemTrayIcon::DoubleClick ||
                                 (statusNotifier_ && reason == QSystemTrayIcon::Trigger);
            if (restore && OnDoubleClick)
              OnDoubleClick();
            else if (reason == QSystemTrayIcon::Context && OnContextRequest)
              OnContextRequest(QCursor::pos());
          });
  // An XEmbed icon hands its window's wheel events to the QSystemTrayIcon.
  icon_->installEventFilter(this);
  if (statusNotifier_) {
    static const bool hooked = (qDBusAddSpyHook(&SystemTrayShell::SpyOnItemCall), true);
    Q_UNUSED(hooked);
    scrolled = this;
  }
}

void SystemTrayShell::SpyOnItemCall(const QDBusMessage& call) {
  if (scrolled && call.interface() == QLatin1String("org.kde.StatusNotifierItem") &&
      call.member() == QLatin1String("Scroll") && call.signature() == QLatin1String("is") &&
      call.arguments().value(1).toString().compare(QLatin1String("vertical"),
                                                   Qt::CaseInsensitive) == 0)
    scrolled->Wheel(Notches(call.arguments().value(0).toInt()));
}

bool SystemTrayShell::eventFilter(QObject* watched, QEvent* event) {
  if (watched == icon_ && event->type() == QEvent::Wheel) {
    Wheel(Notches(static_cast<QWheelEvent*>(event)->angleDelta().y()));
    return true;
  }
  return QObject::eventFilter(watched, event);
}

void SystemTrayShell::Wheel(int notches) {
  if (notches != 0 && OnWheel)
    OnWheel(notches);
}

SystemTrayShell::~SystemTrayShell() = default;

void SystemTrayShell::Add(const QIcon& icon, const QByteArray& tip) {
  // Without a notification area the program runs on without an icon.
  if (!Available())
    return;
  Modify(icon, tip);
  icon_->show();
}

void SystemTrayShell::Modify(const QIcon& icon, const QByteArray& tip) {
  icon_->setIcon(icon);
  icon_->setToolTip(QString::fromLocal8Bit(tip));
}

void SystemTrayShell::Delete() {
  icon_->hide();
}

bool SystemTrayShell::Available() const {
  return QSystemTrayIcon::isSystemTrayAvailable();
}

void SystemTrayShell::ShareMenu(QMenu* menu) {
  // An XEmbed icon given a menu would pop it by itself on every right click,
  // beside the one the program pops on the context request.
  if (statusNotifier_)
    icon_->setContextMenu(menu);
}
