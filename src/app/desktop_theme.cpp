#include "app/desktop_theme.h"

#include <QList>
#include <QtGlobal>

namespace {

// The desktops on which Qt reaches for the GTK theme plug-in first.
bool IsGtkDesktop(const QByteArray& desktops) {
  static const QList<QByteArray> gtk{"GNOME", "X-CINNAMON", "UNITY", "MATE", "XFCE", "LXDE"};
  for (const QByteArray& desktop : desktops.toUpper().split(':'))
    if (gtk.contains(desktop))
      return true;
  return false;
}

} // namespace

// On GNOME, Cinnamon, MATE, Xfce, LXDE and Unity, Qt loads the GTK theme
// plug-in (which Debian's Qt recommends, so most desktops have it), and with
// it GTK itself, before the window can be built: on GNOME that took the time
// to the window from about 120 to 300 ms and the memory held from 43 to 85 MB.
// The player draws its own look, so it takes Qt's own GNOME theme, as Qt does
// there when the plug-in is missing. Naming that theme is not enough: Qt
// looks for a plug-in under every name the desktop suggests before it builds
// a theme of its own, so the desktop goes unnamed while Qt chooses. What the
// player gives up: its save dialog and one-file open dialog are Qt's own, as
// its append dialog always was, instead of GTK's, and a dark GTK theme no
// longer darkens its window.
QtsOwnDesktopTheme::QtsOwnDesktopTheme() {
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORMTHEME"))
    return;
  desktop_ = qgetenv("XDG_CURRENT_DESKTOP");
  if (!IsGtkDesktop(desktop_))
    return;
  changed_ = true;
  qputenv("QT_QPA_PLATFORMTHEME", "gnome");
  // Not empty: Qt would guess the desktop from older variables instead.
  qputenv("XDG_CURRENT_DESKTOP", "X-Generic");
}

void QtsOwnDesktopTheme::Restore() {
  if (!changed_)
    return;
  changed_ = false;
  qunsetenv("QT_QPA_PLATFORMTHEME");
  qputenv("XDG_CURRENT_DESKTOP", desktop_);
}
