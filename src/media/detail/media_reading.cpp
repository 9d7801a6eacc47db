/*
 * Keeps the pipeline's last position and length in milliseconds, and runs the position on with the
 * steady clock while running. ReadFrom is given the Moves() count taken when it was asked for, so
 * a Moved in between drops its position. Answers are within the span that SetSpan sets.
 */
#include "media/detail/media_reading.h"

#include <algorithm>

void GstMediaReading::ReadFrom(GstElement* pipeline, unsigned moves) {
  gint64 position = -1;
  gint64 length = -1;
  if (!gst_element_query_position(pipeline, GST_FORMAT_TIME, &position))
    position = -1;
  if (!gst_element_query_duration(pipeline, GST_FORMAT_TIME, &length))
    length = -1;
  // Nanoseconds become whole milliseconds; an unknown value stays -1, so Read keeps what it had.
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
  // The position given is within the span, the one stored within the file: with the span starting
  // at 60000, a move to 5000 stores 65000.
  positionMs_ = spanStartMs_ + positionMs;
  at_ = at;
  ++moves_;
}

void GstMediaReading::Runs(bool running, Clock::time_point at) {
  const std::lock_guard lock(mutex_);
  positionMs_ = PlaceLocked(at);
  at_ = at;
  running_ = running;
}

std::int64_t GstMediaReading::Position(Clock::time_point at) const {
  const std::lock_guard lock(mutex_);
  return std::max<std::int64_t>(PlaceLocked(at) - spanStartMs_, 0);
}

std::int64_t GstMediaReading::PlaceLocked(Clock::time_point at) const {
  std::int64_t position = positionMs_;
  if (running_ && at > at_)
    position += std::chrono::duration_cast<std::chrono::milliseconds>(at - at_).count();
  const std::int64_t end = EndLocked();
  return end > 0 ? std::min(position, end) : position;
}

std::int64_t GstMediaReading::EndLocked() const {
  if (spanEndMs_ < 0)
    return lengthMs_;
  return lengthMs_ > 0 ? std::min(spanEndMs_, lengthMs_) : spanEndMs_;
}

std::int64_t GstMediaReading::Length() const {
  const std::lock_guard lock(mutex_);
  const std::int64_t end = EndLocked();
  return end > 0 ? std::max<std::int64_t>(end - spanStartMs_, 0) : 0;
}

void GstMediaReading::SetSpan(std::int64_t startMs, std::int64_t endMs) {
  const std::lock_guard lock(mutex_);
  spanStartMs_ = startMs;
  spanEndMs_ = endMs;
}
