#include "Mdkmain.h"

#include "ui_Mdkmain.h"

#include "window/find_field.h"
#include "window/key_press_origin.h"

#include <QBoxLayout>
#include <QShortcut>

// The field sits under the list and takes room from it only while it shows.
// Ctrl+F is the window's own: the player has nothing to do with finding.
void TForm1::AddFindField() {
  find_ = new FindField(*ui_->ListBox1, ui_->Panel2);
  ui_->Panel2Layout->addWidget(find_);
  // Esc in the field closes the field and stops nothing.
  connect(find_, &FindField::EscapeTaken, this, [this] { escapePressed_->UseUp(); });
  connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this), &QShortcut::activated, this,
          [this] {
            if (find_->hasFocus())
              find_->Close();
            else
              find_->Open();
          });
}
