#include "Mdkmain.h"

#include "ui_Mdkmain.h"

#include "control/command_table.h"

#include <QAbstractButton>
#include <QAction>
#include <optional>
#include <tuple>

// A state the controller has never set leaves the control as the form made it.
void TForm1::ShowDisplay() {
  const PlayerController::Display& shown = controller_.Shown();
  for (const CommandRow& row : CommandTable()) {
    if (row.gate == nullptr)
      continue;
    const std::optional<bool> enabled = shown.states.*row.gate;
    if (!enabled)
      continue;
    if (QAction* item = Item(row))
      item->setEnabled(*enabled);
    if (QAbstractButton* button = Button(row))
      button->setEnabled(*enabled);
  }
  ui_->pauseplay1->setChecked(shown.states.pauseChecked);
  ui_->StaticText1->setText(shown.counter);
  ShowCounterName();
  // The bar shows how full a stream's buffer is while it waits for it, and
  // says so, as the stream has no position to show meanwhile.
  const bool buffering = shown.buffering >= 0;
  ui_->ProgressBar1->setTextVisible(buffering);
  if (buffering)
    ui_->ProgressBar1->setFormat(tr("バッファリング中 %1%").arg(shown.buffering));
  ui_->ProgressBar1->setValue(buffering ? shown.buffering : shown.progress);
}

void TForm1::ShowChecks() {
  const PlayerState& state = controller_.State();
  for (auto [item, button, on] : {std::tuple{ui_->random1, ui_->TB_Random, state.RandomPlay()},
                                  {ui_->autorepeat1, ui_->TB_AutoPlay, state.ContinuousPlay()}}) {
    item->setChecked(on);
    button->setChecked(on);
  }
  ui_->pauseplay1->setChecked(controller_.Shown().states.pauseChecked);
}
