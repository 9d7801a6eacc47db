#include "Mdkmain.h"

#include "ui_Mdkmain.h"

#include <QToolButton>
#include <tuple>

// What a screen reader says of each control. The toolbar's hints stay their
// descriptions, as the tooltips show them; the names say the command in words.
void TForm1::NameControls() {
  for (auto [button, name] : {std::tuple{ui_->TB_New, tr("new list")},
                              {ui_->TB_Load, tr("load list")},
                              {ui_->TB_Save, tr("save list")},
                              {ui_->ToolButton1, tr("append media files")},
                              {ui_->TB_Start, tr("start")},
                              {ui_->TB_Pause, tr("pause")},
                              {ui_->TB_Stop, tr("stop")},
                              {ui_->TB_Prev, tr("previous file")},
                              {ui_->TB_Next, tr("next file")},
                              {ui_->TB_Random, tr("random play")},
                              {ui_->TB_AutoPlay, tr("continuous play")},
                              {ui_->ninja, tr("hide in the tray")}})
    button->setAccessibleName(name);
  ui_->Image1->setAccessibleName(tr("Mellowdeck"));
  ui_->ListBox1->setAccessibleName(tr("playlist"));
  ui_->ListBox1->setAccessibleDescription(
      tr("Return plays the entry, Space starts or pauses, the Menu key opens the list's menu."));
  ui_->ProgressBar1->setAccessibleName(tr("position in the file"));
  ShowCounterName();
}

// The counter is named with what it shows, so that it is read as it changes.
void TForm1::ShowCounterName() {
  const QString counter = ui_->StaticText1->text();
  ui_->StaticText1->setAccessibleName(counter.isEmpty() ? tr("entry")
                                                        : tr("entry %1").arg(counter));
}
