#include "fixture_files.h"
#include "media/detail/tag_reading.h"
#include "media/gst_media_player.h"
#include "media/gst_runtime.h"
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
  EXPECT_TRUE(read.CoverBytes() == expected.CoverBytes())
      << "the cover's " << read.CoverBytes().size();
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

// A picture of many megabytes is no cover a desktop shows; kept, it would
// cost its size in every copy of the tags and in the file for the desktop.
TEST(MediaTagsTest, OnlyACoverOfASaneSizeIsKeptAndCopiesShareIt) {
  EnsureGstReady();
  for (const auto& [bytes, kept] : {std::pair{gsize{1000}, true}, {gsize{17 << 20}, false}}) {
    SCOPED_TRACE(bytes);
    GstBuffer* image = gst_buffer_new_allocate(nullptr, bytes, nullptr);
    gst_buffer_memset(image, 0, 0x5a, bytes);
    GstCaps* caps = gst_caps_new_empty_simple("image/png");
    GstSample* sample = gst_sample_new(image, caps, nullptr, nullptr);
    GstTagList* list = gst_tag_list_new(GST_TAG_TITLE, "Titled", GST_TAG_IMAGE, sample, nullptr);
    MediaTags tags;
    MergeTags(list, tags);
    EXPECT_EQ(tags.title, "Titled");
    EXPECT_EQ(tags.CoverBytes().size(), kept ? bytes : 0);
    const MediaTags copy = tags;
    EXPECT_EQ(&copy.CoverBytes(), &tags.CoverBytes()) << "a copy holds the same bytes";
    gst_tag_list_unref(list);
    gst_sample_unref(sample);
    gst_caps_unref(caps);
    gst_buffer_unref(image);
  }
}

} // namespace
