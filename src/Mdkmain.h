#pragma once

#include "control/interface_effects.h"
#include "control/player_controller.h"

#include <QByteArray>
#include <QIcon>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class FileDialogs;
class FindField;
class QAbstractButton;
class QAction;
class KeyPressOrigin;
class QMenu;
struct CommandRow;
class TForm2;
class TrayShell;
namespace Ui {
class TForm1;
}

// What the window stands on; the program hands in the real platform, tests
// hand in recording fakes and a directory of their own.
struct FormPlatform {
  // What the window's controller stands on.
  ControllerPlatform control;
  TrayShell& tray;
  FileDialogs& dialogs;
};

// The main window: it shows the player that its controller is, and hands the
// user's commands to it. It is also what the controller asks for the effects
// that only a window has (boxes, dialogs, the cursor, the clipboard).
class TForm1 : public QWidget, private UiEffects {
  Q_OBJECT
public:
  explicit TForm1(const FormPlatform& platform, QWidget* parent = nullptr);
  ~TForm1() override;

  PlayerController& Controller() { return controller_; }
  const PlayerState& State() const { return controller_.State(); }

  // Start-up and teardown.
  void FormCreate(Expansion arguments);
  void FormDestroy();
  void SetManualWindow(TForm2* manual) { Form2 = manual; }

  // Playlist.
  int CountPlayable() const { return controller_.CountPlayable(); }
  void ReadHandOffFiles() { controller_.ReadHandOffFiles(); }
  void TakeHandedFiles(std::vector<QByteArray> entries) {
    controller_.TakeHandedFiles(std::move(entries));
  }

  // Playback.
  void StopPlayback() { controller_.StopPlayback(); }
  bool PlayStep(int step) { return controller_.PlayStep(step); }
  void Timer1Timer() { controller_.Tick(); }

  // Tray.
  void AddTrayIcon();
  void RemoveTrayIcon();

  // Command handlers, one per command, shared by every control that reaches it.
  void appendmusicfile1Click() { controller_.AppendFiles(); }
  void removemusicfile1Click() { controller_.RemoveSelected(); }
  void removeall1Click() { controller_.RemoveAll(); }
  void PopupMenu1Popup();
  void copyto1Click() { controller_.CopySelected(); }
  void loadlist1Click() { controller_.LoadList(); }
  void savelist1Click() { controller_.SaveList(); }
  void startplay1Click() { controller_.StartPlay(); }
  void stopplay1Click() { controller_.StopPlay(); }
  void pauseplay1Click() { controller_.PausePlay(); }
  void nextfile1Click() { controller_.NextFile(); }
  void previousfile1Click() { controller_.PreviousFile(); }
  void random1Click() { controller_.ToggleRandomPlay(); }
  void automaticplay1Click() { controller_.ToggleContinuousPlay(); }
  void ListBox1Click() { controller_.OpenSelected(); }
  void ListBox1DblClick() { controller_.PlaySelectedEntry(); }
  void FormKeyUp(int key) { controller_.KeyReleased(key); }
  void manual1Click();
  void Openmainwindows1Click();
  void ninjaClick();
  void exit1Click();
  void TrayContextRequest(QPoint screenPosition);

signals:
  // The main window has closed: the program ends.
  void Closed();

protected:
  void keyReleaseEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // UiEffects.
  void ShowError(const QString& message) override;
  void BeginBusy() override;
  void EndBusy() override;
  void CopyToClipboard(const QString& text) override;
  std::optional<QStringList> OpenFiles(FileDialogSetup& setup) override;
  std::optional<QString> SaveFile(FileDialogSetup& setup) override;
  void ShowMainWindow() override { Openmainwindows1Click(); }
  void HideInTray() override { ninjaClick(); }
  void ShowManual() override { manual1Click(); }
  void EndProgram() override { exit1Click(); }

  void SetUpLook();
  void NameControls();
  void ShowCounterName();
  void BuildMenus();
  void BindCommands();
  void BindPositionControls();
  void BindKeys();
  // Ctrl+F opens the find field under the list, and closes it again.
  void AddFindField();
  void MenuByKey();
  // The wheel's notches turn the volume; the level shows as a tip at tipAt.
  void TurnVolume(int notches, QPoint tipAt, QWidget* tipOwner);
  // A command's menu item and toolbar button, where it has them.
  QAction* Item(const CommandRow& row) const;
  QAbstractButton* Button(const CommandRow& row) const;
  void RunHandler(const std::function<void()>& handler);
  void ShowDisplay();
  void ShowChecks();
  void ShowTrayState();

  std::unique_ptr<Ui::TForm1> ui_;
  TrayShell& tray_;
  FileDialogs& dialogs_;
  PlayerController controller_;
  QMenu* PopupMenu1;
  QMenu* PopupMenu2;
  // The toolbar's pictures by index: coloured at even indices 0-22 with their
  // grey twins after them, the smiling face at 24, the question marks at 25-26.
  std::array<QIcon, 27> ImageList1;
  TForm2* Form2 = nullptr;
  KeyPressOrigin* escapePressed_ = nullptr;
  FindField* find_ = nullptr;
  std::array<QIcon, 3> StateIcons;
  bool destroyed_ = false;
};
