#include "fixture_files.h"
#include "media/detail/tag_reading.h"
#include "media/gst_media_player.h"
#include "media/gst_runtime.h"
#include "platform/mdk_error.h"
#include "stream_server.h"
#include "support/wait.h"

#include <algorithm>
#include <exception>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kPlayBoundMs = 10000;
const int kStreamBoundMs = int(GstMediaPlayer::kStreamOpenTimeout.count());

// Starts the open of the address and waits for its end; the failure, if any.
std::exception_ptr OpenStream(GstMediaPlayer& player, const std::string& address) {
  std::optional<std::exception_ptr> ended;
  player.OnOpened = [&](std::exception_ptr failure) { ended = std::move(failure); };
  player.SetFileName(address);
  player.BeginOpen();
  // The open itself ends by its bound; the wait only guards the test.
  EXPECT_TRUE(WaitFor([&] { return ended.has_value(); }, kStreamBoundMs + 5000));
  player.OnOpened = nullptr;
  return ended.value_or(nullptr);
}

bool Heard(const std::vector<std::string>& titles, const std::string& title) {
  return std::find(titles.begin(), titles.end(), title) != titles.end();
}

TEST(StreamTest, AStreamPlaysWithItsTitlesAsTheyChangeAndHasNoLengthToSeekIn) {
  StreamServer server(StreamServer::Sends::Forever, {"First Song", "Second Song"});
  GstMediaPlayer player;
  std::vector<std::string> titles;
  player.OnTagsChanged = [&] { titles.push_back(player.Tags().title); };
  ASSERT_EQ(OpenStream(player, server.Address()), nullptr);
  EXPECT_EQ(player.FileName(), server.Address());
  player.Play();
  EXPECT_TRUE(WaitFor([&] { return player.Position() >= 500; }, kPlayBoundMs));
  EXPECT_TRUE(WaitFor([&] { return Heard(titles, "Second Song"); }, kPlayBoundMs));
  EXPECT_TRUE(Heard(titles, "First Song"));
  EXPECT_EQ(player.Tags().station, "Test Radio");
  EXPECT_EQ(player.Length(), 0);
  player.Seek(0);
  EXPECT_EQ(player.Error(), GstMediaPlayer::kErrorRefused);
  EXPECT_EQ(player.Mode(), mpPlaying);

  // Stopped, it lets go of the server; played again, it asks afresh.
  player.Stop();
  EXPECT_EQ(player.Position(), 0);
  titles.clear();
  player.Play();
  EXPECT_TRUE(WaitFor([&] { return Heard(titles, "First Song"); }, kPlayBoundMs));
  EXPECT_TRUE(WaitFor([&] { return player.Position() >= 500; }, kPlayBoundMs));
}

// A stream that breaks off ends as a file does, and nothing goes on from it
// or into it without a gap.
TEST(StreamTest, AStreamThatBreaksOffEndsAndNothingFollowsItWithoutAGap) {
  for (const bool fromTheStream : {true, false}) {
    SCOPED_TRACE(fromTheStream ? "from the stream" : "into the stream");
    // One that went on into it would play on for good.
    StreamServer server(fromTheStream ? StreamServer::Sends::Once : StreamServer::Sends::Forever);
    GstMediaPlayer player;
    int ended = 0;
    bool continued = false;
    player.OnEnded = [&] { ++ended; };
    player.OnContinued = [&](const std::string&) { continued = true; };
    const std::string file = FixtureFile(MediaFormat::Mp3).path;
    player.PrepareNext(fromTheStream ? file : server.Address());
    if (fromTheStream) {
      ASSERT_EQ(OpenStream(player, server.Address()), nullptr);
    } else {
      player.SetFileName(file);
      player.Open();
    }
    player.Play();
    ASSERT_TRUE(WaitFor([&] { return ended > 0; }, kPlayBoundMs));
    EXPECT_EQ(player.Mode(), mpStopped);
    EXPECT_FALSE(continued);
  }
}

// A refused address, a server that never answers, one that answers a byte a
// second and one whose header never ends: each open fails within the
// stream's bound, naming the address. They are opened side by side, as the
// bound is long.
TEST(StreamTest, AnAddressThatDoesNotAnswerFailsWithinTheStreamsBoundNamingIt) {
  StreamServer silent(StreamServer::Sends::Nothing);
  StreamServer trickling(StreamServer::Sends::ByteASecond);
  StreamServer endless(StreamServer::Sends::EndlessHeader);
  const std::vector<std::string> addresses{RefusedAddress(), silent.Address(), trickling.Address(),
                                           endless.Address()};
  std::vector<std::unique_ptr<GstMediaPlayer>> players;
  std::vector<std::optional<std::exception_ptr>> ended(addresses.size());
  for (std::size_t i = 0; i < addresses.size(); ++i) {
    players.push_back(std::make_unique<GstMediaPlayer>());
    players[i]->OnOpened = [&ended, i](std::exception_ptr failure) {
      ended[i] = std::move(failure);
    };
    players[i]->SetFileName(addresses[i]);
    players[i]->BeginOpen();
  }
  EXPECT_TRUE(WaitFor(
      [&] { return std::all_of(ended.begin(), ended.end(), [](const auto& end) { return end; }); },
      kStreamBoundMs + 5000));
  for (std::size_t i = 0; i < addresses.size(); ++i) {
    SCOPED_TRACE(addresses[i]);
    players[i]->OnOpened = nullptr;
    ASSERT_TRUE(ended[i] && *ended[i]);
    try {
      std::rethrow_exception(*ended[i]);
    } catch (const MdkError& error) {
      EXPECT_NE(std::string(error.what()).find(addresses[i]), std::string::npos) << error.what();
    }
    EXPECT_EQ(players[i]->Mode(), mpNotReady);
  }
}

// A stream may send any text as its title: a megabyte is cut, on a
// character's edge, to what a title can be.
TEST(StreamTest, AHugeTitleIsCutToAKibibyteOfWholeCharacters) {
  EnsureGstReady();
  std::string huge;
  while (huge.size() < 1024 * 1024)
    huge += "\xE2\x82\xAC"; // the euro sign, three bytes
  GstTagList* list = gst_tag_list_new(GST_TAG_TITLE, huge.c_str(), nullptr);
  MediaTags tags;
  MergeTags(list, tags);
  gst_tag_list_unref(list);
  EXPECT_EQ(tags.title.size(), 1023u);
  EXPECT_EQ(tags.title, huge.substr(0, 1023));
}

} // namespace
