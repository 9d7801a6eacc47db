#pragma once

#include "platform/media_player.h"

#include <gst/gst.h>
#include <mutex>

// The tags of the file heard, and of the file that the outputs have begun
// on: they differ from the start of a file that follows without a gap to the
// moment it is heard. Read by the program, written by streaming threads.
class GstHeardTags {
public:
  // A new media: nothing is known of it yet.
  void Forget();
  // From a streaming thread: what a tag message says; true when the tags
  // heard changed with it. Only the outputs' messages count: they come in the
  // order of the sound, where the demuxers' and decoders' may run ahead into
  // the next file.
  bool Take(GstMessage* message);
  // The outputs have begun on a file handed on, which is not heard yet.
  void SwitchBegins();
  // That file is heard now.
  void SwitchHeard();
  MediaTags Heard() const;

private:
  mutable std::mutex mutex_;
  MediaTags heard_;
  MediaTags incoming_;
  bool incomingHeard_ = true;
};
