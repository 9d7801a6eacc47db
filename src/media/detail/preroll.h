#pragma once

#include "media/detail/sinks.h"

#include <chrono>
#include <gst/gst.h>
#include <string>

// Seconds as the messages say them: "4", "0.5".
std::string SecondsText(std::chrono::milliseconds bound);
// What an error message of a pipeline says, for the user.
std::string ErrorText(GstMessage* message);

// The preroll of one media, bounded in time, with the blame for a failure
// put on the output or on the file; copied into the call thread, which may
// outlive the open that started it.
struct GstPreroll {
  GstElement* pipeline;
  GstOutput sound;
  GstOutput video;
  std::string path;

  [[noreturn]] void Fail(const std::string& reason) const;
  [[noreturn]] void Fail(GstMessage* error) const;
  [[noreturn]] void FailStalled(std::chrono::milliseconds bound) const;
  // Runs the preroll to its end by deadline, or throws why not; bound is
  // what the message names.
  void Run(std::chrono::steady_clock::time_point deadline, std::chrono::milliseconds bound) const;
  // After Run: moves the media to its part of the file (a track of a CUE
  // sheet), from positionMs to stopMs (-1: the file's end), and prerolls it
  // there, before anything is heard.
  void StartAt(std::int64_t positionMs, std::int64_t stopMs,
               std::chrono::steady_clock::time_point deadline,
               std::chrono::milliseconds bound) const;

private:
  // Starts the preroll; true when it finished at once.
  bool Start(GstBus* bus) const;
};
