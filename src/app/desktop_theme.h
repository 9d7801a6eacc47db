#pragma once

#include <QByteArray>

// The toolkit's theme, chosen before the toolkit starts: on a desktop of
// GTK's, Qt's own theme for it rather than the GTK theme plug-in, unless the
// user names a theme (QT_QPA_PLATFORMTHEME). Made right before the
// application object and restored right after it, so that nothing else sees
// the environment changed.
class QtsOwnDesktopTheme {
public:
  QtsOwnDesktopTheme();
  ~QtsOwnDesktopTheme() { Restore(); }
  QtsOwnDesktopTheme(const QtsOwnDesktopTheme&) = delete;
  QtsOwnDesktopTheme& operator=(const QtsOwnDesktopTheme&) = delete;

  // Puts the environment back as the program found it.
  void Restore();

private:
  bool changed_ = false;
  QByteArray desktop_;
};
