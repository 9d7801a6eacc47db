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

} // namespace
