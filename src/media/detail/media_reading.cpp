#include "media/detail/media_reading.h"

#include <algorithm>

void GstMediaReading::ReadFrom(GstElement* pipeline, unsigned moves) {
  gint64 position = -1;
  gint64 length = -1;
  if (!gst_element_query_position(pipeline, GST_FORMAT_TIME, &position))
    position = -1;
  if (!gst_element_query_duration(pipeline, GST_FORMAT_TIME, &length))
    length = -1;
  Read(position < 0 ? -1 : position / GST_MSECOND, length < 0 ? -1 : length / GST_MSECOND,
       Clock::now(), moves);
}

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
  return lengthMs_ > 0 ? std::min(position, lengthMs_) : position;
}

std::int64_t GstMediaReading::Length() const {
  const std::lock_guard lock(mutex_);
  return lengthMs_;
}
