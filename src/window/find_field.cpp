#include "window/find_field.h"

#include "platform/widgets/list_box.h"

#include <QKeyEvent>
#include <algorithm>

FindField::FindField(ListBox& list, QWidget* parent) : QLineEdit(parent), list_(list) {
  // No clear button: its picture would load the image plug-ins that the
  // window otherwise does without. The text is selected at each opening, to
  // be typed over.
  setObjectName(QStringLiteral("FindField"));
  hide();
  // The entry found so far is looked at first: another letter that it still
  // holds keeps it.
  connect(this, &QLineEdit::textChanged, this, [this](const QString& typed) {
    list_.GoToMatch(typed, std::max(list_.currentIndex().row(), 0), +1, ListBox::Match::Contains);
  });
}

void FindField::Open() {
  show();
  setFocus(Qt::ShortcutFocusReason);
  selectAll();
}

void FindField::Close() {
  hide();
  list_.setFocus(Qt::OtherFocusReason);
}

void FindField::GoOn(int step) {
  // Without a current entry the way on starts at either end of the list.
  const int current = list_.currentIndex().row();
  const int from = current < 0 ? std::min(step, 0) : current + step;
  list_.GoToMatch(text(), from, step, ListBox::Match::Contains);
}

void FindField::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  const bool back = modifiers == Qt::ShiftModifier;
  switch (event->key()) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
  case Qt::Key_F3:
    if (modifiers == Qt::NoModifier || back) {
      GoOn(back ? -1 : +1);
      return;
    }
    break;
  case Qt::Key_Escape:
    if (modifiers == Qt::NoModifier) {
      Close();
      emit EscapeTaken();
      return;
    }
    break;
  default:
    break;
  }
  QLineEdit::keyPressEvent(event);
}
