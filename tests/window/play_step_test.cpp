#include "support/form_fixture.h"

#include <QCoreApplication>

namespace {

using PlayStepTest = FormTest;

// The list view shows a step's marks and scrolls to its selection once, when
// a run of failures ends.
TEST_F(PlayStepTest, AfterARunOfFailuresTheListShowsTheMarksAndTheEntryLeftPlaying) {
  form->Controller().SetContinuousPlay(true);
  std::vector<QByteArray> entries;
  for (int i = 0; i < 3000; ++i)
    entries.push_back(" /m/" + QByteArray::number(i) + ".wav");
  SetList(entries, 0);
  form->show();
  QCoreApplication::processEvents();
  for (int i = 1; i < 2500; ++i)
    player.failing.insert("/m/" + std::to_string(i) + ".wav");
  EXPECT_FALSE(form->PlayStep(1));

  ListBox& list = *ListView();
  const QModelIndex playing = list.model()->index(2500, 0);
  EXPECT_EQ(list.selectionModel()->selectedIndexes(), QModelIndexList{playing});
  EXPECT_TRUE(list.viewport()->rect().contains(list.visualRect(playing)));
  EXPECT_EQ(list.model()->index(2499, 0).data().toString(), "</m/2499.wav>");
  EXPECT_EQ(Widget<QLabel>("StaticText1")->text(), "2500 / 3000");
}

} // namespace
