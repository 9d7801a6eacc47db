#pragma once

#include "platform/playlist.h"

#include <QElapsedTimer>
#include <QListView>
#include <QString>
#include <QStyledItemDelegate>

// Draws the items at one fixed line height.
class FixedHeightDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  int height = 0; // 0: the style's own height
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// A single-selection view of a playlist. UserSelected fires only for
// selections the user makes with the left mouse button or the keys, never for
// a selection the program makes; the other buttons leave the selection alone.
class ListBox : public QListView {
  Q_OBJECT
public:
  explicit ListBox(QWidget* parent = nullptr);

  // Shows the list's entries and its selection, and brings every selection
  // the program makes into sight.
  void Show(Playlist& list);
  void SetItemHeight(int height);

  // How the text looked for sits in an entry's file name or whole text.
  enum class Match { Begins, Contains };
  // Makes current the first entry, from row `from` on and round the list in
  // the direction of step (+1 or -1), whose file name or whole text as shown
  // holds text (case ignored); false, the current entry left, when none does.
  // One pass over the shown texts: nothing is built up front, so a long list
  // costs a keystroke no more than the walk to the entry found.
  bool GoToMatch(const QString& text, int from, int step, Match how);

signals:
  void UserSelected();
  // A double-click on an entry, or Return or Enter on the current one.
  void UserDoubleClicked();
  // Space: the list has no use of its own for it.
  void UserPressedSpace();

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // Typing finds the next entry whose file name, or whose whole text, begins
  // with what was typed (case ignored); keys typed in quick succession add
  // up, and any key that types nothing ends the finding.
  void keyboardSearch(const QString& text) override;
  bool event(QEvent* event) override;

private:
  int SelectedRow() const;
  bool Finding() const;

  FixedHeightDelegate delegate_;
  bool releaseEndsDoubleClick_ = false;
  QString typed_;
  QElapsedTimer lastTyped_;
};
