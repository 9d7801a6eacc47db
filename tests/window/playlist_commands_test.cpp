#include "platform/widgets/qt_file_dialogs.h"
#include "support/dialog_rescue.h"
#include "support/form_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

using PlaylistCommandsTest = FormTest;

// The window's load and save reach the controller's, and the modes a loaded
// list turns on show on both of their controls.
TEST_F(PlaylistCommandsTest, TheItemsSaveAndLoadAListAndItsModesShow) {
  SetList({"<random>", "<autoplay>", " /m/a.wav"}, 2);
  form->Controller().SetRandomPlay(true);
  form->Controller().SetContinuousPlay(true);
  const QString path = programDir.filePath("saved.flist");
  dialogs.saveAnswers.push_back(path);
  Action("savelist1")->trigger();
  QFile saved(path);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll(), "<random>\r\n<autoplay>\r\n /m/a.wav\r\n");

  Rebuild();
  ASSERT_FALSE(Action("random1")->isChecked() || Action("autorepeat1")->isChecked());
  dialogs.openAnswers.push_back({path});
  Button("TB_Load")->click();
  EXPECT_EQ(Entries(), (std::vector<QByteArray>{"<random>", "<autoplay>", " /m/a.wav"}));
  EXPECT_TRUE(Action("random1")->isChecked());
  EXPECT_TRUE(Button("TB_Random")->isChecked());
  EXPECT_TRUE(Action("autorepeat1")->isChecked());
  EXPECT_TRUE(Button("TB_AutoPlay")->isChecked());
  EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// The real save dialog, answered as a person would: the second choice gives
// a bare name the M3U8 suffix and tells the controller which choice it was;
// the first keeps the player's own default.
TEST_F(PlaylistCommandsTest, TheSaveDialogsSecondChoiceNamesAnM3u8) {
  Action("savelist1")->trigger();
  ASSERT_EQ(dialogs.seen.size(), 1u);
  FileDialogSetup setup = dialogs.seen[0];
  setup.initialDirectory = programDir.path();
  const QStringList rows = setup.filter.split(QStringLiteral(";;"));
  ASSERT_EQ(rows.size(), 2);
  QtFileDialogs real(form.get());
  for (const int row : {1, 0}) {
    SCOPED_TRACE(row);
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
      ASSERT_NE(types, nullptr);
      // As a person's choice in the list arrives.
      types->setCurrentIndex(row);
      emit types->activated(row);
      emit types->textActivated(types->currentText());
      dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("mix"));
      dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save)->click();
    });
    const DialogRescue rescue;
    const std::optional<QString> chosen = real.SaveFile(setup);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, programDir.filePath(row == 1 ? "mix.m3u8" : "mix.txt"));
    EXPECT_EQ(setup.chosenFilter, rows[row]);
  }
}

} // namespace
