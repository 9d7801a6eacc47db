#include "platform/media_player.h"
#include "support/control/controller_fixture.h"
#include "support/control/tray_calls.h"

namespace {

using List = std::vector<QByteArray>;

// Files dropped onto the window come as a second launch's do, but the first
// of them plays: the rest wait in the list.
class DropTest : public ControllerTest {
protected:
  DropTest() {
    RecordTrayStates(*control, log);
    SetList({" /m/playing.wav"}, 0);
    control->PlayStep(0);
    TakeCalls();
  }
};

TEST_F(DropTest, DroppedFilesAreAppendedInOrderAndTheFirstPlays) {
  control->TakeDroppedFiles({"/m/b.MP3", "/m/a.wav"});
  EXPECT_EQ(Entries(), (List{" /m/playing.wav", "/m/b.MP3", "/m/a.wav"}));
  EXPECT_EQ(TheList().ItemIndex(), 1);
  EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"Tray Stopped", "Stop", "Tray Playing (b.MP3)",
                                                   "Open /m/b.MP3", "Play"}));
}

TEST_F(DropTest, ADropThatBringsNothingStopsNothing) {
  for (const List& nothing : {List{}, List{""}}) {
    control->TakeDroppedFiles(nothing);
    EXPECT_EQ(Entries(), List{" /m/playing.wav"});
    EXPECT_EQ(player.mode, mpPlaying);
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_TRUE(errors.isEmpty());
  }
}

} // namespace
