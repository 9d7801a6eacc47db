#include "platform/media_player.h"
#include "support/control/controller_fixture.h"

namespace {

const QByteArray kAddress = "HTTPS://radio.example/live?format=ogg";

// An address is no path: it is opened as it stands, never marked missing,
// and named by what it says it plays.
TEST_F(ControllerTest, AStreamsAddressIsOpenedAsItStandsAndNamedByWhatItPlays) {
  control->TakeHandedFiles({kAddress});
  EXPECT_EQ(Entries(), (std::vector<QByteArray>{kAddress}));
  EXPECT_EQ(player.FileName(), kAddress.toStdString());
  EXPECT_EQ(player.mode, mpPlaying);
  const PlayerState& state = control->State();
  EXPECT_EQ(state.CurrentFile(), QString::fromUtf8(kAddress));
  EXPECT_EQ(state.CurrentTitle(), kAddress);

  player.tags.station = "Test Radio";
  player.OnTagsChanged();
  EXPECT_EQ(state.CurrentTitle(), "Test Radio");
  player.tags.title = "Night Drive";
  player.OnTagsChanged();
  EXPECT_EQ(state.CurrentTitle(), "Night Drive");

  EXPECT_FALSE(control->CanSeek());
  TakeCalls();
  control->SeekTo(5000);
  control->SeekBy(5000);
  EXPECT_TRUE(TakeCalls().empty());
  EXPECT_TRUE(errors.isEmpty());
}

// While the stream waits for its buffer the view is told how full it is, and
// told again once it plays on.
TEST_F(ControllerTest, AStreamThatBuffersSaysHowFull) {
  control->TakeHandedFiles({kAddress});
  ASSERT_EQ(player.mode, mpPlaying);
  control->Tick();
  EXPECT_EQ(control->Shown().buffering, -1);
  player.buffering = 40;
  control->Tick();
  EXPECT_EQ(control->Shown().buffering, 40);
  player.buffering = -1;
  control->Tick();
  EXPECT_EQ(control->Shown().buffering, -1);
  player.buffering = 10;
  player.mode = mpPaused;
  control->Tick();
  EXPECT_EQ(control->Shown().buffering, -1) << "only a stream that plays waits for its buffer";
}

} // namespace
