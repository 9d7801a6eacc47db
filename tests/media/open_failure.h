#pragma once

#include "media/gst_media_player.h"
#include "platform/mdk_error.h"

#include <QElapsedTimer>
#include <chrono>
#include <gtest/gtest.h>
#include <string>

// Opening the name set on the player fails within the open's bound, with a
// message that names the file.
inline void ExpectOpenFailsNaming(GstMediaPlayer& player, const std::string& name) {
  QElapsedTimer clock;
  clock.start();
  try {
    player.Open();
    ADD_FAILURE() << "opened";
  } catch (const MdkError& error) {
    const std::string message = error.what();
    EXPECT_FALSE(message.empty());
    EXPECT_NE(message.find(name), std::string::npos) << message;
  }
  EXPECT_LT(std::chrono::milliseconds(clock.elapsed()), GstMediaPlayer::kOpenTimeout);
}
