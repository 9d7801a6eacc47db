#pragma once

#include <chrono>
#include <gst/gst.h>
#include <optional>
#include <string>

// Whether the playbin plays a picture that moves, as its streams say.
bool PlaysVideo(GstElement* playbin);

// Whether the file holds a picture that moves (an embedded cover does not
// count), read from its streams, whatever its name says; nothing when that
// could not be told within bound.
std::optional<bool> FileHoldsVideo(const std::string& path, std::chrono::milliseconds bound);
