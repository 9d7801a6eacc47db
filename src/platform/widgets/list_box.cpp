#include "platform/widgets/list_box.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <utility>

QSize FixedHeightDelegate::sizeHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  if (height > 0)
    size.setHeight(height);
  return size;
}

ListBox::ListBox(QWidget* parent) : QListView(parent), delegate_(this) {
  setItemDelegate(&delegate_);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformItemSizes(true);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void ListBox::Show(Playlist& list) {
  setModel(&list.Model());
  // The view made a selection model of its own for the model; the list's is the one that counts.
  QItemSelectionModel* own = selectionModel();
  setSelectionModel(&list.Selection());
  delete own;
  connect(&list, &Playlist::SelectionMade, this, [this](const QModelIndex& row) { scrollTo(row); });
}

int ListBox::SelectedRow() const {
  const QModelIndexList rows = selectionModel()->selectedIndexes();
  return rows.isEmpty() ? -1 : rows.first().row();
}

void ListBox::SetItemHeight(int height) {
  delegate_.height = height;
  scheduleDelayedItemsLayout();
}

void ListBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton)
    QListView::mousePressEvent(event);
}

void ListBox::mouseReleaseEvent(QMouseEvent* event) {
  QListView::mouseReleaseEvent(event);
  // The release that ends a double-click is not a second selection: it would
  // run the click handler after the double-click handler.
  const bool endsDoubleClick = std::exchange(releaseEndsDoubleClick_, false);
  if (event->button() == Qt::LeftButton && !endsDoubleClick &&
      indexAt(event->position().toPoint()).isValid())
    emit UserSelected();
}

void ListBox::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton)
    return;
  QListView::mouseDoubleClickEvent(event);
  if (indexAt(event->position().toPoint()).isValid()) {
    releaseEndsDoubleClick_ = true;
    emit UserDoubleClicked();
  }
}

void ListBox::keyPressEvent(QKeyEvent* event) {
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    if (currentIndex().isValid())
      emit UserDoubleClicked();
    return;
  }
  // A blank typed while finding is part of the name looked for.
  if (plain && event->key() == Qt::Key_Space && !Finding()) {
    emit UserPressedSpace();
    return;
  }
  if (event->text().isEmpty() || !event->text().at(0).isPrint())
    typed_.clear();
  const int before = SelectedRow();
  QListView::keyPressEvent(event);
  if (SelectedRow() != before && SelectedRow() >= 0)
    emit UserSelected();
}

bool ListBox::event(QEvent* event) {
  // A letter typed while finding is part of the name looked for, also one
  // that is a key of the window's own (V).
  if (event->type() == QEvent::ShortcutOverride && Finding()) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool plain =
        (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier;
    if (plain && !key->text().isEmpty() && key->text().at(0).isPrint()) {
      event->accept();
      return true;
    }
  }
  return QListView::event(event);
}

bool ListBox::Finding() const {
  return !typed_.isEmpty() && lastTyped_.isValid() &&
         lastTyped_.elapsed() <= QApplication::keyboardInputInterval();
}

void ListBox::keyboardSearch(const QString& text) {
  if (text.isEmpty() || model() == nullptr)
    return;
  if (!Finding())
    typed_.clear();
  lastTyped_.start();
  // A first key looks past the current entry; more keys refine the entry
  // found, which may still match.
  const int current = std::max(currentIndex().row(), 0);
  const int from = typed_.isEmpty() ? current + 1 : current;
  typed_ += text;
  GoToMatch(typed_, from, +1, Match::Begins);
}

bool ListBox::GoToMatch(const QString& text, int from, int step, Match how) {
  if (text.isEmpty() || model() == nullptr)
    return false;
  const int count = model()->rowCount();
  for (int taken = 0; taken < count; ++taken) {
    const int row = ((from + taken * step) % count + count) % count;
    const QModelIndex index = model()->index(row, 0);
    const QString shown = index.data().toString();
    const QStringView entry = QStringView(shown).trimmed();
    const QStringView name = entry.mid(entry.lastIndexOf(u'/') + 1);
    // The whole text holds whatever its name holds.
    const bool found = how == Match::Begins ? name.startsWith(text, Qt::CaseInsensitive) ||
                                                  entry.startsWith(text, Qt::CaseInsensitive)
                                            : entry.contains(text, Qt::CaseInsensitive);
    if (found) {
      setCurrentIndex(index);
      return true;
    }
  }
  return false;
}
