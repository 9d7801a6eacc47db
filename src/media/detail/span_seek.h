#pragma once

#include <cstdint>
#include <gst/gst.h>

// Sends the pipeline to a place in its file, flushing what it holds, and
// ends its segment at stopMs, where it reaches its end as at the file's end
// (the sound heard out, the end told); -1 leaves the end at the file's end.
// A place at the file's start alone goes without ACCURATE, which costs a
// decoder nothing there. False when the pipeline refused.
bool SeekInFile(GstElement* pipeline, std::int64_t positionMs, std::int64_t stopMs);
