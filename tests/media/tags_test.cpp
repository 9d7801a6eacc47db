#include "fixture_files.h"
#include "platform/gst_media_player.h"
#include "support/wait.h"

#include <gtest/gtest.h>

namespace {

constexpr int kPlayBoundMs = 5000;

void ExpectTags(const MediaTags& read, const MediaTags& expected) {
  EXPECT_EQ(read.title, expected.title);
  EXPECT_EQ(read.artist, expected.artist);
  EXPECT_EQ(read.album, expected.album);
  EXPECT_EQ(read.trackNumber, expected.trackNumber);
  EXPECT_EQ(read.coverType, expected.coverType);
  EXPECT_TRUE(read.cover == expected.cover) << "the cover's " << read.cover.size();
}

TEST(MediaTagsTest, WhatAFileSaysOfItselfIsRead) {
  for (const MediaFormat format : {MediaFormat::Flac, MediaFormat::Mp3}) {
    SCOPED_TRACE(FormatName(format));
    GstMediaPlayer player;
    int told = 0;
    player.OnTagsChanged = [&] { ++told; };
    player.SetFileName(TaggedFixtureFile(format));
    player.Open();
    player.Play();
    ASSERT_TRUE(WaitFor([&] { return player.Tags().trackNumber != 0 && told > 0; }, kPlayBoundMs));
    ExpectTags(player.Tags(), TaggedFixtureTags(format));
    // A file that says nothing leaves nothing of the one before.
    player.SetFileName(FixtureFile(MediaFormat::Wav).path);
    player.Open();
    EXPECT_EQ(player.Tags(), MediaTags{});
  }
}

// The next file's tags reach the outputs before it is heard: they are its
// own only from the moment it plays on.
TEST(MediaTagsTest, AFileThatFollowsBringsItsTagsWhenItIsHeard) {
  GstMediaPlayer player;
  std::vector<std::string> told;
  player.OnContinued = [&](const std::string&) { told.push_back("continued"); };
  player.OnTagsChanged = [&] { told.push_back(player.Tags().title); };
  player.PrepareNext(TaggedFixtureFile(MediaFormat::Mp3));
  player.SetFileName(TaggedFixtureFile(MediaFormat::Flac));
  player.Open();
  player.Play();
  ASSERT_TRUE(
      WaitFor([&] { return std::find(told.begin(), told.end(), "Late Evening") != told.end(); },
              kPlayBoundMs));
  const auto continued = std::find(told.begin(), told.end(), "continued");
  ASSERT_NE(continued, told.end());
  EXPECT_EQ(std::find(told.begin(), continued, "Late Evening"), continued)
      << "the next file's title came before it was heard";
  EXPECT_NE(std::find(told.begin(), continued, "Slow Morning"), continued);
  ExpectTags(player.Tags(), TaggedFixtureTags(MediaFormat::Mp3));
}

} // namespace
