#include "control/player_controller.h"

#include "control/command_table.h"
#include "control/interface_effects.h"
#include "platform/mdk_error.h"
#include "platform/media_player.h"
#include "rules/entry_batch.h"
#include "rules/entry_expansion.h"
#include "rules/m3u8_text.h"
#include "rules/media_types.h"

#include <QTimer>
#include <exception>

PlayerController::PlayerController(const ControllerPlatform& platform, UiEffects& ui,
                                   QObject* parent)
    : QObject(parent), state_(platform.random), list_(state_.List()), player_(platform.player),
      ui_(ui), programDirectory_(platform.programDirectory),
      programDirectoryServesHandOffs_(platform.programDirectoryServesHandOffs),
      handOffDirectories_(platform.handOffDirectories), pollsByItself_(platform.pollsByItself) {
  OpenDialog1.filter = MediaDialogFilter();
  OpenDialog1.multiSelect = true;
  OpenDialog3.filter = QStringLiteral("config file list (*.flist) (*.flist)");
  OpenDialog3.defaultSuffix = QStringLiteral("txt");
  // The player's own list stays the first choice; the second is for other players.
  SaveDialog2.filter = OpenDialog3.filter + QStringLiteral(";;") + kM3u8SaveFilter;
  SaveDialog2.laterSuffixes = {QStringLiteral("m3u8")};
  SaveDialog2.defaultSuffix = QStringLiteral("txt");
  SaveDialog2.confirmOverwrite = true;

  poll_ = new QTimer(this);
  poll_->setObjectName(QStringLiteral("Timer1"));
  poll_->setInterval(1000);
  // Not a command: a tick that woke the poll would keep it from ever resting.
  connect(poll_, &QTimer::timeout, this, [this] {
    try {
      Tick();
    } catch (const std::exception& error) {
      ui_.ShowError(QString::fromLocal8Bit(error.what()));
    }
  });
  if (pollsByItself_)
    poll_->start();

  // The end of a file is acted on when it comes, not at the next tick: the
  // next file of continuous play follows at once, and whoever shows the
  // player sees it stopped.
  player_.OnEnded = [this] { Perform([this] { Tick(); }); };
  // Nothing is prepared until something plays here.
  player_.PrepareNext({});
  player_.OnContinued = [this](const std::string& fileName) {
    Perform([this, fileName] { TakeContinuation(QByteArray::fromStdString(fileName)); });
  };
  player_.OnOpened = [this](std::exception_ptr failure) {
    if (beginningOpen_) {
      endedAtOnce_ = std::move(failure);
      return;
    }
    Perform([this, failure] { OpenEnded(failure); });
  };
  player_.OnTagsChanged = [this] {
    if (mediaIsCurrent_)
      state_.SetTags(player_.Tags());
  };
  // The tick shows what is left: nothing open.
  player_.OnGivenUp = [this](const std::string& message) {
    Perform([this, message] {
      Tick();
      ReportOutputFailure(QString::fromLocal8Bit(message));
    });
  };
  // Whatever changed the state (a command, a hand-off, the desktop's
  // controls), the commands it allows follow within one turn of the loop.
  connect(&state_, &PlayerState::Changed, this, [this] {
    WakePoll();
    RefreshStatesSoon();
  });
}

PlayerController::~PlayerController() {
  Finish();
  player_.OnEnded = nullptr;
  player_.OnContinued = nullptr;
  player_.OnOpened = nullptr;
  player_.OnTagsChanged = nullptr;
  player_.OnGivenUp = nullptr;
}

bool PlayerController::CanRun(Command command) const {
  const auto gate = RowOf(command).gate;
  return gate == nullptr || (display_.states.*gate).value_or(true);
}

bool PlayerController::Run(Command command) {
  if (!CanRun(command))
    return false;
  Perform([this, command] { RunNow(command); });
  return true;
}

bool PlayerController::RunIfAllowed(Command command) {
  if (!CanRun(command))
    return false;
  RunNow(command);
  return true;
}

void PlayerController::RunNow(Command command) {
  (this->*RowOf(command).action)();
}

void PlayerController::PlayOrPause() {
  RunIfAllowed(state_.Tray() == TrayState::Playing ? Command::Pause : Command::Play);
}

void PlayerController::ShowWindow() {
  ui_.ShowMainWindow();
}

void PlayerController::HideInTray() {
  ui_.HideInTray();
}

void PlayerController::ShowManual() {
  ui_.ShowManual();
}

void PlayerController::Exit() {
  ui_.EndProgram();
}

// The poll runs while the command does (an error box or a dialog has a loop
// of its own) and ticks at least once after it.
void PlayerController::Perform(const std::function<void()>& command) {
  WakePoll();
  try {
    command();
  } catch (const std::exception& error) {
    ui_.ShowError(QString::fromLocal8Bit(error.what()));
  }
  RefreshStates();
  WakePoll();
}

void PlayerController::Start(Expansion arguments) {
  Perform([this, &arguments] {
    TakeExpanded(std::move(arguments), [this](std::vector<QByteArray> kept) {
      list_.AddAll(kept);
      list_.SetItemIndex(0);
      PlayStep(0);
    });
    Tick();
  });
}

void PlayerController::Finish() {
  if (std::exchange(finished_, true))
    return;
  poll_->stop();
  DropWaitingStep();
  try {
    StopPlayback();
    player_.Close();
  } catch (const std::exception& error) {
    ui_.ShowError(QString::fromLocal8Bit(error.what()));
  }
}

void PlayerController::TakeEntries(std::vector<QByteArray> entries,
                                   const std::function<void(std::vector<QByteArray> kept)>& take) {
  TakeExpanded(ExpandEntries(std::move(entries)), take);
}

void PlayerController::TakeExpanded(Expansion expansion,
                                    const std::function<void(std::vector<QByteArray> kept)>& take) {
  TakeEntryBatch(
      std::move(expansion.entries), take,
      [this](const QString& message) { ui_.ShowError(message); }, std::move(expansion.problems));
}

int PlayerController::CountPlayable() const {
  return list_.CountedItems();
}

void PlayerController::RefreshStates() {
  if (finished_)
    return;
  try {
    FollowListAndMode();
    PrepareContinuation();
  } catch (const MdkError&) {
    // A media layer that cannot tell its mode leaves the states as they are.
    // Not told here: the poll, woken by whatever called for this, meets the
    // same failure at its next tick and shows it, once per tick as before.
    WakePoll();
  }
}

// What the list allows stands even when the mode cannot be read: the list's
// part goes first (no mode of its own changes nothing), then the mode's.
int PlayerController::FollowListAndMode() {
  const int playable = CountPlayable();
  const bool selected = list_.ItemIndex() >= 0;
  SetStates(FollowStates(display_.states, playable, selected, mpNotReady));
  const int mode = player_.Mode();
  SetStates(FollowStates(display_.states, playable, selected, mode));
  return mode;
}

void PlayerController::RefreshStatesSoon() {
  if (std::exchange(refreshPending_, true))
    return;
  QTimer::singleShot(0, this, [this] {
    refreshPending_ = false;
    RefreshStates();
  });
}

void PlayerController::SetStates(const CommandStates& states) {
  Display next = display_;
  next.states = states;
  Announce(std::move(next));
}

void PlayerController::SetCounter(const QString& counter) {
  Display next = display_;
  next.counter = counter;
  Announce(std::move(next));
}

void PlayerController::SetProgress(int progress) {
  // A reading outside the bar's range (a position past a length learnt late)
  // leaves the bar where it was.
  if (progress < 0 || progress > 100)
    return;
  Display next = display_;
  next.progress = progress;
  Announce(std::move(next));
}

void PlayerController::SetBuffering(int percent) {
  Display next = display_;
  next.buffering = percent;
  Announce(std::move(next));
}

void PlayerController::Announce(Display next) {
  if (next == display_)
    return;
  display_ = std::move(next);
  emit DisplayChanged();
}
