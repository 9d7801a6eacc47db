#include "Mdkmain.h"

#include "ui_Mdkmain.h"

#include "control/command_table.h"
#include "window/find_field.h"

#include <QAbstractButton>

// What a screen reader says of each control. The toolbar's hints stay their
// descriptions, as the tooltips show them; the names say the command in words.
void TForm1::NameControls() {
  for (const CommandRow& row : CommandTable())
    if (QAbstractButton* button = Button(row); button != nullptr && row.spokenName != nullptr)
      button->setAccessibleName(tr(row.spokenName));
  ui_->Image1->setAccessibleName(tr("Mellowdeck"));
  ui_->ListBox1->setAccessibleName(tr("playlist"));
  ui_->ListBox1->setAccessibleDescription(
      tr("Return plays the entry, Space starts or pauses, Ctrl+Up and Ctrl+Down turn the "
         "volume, V turns subtitles off and on, Ctrl+F finds an entry, the Menu key opens the "
         "list's menu."));
  // Written, as the program's messages are, in the words of its Japanese
  // users; the catalogue gives everyone else the English.
  find_->setAccessibleName(tr("リスト内を検索"));
  find_->setAccessibleDescription(
      tr("Return または F3 で次の項目へ、Shift+Return または Shift+F3 で前の項目へ。"
         "Esc で閉じます。"));
  find_->setPlaceholderText(tr("ファイル名やパスの一部"));
  ui_->ProgressBar1->setAccessibleName(tr("position in the file"));
  ShowCounterName();
}

// The counter is named with what it shows, so that it is read as it changes.
void TForm1::ShowCounterName() {
  const QString counter = ui_->StaticText1->text();
  ui_->StaticText1->setAccessibleName(counter.isEmpty() ? tr("entry")
                                                        : tr("entry %1").arg(counter));
}
