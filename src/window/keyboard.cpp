#include "Mdkmain.h"

#include "ui_Mdkmain.h"

#include <QMenu>
#include <QShortcut>
#include <QToolButton>
#include <initializer_list>
#include <utility>

// Every command by keyboard. The toolbar's buttons take the focus with Tab in
// their order after the list; Space presses the one that has it. In the list,
// Return or Enter plays the current entry and Space starts or pauses; Ctrl
// with the arrows and the media keys work anywhere in the window. Shift+F10
// and the Menu key open the list's menu in the list and the control menu
// everywhere else.
void TForm1::BindKeys() {
  QWidget* previous = ui_->ListBox1;
  for (QWidget* button : std::initializer_list<QWidget*>{
           ui_->TB_New, ui_->TB_Load, ui_->TB_Save, ui_->ToolButton1, ui_->TB_Start, ui_->TB_Pause,
           ui_->TB_Stop, ui_->TB_Prev, ui_->TB_Next, ui_->TB_Random, ui_->TB_AutoPlay, ui_->ninja})
    setTabOrder(std::exchange(previous, button), button);
  const auto playOrPause = [this] {
    RunHandler([this] { controller_.RunIfAllowed(controller_.PlayOrPause()); });
  };
  connect(ui_->ListBox1, &ListBox::UserPressedSpace, this, playOrPause);
  connect(new QShortcut(QKeySequence(Qt::Key_MediaTogglePlayPause), this), &QShortcut::activated,
          this, playOrPause);
  const auto bind = [this](QKeySequence keys, Command command) {
    connect(new QShortcut(keys, this), &QShortcut::activated, this, [this, command] {
      RunHandler([this, command] { controller_.RunIfAllowed(command); });
    });
  };
  bind(QKeySequence(Qt::CTRL | Qt::Key_Right), Command::Next);
  bind(QKeySequence(Qt::CTRL | Qt::Key_Left), Command::Previous);
  bind(QKeySequence(Qt::Key_MediaNext), Command::Next);
  bind(QKeySequence(Qt::Key_MediaPrevious), Command::Previous);
  bind(QKeySequence(Qt::Key_MediaPlay), Command::Play);
  bind(QKeySequence(Qt::Key_MediaPause), Command::Pause);
  bind(QKeySequence(Qt::Key_MediaStop), Command::Stop);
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
