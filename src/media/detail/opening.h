#pragma once

#include "media/detail/sinks.h"
#include "media/detail/video_window.h"

#include <QString>
#include <gst/gst.h>
#include <memory>
#include <string>

// The outputs and the playbin of one media, before anybody listens to it.
struct GstOpening {
  GstElement* pipeline = nullptr;
  GstOutput sound;
  GstOutput video;
  // The window a video plays in, when the program has a GUI and no video
  // sink is described in the environment.
  std::unique_ptr<GstVideoWindow> window;
};

// Makes them for a file: the sound and video outputs (a window of the
// program's own for a video where windowed), the audio filter and the
// playbin on the file's URI, with the subtitles beside a video. Throws
// MdkError when the media layer cannot.
GstOpening MakeOpening(const std::string& path, bool windowed);

// Takes a pipeline down and gives what it held back to the system.
void TakeDown(GstElement* pipeline);

// A video's window is titled as the list shows the entry: the name without
// its folder; a stream by its whole address.
QString WindowTitle(const std::string& path);
