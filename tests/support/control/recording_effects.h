#pragma once

#include "control/interface_effects.h"
#include "support/fakes.h"

#include <QStringList>

// What the controller asked of its view: boxes shown, the busy cursor's
// depth, the clipboard, and the window's commands; dialogs are answered by
// a script.
class RecordingEffects : public UiEffects {
public:
  QStringList errors;
  int busyDepth = 0;
  QString clipboard;
  int windowsShown = 0;
  int hidesAsked = 0;
  int manualsShown = 0;
  int endsAsked = 0;
  ScriptedDialogs dialogs;

  void ShowError(const QString& message) override { errors << message; }
  void BeginBusy() override { ++busyDepth; }
  void EndBusy() override { --busyDepth; }
  void CopyToClipboard(const QString& text) override { clipboard = text; }
  std::optional<QStringList> OpenFiles(FileDialogSetup& setup) override {
    return dialogs.OpenFiles(setup);
  }
  std::optional<QString> SaveFile(FileDialogSetup& setup) override {
    return dialogs.SaveFile(setup);
  }
  void ShowMainWindow() override { ++windowsShown; }
  void HideInTray() override { ++hidesAsked; }
  void ShowManual() override { ++manualsShown; }
  void EndProgram() override { ++endsAsked; }
};
