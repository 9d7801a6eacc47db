#include "Mdkmain.h"

#include "ui_Mdkmain.h"

#include <QAbstractButton>
#include <optional>
#include <tuple>

// A state the controller has never set leaves the control as the form made it.
void TForm1::ShowDisplay() {
  const PlayerController::Display& shown = controller_.Shown();
  const CommandStates& states = shown.states;
  for (auto [item, button, enabled] : {std::tuple{ui_->startplay1, ui_->TB_Start, states.start},
                                       {ui_->stopplay1, ui_->TB_Stop, states.stop},
                                       {ui_->pauseplay1, ui_->TB_Pause, states.pause},
                                       {ui_->nextfile1, ui_->TB_Next, states.next},
                                       {ui_->previousfile1, ui_->TB_Prev, states.previous},
                                       {ui_->savelist1, ui_->TB_Save, states.save}}) {
    if (!enabled)
      continue;
    item->setEnabled(*enabled);
    button->setEnabled(*enabled);
  }
  ui_->pauseplay1->setChecked(states.pauseChecked);
  ui_->StaticText1->setText(shown.counter);
  ShowCounterName();
  ui_->ProgressBar1->setValue(shown.progress);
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
