#include "control/player_controller.h"

#include "control/interface_effects.h"

#include "platform/cue_sheet.h"
#include "platform/mdk_error.h"
#include "platform/media_player.h"
#include "rules/entry_rules.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

void PlayerController::SelectInOrder(int step) {
  const int count = list_.Count();
  const int index = list_.ItemIndex();
  if (step < 0)
    list_.SetItemIndex(index > 0 ? index - 1 : count - 1);
  else if (step > 0)
    list_.SetItemIndex(index < count - 1 ? index + 1 : 0);
}

// Shows the counter, then opens and starts the selected entry. A failed open
// leaves the busy cursor up: it comes down only after the retry has run.
PlayerController::StepOutcome PlayerController::PlaySelected() {
  Playlist& list = list_;
  const int index = list.ItemIndex();
  const int position =
      index + 1 - (state_.RandomPlay() ? 1 : 0) - (state_.ContinuousPlay() ? 1 : 0);
  if (position > 0)
    SetCounter(QStringLiteral("%1 / %2").arg(position).arg(CountPlayable()));
  if (index < 0)
    return StepOutcome::NothingSelected;
  const QByteArray entry = list.Item(index);
  if (IsUnplayable(entry))
    return StepOutcome::Refused;

  const QByteArray fileName = FileNameForPlayStep(entry);
  // Absolute now, while the directory the step runs in still resolves it. A
  // stream is named by its address until it names itself.
  // A track of a CUE sheet is named by what the sheet calls it.
  const std::string name = fileName.toStdString();
  const std::string_view caption = CueTrackCaption(name);
  if (IsStreamAddress(name))
    state_.SetCurrentMedia(QString::fromUtf8(fileName),
                           CutToWholeCharacters(fileName, kCurrentTitleBytes));
  else
    state_.SetCurrentMedia(
        QFileInfo(QFile::decodeName(fileName)).absoluteFilePath(),
        caption.empty()
            ? FileNamePart(fileName, kCurrentTitleBytes)
            : CutToWholeCharacters(QByteArray(caption.data(), qsizetype(caption.size())),
                                   kCurrentTitleBytes));
  state_.SetTray(TrayState::Playing);
  if (!continuing_.isEmpty() && fileName == continuing_) {
    // The media layer went on with this file without a gap: it plays already,
    // and its tags come when it is heard.
    continuing_.clear();
    mediaIsCurrent_ = true;
    return StepOutcome::Opened;
  }
  PrepareContinuationAfter(index, true);
  player_.SetFileName(fileName.toStdString());
  const std::optional<StepOutcome> ended = BeginOpenOf({index, entry, true});
  if (!ended) {
    // Carried out once the media is ready.
    player_.Play();
    return StepOutcome::Opening;
  }
  if (*ended == StepOutcome::Opened && player_.Error() == 0)
    player_.Play();
  return *ended;
}

// Every open the controller makes starts here: an open still under way is
// dropped with the step that waits for it, since the media layer closes it.
std::optional<PlayerController::StepOutcome>
PlayerController::BeginOpenOf(const OpeningEntry& what) {
  if (opening_ && opening_->forStep)
    ui_.EndBusy();
  DropWaitingStep();
  opening_ = what;
  if (what.forStep)
    ui_.BeginBusy();
  mediaIsCurrent_ = what.forStep;
  beginningOpen_ = true;
  endedAtOnce_.reset();
  try {
    player_.BeginOpen();
  } catch (...) {
    beginningOpen_ = false;
    return EndOfOpen(std::current_exception());
  }
  beginningOpen_ = false;
  if (endedAtOnce_)
    return EndOfOpen(*std::exchange(endedAtOnce_, std::nullopt));
  return std::nullopt;
}

// What the end of an open means for its entry: a failed file is marked, and
// that mark is the whole report; a failed output is not the file's fault and
// goes on to the step, as does a fault of the program's own.
PlayerController::StepOutcome PlayerController::EndOfOpen(std::exception_ptr failure) {
  const std::optional<OpeningEntry> opened = std::exchange(opening_, std::nullopt);
  if (!opened)
    return StepOutcome::Opened;
  if (!failure) {
    if (opened->forStep) {
      state_.SetTags(player_.Tags());
      ui_.EndBusy();
    }
    return StepOutcome::Opened;
  }
  try {
    std::rethrow_exception(failure);
  } catch (const MdkOutputError&) {
    if (!opened->forStep)
      return MarkFailed(*opened);
    // The entry stays as it is, and the step gives up.
    state_.SetTray(TrayState::Stopped);
    ui_.EndBusy();
    throw;
  } catch (const MdkError&) {
    if (!opened->forStep)
      return MarkFailed(*opened);
    state_.SetTags({});
    MarkFailed(*opened);
    state_.SetTray(TrayState::Stopped);
    return StepOutcome::Failed;
  } catch (...) {
    // The file is not to blame, and the busy cursor must not outlive the step.
    if (opened->forStep) {
      state_.SetTray(TrayState::Stopped);
      ui_.EndBusy();
    }
    throw;
  }
}

// The entry is found where it was when its open began, or, when the list
// changed while it opened, where it is now.
PlayerController::StepOutcome PlayerController::MarkFailed(const OpeningEntry& opened) {
  int index = opened.index;
  if (index >= list_.Count() || list_.Item(index) != opened.entry) {
    const std::vector<QByteArray>& items = list_.Items();
    const auto found = std::find(items.begin(), items.end(), opened.entry);
    index = found == items.end() ? -1 : int(found - items.begin());
  }
  if (index >= 0)
    list_.SetItem(index, FailedForm(opened.entry));
  return StepOutcome::Failed;
}

// Called from the event loop when an open that did not end at once ends.
void PlayerController::OpenEnded(std::exception_ptr failure) {
  if (!opening_)
    return;
  if (!opening_->forStep || !waitingStep_) {
    // Nobody waits to go on: the entry is marked, and the step that began
    // it was stopped meanwhile.
    const bool forStep = opening_->forStep;
    try {
      const StepOutcome outcome = EndOfOpen(failure);
      if (forStep && outcome == StepOutcome::Failed)
        ui_.EndBusy();
      if (forStep && outcome == StepOutcome::Opened)
        ReportOutputNotice();
    } catch (const MdkOutputError& error) {
      ReportOutputFailure(QString::fromLocal8Bit(error.what()));
    }
    return;
  }
  StepMachine machine = std::move(*std::exchange(waitingStep_, std::nullopt));
  machine.openEnded = failure;
  RunStep(machine);
}

// A step that waits for an open is dropped; the open itself goes on.
void PlayerController::DropWaitingStep() {
  if (const std::optional<StepMachine> machine = std::exchange(waitingStep_, std::nullopt))
    EndRetryCursors(*machine);
}

// Each retry waiting on the stack holds up a busy cursor of its own.
void PlayerController::EndRetryCursors(const StepMachine& machine) {
  for (const PendingStep& waiting : machine.pending)
    if (waiting.isRetry)
      ui_.EndBusy();
}

bool PlayerController::PlayStep(int step) {
  DropWaitingStep();
  StepMachine machine;
  machine.nextStep = step;
  return RunStep(machine);
}

// The step's nested calls (a draw trying an entry, a failed open retrying the
// next one) run on an explicit stack, so thousands of failing entries in a
// row cannot exhaust the call stack; the order of opens, marks, tray changes
// and results is that of the nested calls. The list shows the step's marks
// and scrolls to its selection once, when the step ends, so that a run of
// failing entries costs time in proportion to its length.
bool PlayerController::RunStep(StepMachine& machine) {
  const Playlist::UpdateBatch batch(list_);
  try {
    return StepOn(machine);
  } catch (const MdkOutputError& error) {
    // Every file would fail the same way: no retry and no further draw.
    EndRetryCursors(machine);
    ReportOutputFailure(QString::fromLocal8Bit(error.what()));
    return false;
  } catch (...) {
    EndRetryCursors(machine);
    throw;
  }
}

bool PlayerController::StepOn(StepMachine& machine) {
  for (;;) {
    std::optional<StepOutcome> outcome;
    if (machine.openEnded) {
      outcome = EndOfOpen(*std::exchange(machine.openEnded, std::nullopt));
    } else if (machine.startStep) {
      machine.startStep = false;
      if (machine.nextStep > 0 && state_.RandomPlay()) {
        const int first = state_.BeginRandomStep(repeatDraws_);
        machine.pending.push_back({.fallbackPosition = first});
        machine.haveResult = false;
      } else {
        SelectInOrder(machine.nextStep);
        outcome = lastOutcome_ = PlaySelected();
        if (*outcome == StepOutcome::Opening) {
          // The rest of the step waits for the open to end.
          waitingStep_ = std::move(machine);
          return true;
        }
      }
    }
    if (outcome) {
      lastOutcome_ = *outcome;
      if (*outcome == StepOutcome::Opened)
        ReportOutputNotice();
      if (*outcome == StepOutcome::Failed && state_.ContinuousPlay()) {
        machine.pending.push_back({.isRetry = true});
        machine.nextStep = 1;
        machine.startStep = true;
        continue;
      }
      if (*outcome == StepOutcome::Failed)
        ui_.EndBusy();
      machine.result = *outcome == StepOutcome::Opened || *outcome == StepOutcome::NothingSelected;
      machine.haveResult = true;
    }

    if (machine.pending.empty())
      return machine.result;
    PendingStep& top = machine.pending.back();
    if (top.isRetry) {
      // Whatever the retry gave, the step whose open failed ends with false.
      ui_.EndBusy();
      machine.pending.pop_back();
      machine.result = false;
      machine.haveResult = true;
      continue;
    }
    if (machine.haveResult) {
      machine.haveResult = false;
      if (top.inFallback || machine.result) {
        machine.pending.pop_back();
        machine.haveResult = true;
        continue;
      }
    }

    if (!state_.DrawPlayable(top.triesLeft)) {
      top.inFallback = true;
      state_.FallBackTo(top.fallbackPosition);
    }
    machine.nextStep = 0;
    machine.startStep = true;
  }
}
