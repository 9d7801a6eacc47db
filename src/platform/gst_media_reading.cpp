/*
 * Keeps the media's last reading of position and length under one mutex for the threads that write
 * and read it; between readings a running position grows with the clock, capped at the length.
 */
#include "platform/gst_media_reading.h"

#include <algorithm>

unsigned GstMediaReading::Moves() const {
  const std::lock_guard lock(mutex_);
  return moves_;
}

void GstMediaReading::Read(std::int64_t positionMs, std::int64_t lengthMs, Clock::time_point at,
                           unsigned moves) {
  const std::lock_guard lock(mutex_);
  // Some media learn their length only once they play (an MP3 without a
  // length header): a failed query keeps the last length known.
  if (lengthMs >= 0)
    lengthMs_ = lengthMs;
  // A reading counted before the last Moved carries an older moves value and is dropped, so that
  // it cannot undo the seek.
  if (positionMs >= 0 && moves == moves_) {
    positionMs_ = positionMs;
    at_ = at;
  }
}

void GstMediaReading::Moved(std::int64_t positionMs, Clock::time_point at) {
  const std::lock_guard lock(mutex_);
  positionMs_ = positionMs;
  at_ = at;
  ++moves_;
}

void GstMediaReading::Runs(bool running, Clock::time_point at) {
  const std::lock_guard lock(mutex_);
  // The elapsed time is folded in before running_ changes, so that a pause keeps the position it
  // had reached.
  positionMs_ = PositionLocked(at);
  at_ = at;
  running_ = running;
}

std::int64_t GstMediaReading::Position(Clock::time_point at) const {
  const std::lock_guard lock(mutex_);
  return PositionLocked(at);
}

std::int64_t GstMediaReading::PositionLocked(Clock::time_point at) const {
  std::int64_t position = positionMs_;
  if (running_ && at > at_)
    position += std::chrono::duration_cast<std::chrono::milliseconds>(at - at_).count();
  // 1000 ms read, asked 250 ms later while running, gives 1250, or the length if that is less; a
  // length of 0 or below caps nothing.
  return lengthMs_ > 0 ? std::min(position, lengthMs_) : position;
}

std::int64_t GstMediaReading::Length() const {
  const std::lock_guard lock(mutex_);
  return lengthMs_;
}
