#include "support/form_fixture.h"

#include <QFile>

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

} // namespace
