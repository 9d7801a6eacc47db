/*
 * Builds the window on fakes with its poll switched off and the given hand-off directories, and
 * shows it on request.
 */
#include "support/fake_window.h"

#include <QCoreApplication>

FakeWindow::FakeWindow(const QStringList& handOffDirectories)
    : form({.control = {.player = player,
                        .random = random,
                        .programDirectory = programDir.path(),
                        .handOffDirectories = handOffDirectories,
                        .pollsByItself = false},
            .tray = tray,
            .dialogs = dialogs}) {}

void FakeWindow::Show() {
  form.show();
  // Pending events are handled so that showing the window takes effect before the test goes on.
  QCoreApplication::processEvents();
}
