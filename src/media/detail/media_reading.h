#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <gst/gst.h>
#include <mutex>

// Where the open media is and how long it is, as its call thread last read
// them, for the program to read without waiting on the pipeline. Between two
// readings the position runs on with the clock while the media plays.
class GstMediaReading {
public:
  using Clock = std::chrono::steady_clock;

  // Counts the moves: a reading asked for before the media was sent
  // elsewhere does not say where it is.
  unsigned Moves() const;
  // From the call thread: a position or length below 0 was not known.
  void Read(std::int64_t positionMs, std::int64_t lengthMs, Clock::time_point at, unsigned moves);
  // The same, as the pipeline says now.
  void ReadFrom(GstElement* pipeline, unsigned moves);
  // From the program: the media was sent to a position, or started or
  // stopped running.
  void Moved(std::int64_t positionMs, Clock::time_point at);
  void Runs(bool running, Clock::time_point at);

  // Within the span, from its start.
  std::int64_t Position(Clock::time_point at) const;
  std::int64_t Length() const;
  // The part of the file that is the media (a track of a CUE sheet): the
  // readings are of the whole file, the answers of the span. An end of -1 is
  // the file's end.
  void SetSpan(std::int64_t startMs, std::int64_t endMs);

  // Whether a reading is on its way; the first to set it posts one.
  std::atomic<bool> asked{false};
  // A command that the pipeline refused, for the program to find.
  std::atomic<bool> refused{false};

private:
  // Where the file is, and where the span ends in it.
  std::int64_t PlaceLocked(Clock::time_point at) const;
  std::int64_t EndLocked() const;

  mutable std::mutex mutex_;
  std::int64_t positionMs_ = 0;
  std::int64_t lengthMs_ = 0;
  Clock::time_point at_{};
  bool running_ = false;
  unsigned moves_ = 0;
  std::int64_t spanStartMs_ = 0;
  std::int64_t spanEndMs_ = -1;
};
