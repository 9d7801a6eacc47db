#include "Mdkmain.h"

#include "ui_Mdkmain.h"

#include "control/command_table.h"

#include <QAbstractButton>
#include <QMenu>
#include <QShortcut>
#include <utility>

// Every command by keyboard. The toolbar's buttons take the focus with Tab in
// their order after the list; Space presses the one that has it. In the list,
// Return or Enter plays the current entry and Space starts or pauses; Ctrl
// with the arrows and the media keys work anywhere in the window. Shift+F10
// and the Menu key open the list's menu in the list and the control menu
// everywhere else.
void TForm1::BindKeys() {
  QWidget* previous = ui_->ListBox1;
  for (const CommandRow& row : CommandTable()) {
    if (QAbstractButton* button = Button(row))
      setTabOrder(std::exchange(previous, button), button);
    for (QKeyCombination keys : row.keys) {
      if (keys.key() == Qt::Key_unknown)
        continue;
      connect(new QShortcut(QKeySequence(keys), this), &QShortcut::activated, this,
              [this, command = row.command] {
                RunHandler([this, command] { controller_.RunIfAllowed(command); });
              });
    }
  }
  connect(ui_->ListBox1, &ListBox::UserPressedSpace, this,
          [this] { RunHandler([this] { controller_.PlayOrPause(); }); });
  for (QKeySequence keys : {QKeySequence(Qt::SHIFT | Qt::Key_F10), QKeySequence(Qt::Key_Menu)})
    connect(new QShortcut(keys, this), &QShortcut::activated, this, [this] { MenuByKey(); });
}

void TForm1::MenuByKey() {
  QWidget* focused = focusWidget();
  ListBox* list = ui_->ListBox1;
  if (focused == list) {
    const QRect current = list->visualRect(list->currentIndex());
    const QPoint at = current.isValid() ? current.bottomLeft() : QPoint(0, 0);
    emit list->customContextMenuRequested(at);
    return;
  }
  QWidget* anchor = focused != nullptr && isAncestorOf(focused) ? focused : this;
  PopupMenu2->popup(anchor->mapToGlobal(anchor->rect().bottomLeft()));
}
