/*
 * Seeks a pipeline to a span of its file, given in milliseconds.
 */
#include "media/detail/span_seek.h"

bool SeekInFile(GstElement* pipeline, std::int64_t positionMs, std::int64_t stopMs) {
  // For positionMs 0 with stopMs -1 the seek only flushes; a later start or any stop adds
  // ACCURATE.
  const GstSeekFlags flags = positionMs > 0 || stopMs >= 0
                                 ? GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE)
                                 : GST_SEEK_FLAG_FLUSH;
  return gst_element_seek(pipeline, 1.0, GST_FORMAT_TIME, flags, GST_SEEK_TYPE_SET,
                          positionMs * GST_MSECOND,
                          stopMs >= 0 ? GST_SEEK_TYPE_SET : GST_SEEK_TYPE_NONE,
                          stopMs >= 0 ? stopMs * GST_MSECOND : GST_CLOCK_TIME_NONE);
}
