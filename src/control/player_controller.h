#pragma once

#include "control/command.h"
#include "control/command_states.h"
#include "control/player_state.h"
#include "platform/file_dialogs.h"
#include "rules/entry_expansion.h"
#include "rules/handoff_inbox.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

class MediaPlayer;
class QTimer;
class RandomSource;
class UiEffects;

// What the controller stands on; the program hands in the real platform,
// tests hand in recording fakes and a directory of their own.
struct ControllerPlatform {
  MediaPlayer& player;
  // The shuffle's seeds and draws.
  RandomSource& random;
  // Where the playlist dialogs start and readme.txt lives, and relative names
  // handed over are resolved.
  QString programDirectory;
  // Whether the hand-off reader scans the program's directory first: only
  // where hand-offs are safe there (a folder that only the user can write).
  bool programDirectoryServesHandOffs = true;
  // Further directories the hand-off reader scans, in order.
  QStringList handOffDirectories = {};
  // Whether the status poll runs every second by itself (while it has
  // anything to do); tests run it by hand.
  bool pollsByItself = true;
};

// The player without its window: the state, the media player, the shuffle's
// random source and the hand-off inbox, the commands that act on them, and
// which of the commands may run now. Whatever shows the player (the window,
// the desktop's media controls, the tray) follows its announcements and
// sends its commands here.
class PlayerController : public QObject {
  Q_OBJECT
public:
  static constexpr int kCurrentTitleBytes = PlayerState::kTitleBytes;

  // What a view shows of the controller besides the state: the command
  // states, the "position / count" counter and the progress in percent.
  struct Display {
    CommandStates states;
    QString counter;
    int progress = 0;
    // How full a stream's buffer is while it waits for it, -1 otherwise.
    int buffering = -1;
    bool operator==(const Display&) const = default;
  };

  // ui is what shows the player, and is asked for the effects only it has.
  PlayerController(const ControllerPlatform& platform, UiEffects& ui, QObject* parent = nullptr);
  ~PlayerController() override;

  const PlayerState& State() const { return state_; }
  // The list as the view shows it and selects in it.
  Playlist& List() { return list_; }
  const Display& Shown() const { return display_; }

  bool CanRun(Command command) const;
  // Runs the command as one from the event loop (see Perform) when it may
  // run now; whether it ran.
  bool Run(Command command);
  // The same inside a command that is running already (a key's handler).
  bool RunIfAllowed(Command command);
  // Runs one command that came from the event loop: an error that escapes it
  // is shown and the loop goes on, the poll is woken for what it changed, and
  // the command states follow at once.
  void Perform(const std::function<void()>& command);

  // Start-up with the command line's files, expanded, and teardown.
  void Start(Expansion arguments);
  void Finish();

  // The commands. Each throws what it meets; Perform shows it.
  void StartPlay();
  void StopPlay();
  void PausePlay();
  void NextFile();
  void PreviousFile();
  void ToggleRandomPlay();
  void ToggleContinuousPlay();
  // What one play/pause key means now: pause while playing, else play (which
  // resumes a paused file), each only while it may run.
  void PlayOrPause();
  // A mode as a loaded list's marker sets it: the list is left as it is.
  void SetRandomPlay(bool on);
  void SetContinuousPlay(bool on);
  // The window's own commands, for those who reach them without it.
  void ShowWindow();
  void HideInTray();
  void ShowManual();
  void Exit();
  // The user selected an entry in the list: it is opened, not played.
  void OpenSelected();
  // The user double-clicked an entry: it plays.
  void PlaySelectedEntry();
  void KeyReleased(int key);
  void AppendFiles();
  void RemoveSelected();
  void RemoveAll();
  bool CanCopy() const;
  void CopySelected();
  void LoadList();
  void SaveList();

  // Where the open media is and how loud everything plays. Seeking works
  // while a media plays or pauses, and keeps it playing or paused.
  bool CanSeek() const;
  // Milliseconds, as the media layer last read them, without waiting for it;
  // 0 where nothing is open or the length is not known.
  std::int64_t Length() const;
  std::int64_t Position() const;
  void SeekTo(std::int64_t positionMs);
  void SeekBy(std::int64_t offsetMs);
  double Volume() const;
  // Kept within 0 (silent) and 1 (full).
  void SetVolume(double level);
  // One step up or down, as a notch of the wheel turns it.
  static constexpr double kVolumeStep = 0.05;
  void VolumeUp();
  void VolumeDown();
  // Text over a video's picture off or on, for the rest of the run.
  void ToggleSubtitles();

  // Playback.
  int CountPlayable() const;
  void StopPlayback();
  bool PlayStep(int step);
  // The status poll's tick: the command states, the progress, the next file
  // of continuous play, the hand-offs.
  void Tick();

  // Files handed over. Every way in (the command line, a hand-off, the
  // desktop's file requests, a drop) takes a folder as the media files under
  // it, in its place, and a file:// URI as its local path.
  // Whether a hand-off directory is watched, so that a file arriving in it is
  // read the moment it appears: the poll leaves a settled one to the watch.
  void SetHandOffWatched(std::function<bool(const QString& directory)> watched);
  void ReadHandOffFiles();
  // Several files handed over at once, taken as one: appended in their order,
  // the last of them selected and played. Those that a playlist cannot keep
  // are left out and named in one error box.
  void TakeHandedFiles(std::vector<QByteArray> entries);
  // Files dropped onto the window, taken as a second launch's are: appended in
  // their order, the first of them played and the rest waiting in the list.
  void TakeDroppedFiles(std::vector<QByteArray> entries);

signals:
  // The command states, the counter or the progress changed; once per change.
  void DisplayChanged();
  // The open media was sent to a new position, in milliseconds.
  void Seeked(std::int64_t positionMs);
  void VolumeChanged(double level);

private:
  void RunNow(Command command);
  enum class StepOutcome { Opened, Opening, NothingSelected, Refused, Failed };
  // A step that is waiting for something it started to finish: a random draw
  // waiting for the entry it tried, or a failed open waiting for its retry.
  struct PendingStep {
    bool isRetry = false;
    int fallbackPosition = 0;
    int triesLeft = PlayerState::kDrawTries;
    bool inFallback = false;
  };
  // A step taken so far: the draws and retries waiting on the stack, what the
  // last try gave, and what comes next. A step that waits for an open is kept
  // as it stands and goes on when the open ends.
  struct StepMachine {
    std::vector<PendingStep> pending;
    bool result = false;
    bool haveResult = false;
    bool startStep = true;
    int nextStep = 0;
    // The end of the open the step waited for, to go on from.
    std::optional<std::exception_ptr> openEnded;
  };
  // The entry an open was begun for, and whether a step began it (which
  // shows the busy cursor, makes the entry current and starts it).
  struct OpeningEntry {
    int index = -1;
    QByteArray entry;
    bool forStep = false;
  };

  void RefreshStates();
  // Tells the media layer which file continuous play goes on with, so that
  // it follows the one playing without a gap; and takes the step when it did.
  void PrepareContinuation();
  void PrepareContinuationAfter(int index, bool beforeOpen);
  void TakeContinuation(const QByteArray& fileName);
  // Sets the command states from the list and the player's mode; the mode.
  int FollowListAndMode();
  void RefreshStatesSoon();
  void SetStates(const CommandStates& states);
  void SetCounter(const QString& counter);
  void SetProgress(int progress);
  void SetBuffering(int percent);
  void Announce(Display next);
  void WakePoll();
  bool CollectHandOffFiles();
  void TakeHandOffs(std::vector<QByteArray> entries);
  bool RunStep(StepMachine& machine);
  bool StepOn(StepMachine& machine);
  void DropWaitingStep();
  void EndRetryCursors(const StepMachine& machine);
  StepOutcome PlaySelected();
  std::optional<StepOutcome> BeginOpenOf(const OpeningEntry& what);
  StepOutcome EndOfOpen(std::exception_ptr failure);
  StepOutcome MarkFailed(const OpeningEntry& opened);
  void OpenEnded(std::exception_ptr failure);
  void SelectInOrder(int step);
  void DeleteEveryEntry(const QByteArray& text);
  void ReportOutputFailure(const QString& message);
  void ReportOutputNotice();
  void ShowLater(const QString& message);
  void TakeEntries(std::vector<QByteArray> entries,
                   const std::function<void(std::vector<QByteArray> kept)>& take);
  void TakeExpanded(Expansion expansion,
                    const std::function<void(std::vector<QByteArray> kept)>& take);

  PlayerState state_;
  Playlist& list_;
  MediaPlayer& player_;
  UiEffects& ui_;
  QTimer* poll_;
  Display display_;
  FileDialogSetup OpenDialog1;
  FileDialogSetup OpenDialog3;
  FileDialogSetup SaveDialog2;
  QString programDirectory_;
  bool programDirectoryServesHandOffs_;
  QStringList handOffDirectories_;
  HandOffInbox handOffInbox_;
  std::function<bool(const QString&)> handOffWatched_;
  bool pollsByItself_;
  // Something may have changed what the poll reads since its last tick.
  bool pollStirred_ = true;
  bool refreshPending_ = false;
  bool finished_ = false;
  // Set from a failure of the sound or video output until a file opens again.
  bool outputFailing_ = false;
  // The file the media layer was told to go on with, and, while its step is
  // taken, the file that already plays.
  QByteArray prepared_;
  QByteArray continuing_;
  // The random steps that continuation takes draw as the preview did.
  bool repeatDraws_ = false;
  // Whether the open media is the current file (the step's), whose tags are
  // shown, or one that a click on the list opened without making it current.
  bool mediaIsCurrent_ = false;
  StepOutcome lastOutcome_ = StepOutcome::NothingSelected;
  // The open under way in the media layer, and the step waiting for it.
  std::optional<OpeningEntry> opening_;
  std::optional<StepMachine> waitingStep_;
  // While BeginOpen runs: an open that ends before it returns is taken there.
  bool beginningOpen_ = false;
  std::optional<std::exception_ptr> endedAtOnce_;
};
