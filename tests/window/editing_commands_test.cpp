/*
 * Tests commands of the main window's toolbar, popup menu and media file dialog. The first two
 * tests set up a list through the fixture and read the checked and enabled state of actions and
 * buttons. The third captures the setup that the append command hands to the fixture's recording
 * dialogs, then opens the real Qt file dialog with it and answers from a zero-delay timer that
 * fires once the modal dialog's event loop is running. The timer reads the names the dialog lists,
 * applies a choice and presses Open.
 */
#include "platform/widgets/qt_file_dialogs.h"
#include "support/dialog_rescue.h"
#include "support/form_fixture.h"
#include "support/wait.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

namespace {

class EditingCommandsTest : public FormTest {};

// The new-list button empties the list, and the mode it turns off shows on
// both of its controls while the other stays on.
TEST_F(EditingCommandsTest, TheNewListButtonShowsRandomPlayOffAndContinuousPlayOn) {
  // The list starts with random and autoplay lines plus one file, and no entry is selected.
  SetList({"<random>", "<autoplay>", " /m/a.wav"}, -1);
  form->Controller().SetRandomPlay(true);
  form->Controller().SetContinuousPlay(true);

  // After the new list, random play is off on both its menu item and its button, while continuous
  // play stays on for both.
  Button("TB_New")->click();

  EXPECT_TRUE(Entries().empty());
  EXPECT_FALSE(Action("random1")->isChecked());
  EXPECT_FALSE(Button("TB_Random")->isChecked());
  EXPECT_TRUE(Action("autorepeat1")->isChecked());
  EXPECT_TRUE(Button("TB_AutoPlay")->isChecked());
}

TEST_F(EditingCommandsTest, CopyIsOfferedOnlyWithASelection) {
  SetList({" /m/a.wav"}, -1);
  // Popping the menu up brings its items' enabled state up to date, and with no selection copy is
  // off while remove stays on.
  Widget<QMenu>("PopupMenu1")->popup({0, 0});
  EXPECT_FALSE(Action("copyto1")->isEnabled());
  EXPECT_TRUE(Action("removemusicfile1")->isEnabled());
  // The menu is hidden before the next popup so that it is shown afresh with the new selection.
  Widget<QMenu>("PopupMenu1")->hide();

  TheList().SetItemIndex(0);
  Widget<QMenu>("PopupMenu1")->popup({0, 0});
  EXPECT_TRUE(Action("copyto1")->isEnabled());
  Widget<QMenu>("PopupMenu1")->hide();
}

// The real media dialog, answered the way a person would: it shows the names
// its filter matches, takes several chosen rows, and takes typed names of
// files that do not exist.
TEST_F(EditingCommandsTest, MediaDialogMatchesItsPatternsAndTakesAnyNames) {
  for (const char* name :
       {"a.wav", "tune.mid", "endswithwav", "b.mp3", "c.wma", "notes.txt", "movie.avi"}) {
    QFile file(programDir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  QtFileDialogs real(form.get());
  // Triggering the command with the recording dialogs yields the setup, which is then reused with
  // the real dialog.
  Action("appendmusicfile1")->trigger();
  ASSERT_EQ(dialogs.seen.size(), 1u);
  FileDialogSetup setup = dialogs.seen[0];
  // The dialog is pointed at the folder where the test files were just made.
  setup.initialDirectory = programDir.path();

  QStringList shown;
  const auto answer = [&](const std::function<void(QFileDialog&)>& choose) {
    // The zero-delay timer runs inside the modal loop that OpenFiles starts; its by-reference
    // captures stay valid because OpenFiles blocks until Open is clicked.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      auto* view = dialog->findChild<QAbstractItemView*>("listView");
      ASSERT_NE(view, nullptr);
      // The file system model fills in rows asynchronously, so the answer waits until the five
      // expected names are present.
      EXPECT_TRUE(WaitFor([&] { return view->model()->rowCount(view->rootIndex()) >= 5; }));
      shown.clear();
      for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
        shown << view->model()->index(row, 0, view->rootIndex()).data().toString();
      choose(*dialog);
      // Clicking Open ends the modal loop, and OpenFiles returns what was chosen.
      dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open)->click();
    });
    const DialogRescue rescue;
    return real.OpenFiles(setup);
  };

  const std::optional<QStringList> picked = answer([](QFileDialog& dialog) {
    auto* view = dialog.findChild<QAbstractItemView*>("listView");
    for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
      const QModelIndex index = view->model()->index(row, 0, view->rootIndex());
      if (index.data().toString().endsWith(".mp3") || index.data().toString().endsWith(".mid"))
        view->selectionModel()->select(index,
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
  });
  // Both lists are sorted because the dialog's row order is not part of what is checked.
  shown.sort();
  // endswithwav is listed although it has no extension, while notes.txt and movie.avi are not.
  EXPECT_EQ(shown, (QStringList{"a.wav", "b.mp3", "c.wma", "endswithwav", "tune.mid"}));
  ASSERT_TRUE(picked);
  QStringList sortedPicked = *picked;
  sortedPicked.sort();
  EXPECT_EQ(sortedPicked,
            (QStringList{programDir.filePath("b.mp3"), programDir.filePath("tune.mid")}));

  const std::optional<QStringList> typed = answer([](QFileDialog& dialog) {
    // Quoted names in the name field give several files, and neither of these exists.
    dialog.findChild<QLineEdit*>("fileNameEdit")->setText("\"gone.wav\" \"also gone.mid\"");
  });
  ASSERT_TRUE(typed);
  EXPECT_EQ(*typed,
            (QStringList{programDir.filePath("gone.wav"), programDir.filePath("also gone.mid")}));

  const std::optional<QStringList> one = answer([](QFileDialog& dialog) {
    // A single unquoted name is taken as one file, though it does not exist.
    dialog.findChild<QLineEdit*>("fileNameEdit")->setText("missing.wav");
  });
  ASSERT_TRUE(one);
  EXPECT_EQ(*one, QStringList{programDir.filePath("missing.wav")});
}

} // namespace
