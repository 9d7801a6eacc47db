#pragma once

#include <QLineEdit>

class ListBox;

// The field that finds entries in the list: what is typed makes current the
// first entry, from the current one on, whose file name or whole text holds
// it (case ignored); Return or F3 goes on to the next one, with Shift to the
// one before, round the list. Esc closes it. Finding selects and nothing
// more: the player goes on as it was.
class FindField : public QLineEdit {
  Q_OBJECT
public:
  FindField(ListBox& list, QWidget* parent);

  // Shows the field with the focus in it and its text selected, ready to be
  // typed over.
  void Open();
  // Hides the field and gives the focus back to the list.
  void Close();

signals:
  // Esc closed the field: the key was the field's.
  void EscapeTaken();

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  void GoOn(int step);

  ListBox& list_;
};
