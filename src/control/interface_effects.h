#pragma once

#include "platform/file_dialogs.h"

#include <QString>
#include <QStringList>
#include <optional>

// What the player asks of whatever shows it: the window does these with its
// widgets, tests record them.
class UiEffects {
public:
  virtual ~UiEffects() = default;

  // A modal message; returns once the user has read it.
  virtual void ShowError(const QString& message) = 0;
  // The busy cursor, as a stack: each begin is ended by one end.
  virtual void BeginBusy() = 0;
  virtual void EndBusy() = 0;
  virtual void CopyToClipboard(const QString& text) = 0;
  // Empty optional when the user cancelled.
  virtual std::optional<QStringList> OpenFiles(FileDialogSetup& setup) = 0;
  virtual std::optional<QString> SaveFile(FileDialogSetup& setup) = 0;
  // The window's own commands, for those who reach them without it.
  virtual void ShowMainWindow() = 0;
  virtual void HideInTray() = 0;
  virtual void ShowManual() = 0;
  virtual void EndProgram() = 0;
};
